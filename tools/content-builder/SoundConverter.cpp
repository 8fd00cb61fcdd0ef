/*
 * Turns a JSON sound recipe into a packed WAV. Build parses the JSON, copies its range-checked
 * fields into a SoundRecipe through RecipeReader, and has the Synth render and encode it. The
 * helpers above Build each read one part of a voice and report a bad value at its own path in the
 * recipe. Total length is checked before rendering, and the finished WAV is decoded once before it
 * is packed. Failures leave as exceptions, so a caller that gets bytes back has a complete
 * package.
 */
#include "tools/content-builder/SoundConverter.h"

#include <cmath>
#include <sstream>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/PackageWriter.h"
#include "tools/content-builder/BuildError.h"
#include "tools/content-builder/RecipeReader.h"
#include "tools/content-builder/Synth.h"

namespace content {
namespace {

constexpr double kMaxSeconds = 120;

// "C4", "F#3", "Bb5": equal temperament with A4 = 440 Hz.
double PitchToFrequency(const RecipeReader& where, const std::string& pitch, int transpose) {
  // Semitones above C, indexed by letter minus 'A': A is 9 and C is 0, because octave numbers
  // change at C.
  static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  // The size check also makes pitch[1] readable below. A bare "F#" passes here, but leaves no
  // digits for stoi and is refused there.
  if (pitch.size() < 2 || pitch[0] < 'A' || pitch[0] > 'G')
    where.Fail("\"" + pitch + "\" is not a pitch like C4, F#3 or Bb5");
  int semitone = semitones[pitch[0] - 'A'];
  size_t at = 1;
  if (pitch[at] == '#')
    ++semitone, ++at;
  else if (pitch[at] == 'b')
    --semitone, ++at;
  int octave = 0;
  try {
    size_t used = 0;
    octave = std::stoi(pitch.substr(at), &used);
    // stoi stops at the first character that is not a digit, so "C4x" would pass as C4 without
    // this comparison.
    if (used != pitch.size() - at) throw std::invalid_argument(pitch);
  } catch (const std::exception&) {
    where.Fail("\"" + pitch + "\" is not a pitch like C4, F#3 or Bb5");
  }
  if (octave < 0 || octave > 8) where.Fail("\"" + pitch + "\" is outside octaves 0 to 8");
  // C4 gives 12 * 5 + 0 = 60, and A4 gives 69 and so exactly 440 Hz. A flat may cross the octave:
  // "Cb4" gives 59, the same as B3. Transposing comes after the octave check, so the result may
  // lie outside octaves 0 to 8.
  const int midi = 12 * (octave + 1) + semitone + transpose;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Fields that are absent keep the defaults of Envelope, as does a voice with no "envelope" at all.
Envelope ReadEnvelope(const RecipeReader& v) {
  Envelope e;
  if (!v.Has("envelope")) return e;
  RecipeReader r = v.Field("envelope");
  r.ExpectObject({"attack", "decay", "sustain", "release"});
  e.attack = r.Number("attack", e.attack, 0, 10);
  e.decay = r.Number("decay", e.decay, 0, 10);
  e.sustain = r.Number("sustain", e.sustain, 0, 1);
  e.release = r.Number("release", e.release, 0, 10);
  return e;
}

// A voice without "filter" gets a default Filter, while a "filter" object without "type" means
// lowpass.
Filter ReadFilter(const RecipeReader& v, int rate) {
  Filter f;
  if (!v.Has("filter")) return f;
  RecipeReader r = v.Field("filter");
  r.ExpectObject({"type", "freq", "q"});
  const std::string type = r.Choice("type", "lowpass", {"lowpass", "highpass", "bandpass"});
  f.type = type == "lowpass"    ? Filter::Type::Lowpass
           : type == "highpass" ? Filter::Type::Highpass
                                : Filter::Type::Bandpass;
  // The upper limit follows the sample rate, 19845 Hz at 44100, and matches the clamp in the
  // Synth's Biquad.
  f.freq = r.Number("freq", f.freq, 10, rate * 0.45);
  f.q = r.Number("q", f.q, 0.1, 30);
  return f;
}

// Returns a linear factor whichever key is used: "db": -6 becomes 10^(-0.3), about 0.5. With
// neither key the gain is 1.
double ReadGain(const RecipeReader& v) {
  if (v.Has("db")) {
    if (v.Has("gain")) v.Fail("give either \"gain\" or \"db\", not both");
    return std::pow(10.0, v.Number("db", 0, -96, 24) / 20.0);
  }
  return v.Number("gain", 1, 0, 16);
}

Voice ReadVoice(const RecipeReader& v, int rate) {
  Voice voice;
  // The type is read first because it decides which keys are allowed. A "freq" on a noise voice is
  // thus an error instead of a setting without effect.
  const std::string type = v.Choice("type", "tone", {"tone", "noise", "sequence"});
  if (type == "tone")
    v.ExpectObject({"type", "wave", "freq", "to", "sweep", "start", "length", "gain", "db", "envelope",
                    "filter", "partials"});
  else if (type == "noise")
    v.ExpectObject({"type", "color", "start", "length", "gain", "db", "envelope", "filter"});
  else
    v.ExpectObject({"type", "wave", "bpm", "start", "gain", "db", "envelope", "filter", "partials", "notes",
                    "gate", "transpose"});
  voice.type = type == "tone"    ? Voice::Type::Tone
               : type == "noise" ? Voice::Type::Noise
                                 : Voice::Type::Sequence;
  const std::string wave = v.Choice("wave", "sine", {"sine", "triangle", "square", "saw"});
  voice.wave = wave == "sine"       ? Voice::Wave::Sine
               : wave == "triangle" ? Voice::Wave::Triangle
               : wave == "square"   ? Voice::Wave::Square
                                    : Voice::Wave::Saw;
  voice.start = v.Number("start", 0, 0, kMaxSeconds);
  voice.gain = ReadGain(v);
  voice.envelope = ReadEnvelope(v);
  voice.filter = ReadFilter(v, rate);
  if (v.Has("partials")) {
    RecipeReader list = v.Field("partials");
    // Each item is a short array such as [2, 0.5, 0.3]: twice the voice's frequency, half the
    // gain, damping 0.3 seconds. An empty list leaves no partials, and the Synth then plays a
    // single default one.
    for (size_t i = 0; i < list.Size(); ++i) {
      RecipeReader p = list.Item(i);
      if (!p.value().is_array() || p.value().size() < 2 || p.value().size() > 3)
        p.Fail("expected [ratio, gain] or [ratio, gain, damping seconds]");
      Partial partial;
      partial.ratio = p.Item(0).AsNumber(0.01, 64);
      partial.gain = p.Item(1).AsNumber(0, 16);
      if (p.value().size() == 3) partial.damping = p.Item(2).AsNumber(0, 60);
      voice.partials.push_back(partial);
    }
  }
  if (voice.type == Voice::Type::Tone) {
    voice.freq = v.Number("freq", 440, 10, rate * 0.45);
    // Zero stands for "no sweep", which AddTone tests with sweepTo > 0. A real target is at least
    // 10 Hz, so the two cannot be confused.
    voice.sweepTo = v.Has("to") ? v.Number("to", 440, 10, rate * 0.45) : 0;
    voice.sweepExponential = v.Choice("sweep", "exp", {"exp", "linear"}) == "exp";
    voice.length = v.Number("length", 0.1, 0, kMaxSeconds);
  } else if (voice.type == Voice::Type::Noise) {
    const std::string color = v.Choice("color", "white", {"white", "pink", "brown"});
    voice.noise = color == "white"  ? Voice::Noise::White
                  : color == "pink" ? Voice::Noise::Pink
                                    : Voice::Noise::Brown;
    voice.length = v.Number("length", 0.1, 0, kMaxSeconds);
  } else {
    // Seconds per beat: 120 bpm gives 0.5. The gate is the share of its beats that a note is held,
    // so a one-beat note at gate 0.9 is held for 0.45 seconds; above 1, notes run into the ones
    // after them.
    const double beat = 60.0 / v.Number("bpm", 120, 20, 400);
    const double gate = v.Number("gate", 0.9, 0.05, 4);
    const int transpose = v.Int("transpose", 0, -48, 48);
    RecipeReader notes = v.Field("notes");
    if (notes.Size() == 0) notes.Fail("a sequence needs notes");
    // Position in beats. It advances by the full beats of each item, rests included, so the gate
    // changes how long notes sound but not when they start.
    double at = 0;
    for (size_t i = 0; i < notes.Size(); ++i) {
      // "C4 1", "C4+E4+G4 2", "- 0.5" (a rest), "A4 0.5 0.7" (with velocity)
      RecipeReader item = notes.Item(i);
      std::istringstream words(item.AsText());
      std::string pitches;
      double beats = 0, velocity = 1;
      if (!(words >> pitches >> beats) || !(beats > 0 && beats <= 64))
        item.Fail("expected \"<pitch>[+<pitch>...] <beats> [velocity]\", e.g. \"C4+E4 0.5\"");
      if (words >> velocity && !(velocity >= 0 && velocity <= 1)) item.Fail("velocity must be from 0 to 1");
      if (pitches != "-" && pitches != "r") {
        // At 120 bpm and gate 0.9, "E4 2" after "C4 1" starts at 1 * 0.5 = 0.5 seconds and is held
        // for 2 * 0.5 * 0.9 = 0.9 seconds.
        Note note{at * beat, beats * beat * gate, {}, velocity};
        size_t start = 0;
        for (;;) {
          size_t plus = pitches.find('+', start);
          // Without a further '+', the count is huge and substr stops at the end of the text. A
          // trailing '+', as in "C4+", leaves an empty pitch, which PitchToFrequency refuses.
          note.freqs.push_back(PitchToFrequency(item, pitches.substr(start, plus - start), transpose));
          if (plus == std::string::npos) break;
          start = plus + 1;
        }
        voice.notes.push_back(note);
      }
      at += beats;
    }
  }
  return voice;
}

}  // namespace

std::vector<uint8_t> SoundConverter::Build(const std::string& source, const std::vector<uint8_t>& bytes,
                                           const std::string& payloadName) {
  std::string error;
  auto json = eng::JsonReader::TryParse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error, 1 << 20, 16);
  if (!json) throw BuildError(source, error);
  // The reader holds a reference to the parsed JSON, so `json` must outlive it and the readers
  // made from it.
  RecipeReader r(source, *json);
  r.ExpectObject({"sampleRate", "length", "loop", "peak", "seed", "voices", "comment"});
  SoundRecipe recipe;
  recipe.sampleRate = r.Int("sampleRate", 44100, 8000, 96000);
  recipe.length = r.Number("length", 0, 0, kMaxSeconds);
  recipe.loop = r.Bool("loop", false);
  recipe.peakDb = r.Number("peak", -3, -40, 0);
  recipe.seed = uint32_t(r.Int("seed", 1, 0, 1 << 30));
  // The Synth wraps a loop at this length. A length derived from the voices would include their
  // release tails and some spare room, which would put the seam in the wrong place.
  if (recipe.loop && recipe.length <= 0) r.Fail("a loop needs its exact \"length\" in seconds");
  RecipeReader voices = r.Field("voices");
  if (voices.Size() == 0) voices.Fail("a sound needs at least one voice");
  for (size_t i = 0; i < voices.Size(); ++i)
    recipe.voices.push_back(ReadVoice(voices.Item(i), recipe.sampleRate));
  double longest = 0;
  // Start and length are each limited on their own, but their sum plus the release can still
  // exceed the limit: a start of 100 and a length of 100 pass singly and fail here.
  for (const Voice& v : recipe.voices) longest = std::max(longest, v.start + Synth::VoiceLength(v));
  if (longest > kMaxSeconds) r.Fail("lasts longer than 120 seconds");

  const std::vector<float> samples = Synth::Render(recipe);
  // Render returns no samples when the mix has no measurable peak, for example when the one voice
  // is a sequence of rests.
  if (samples.empty()) r.Fail("renders silence");
  auto wav = Synth::EncodeWav(samples, recipe.sampleRate);
  // Decoding the result here makes an unreadable sound fail the build, with the decoder's own
  // message.
  if (!eng::AssetDecoder::TryReadSound(wav, &error))
    throw BuildError(source, "rendered a WAV the game refuses: " + error);
  auto package = eng::PackageWriter::Build(eng::PackageKind::Sound, payloadName, wav);
  if (package.empty()) throw BuildError(source, "could not be packed");
  return package;
}

}  // namespace content
