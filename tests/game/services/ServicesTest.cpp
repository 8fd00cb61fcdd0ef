// Analytics and sound: every event text byte for byte, the manager's start-up with and without a
// dependency fix-up, and the music and effect players on the recording sound output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "game/content/LoadHelper.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CBGM.h"
#include "game/services/CDefaultSound.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"
#include "tests/game/ui/GameTestSupport.h"

using namespace mossgrove;
using eng::services::DependencyStatus;
using eng::services::RecordingAnalytics;

namespace {

// The texts as the analytics service must receive them, written as UTF-8 bytes so that an edit that
// swaps a full-width character for its ASCII twin, or drops the leading space, cannot pass.
struct Expected {
  // The identifier's name in AnalyticsID, used for matching and in failure messages.
  const char* field;
  // The expected text, ended by a zero byte like any C string, so its length is found by scanning.
  const char* bytes;
};
// Entries are compared by index, so they must stand in the order of AnalyticsID::All, and a new
// identifier needs its entry at the same place. Plain ASCII letters are escaped too: a \x escape
// takes in every hex digit that follows it, so a bare letter from a to f after one would become
// part of that byte. Neighbouring literals are joined into one text.
constexpr Expected kTexts[] = {
    {"Splash", "\x53\x50\x5f\x53\x70\x6c\x61\x73\x68"},
    {"H1_Home", "\x48\x5f\x31\x5f\xe3\x83\x9b\xe3\x83\xbc\xe3\x83\xa0"},
    {"H_2_1_Select_Stage",
     "\x48\x5f\x32\x5f\x31\x5f\xe3\x82\xb9\xe3\x83\x86\xe3\x83\xbc\xe3\x82\xb8\xe9\x81\xb8\xe6\x8a\x9e"},
    {"H_2_2_Select_StageNotOpen",
     "\x48\x5f\x32\x5f\x32\x5f\xe3\x82\xb9\xe3\x83\x86\xe3\x83\xbc\xe3\x82\xb8\xe6\x9c\xaa\xe9\x96\x8b\xe5"
     "\xb0\x81"},
    {"H_2_3_ViewAd_OpenStage",
     "\x48\x5f\x32\x5f\x33\x5f\xe3\x82\xb9\xe3\x83\x86\xe3\x83\xbc\xe3\x82\xb8\xe9\x96\x8b\xe6\x94\xbe"},
    {"H_2_4_Tab_OpenCourse",
     "\x48\x5f\x32\x5f\x34\x5f\xe3\x82\xb3\xe3\x83\xbc\xe3\x82\xb9\xe9\x81\xb8\xe6\x8a\x9e"},
    {"H_2_5_Tab_CloseCourse",
     "\x20\x48\x5f\x32\x5f\x35\x5f\xe3\x82\xb3\xe3\x83\xbc\xe3\x82\xb9\xe6\x9c\xaa\xe9\x96\x8b\xe5\xb0\x81"},
    {"H_3_1_Open_Character", "\x48\x5f\x33\x5f\x31\x5f\xe5\x8b\x95\xe7\x89\xa9\xe9\x81\xb8\xe6\x8a\x9e"},
    {"H_3_2_Close_Character",
     "\x48\x5f\x33\x5f\x32\x5f\xe5\x8b\x95\xe7\x89\xa9\xe6\x9c\xaa\xe9\x96\x8b\xe5\xb0\x81"},
    {"H_4_1_ChangeLangague",
     "\x48\x5f\x34\x5f\x31\x5f\xe8\xa8\xad\xe5\xae\x9a\x5f\xe8\xa8\x80\xe8\xaa\x9e\xe5\x88\x87\xe3\x82\x8a"
     "\xe6\x9b\xbf\xe3\x81\x88\x5f\x4a\x50\x5f\x45\x4e"},
    {"H_4_2_SoundOnOff",
     "\x48\x5f\x34\x5f\x32\x5f\xe3\x82\xb5\xe3\x82\xa6\xe3\x83\xb3\xe3\x83\x89\x5f\x4f\x4e\x5f\x4f\x46\x46"},
    {"H_4_3_ButtonGuide",
     "\x48\x5f\x34\x5f\x33\x5f\xe8\xa7\xa3\xe8\xaa\xac\xe3\x83\x9c\xe3\x82\xbf\xe3\x83\xb3"},
    {"H_4_4_1_Opera1",
     "\x48\x5f\x34\x5f\x34\x5f\x31\x5f\xe6\x93\x8d\xe4\xbd\x9c\xe6\x96\xb9\xe6\xb3\x95\x5f\x70\x5f\x30\x31"},
    {"H_4_4_2_Opera2",
     "\x48\x5f\x34\x5f\x34\x5f\x32\x5f\xe6\x93\x8d\xe4\xbd\x9c\xe6\x96\xb9\xe6\xb3\x95\x5f\xef\xbd\x90\x5f"
     "\x30\x32"},
    {"H_4_5_Medal",
     "\x48\x5f\x34\x5f\x35\x5f\xe3\x83\xa1\xe3\x83\x80\xe3\x83\xab\xe3\x81\xab\xe3\x81\xa4\xe3\x81\x84\xe3"
     "\x81\xa6"},
    {"H_4_6_Character",
     "\x48\x5f\x34\x5f\x36\x5f\xe5\x8b\x95\xe7\x89\xa9\xe3\x81\xab\xe3\x81\xa4\xe3\x81\x84\xe3\x81\xa6"},
    {"H_4_7_Collect",
     "\x48\x5f\x34\x5f\x37\x5f\xe3\x82\xb3\xe3\x83\xac\xe3\x82\xaf\xe3\x82\xb7\xe3\x83\xa7\xe3\x83\xb3\xe3"
     "\x81\xab\xe3\x81\xa4\xe3\x81\x84\xe3\x81\xa6"},
    {"H_4_8_Apple",
     "\x48\x5f\x34\x5f\x38\x5f\xe3\x83\xaa\xe3\x83\xb3\xe3\x82\xb4\xef\xbc\x88\xe3\x82\xb3\xe3\x83\xbc\xe3"
     "\x82\xb9\x5f\xe3\x83\xbb\xe3\x82\xb9\xe3\x83\x86\xe3\x83\xbc\xe3\x82\xb8\xe9\x96\x8b\xe6\x94\xbe\xef"
     "\xbc\x89\xe3\x81\xab\xe3\x81\xa4\xe3\x81\x84\xe3\x81\xa6"},
    {"H_4_9_Tutorial",
     "\x48\x5f\x34\x5f\x39\x5f\xe3\x83\x81\xe3\x83\xa5\xe3\x83\xbc\xe3\x83\x88\xe3\x83\xaa\xe3\x82\xa2\xe3"
     "\x83\xab"},
    {"H_4_10_Term", "\x48\x5f\x34\x5f\x31\x30\x5f\xe5\x88\xa9\xe7\x94\xa8\xe8\xa6\x8f\xe7\xb4\x84"},
    {"H_4_11_Privacy",
     "\x48\x5f\x34\x5f\x31\x31\x5f\xe3\x83\x97\xe3\x83\xa9\xe3\x82\xa4\xe3\x83\x90\xe3\x82\xb7\xe3\x83\xbc"
     "\xe3\x83\x9d\xe3\x83\xaa\xe3\x82\xb7\xe3\x83\xbc"},
    {"H_4_12_Company", "\x48\x5f\x34\x5f\x31\x32\x5f\xe9\x81\x8b\xe5\x96\xb6\x6a\xe4\xbc\x9a\xe7\xa4\xbe"},
    {"H_4_13_Inquires",
     "\x48\x5f\x34\x5f\x31\x33\x5f\xe5\x95\x8f\xe3\x81\x84\xe5\x90\x88\xe3\x82\x8f\xe3\x81\x9b"},
    {"H_4_14_Transmissioncompled",
     "\x48\x5f\x34\x5f\x31\x34\x5f\xe9\x80\x81\xe4\xbf\xa1\xe5\xae\x8c\xe4\xba\x86"},
    {"H_4_15_Video_Ads", "\x48\x5f\x34\x5f\x31\x35\x5f\xe5\x8b\x95\xe7\x94\xbb\xe5\xba\x83\xe5\x91\x8a"},
    {"H_4_16",
     "\x48\x5f\x34\x5f\x31\x36\x5f\xe5\xae\x8c\xe5\x85\xa8\xe8\xa6\x96\xe8\x81\xb4\xe6\x99\x82\xe5\xa0\xb1"
     "\xe9\x85\xac\x5f\xe3\x82\x82\xe3\x81\x97\xe3\x81\x8f\xe3\x81\xaf\xe8\xaa\xb2\xe9\x87\x91\xe3\x81\xab"
     "\xe3\x81\xa6\xe9\x9d\x9e\xe8\xa1\xa8\xe7\xa4\xba\x5f\xe6\xa4\x9c\xe8\xa8\x8e"},
    {"H_4_17_OpenApple",
     "\x48\x5f\x34\x5f\x31\x37\x5f\xe3\x83\xaa\xe3\x83\xb3\xe3\x82\xb4\xe7\x8d\xb2\xe5\xbe\x97"},
    {"P_1_Game", "\x50\x5f\x31\x5f\xe3\x83\x97\xe3\x83\xac\xe3\x82\xa4"},
    {"P_2_Tutorial_OnlyOne",
     "\x50\x5f\x32\x5f\xe3\x83\x81\xe3\x83\xa5\xe3\x83\xbc\xe3\x83\x88\xe3\x83\xaa\xe3\x82\xa2\xe3\x83\xab"
     "\x5f\x53\x74\x61\x67\x65\x30\x31\x5f\x30\x31\x5f\xe5\x88\x9d\xe5\x9b\x9e\xe3\x81\xae\xe3\x81\xbf"},
    {"P_3_1_Game_Sound",
     "\x50\x5f\x33\x5f\x31\x5f\xe8\xa8\xad\xe5\xae\x9a\x5f\xe3\x82\xb5\xe3\x82\xa6\xe3\x83\xb3\xe3\x83\x89"
     "\x5f\x4f\x4e\x5f\x4f\x46\x46"},
    {"P_3_2_Medal_Commentary",
     "\x50\x5f\x33\x5f\x32\x5f\xe3\x83\xa1\xe3\x83\x80\xe3\x83\xab\xe8\xa7\xa3\xe8\xaa\xac"},
    {"P_3_3_Guide", "\x50\x5f\x33\x5f\x33\x5f\xe8\xa7\xa3\xe8\xaa\xac\xe3\x83\x9c\xe3\x82\xbf\xe3\x83\xb3"},
    {"P_3_4_Operation", "\x50\x5f\x33\x5f\x34\x5f\xe6\x93\x8d\xe4\xbd\x9c\xe6\x96\xb9\xe6\xb3\x95"},
    {"P_3_5_Medal",
     "\x50\x5f\x33\x5f\x35\x5f\xe3\x83\xa1\xe3\x83\x80\xe3\x83\xab\xe3\x81\xab\xe3\x81\xa4\xe3\x81\x84\xe3"
     "\x81\xa6"},
    {"P_3_6_Character",
     "\x50\x5f\x33\x5f\x36\x5f\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xa9\xe7\x8d\xb2\xe5\xbe\x97\xe3\x81\xab\xe3"
     "\x81\xa4\xe3\x81\x84\xe3\x81\xa6"},
    {"P_3_7_Collect",
     "\x50\x5f\x33\x5f\x37\x5f\xe3\x82\xb3\xe3\x83\xac\xe3\x82\xaf\xe3\x82\xb7\xe3\x83\xa7\xe3\x83\xb3\xe3"
     "\x81\xab\xe3\x81\xa4\xe3\x81\x84\xe3\x81\xa6"},
    {"P_3_8_Apple",
     "\x50\x5f\x33\x5f\x38\x5f\xe3\x83\xaa\xe3\x83\xb3\xe3\x82\xb4\xef\xbc\x88\xe3\x82\xb3\xe3\x83\xbc\xe3"
     "\x82\xb9\x5f\xe3\x83\xbb\xe3\x82\xb9\xe3\x83\x86\xe3\x83\xbc\xe3\x82\xb8\xe9\x96\x8b\xe6\x94\xbe\xef"
     "\xbc\x89\xe3\x81\xab\xe3\x81\xa4\xe3\x81\x84\xe3\x81\xa6"},
    {"P_4_1_ClearCourse",
     "\x50\x5f\x34\x5f\x31\x5f\xe3\x82\xb3\xe3\x83\xbc\xe3\x82\xb9\xe3\x82\xaf\xe3\x83\xaa\xe3\x82\xa2"},
    {"P_4_2_WinMedal",
     "\x50\x5f\x34\x5f\x32\x5f\xe3\x83\xa1\xe3\x83\x80\xe3\x83\xab\xe7\x8d\xb2\xe5\xbe\x97"},
    {"P_4_3_WinApple",
     "\x50\x5f\x34\x5f\x33\x5f\xe3\x83\xaa\xe3\x83\xb3\xe3\x82\xb4\xe7\x8d\xb2\xe5\xbe\x97"},
    {"P_4_4_NextStageOpen",
     "\x50\x5f\x34\x5f\x34\x5f\xe6\xac\xa1\xe3\x82\xb9\xe3\x83\x86\xe3\x83\xbc\xe3\x82\xb8\xe9\x96\x8b\xe6"
     "\x94\xbe"},
    {"P_4_5_ViewVideo_Clear", "\x50\x5f\x34\x5f\x35\x5f\xe5\x8b\x95\xe7\x94\xbb\xe5\xba\x83\xe5\x91\x8a"},
    {"P_4_6_ClearStage",
     "\x50\x5f\x34\x5f\x36\x5f\xe3\x82\xaf\xe3\x83\xaa\xe3\x82\xa2\xe7\x94\xbb\xe9\x9d\xa2"},
    {"P_4_7_",
     "\x50\x5f\x34\x5f\x37\x5f\xe5\xae\x8c\xe5\x85\xa8\xe8\xa6\x96\xe8\x81\xb4\xe6\x99\x82\xe5\xa0\xb1\xe9"
     "\x85\xac\x5f\xe3\x82\x82\xe3\x81\x97\xe3\x81\x8f\xe3\x81\xaf\xe8\xaa\xb2\xe9\x87\x91\xe3\x81\xab\xe3"
     "\x81\xa6\xe9\x9d\x9e\xe8\xa1\xa8\xe7\xa4\xba\x5f\xe6\xa4\x9c\xe8\xa8\x8e"},
    {"P_4_8_GameOver1",
     "\x50\x5f\x34\x5f\x38\x5f\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0\xe3\x82\xaa\xe3\x83\xbc\xe3\x83\x90\xe3"
     "\x83\xbc"},
    {"P_4_9_Video_GameOver", "\x50\x5f\x34\x5f\x39\x5f\xe5\x8b\x95\xe7\x94\xbb\xe5\xba\x83\xe5\x91\x8a"},
    {"P_4_10_GameOver2",
     "\x50\x5f\x34\x5f\x31\x30\x5f\xe3\x82\xb2\xe3\x83\xbc\xe3\x83\xa0\xe3\x82\xaa\xe3\x83\xbc\xe3\x83\x90"
     "\xe3\x83\xbc\xe7\x94\xbb\xe9\x9d\xa2"},
    {"P_4_11_",
     "\x50\x5f\x34\x5f\x31\x31\x5f\xe5\xae\x8c\xe5\x85\xa8\xe8\xa6\x96\xe8\x81\xb4\xe6\x99\x82\xe5\xa0\xb1"
     "\xe9\x85\xac\x5f\xe3\x82\x82\xe3\x81\x97\xe3\x81\x8f\xe3\x81\xaf\xe8\xaa\xb2\xe9\x87\x91\xe3\x81\xab"
     "\xe3\x81\xa6\xe9\x9d\x9e\xe8\xa1\xa8\xe7\xa4\xba\x5f\xe6\xa4\x9c\xe8\xa8\x8e"},
    {"Z_1_ServerError",
     "\x5a\x5f\x31\x5f\xe3\x81\x9d\xe3\x81\xae\xe4\xbb\x96\x5f\xe3\x82\xb5\xe3\x83\xbc\xe3\x83\x90\xe3\x83"
     "\xbc\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc"},
    {"Z_2_ErrorDialog",
     "\x5a\x5f\x32\x5f\xe3\x82\xa8\xe3\x83\xa9\xe3\x83\xbc\xe3\x83\x80\xe3\x82\xa4\xe3\x82\xa2\xe3\x83\xad"
     "\xe3\x82\xb0"},
    {"Z_3_Loading",
     "\x5a\x5f\x33\x5f\xe3\x83\xad\xe3\x83\xbc\xe3\x83\x87\xe3\x82\xa3\xe3\x83\xb3\xe3\x82\xb0"},
};

// The table above is a second, independent copy of the texts, so changing an identifier's text
// means changing it in both places on purpose.
TEST(AnalyticsIDTest, EveryIdentifierCarriesItsTextByteForByteInDeclarationOrder) {
  // This has to stop the test on a mismatch, since the loop uses one index for both tables and
  // would run past the end of a shorter list.
  ASSERT_EQ(AnalyticsID::All.size(), std::size(kTexts));
  std::set<std::string_view> seen;
  for (size_t i = 0; i < std::size(kTexts); ++i) {
    EXPECT_EQ(AnalyticsID::All[i].field, kTexts[i].field);
    // The comparison covers length and every byte, so an extra or missing character at either end
    // fails too.
    EXPECT_EQ(AnalyticsID::All[i].text, std::string_view(kTexts[i].bytes)) << kTexts[i].field;
    seen.insert(AnalyticsID::All[i].field);
  }
  // A set keeps one copy of each name, so a duplicate field would make it smaller than the table.
  EXPECT_EQ(seen.size(), std::size(kTexts));
  // The leading space is part of what is sent. Trimming the text would make it a different event.
  EXPECT_EQ(std::string_view(AnalyticsID::H_2_5_Tab_CloseCourse).substr(0, 1), " ");
}

class AnalyticsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto r = std::make_unique<RecordingAnalytics>();
    // The raw pointer is taken before the move, because Install takes over ownership. It stays
    // valid until TearDown installs null, and gives the tests a view of what the service received.
    rec = r.get();
    eng::services::AnalyticsService::Install(std::move(r));
  }
  void TearDown() override { eng::services::AnalyticsService::Install(nullptr); }
  RecordingAnalytics* rec = nullptr;
};

TEST_F(AnalyticsManagerTest, AnAvailableServiceIsInitialisedWithTheSettings) {
  eng::LogCapture log;
  CAnalyticsManager m;
  // The dependencies are already available, so Init goes straight to set-up and asks for no fix,
  // which the zero count below confirms.
  m.Init();
  EXPECT_EQ(m.dependencyStatus, DependencyStatus::Available);
  EXPECT_EQ(rec->fixes, 0);
  EXPECT_TRUE(rec->collectionEnabled);
  EXPECT_EQ(rec->userId, "satu_trpq_462");
  EXPECT_EQ(rec->userProperties[eng::services::kSignUpMethodProperty], "Google");
  EXPECT_TRUE(log.Contains("Enabling data collection."));
  EXPECT_TRUE(log.Contains("Set user properties."));
}

TEST_F(AnalyticsManagerTest, MissingDependenciesAreFixedFirstAndAFailedFixLeavesTheServiceUninitialised) {
  // The first status is what the check finds and the second is what holds after the repair, so
  // Init must ask for one fix and then carry on.
  rec->status = DependencyStatus::UnavailableMissing;
  rec->statusAfterFix = DependencyStatus::Available;
  CAnalyticsManager fixed;
  CAnalyticsManager::Settings s;
  s.userId = "another";
  // Settings have to be in place before Init, which is when the user id reaches the service.
  fixed.SetSettings(s);
  fixed.Init();
  EXPECT_EQ(rec->fixes, 1);
  EXPECT_TRUE(fixed.initialised());
  EXPECT_EQ(rec->userId, "another");

  eng::LogCapture log;
  // Both statuses are set to the same failure, so the attempted fix changes nothing and Init has
  // to give up.
  rec->status = rec->statusAfterFix = DependencyStatus::UnavailableUpdateRequired;
  // The first manager left this true on the shared recorder. Without the reset the check below
  // could not tell whether the second manager had switched collection on.
  rec->collectionEnabled = false;
  CAnalyticsManager broken;
  broken.Init();
  EXPECT_FALSE(broken.initialised());
  EXPECT_FALSE(rec->collectionEnabled);
  // The log gives the status by name, so a failed start can be told apart from other causes.
  EXPECT_TRUE(log.Contains("UnavailableUpdateRequired"));
  // Events still go to the service; what it does with them is its own matter.
  broken.Analytics(AnalyticsID::P_1_Game);
  // Exactly one event: neither Init sends any of its own.
  ASSERT_EQ(rec->events.size(), 1u);
  EXPECT_EQ(rec->events[0], AnalyticsID::P_1_Game);
}

TEST_F(AnalyticsManagerTest, AnEventIsLoggedAndSentWithoutChange) {
  eng::LogCapture log;
  // No Init is called in this test, and the event still reaches the installed service.
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::H_4_4_2_Opera2);
  ASSERT_EQ(rec->events.size(), 1u);
  // Here the text is written out readably. The ｐ is the full-width letter, which differs in bytes
  // from an ASCII p.
  EXPECT_EQ(rec->events[0], "H_4_4_2_操作方法_ｐ_02");
  EXPECT_TRUE(log.Contains(std::string("Analytics: ") + AnalyticsID::H_4_4_2_Opera2));
}

// A WAV of `seconds` of silence, as the content builder makes them.
std::string Wav(double seconds) {
  const int rate = 8000;
  // Samples for one channel: 0.2 s gives 1600 of them, or 3200 bytes at two bytes each, and 2 s
  // gives 16000, or 32000 bytes.
  const uint32_t n = static_cast<uint32_t>(seconds * rate);
  std::string w = "RIFF";
  // Both helpers copy the number in the machine's own byte order. WAV fields are little-endian, so
  // the result is a valid file on little-endian machines.
  auto u32 = [&](uint32_t v) { w.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { w.append(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out the first eight bytes: 36 more header bytes plus the samples. For 0.2
  // s that is 3236, in a file of 3244 bytes.
  u32(36 + n * 2);
  w += "WAVEfmt ";
  // Length of the format block that follows, which is 16 bytes for plain PCM.
  u32(16);
  // Format 1 is uncompressed PCM. The second 1 is the channel count.
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second: 8000 samples of two bytes, so 16000. It has to agree with the rate, block
  // size and bit depth around it.
  u32(rate * 2);
  // Bytes in one sample frame, here one channel of 16 bits.
  u16(2);
  u16(16);
  w += "data";
  u32(n * 2);
  // Samples are signed 16-bit values, so zero bytes are silence.
  w.append(n * 2, '\0');
  return w;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The null output keeps a record of plays and decodes, which the tests read through
    // nullBackend().
    eng::Audio::Init(eng::Audio::Output::Null);
    audio = eng::Audio::nullBackend();
    ASSERT_NE(audio, nullptr);
    // Only four effects get a package, so SE_05 to SE_17 are missing sounds in these tests. Music
    // lasts 2 s and effects 0.2 s, short enough for an effect to end within a test.
    for (const char* id : {"BGM_01", "BGM_02", "SE_01", "SE_02", "SE_03", "SE_04"})
      world.Write(CSoundManager::SoundPath(id), eng::PackageKind::Sound, "s.wav",
                  Wav(std::string(id).rfind("BGM", 0) == 0 ? 2.0 : 0.2));
    // Playing depends on this setting at the time of the call, so it is on by default and one test
    // turns it off halfway.
    world.Player().Sound = true;
    sound = CSoundManager::Instance();
    sound->Init();
  }
  void TearDown() override {
    // The manager lets go of its players while the audio system still exists, so the shutdown
    // comes second.
    sound->Dispose();
    eng::Audio::Shutdown();
  }
  // Counts every start since SetUp, including sounds that have ended, while Playing() lists only
  // what sounds now.
  int Plays(const std::string& clip) const { return static_cast<int>(audio->PlaysOf(clip).size()); }

  gtest_game::GameWorld world{"sound"};
  // Neither pointer owns anything: the backend belongs to eng::Audio and goes with its shutdown,
  // and the manager is a singleton.
  eng::NullAudioBackend* audio = nullptr;
  CSoundManager* sound = nullptr;
};

TEST_F(SoundTest, PlayingTheTrackThatPlaysLeavesItPlayingAndAnotherTrackReplacesIt) {
  sound->PlayMusic(Sound_Name::BGM_01);
  // The first play of a track waits for its package to be read, so it starts some ticks after the
  // call.
  ASSERT_TRUE(world.TickUntil([&] { return Plays("BGM_01") == 1; }));
  world.Tick(10);
  sound->PlayMusic(Sound_Name::BGM_01);
  // These ticks leave room for a restart that is not immediate to show up in the count.
  world.Tick(3);
  EXPECT_EQ(Plays("BGM_01"), 1);
  auto* bgm = static_cast<CBGM*>(sound->music());
  EXPECT_TRUE(bgm->source()->loop());
  EXPECT_EQ(bgm->source()->gameObject()->name(), "BGM");
  sound->PlayMusic(Sound_Name::BGM_02);
  ASSERT_TRUE(world.TickUntil([&] { return Plays("BGM_02") == 1; }));
  // The list holds exactly one name, so the old track was stopped and not merely joined by the new
  // one.
  EXPECT_EQ(audio->Playing(), std::vector<std::string>{"BGM_02"});
}

// Home's track decoded, then the course's in its place: the home track is out of use and lets its samples
// go while its file stays cached; back home it decodes again from the cache, with no new read, and plays.
TEST_F(SoundTest, ATrackThatStopsBeingPlayedFreesItsSamplesAndComesBackFromTheCache) {
  sound->PlayMusic(Sound_Name::BGM_01);
  ASSERT_TRUE(world.TickUntil([&] { return Plays("BGM_01") == 1; }));
  std::shared_ptr<eng::AudioClip> home;
  // The clip is cached by now, so the callback runs inside the call and home is set without a
  // tick.
  sound->GetClip(Sound_Name::BGM_01, [&](std::shared_ptr<eng::AudioClip> c) { home = std::move(c); });
  ASSERT_TRUE(home);
  EXPECT_TRUE(home->hasDecodedSamples());
  sound->PlayMusic(Sound_Name::BGM_02);
  ASSERT_TRUE(world.TickUntil([&] { return Plays("BGM_02") == 1; }));
  // The test still holds the clip here, so the samples are freed because the track is no longer
  // played, not because the last reference went.
  EXPECT_FALSE(home->hasDecodedSamples());
  EXPECT_TRUE(sound->IsCached("BGM_01"));
  // The read counter is static and carries on over tests, so only the difference from this value
  // means anything.
  const long reads = eng::AsyncFileReader::ReadsStarted();
  const int decodes = audio->decodes();
  sound->PlayMusic(Sound_Name::BGM_01);
  EXPECT_EQ(Plays("BGM_01"), 2) << "from the cache, at once";
  EXPECT_EQ(audio->Playing(), std::vector<std::string>{"BGM_01"});
  EXPECT_TRUE(home->hasDecodedSamples());
  // One more decode and no more reads: the file's bytes were kept, and only the samples had to be
  // made again.
  EXPECT_EQ(audio->decodes(), decodes + 1);
  EXPECT_EQ(eng::AsyncFileReader::ReadsStarted(), reads);
}

// A clip holds its package's bytes, not a copy, and they stay whole after the loader closes the package.
TEST_F(SoundTest, AClipSharesItsPackagesBytesAndKeepsThemAfterTheLoaderClosesIt) {
  std::shared_ptr<eng::AudioClip> clip;
  // The clip arrives through the callback once its package is read, hence the wait.
  sound->GetClip(Sound_Name::SE_01, [&](std::shared_ptr<eng::AudioClip> c) { clip = std::move(c); });
  ASSERT_TRUE(world.TickUntil([&] { return clip != nullptr; }));
  std::shared_ptr<const eng::Package> package = LoadHelper::OpenPackage(CSoundManager::SoundPath("SE_01"));
  ASSERT_TRUE(package);
  // Equal addresses prove that the bytes are shared. Equal contents alone would also fit a copy.
  EXPECT_EQ(clip->bytes().data(), package->payload.data());
  EXPECT_EQ(clip->bytes().size(), package->payload.size());
  // A real copy for the comparison below, made now because the package is about to be released.
  const std::vector<uint8_t> file(package->payload.begin(), package->payload.end());
  package.reset();
  // The test's own reference is already gone, so clearing the loader leaves the clip as the only
  // owner. Still holding the package here would spoil the owner count below.
  LoadHelper::ClearAll();
  EXPECT_FALSE(LoadHelper::OpenPackage(CSoundManager::SoundPath("SE_01")));
  EXPECT_EQ(clip->bytes().owners(), 1) << "the clip alone keeps the bytes";
  EXPECT_TRUE(std::equal(clip->bytes().begin(), clip->bytes().end(), file.begin(), file.end()));
  sound->PlaySound(Sound_Name::SE_01);
  // The play starts without a tick, so it was decoded from the bytes that the clip kept.
  EXPECT_EQ(Plays("SE_01"), 1);
}

TEST_F(SoundTest, WithTheSettingOffNothingStartsButStoppingStillWorks) {
  sound->PlayMusic(Sound_Name::BGM_01);
  ASSERT_TRUE(world.TickUntil([&] { return Plays("BGM_01") == 1; }));
  world.Player().Sound = false;
  sound->PlayMusic(Sound_Name::BGM_02);
  sound->PlaySound(Sound_Name::SE_01);
  // Gives a start that was only delayed the chance to show before the counts are checked.
  world.Tick(10);
  EXPECT_EQ(Plays("BGM_02"), 0);
  EXPECT_EQ(Plays("SE_01"), 0);
  // Stopping does not look at the setting. If it did, a track started earlier could not be
  // silenced once sound is off.
  sound->StopAllMusic();
  EXPECT_TRUE(audio->Playing().empty());
}

TEST_F(SoundTest, OverlappingEffectsTakeTheirOwnSourcesAndALaterOneReusesAFinishedSource) {
  sound->LoadAndCache();
  // The effects are cached in order, so SE_01 and SE_02 are ready as well and all three can start
  // in the same moment.
  ASSERT_TRUE(world.TickUntil([&] { return sound->IsCached("SE_03"); }));
  auto* fx = static_cast<CDefaultSound*>(sound->effects());
  sound->PlaySound(Sound_Name::SE_01);
  sound->PlaySound(Sound_Name::SE_02);
  sound->PlaySound(Sound_Name::SE_03);
  // No source was free for the second or third effect, so each got a new one.
  EXPECT_EQ(fx->sourceCount(), 3u);
  EXPECT_EQ(audio->Playing().size(), 3u);
  // The effects last 0.2 s. The wait also gives SE_04 time to reach the cache.
  world.sim.RunSeconds(0.5);  // all three have ended
  sound->PlaySound(Sound_Name::SE_04);
  // The count stays at three: SE_04 took over a source whose effect had ended.
  EXPECT_EQ(fx->sourceCount(), 3u);
  EXPECT_EQ(Plays("SE_04"), 1);
  // The name of the object that carries the source, matched letter for letter.
  EXPECT_EQ(audio->PlaysOf("SE_04")[0].source, "AudioSoure");
  // SE_04 has only just started, so there is a sound to stop.
  sound->StopAllSound();
  EXPECT_TRUE(audio->Playing().empty());
}

TEST_F(SoundTest, EachSoundIsReadOnceAndAMissingOnePlaysSilence) {
  long reads = eng::AsyncFileReader::ReadsStarted();
  sound->PlaySound(Sound_Name::SE_02);
  sound->PlaySound(Sound_Name::SE_02);  // while its package is still on the way
  // Both requests were kept while the package was on its way, and each of them plays once it
  // arrives.
  ASSERT_TRUE(world.TickUntil([&] { return Plays("SE_02") == 2; }));
  sound->PlaySound(Sound_Name::SE_02);  // from the cache, at once
  EXPECT_EQ(Plays("SE_02"), 3);
  // Three plays from one read: the second request joined the read already running, and the third
  // used the cache.
  EXPECT_EQ(eng::AsyncFileReader::ReadsStarted() - reads, 1);

  sound->PlaySound(Sound_Name::SE_17);  // no package: three reads, then silence
  // A sound that could not be loaded counts as cached too, which is what lets this wait end.
  ASSERT_TRUE(world.TickUntil([&] { return sound->IsCached("SE_17"); }));
  sound->PlaySound(Sound_Name::SE_17);
  EXPECT_EQ(Plays("SE_17"), 0);
}

TEST_F(SoundTest, TheInitSceneCachesTheSeventeenEffectsInOrder) {
  long reads = eng::AsyncFileReader::ReadsStarted();
  sound->LoadAndCache();
  // SE_17 is last in order, so its arrival means that the whole list is done. Thirteen of the
  // effects have no package and are tried several times, which takes longer than the present ones.
  ASSERT_TRUE(world.TickUntil([&] { return sound->IsCached("SE_17"); }, 2000));
  for (const char* id : Sound_Name::Effects) EXPECT_TRUE(sound->IsCached(id)) << id;
  // Music is left out of this caching and is read when it is first asked for.
  EXPECT_FALSE(sound->IsCached("BGM_01"));
  // A lower bound, because missing files are read more than once: with three reads each, 4 present
  // and 13 missing effects would give 4 + 39 = 43.
  EXPECT_GE(eng::AsyncFileReader::ReadsStarted() - reads, 17);
  EXPECT_EQ(sound->root()->name(), "Sound");
}

}  // namespace
