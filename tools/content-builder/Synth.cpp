/*
 * Computes the samples of a sound recipe and writes them as WAV bytes. Render gives each voice a
 * buffer of its own, fills it with tones or shaped noise, filters it and adds it to the mix, then
 * scales the whole mix to the requested peak. Levels inside a recipe are therefore relative to
 * each other. One random generator serves the noise voices in turn, so their order and lengths
 * affect the noise that later ones get.
 */
#include "tools/content-builder/Synth.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

constexpr double kTwoPi = 6.283185307179586476925;

struct Random {
  uint32_t state;
  // A xorshift state of 0 would stay 0 for ever, so seed 0 is replaced by a fixed nonzero value.
  explicit Random(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
  double Next() {  // uniform in [-1, 1)
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483648.0 - 1.0;
  }
};

// RBJ biquad, transposed direct form II.
struct Biquad {
  // These defaults pass the input through unchanged, which is what a filter of type None relies
  // on.
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  Biquad(const Filter& f, int rate) {
    if (f.type == Filter::Type::None) return;
    const double w = kTwoPi * std::clamp(f.freq, 10.0, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2 * std::max(f.q, 0.05)), c = std::cos(w);
    double a0 = 1 + alpha;
    switch (f.type) {
      case Filter::Type::Lowpass:
        b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        break;
      case Filter::Type::Highpass:
        b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        break;
      case Filter::Type::Bandpass:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
      case Filter::Type::None:
        break;
    }
    a1 = -2 * c;
    a2 = 1 - alpha;
    // Dividing by a0 once here spares Run a division per sample.
    b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
  }
  // z1 and z2 carry over between calls, so one Biquad serves one voice, with its samples in order.
  double Run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// Envelope level at time t (seconds from note on) for a note held `held` seconds. Decay and release
// fall along a squared curve, which sounds close to an exponential and reaches zero exactly.
double EnvelopeAt(const Envelope& e, double t, double held) {
  auto sustainPhase = [&](double u) {
    if (u < e.attack) return e.attack > 0 ? u / e.attack : 1.0;
    u -= e.attack;
    // With attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 is halfway down the decay: k = 0.5 and
    // the level is 0.5 + 0.5 * 0.25 = 0.625.
    if (u < e.decay) {
      const double k = 1 - u / e.decay;
      return e.sustain + (1 - e.sustain) * k * k;
    }
    return e.sustain;
  };
  if (t < 0) return 0;
  if (t < held) return sustainPhase(t);
  // The release starts from the level reached at note off, so a note let go during its attack does
  // not jump.
  const double from = sustainPhase(held);
  const double r = t - held;
  // Also keeps a release of 0 away from the division below.
  if (r >= e.release) return 0;
  const double k = 1 - r / e.release;
  return from * k * k;
}

// Band-limited steps (polyBLEP) keep square and saw waves from aliasing into harsh whistles.
double PolyBlep(double t, double dt) {
  // `t` is the phase in [0, 1) and `dt` its step per sample. The correction runs from -1 at phase
  // 0 up to 0 at dt, and from 0 at 1 - dt towards 1 at the end, so it touches just the samples
  // beside the jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double Wave(Voice::Wave wave, double phase, double dt) {
  switch (wave) {
    case Voice::Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Voice::Wave::Triangle:
      // Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has no jump, so it needs no
      // correction.
      return 1 - 4 * std::fabs(phase - 0.5);
    case Voice::Wave::Square: {
      double v = phase < 0.5 ? 1 : -1;
      // The rise at phase 0 and the fall at 0.5 are corrected separately. At phase 0 this gives 1
      // - 1 = 0, the middle of the jump.
      v += PolyBlep(phase, dt);
      v -= PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
      return v;
    }
    case Voice::Wave::Saw:
      return 2 * phase - 1 - PolyBlep(phase, dt);
  }
  return 0;
}

// Adds one tone (all its partials) into `out`, starting at sample `first`.
void AddTone(const Voice& v, double freq, double sweepTo, double held, double velocity, long first, int rate,
             std::vector<double>& out) {
  // The release sounds after the held time. `out` must have room for `first` plus this many
  // samples, since the loop does not check.
  const double total = held + v.envelope.release;
  const long count = long(std::ceil(total * rate));
  std::vector<Partial> partials = v.partials.empty() ? std::vector<Partial>{Partial{}} : v.partials;
  for (const Partial& p : partials) {
    double phase = 0;
    for (long i = 0; i < count; ++i) {
      const double t = double(i) / rate;
      double f = freq;
      if (sweepTo > 0) {
        // The sweep spans the held time and stays at its target during the release. Halfway from
        // 400 to 100 Hz, the exponential form gives 200 and the linear one 250.
        const double k = std::min(1.0, held > 0 ? t / held : 1.0);
        f = v.sweepExponential ? freq * std::pow(sweepTo / freq, k) : freq + (sweepTo - freq) * k;
      }
      const double pf = f * p.ratio;
      if (pf >= rate * 0.5) break;  // a partial above Nyquist would only alias
      double amp = p.gain * EnvelopeAt(v.envelope, t, held) * velocity;
      if (p.damping > 0) amp *= std::exp(-t / p.damping);
      out[size_t(first + i)] += amp * Wave(v.wave, phase, pf / rate);
      // Adding up phase steps keeps the wave continuous while the frequency changes. The wrap to
      // [0, 1) is what Wave and PolyBlep expect.
      phase += pf / rate;
      phase -= std::floor(phase);
    }
  }
}

}  // namespace

// Seconds from the voice's own start to the end of its last release. Notes may overlap, so the
// latest end counts, not the last note; a sequence of rests gives 0.
double Synth::VoiceLength(const Voice& v) {
  if (v.type != Voice::Type::Sequence) return v.length + v.envelope.release;
  double end = 0;
  for (const Note& n : v.notes) end = std::max(end, n.start + n.length + v.envelope.release);
  return end;
}

std::vector<float> Synth::Render(const SoundRecipe& r) {
  const int rate = r.sampleRate;
  double length = r.length;
  if (length <= 0) {
    for (const Voice& v : r.voices) length = std::max(length, v.start + VoiceLength(v));
    length += 0.01;  // room for the filters to ring out
  }
  // At least one sample, so the modulo for loops below cannot divide by zero.
  const size_t total = size_t(std::max(1L, std::lround(length * rate)));
  std::vector<double> mix(total, 0.0);
  Random random(r.seed);
  for (const Voice& v : r.voices) {
    // Each voice is rendered on its own, filtered, then added; a loop wraps the voice's tail round to the
    // start, which is exactly what the seam would have heard.
    const long first = std::lround(v.start * rate);
    // The two spare samples cover the rounding of a note's start and length to whole samples, each
    // of which may go up.
    const size_t span = size_t(std::ceil(VoiceLength(v) * rate)) + 2;
    std::vector<double> voice(span, 0.0);
    if (v.type == Voice::Type::Tone) {
      AddTone(v, v.freq, v.sweepTo, v.length, 1, 0, rate, voice);
    } else if (v.type == Voice::Type::Sequence) {
      for (const Note& n : v.notes)
        for (double f : n.freqs)
          AddTone(v, f, 0, n.length, n.velocity, std::lround(n.start * rate), rate, voice);
    } else {
      double b0 = 0, b1 = 0, b2 = 0, brown = 0;
      // Draws a number for the whole span, even where the envelope is already 0.
      for (size_t i = 0; i < span; ++i) {
        const double white = random.Next();
        double x = white;
        if (v.noise == Voice::Noise::Pink) {  // Paul Kellet's economy pink filter
          b0 = 0.99765 * b0 + white * 0.0990460;
          b1 = 0.96300 * b1 + white * 0.2965164;
          b2 = 0.57000 * b2 + white * 1.0526913;
          x = (b0 + b1 + b2 + white * 0.1848) * 0.25;
        } else if (v.noise == Voice::Noise::Brown) {
          brown = (brown + 0.02 * white) / 1.02;
          x = brown * 3.5;
        }
        voice[i] = x * EnvelopeAt(v.envelope, double(i) / rate, v.length);
      }
    }
    Biquad filter(v.filter, rate);
    for (size_t i = 0; i < span; ++i) {
      const double y = filter.Run(voice[i]) * v.gain;
      const long at = first + long(i);
      // With 1000 samples in the loop, position 1030 is added at 30, and a longer tail goes round
      // several times. Without a loop, whatever lies past the end is dropped.
      if (r.loop)
        mix[size_t(((at % long(total)) + long(total)) % long(total))] += y;
      else if (at >= 0 && size_t(at) < total)
        mix[size_t(at)] += y;
    }
  }
  if (!r.loop) {  // a 2 ms fade at the very end, so a cut-off tail cannot click
    const size_t fade = std::min(total, size_t(rate / 500));
    // i counts back from the end: the last sample becomes 0 and the gain rises towards 1 further
    // in. At 44100 Hz the fade is 88 samples.
    for (size_t i = 0; i < fade; ++i) mix[total - 1 - i] *= double(i) / double(fade);
  }
  double peak = 0;
  for (double s : mix) peak = std::max(peak, std::fabs(s));
  // Near silence has no useful peak to scale by; the caller takes the empty result as an error.
  if (peak < 1e-9) return {};
  // A peak of -3 dB is about 0.708, so a mix that reaches 2 is scaled by about 0.354.
  const double scale = std::pow(10.0, r.peakDb / 20.0) / peak;
  std::vector<float> out(total);
  for (size_t i = 0; i < total; ++i) out[i] = float(mix[i] * scale);
  return out;
}

std::vector<uint8_t> Synth::EncodeWav(const std::vector<float>& samples, int rate) {
  std::vector<uint8_t> b;
  b.reserve(44 + samples.size() * 2);
  // Shifting out the low byte first gives WAV's little-endian order on any host.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
  };
  const uint32_t data = uint32_t(samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes: the 44-byte header minus 8 is 36.
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(uint32_t(rate));
  // Bytes per second, then bytes per sample frame: one channel of 16 bits takes 2.
  u32(uint32_t(rate) * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(data);
  // The clamp comes before the conversion, because a value beyond 16 bits would wrap round to the
  // opposite sign.
  for (float s : samples) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
  return b;
}

}  // namespace content
