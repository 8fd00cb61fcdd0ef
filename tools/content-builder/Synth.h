#pragma once
// Synth is the content builder's small synthesiser for effects and music loops: tones (sine, triangle,
// square, saw, with optional partials and a pitch sweep), noise (white, pink, brown), note sequences at
// a tempo, each voice with an ADSR envelope and an optional biquad filter. Rendering is deterministic
// (seeded noise, no clock), mono, and circular for loops so the seam has no click.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct Envelope {
  double attack = 0.005, decay = 0.1, sustain = 1.0, release = 0.05;  // seconds, level 0..1
};

struct Filter {
  enum class Type { None, Lowpass, Highpass, Bandpass } type = Type::None;
  double freq = 1000, q = 0.7071;
};

struct Partial {
  double ratio = 1, gain = 1, damping = 0;  // damping: extra decay time constant in seconds (0: none)
};

struct Note {
  double start = 0;           // seconds from the voice's start
  double length = 0;          // seconds held before release
  std::vector<double> freqs;  // a chord has several
  double velocity = 1;
};

struct Voice {
  enum class Type { Tone, Noise, Sequence } type = Type::Tone;
  enum class Wave { Sine, Triangle, Square, Saw } wave = Wave::Sine;
  enum class Noise { White, Pink, Brown } noise = Noise::White;
  double start = 0, length = 0.1;  // tone and noise
  double freq = 440, sweepTo = 0;  // sweepTo 0: no sweep
  bool sweepExponential = true;
  double gain = 1;
  Envelope envelope;
  Filter filter;
  std::vector<Partial> partials;  // empty: one partial at ratio 1
  std::vector<Note> notes;        // sequence
};

struct SoundRecipe {
  int sampleRate = 44100;
  double length = 0;  // seconds; 0: until the last voice has died away
  bool loop = false;
  double peakDb = -3;  // loudest sample after normalising, in dBFS
  uint32_t seed = 1;
  std::vector<Voice> voices;
};

class Synth {
 public:
  /// Mono samples in [-1, 1], normalised so the loudest is at the recipe's peak. Empty when it renders
  /// silence.
  static std::vector<float> Render(const SoundRecipe& recipe);
  /// The seconds a voice sounds, release included, from its start.
  static double VoiceLength(const Voice& voice);
  /// 16-bit PCM mono WAV file bytes.
  static std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int sampleRate);
};

}  // namespace content
