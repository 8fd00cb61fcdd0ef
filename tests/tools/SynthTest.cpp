#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/AssetDecoder.h"
#include "tools/content-builder/Synth.h"

namespace {

using content::SoundRecipe;
using content::Synth;
using content::Voice;

Voice Tone(double freq, double start, double length) {
  Voice v;
  v.freq = freq;
  v.start = start;
  v.length = length;
  v.envelope = {0.002, 0.0, 1.0, 0.05};
  return v;
}

double Peak(const std::vector<float>& s) {
  double p = 0;
  for (float x : s) p = std::max(p, double(std::fabs(x)));
  return p;
}

TEST(Synth, NormalisesToThePeakAndPitchesTrue) {
  SoundRecipe r;
  r.voices = {Tone(440, 0, 1.0)};
  r.peakDb = -3;
  auto s = Synth::Render(r);
  EXPECT_NEAR(20 * std::log10(Peak(s)), -3.0, 1e-6);
  int crossings = 0;  // upward zero crossings from 0.5 s to 1 s, while the note is held
  for (size_t i = size_t(r.sampleRate / 2); i < size_t(r.sampleRate); ++i)
    crossings += s[i] <= 0 && s[i + 1] > 0;
  EXPECT_NEAR(crossings, 220, 1);
  EXPECT_TRUE(Synth::Render(SoundRecipe{}).empty());  // nothing to play renders nothing
}

TEST(Synth, ALoopIsExactlyItsLengthAndSeamless) {
  SoundRecipe r;
  r.loop = true;
  r.length = 0.5;
  Voice v = Tone(220, 0.45, 0.1);  // rings on past the end of the loop
  v.envelope.release = 0.2;
  r.voices = {v};
  auto s = Synth::Render(r);
  ASSERT_EQ(s.size(), size_t(r.sampleRate / 2));
  // The tail that ran past the end is heard at the start, and the jump across the seam is no larger
  // than an ordinary step of the wave.
  EXPECT_GT(Peak(std::vector<float>(s.begin(), s.begin() + 1000)), 0.1);
  double largestStep = 0;
  for (size_t i = 1; i < s.size(); ++i)
    largestStep = std::max(largestStep, double(std::fabs(s[i] - s[i - 1])));
  EXPECT_LE(std::fabs(s.front() - s.back()), largestStep * 1.01);
  // A one-shot of the same voice has no sound before the voice starts.
  r.loop = false;
  r.length = 0;
  auto once = Synth::Render(r);
  EXPECT_EQ(Peak(std::vector<float>(once.begin(), once.begin() + 1000)), 0.0);
}

TEST(Synth, SequencesPlayTheirNotesAtTheTempo) {
  SoundRecipe r;
  Voice seq;
  seq.type = Voice::Type::Sequence;
  seq.envelope = {0.001, 0, 1, 0.01};
  // Two quarter-second notes with a quarter-second rest between, at 120 beats a minute.
  seq.notes = {{0.0, 0.2, {440}, 1}, {0.5, 0.2, {440}, 1}};
  r.voices = {seq};
  r.length = 1.0;
  auto s = Synth::Render(r);
  auto loudness = [&](double from, double to) {
    double p = 0;
    for (size_t i = size_t(from * r.sampleRate); i < size_t(to * r.sampleRate); ++i)
      p = std::max(p, double(std::fabs(s[i])));
    return p;
  };
  EXPECT_GT(loudness(0.05, 0.15), 0.5);
  EXPECT_LT(loudness(0.3, 0.45), 1e-6);
  EXPECT_GT(loudness(0.55, 0.65), 0.5);
}

TEST(Synth, WritesAWavTheGameAccepts) {
  std::vector<float> samples(22050, 0.25f);
  auto wav = Synth::EncodeWav(samples, 44100);
  std::string error;
  auto sound = eng::AssetDecoder::TryReadSound(wav, &error);
  ASSERT_TRUE(sound) << error;
  EXPECT_EQ(sound->channels, 1);
  EXPECT_EQ(sound->sampleRate, 44100);
  EXPECT_DOUBLE_EQ(sound->seconds, 0.5);
}

}  // namespace
