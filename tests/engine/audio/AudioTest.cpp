// Clips from package bytes, sources, the null back end's record, and the mixer on SDL's dummy device.
#include <gtest/gtest.h>
#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/PackageReader.h"
#include "engine/assets/PackageWriter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/PageResidency.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

int16_t Tone(uint32_t i, int rate) {
  return static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate));
}

// A mono 16-bit WAV of a soft 440 Hz tone.
std::vector<uint8_t> Wav(double seconds, int rate = 22050) {
  const uint32_t samples = static_cast<uint32_t>(seconds * rate);
  std::vector<uint8_t> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 36 + samples * 2);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, static_cast<uint32_t>(rate));
  Put32(b, static_cast<uint32_t>(rate * 2));
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, samples * 2);
  for (uint32_t i = 0; i < samples; ++i) Put16(b, static_cast<uint16_t>(Tone(i, rate)));
  return b;
}

// The pages of an Ogg Vorbis file as far as its length goes: the identification page and a last page
// whose sample position is `samples` (the audio itself is not needed to know how long it lasts).
std::vector<uint8_t> OggShell(int rate, uint64_t samples) {
  auto page = [](std::vector<uint8_t>& b, uint64_t granule, const std::vector<uint8_t>& packet) {
    b.insert(b.end(), {'O', 'g', 'g', 'S', 0, 0});
    for (int i = 0; i < 8; ++i) b.push_back((granule >> (8 * i)) & 0xFF);
    for (int i = 0; i < 12; ++i) b.push_back(0);  // serial, sequence, checksum
    b.push_back(1);
    b.push_back(static_cast<uint8_t>(packet.size()));
    b.insert(b.end(), packet.begin(), packet.end());
  };
  std::vector<uint8_t> id = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 2};
  Put32(id, static_cast<uint32_t>(rate));
  id.resize(30, 0);
  std::vector<uint8_t> b;
  page(b, 0, id);
  page(b, samples / 2, std::vector<uint8_t>(40, 7));
  page(b, samples, std::vector<uint8_t>(40, 9));
  return b;
}

// Sound from here on goes to SDL's disk device, which writes the mix to `out` many times faster than real
// time; false when this machine has none.
bool OpenDiskDevice(const std::filesystem::path& out) {
  Audio::Shutdown();
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // milliseconds per buffer of about 23 ms
  return Audio::Init(Audio::Output::Device);
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::Init(Audio::Output::Null);
    record = Audio::nullBackend();
    ASSERT_TRUE(record);
  }
  void TearDown() override { Audio::Shutdown(); }
  mtest::Sim sim;
  NullAudioBackend* record = nullptr;
};

TEST_F(AudioTest, ClipsReadTheirLengthFromTheFileAndRefuseWhatIsNotSound) {
  auto wav = AudioClip::FromBytes(Wav(0.5), "SE_01");
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->format(), AudioClip::Format::Wav);
  EXPECT_EQ(wav->frequency(), 22050);
  EXPECT_NEAR(wav->length(), 0.5, 1e-4);
  auto ogg = AudioClip::FromBytes(OggShell(44100, 44100 * 4.048), "SE_11");
  ASSERT_TRUE(ogg);
  EXPECT_EQ(ogg->format(), AudioClip::Format::Ogg);
  EXPECT_NEAR(ogg->length(), 4.048, 1e-4);
  std::string error;
  EXPECT_FALSE(AudioClip::FromBytes({'n', 'o', 'p', 'e'}, "bad", &error));
  EXPECT_FALSE(error.empty());
  auto truncated = Wav(0.1);
  truncated.resize(30);
  EXPECT_FALSE(AudioClip::FromBytes(truncated, "cut", &error));
}

TEST_F(AudioTest, TheNullOutputRecordsWhatPlayedWhenAndPlaysForTheClipsLength) {
  auto jingle = AudioClip::FromBytes(Wav(0.5), "SE_16");
  auto music = AudioClip::FromBytes(Wav(1.0), "BGM_01");
  GameObject* sound = GameObject::Create("Sound");
  auto* bgm = GameObject::Create("BGM", sound->transform())->AddComponent<AudioSource>();
  auto* fx = GameObject::Create("AudioSoure", sound->transform())->AddComponent<AudioSource>();
  bgm->SetClip(music);
  bgm->SetLoop(true);
  bgm->SetVolume(0.8f);
  fx->SetClip(jingle);
  sim.RunFrames(3);
  bgm->Play();
  fx->Play();
  const double t0 = Time::unscaledTime();
  EXPECT_TRUE(fx->isPlaying());
  sim.RunSeconds(0.4);
  EXPECT_TRUE(fx->isPlaying());
  sim.RunSeconds(0.2);
  EXPECT_FALSE(fx->isPlaying()) << "a half-second effect is over after 0.6 s";
  sim.RunSeconds(2.0);
  EXPECT_TRUE(bgm->isPlaying()) << "looping music plays on past its length";
  bgm->Stop();
  EXPECT_FALSE(bgm->isPlaying());

  const auto& ev = record->events();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].kind, AudioEvent::Kind::Play);
  EXPECT_EQ(ev[0].clip, "BGM_01");
  EXPECT_EQ(ev[0].source, "BGM");
  EXPECT_TRUE(ev[0].loop);
  EXPECT_FLOAT_EQ(ev[0].volume, 0.8f);
  EXPECT_EQ(ev[0].time, t0);
  EXPECT_EQ(ev[0].frame, 3);
  EXPECT_EQ(ev[1].clip, "SE_16");
  EXPECT_EQ(ev[1].source, "AudioSoure");
  EXPECT_EQ(ev[2].kind, AudioEvent::Kind::Stop);
  EXPECT_EQ(ev[2].clip, "BGM_01");
  EXPECT_NEAR(ev[2].time - t0, 2.6, 0.05);
  EXPECT_EQ(record->PlaysOf("SE_16").size(), 1u);
}

TEST_F(AudioTest, ReplayingRestartsAndAGoneSourceStopsItsSound) {
  auto clip = AudioClip::FromBytes(Wav(0.5), "SE_11");
  GameObject* go = GameObject::Create("Ball");
  auto* src = go->AddComponent<AudioSource>();
  src->SetClip(clip);
  src->SetLoop(true);
  src->Play();
  src->Play();  // from the start again: the first voice stops
  EXPECT_EQ(record->events().size(), 3u);
  EXPECT_EQ(record->events()[1].kind, AudioEvent::Kind::Stop);
  EXPECT_EQ(record->Playing(), (std::vector<std::string>{"SE_11"}));
  Destroy(go);
  sim.RunFrames(1);
  EXPECT_TRUE(record->Playing().empty());
  EXPECT_EQ(record->events().back().kind, AudioEvent::Kind::Stop);

  AudioSource none;
  none.Play();  // no clip: nothing
  EXPECT_FALSE(none.isPlaying());
}

TEST_F(AudioTest, MutingSilencesWithoutStopping) {
  auto clip = AudioClip::FromBytes(Wav(0.5), "BGM_02");
  auto* src = GameObject::Create("BGM")->AddComponent<AudioSource>();
  src->SetClip(clip);
  src->SetLoop(true);
  src->Play();
  Audio::SetMasterVolume(0.7f);
  Audio::SetMuted(true);
  EXPECT_EQ(record->masterVolume(), 0.0f);
  EXPECT_TRUE(src->isPlaying());
  Audio::SetMuted(false);
  EXPECT_FLOAT_EQ(record->masterVolume(), 0.7f);
  Audio::SetMasterVolume(1.0f);
}

TEST_F(AudioTest, TheMixerPlaysLoopsStopsAndGrowsItsChannelsOnTheDummyDevice) {
  Audio::Shutdown();
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!Audio::Init(Audio::Output::Device)) GTEST_SKIP() << "no SDL audio at all on this machine";
  ASSERT_FALSE(Audio::backend().isNull());
  auto clip = AudioClip::FromBytes(Wav(2.0), "SE_01");
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 20; ++i) {  // more than the mixer's first 16 channels
    auto* s = GameObject::Create("AudioSoure")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->SetLoop(true);
    s->Play();
    sources.push_back(s);
  }
  for (auto* s : sources) EXPECT_TRUE(s->isPlaying());
  sources[3]->Stop();
  EXPECT_FALSE(sources[3]->isPlaying());
  EXPECT_TRUE(sources[4]->isPlaying());
  // A new voice may take the stopped one's channel; the old source must not think it plays again.
  auto* late = GameObject::Create("Late")->AddComponent<AudioSource>();
  late->SetClip(clip);
  late->Play();
  EXPECT_TRUE(late->isPlaying());
  EXPECT_FALSE(sources[3]->isPlaying());

  // A file with a valid header that the decoder cannot read: logged, silent, not playing.
  LogCapture log;
  auto broken = AudioClip::FromBytes(OggShell(44100, 1000), "SE_14");
  auto* b = GameObject::Create("Broken")->AddComponent<AudioSource>();
  b->SetClip(broken);
  b->Play();
  EXPECT_FALSE(b->isPlaying());
  EXPECT_TRUE(log.Contains("sound SE_14: cannot decode"));
  World::Shutdown();  // sources stop before the mixer closes
  Audio::Shutdown();
}

// SDL_mixer is opened when sound starts; without it the game plays silently and the log says why. Run in
// a fresh process, where the mixer has not been opened yet.
TEST_F(AudioTest, WithoutSdlMixerTheGamePlaysSilentlyAndSaysWhy) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool ok = [] {
          Audio::Shutdown();
          ::setenv("SDL_AUDIODRIVER", "dummy", 1);
          mixer::UseFile("libmossgrove-no-such-mixer.so.0");
          LogCapture log;
          const bool device = Audio::Init(Audio::Output::Device);
          const bool said =
              log.Contains("SDL_mixer cannot be loaded") && log.Contains("libmossgrove-no-such-mixer");
          const bool silent = Audio::backend().isNull();
          Audio::Shutdown();
          return !device && said && silent;
        }();
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Decoded samples live while a source holds the clip: a clip another source still names stays decoded
// when the first moves on; once no source holds it, its samples go (the file stays) and it decodes
// again the next time it plays. The same on the null output and on the mixer of the dummy device.
TEST_F(AudioTest, AClipOutOfUseFreesItsSamplesAndDecodesAgainWhenPlayed) {
  for (const Audio::Output output : {Audio::Output::Null, Audio::Output::Device}) {
    SCOPED_TRACE(output == Audio::Output::Null ? "null" : "mixer");
    Audio::Shutdown();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!Audio::Init(output)) GTEST_SKIP() << "no SDL audio at all on this machine";
    auto music = AudioClip::FromBytes(Wav(1.0), "BGM_01");
    auto other = AudioClip::FromBytes(Wav(0.2), "BGM_02");
    ASSERT_TRUE(music && other);
    auto* player = GameObject::Create("BGM")->AddComponent<AudioSource>();
    player->SetClip(music);
    player->SetLoop(true);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(music->hasDecodedSamples());
    GameObject* copyOwner = GameObject::Create("Copy");
    auto* keeper = copyOwner->AddComponent<AudioSource>();
    keeper->SetClip(music);  // names it without playing it

    player->SetClip(other);
    player->Play();
    EXPECT_TRUE(music->hasDecodedSamples()) << "the keeper still holds it";
    EXPECT_EQ(music->users(), 1);
    DestroyImmediate(copyOwner);
    EXPECT_EQ(music->users(), 0);
    EXPECT_FALSE(music->hasDecodedSamples());
    EXPECT_FALSE(music->bytes().empty()) << "the file stays for the next play";
    EXPECT_TRUE(other->hasDecodedSamples());

    player->SetClip(music);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->playingClip(), music.get());
    EXPECT_TRUE(music->hasDecodedSamples());
    EXPECT_FALSE(other->hasDecodedSamples());
    if (NullAudioBackend* n = Audio::nullBackend()) {
      EXPECT_EQ(n->decodes(), 3);
    }
    World::Shutdown();
    EXPECT_FALSE(music->hasDecodedSamples()) << "a source that goes lets its clip go";
  }
  Audio::Shutdown();
}

// Music streams: a clip of kStreamSeconds or more plays from its file, decoded as it plays, so its samples
// are never held whole. The mixer has one stream, so a long clip played while another streams is decoded
// whole, and both play. Volume and the master volume (which the mixer leaves off its music) reach the
// stream. The same on the null output and on the mixer of the dummy device.
TEST_F(AudioTest, ALongClipStreamsAndOneStartedWhileItStreamsIsDecodedWhole) {
  for (const Audio::Output output : {Audio::Output::Null, Audio::Output::Device}) {
    SCOPED_TRACE(output == Audio::Output::Null ? "null" : "mixer");
    Audio::Shutdown();
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!Audio::Init(output)) GTEST_SKIP() << "no SDL audio at all on this machine";
    auto music = AudioClip::FromBytes(Wav(AudioClip::kStreamSeconds + 1, 8000), "BGM_01");
    auto other = AudioClip::FromBytes(Wav(AudioClip::kStreamSeconds + 1, 8000), "BGM_02");
    ASSERT_TRUE(music && other);
    EXPECT_TRUE(music->streams());
    EXPECT_FALSE(AudioClip::FromBytes(Wav(AudioClip::kStreamSeconds - 1, 8000), "SE_11")->streams());
    auto* player = GameObject::Create("BGM")->AddComponent<AudioSource>();
    player->SetClip(music);
    player->SetLoop(true);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(music->hasDecoded()) << "the stream is open";
    EXPECT_FALSE(music->hasDecodedSamples());
    auto* second = GameObject::Create("Second")->AddComponent<AudioSource>();
    second->SetClip(other);
    second->Play();
    EXPECT_TRUE(second->isPlaying());
    EXPECT_TRUE(player->isPlaying()) << "the first stream plays on";
    EXPECT_TRUE(other->hasDecodedSamples());
    EXPECT_FALSE(music->hasDecodedSamples());

    auto* mixer = dynamic_cast<SdlMixerBackend*>(&Audio::backend());
    player->SetVolume(0.5f);
    Audio::SetMasterVolume(0.5f);
    if (mixer) {
      EXPECT_EQ(mixer->streamMixVolume(), 32);
    }
    Audio::SetMuted(true);
    if (mixer) {
      EXPECT_EQ(mixer->streamMixVolume(), 0);
    }
    Audio::SetMuted(false);
    Audio::SetMasterVolume(1.0f);
    if (mixer) {
      EXPECT_EQ(mixer->streamMixVolume(), 64);
    }

    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    second->SetClip(music);  // the stream is free again: the same clip streams, a second time
    second->Play();
    EXPECT_TRUE(second->isPlaying());
    EXPECT_FALSE(music->hasDecodedSamples());
    if (NullAudioBackend* n = Audio::nullBackend()) {
      EXPECT_EQ(n->streams(), 2);
      EXPECT_EQ(n->decodes(), 1);
      ASSERT_EQ(n->PlaysOf("BGM_02").size(), 1u);
      EXPECT_FALSE(n->PlaysOf("BGM_02")[0].streamed);
      EXPECT_TRUE(n->PlaysOf("BGM_01")[0].streamed);
    }
    World::Shutdown();
    EXPECT_FALSE(music->hasDecoded()) << "a stream no source holds is closed";
  }
  Audio::Shutdown();
}

// What a stream plays is the file's sound, sample for sample, and it is decoded as it plays. SDL's disk
// device writes the mix to a file, here many times faster than real time: a track played once yields the
// file's tone and then silence, with far less memory taken than its samples whole; a looping one plays on
// past its length with no gap at the seam.
TEST_F(AudioTest, AStreamPlaysTheFilesSamplesOnceOrLoopingOnSdlsDiskDevice) {
  const std::filesystem::path out = mtest::ScratchDir("audio-disk") / "mix.raw";
  const int rate = 44100;  // the device's rate: samples compare without resampling
  const std::vector<uint8_t> file = Wav(AudioClip::kStreamSeconds + 0.5, rate);
  const int64_t frames = static_cast<int64_t>((AudioClip::kStreamSeconds + 0.5) * rate);
  const size_t whole = static_cast<size_t>(frames) * 4;  // the samples decoded whole, 16-bit stereo
  auto mixed = [&] {                                     // the device's output so far, 16-bit stereo
    std::ifstream in(out, std::ios::binary);
    std::vector<int16_t> s(std::filesystem::file_size(out) / 2);
    in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    return s;
  };
  auto waitFor = [](auto done) {
    for (int i = 0; i < 3000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
  };
  // The file's tone from sample `from` on, `count` frames, both sides, within conversion rounding.
  auto matches = [&](const std::vector<int16_t>& s, int64_t at, uint32_t from, int count) {
    for (int k = 0; k < count; ++k) {
      const int64_t f = at + k;
      const int want = Tone((from + k) % frames, rate);
      if (2 * f + 1 >= static_cast<int64_t>(s.size()) || std::abs(s[2 * f] - want) > 2 ||
          s[2 * f + 1] != s[2 * f])
        return false;
    }
    return true;
  };
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    if (!OpenDiskDevice(out)) GTEST_SKIP() << "no SDL disk audio on this machine";
    auto music = AudioClip::FromBytes(file, "BGM_01");
    auto* player = GameObject::Create("BGM")->AddComponent<AudioSource>();
    player->SetClip(music);
    player->SetLoop(loop);
    const size_t heapBefore = mallinfo2().uordblks + mallinfo2().hblkhd;
    player->Play();
    ASSERT_TRUE(player->isPlaying());
    const size_t start = std::filesystem::file_size(out);               // output written before the play
    const size_t past = start + whole + static_cast<size_t>(rate) * 4;  // a second past the track's end
    if (loop) {
      ASSERT_TRUE(waitFor([&] { return std::filesystem::file_size(out) > past; }));
      EXPECT_TRUE(player->isPlaying()) << "looping past its length";
    } else {
      ASSERT_TRUE(waitFor([&] { return !player->isPlaying(); })) << "a track played once ends";
    }
    const size_t heapAfter = mallinfo2().uordblks + mallinfo2().hblkhd;
    EXPECT_FALSE(music->hasDecodedSamples());
    EXPECT_LT(heapAfter, heapBefore + whole / 4) << "the stream decodes a little at a time";
    World::Shutdown();
    Audio::Shutdown();

    const std::vector<int16_t> s = mixed();
    int64_t first = 0;  // the first sounding frame: the tone's sample 1 (sample 0 is silent)
    while (2 * first < static_cast<int64_t>(s.size()) && s[2 * first] == 0) ++first;
    ASSERT_LT(2 * first, static_cast<int64_t>(s.size())) << "nothing sounded";
    EXPECT_TRUE(matches(s, first, 1, 3 * rate)) << "the first three seconds are the file's";
    if (loop) {
      EXPECT_TRUE(matches(s, first + frames - 1, 0, rate)) << "the loop starts again with no gap";
    } else {
      int64_t last = static_cast<int64_t>(s.size()) / 2 - 1;
      while (last > first && s[2 * last] == 0) --last;
      EXPECT_NEAR(static_cast<double>(last - first), static_cast<double>(frames), rate / 100.0)
          << "played once, then silence";
    }
  }
}

// Sound read in place from its package file. The music streams from the file itself as it plays: the
// file's samples, with none of the mapping's pages taken; cut short while it plays, it stops early with one
// line. An effect decodes from the mapping and gives the pages back. On SDL's disk device, as above.
TEST_F(AudioTest, SoundReadInPlaceStreamsMusicFromItsFileAndAnEffectGivesBackItsPages) {
  if (!mtest::PageResidencyKnown()) GTEST_SKIP() << "this system does not say which pages are resident";
  const auto dir = mtest::ScratchDir("audio-in-place");
  const std::filesystem::path out = dir / "mix.raw";
  const int rate = 44100;
  const int64_t frames = static_cast<int64_t>((AudioClip::kStreamSeconds + 0.5) * rate);
  const std::vector<uint8_t> track = Wav(AudioClip::kStreamSeconds + 0.5, rate);
  auto inPlace = [&](const std::vector<uint8_t>& wav, const std::string& name) {
    const auto zip = PackageWriter::Build(PackageKind::Sound, name + ".wav", wav);
    const std::string path = (dir / (name + ".android")).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
    auto package = PackageReader::OpenMapped(PackageReader::MapFile(path), path, PackageKind::Sound);
    EXPECT_TRUE(package && package->payloadIsView());
    auto sound = package ? AssetDecoder::ReadSound(*package, path) : std::nullopt;
    if (package) package->payload.ReleasePages();  // as the loader does once a package is decoded
    return std::make_pair(sound ? AudioClip::FromAsset(*sound, name) : nullptr, path);
  };
  auto waitFor = [](auto done) {
    for (int i = 0; i < 3000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
  };
  // The device's output of one session: the frames from the first sounding one to the last.
  auto sounded = [&] {
    std::ifstream in(out, std::ios::binary);
    std::vector<int16_t> s(std::filesystem::file_size(out) / 2);
    in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    int64_t first = 0, last = static_cast<int64_t>(s.size()) / 2 - 1;
    while (2 * first < static_cast<int64_t>(s.size()) && s[2 * first] == 0) ++first;
    while (last > first && s[2 * last] == 0) --last;
    std::vector<int16_t> left;
    for (int64_t f = first; f <= last; ++f) left.push_back(s[2 * f]);
    return left;
  };
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut while playing" : "whole");
    if (!OpenDiskDevice(out)) GTEST_SKIP() << "no SDL disk audio on this machine";
    eng::LogCapture log;
    auto [music, path] = inPlace(track, cut ? "bgm_cut" : "bgm_01");
    ASSERT_TRUE(music && music->streams());
    auto* player = GameObject::Create("BGM")->AddComponent<AudioSource>();
    player->SetClip(music);
    player->Play();
    ASSERT_TRUE(player->isPlaying());
    if (cut) std::filesystem::resize_file(path, music->bytes().fileOffset() + music->bytes().size() / 2);
    ASSERT_TRUE(waitFor([&] { return !player->isPlaying(); }));
    if (!cut) {
      EXPECT_LT(mtest::ResidentPages(music->bytes().data(), music->bytes().size()), 4u)
          << "of " << music->bytes().size() / 4096 << ": the stream read the mapping, not the file";
      auto [effect, effectPath] = inPlace(Wav(0.5, rate), "se_01");
      ASSERT_TRUE(effect);
      auto* click = GameObject::Create("Click")->AddComponent<AudioSource>();
      click->SetClip(effect);
      click->Play();
      EXPECT_TRUE(effect->hasDecodedSamples());
      EXPECT_EQ(mtest::ResidentPages(effect->bytes().data(), effect->bytes().size()), 0u)
          << "an effect's file pages are given back once it is decoded";
      ASSERT_TRUE(waitFor([&] { return !click->isPlaying(); }));
    }
    World::Shutdown();
    Audio::Shutdown();
    const std::vector<int16_t> left = sounded();
    ASSERT_GT(left.size(), static_cast<size_t>(rate)) << "nothing sounded";
    bool same = true;
    for (size_t k = 0; k < std::min<size_t>(left.size(), 3 * rate) && same; ++k)
      same = std::abs(left[k] - Tone(static_cast<uint32_t>(k + 1), rate)) <= 2;
    EXPECT_TRUE(same) << "the first seconds are the file's";
    if (cut) {
      EXPECT_LT(static_cast<double>(left.size()), 0.75 * static_cast<double>(frames)) << "it stopped early";
      EXPECT_EQ(log.Count("sound bgm_cut: its package file ends early"), 1);
    } else {
      EXPECT_GT(static_cast<double>(left.size()), 0.99 * static_cast<double>(frames)) << "played whole";
      EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    }
  }
}

}  // namespace
