// The player record: first-start values and text, reading back, unlock rules, the reward offer timing,
// the change streams, and starting from a stored record that does not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVStage.h"
#include "game/data/DataJson.h"
#include "game/data/LocalDateText.h"
#include "game/data/PlayerPrefKey.h"
#include "game/util/GameState.h"
#include "tests/support/TestSupport.h"

namespace mossgrove {
namespace {
namespace fs = std::filesystem;

// Tests the player record in two groups: PlayerDataTest works on a preference store on disk, while
// PlayerRulesTest runs the rules on Data objects it builds itself. The disk tests write through
// CPlayerData or straight into the store, call Reopen to drop both the holder and the store
// object, and then check what a new Init reads, logs and leaves in the folder. The holder and the
// current store are shared by the whole process, so both fixtures reset the game state after a
// test. LogCapture has to be created before the call whose lines are checked.
std::time_t Local(int y, int mo, int d, int h, int mi, int s) {
  std::tm t{};
  // A tm counts years from 1900 and months from 0, so May 2024 is stored as 124 and 4.
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  // With -1 mktime works out itself whether daylight saving applies on that date. A fixed 0 would
  // shift summer times by an hour in zones that have it.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// A file that cannot be opened gives an empty string, not an error, so a caller that compares
// contents has to rule out the empty case itself.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int CountFiles(const fs::path& folder, const std::string& prefix) {
  int n = 0;
  // rfind with start position 0 can match only at index 0, so this is a starts-with test. Only
  // entries directly in the folder are counted.
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(prefix, 0) == 0) ++n;
  return n;
}

// Each test gets a store on disk in its own folder and a fresh record holder.
class PlayerDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = mtest::ScratchDir("player-data");
    // The folder has to be set first, because Reopen builds the store on it.
    Reopen();
  }
  void TearDown() override {
    ResetGameState();
    eng::PreferenceStore::Install(nullptr);
  }
  // A new process, as far as the record is concerned: the store is read again from disk.
  void Reopen() {
    // The holder has to go as well as the store. Init leaves a record that is already held alone,
    // so without this line the next Init would never read the disk.
    CPlayerData::Dispose();
    eng::PreferenceStore::Install(std::make_unique<eng::PreferenceStore>(m_folder));
  }
  eng::PreferenceStore& Store() { return eng::PreferenceStore::Current(); }
  fs::path m_folder;
};

TEST_F(PlayerDataTest, TheFirstStartRecordMatchesTheOutlineByteForByte) {
  Data d;
  // The record keeps its offer time as local date text, so a time built from local fields matches
  // the one fixture in whatever time zone the test runs.
  d.CreateFirst(Local(2024, 5, 1, 9, 30, 0));
  const std::string expected =
      ReadFile(mtest::SourceDir() / "tests/game/data/fixtures/first_start_record.json");
  // A missing fixture reads as empty. This stops the test with that cause instead of a long text
  // difference.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(DataJson::ToText(d), expected);
}

TEST_F(PlayerDataTest, TheFirstStartSavesTheRecordAndTheFlag) {
  EXPECT_EQ(CPlayerData::Instance()->data, nullptr);
  EXPECT_FALSE(CPlayerData::Instance()->HasData());
  CPlayerData::Instance()->Init();
  const Data& d = *CPlayerData::Instance()->data;
  EXPECT_EQ(d.StageClearID, 1u);
  EXPECT_EQ(d.Language, eLanguage::Japanese);
  EXPECT_TRUE(d.Sound);
  // The first start stamps the record with the current time and the offer is due 1800 seconds
  // after it. The stamp is not later than this call's clock, so adding 1800 is enough, and 1700
  // leaves 100 seconds of slack for a slow run.
  EXPECT_TRUE(d.CheckViewAd(std::time(nullptr) + 1800));
  EXPECT_FALSE(d.CheckViewAd(std::time(nullptr) + 1700));

  Reopen();  // what was saved is on disk
  EXPECT_EQ(Store().GetInt(PlayerPrefKey::PLAYER_DATA_HASDATA), 1);
  auto stored = DataJson::FromText(Store().GetString(PlayerPrefKey::PLAYER_DATA));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Stages.Stage.size(), 6u);
  EXPECT_EQ(stored->CharacterHas, (std::vector<int32_t>{0}));
}

TEST_F(PlayerDataTest, ProgressSurvivesSaveAndLoadAndInitRunsOnce) {
  CPlayerData::Instance()->Init();
  Data& d = *CPlayerData::Instance()->data;
  d.Apple = 17;
  d.Medal = 4;
  d.StageClearID = 3;
  d.SetLangauge(eLanguage::English);
  d.LastSelectedStage = 2;
  d.CharacterHas = {0, 2};
  d.selectedIndexCharacter = 2;
  d.Sound = false;
  d.ARMode = false;
  // Course 23 is the third course of stage 2, the same stage whose AppleCollect is set below, so
  // the round trip covers a nested change at both levels.
  CourseData* c = d.Stages.GetCourse(23);
  ASSERT_NE(c, nullptr);
  c->Pattern.push_back(Pattern{{1, 2, 5, 9}});
  c->AppleCollected = 45;
  c->MedalCollected = {eMedal::Purple, eMedal::Red};
  d.Stages.GetStage(2)->AppleCollect = 45;
  // The text and the stage list are copies taken while the record is alive. d and c refer into the
  // held record and must not be used after Reopen has disposed of the holder.
  const std::string text = DataJson::ToText(d);
  const CStageListData stages = d.Stages;
  ASSERT_TRUE(CPlayerData::Instance()->SaveData());

  CPlayerData::Instance()->Init();  // a second Init changes nothing
  EXPECT_EQ(CPlayerData::Instance()->data->Apple, 17);

  Reopen();
  // Created after Reopen and before Init, so the line it finds comes from this load and not from
  // the first Init.
  eng::LogCapture log;
  CPlayerData::Instance()->Init();
  const Data& back = *CPlayerData::Instance()->data;
  EXPECT_EQ(DataJson::ToText(back), text);
  EXPECT_EQ(back.Stages, stages);
  EXPECT_EQ(back.Language, eLanguage::English);
  EXPECT_FALSE(back.Sound);
  EXPECT_TRUE(log.Contains("player data loaded: Apple 17"));
}

TEST_F(PlayerDataTest, MissingKeysKeepConstructedValuesAndUnknownKeysAreIgnored) {
  auto d = DataJson::FromText(
      R"({"Apple":5,"Future":{"x":[1,2]},"Stages":{"Stage":[{"AppleCollect":2}]},"Sound":true})");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Apple, 5);
  EXPECT_EQ(d->Medal, 0);
  // A missing key falls back to the constructed value, not to the first-start one: StageClearID is
  // 0 here but 1 after CreateFirst, and Language is English, not Japanese.
  EXPECT_EQ(d->StageClearID, 0u);
  EXPECT_EQ(d->Language, eLanguage::English);
  ASSERT_EQ(d->Stages.Stage.size(), 1u);
  EXPECT_EQ(d->Stages.Stage[0].AppleCollect, 2);
  // The same rule holds inside list items: the stage gives only AppleCollect, so its course list
  // stays empty and is not filled up to the first-start layout.
  EXPECT_TRUE(d->Stages.Stage[0].Course.empty());
  EXPECT_TRUE(d->CharacterHas.empty());
  EXPECT_TRUE(d->sLastTimeOpenAdd.empty());
  EXPECT_TRUE(d->Sound);
  EXPECT_FALSE(d->ARMode);
  auto empty = DataJson::FromText("{}");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->Stages.Stage.empty());
}

TEST_F(PlayerDataTest, ValuesOfTheWrongTypeKeepTheirDefaultsAndNumbersAreTakenAsStored) {
  eng::LogCapture log;
  // Five values are refused: the text for Apple, -1 for an unsigned field, the number 1 for a
  // bool, "x" in the list, and 99999999999, which does not fit 32 bits. Medal -3 and Language 7
  // have the right type, so they are taken without a range check and not counted.
  auto d = DataJson::FromText(
      R"({"Apple":"many","Medal":-3,"StageClearID":-1,"Language":7,"Sound":1,"CharacterHas":[0,"x",2],"selectedIndexCharacter":99999999999})");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Apple, 0);
  EXPECT_EQ(d->Medal, -3);
  EXPECT_EQ(d->StageClearID, 0u);
  EXPECT_EQ(static_cast<int>(d->Language), 7);
  EXPECT_FALSE(d->Sound);
  // A bad list item becomes 0 and keeps its place, so the items after it do not move. The extra
  // parentheses stop the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(d->CharacterHas, (std::vector<int32_t>{0, 0, 2}));
  EXPECT_EQ(d->selectedIndexCharacter, 0);
  EXPECT_TRUE(
      log.Contains("player data: 5 value(s) of the wrong type kept their defaults (first: \"Apple\")"));
}

TEST_F(PlayerDataTest, UnreadableTextsAreRefusedWithAReason) {
  // Each text is paired with a part of the reason it must give. The 40 brackets are balanced and
  // the oversized text is padded with spaces inside valid JSON, so depth and size are the only
  // grounds for refusing those two.
  const std::pair<std::string, std::string> cases[] = {
      {"", "empty"},
      {"{\"Apple\":1", "not JSON"},
      {"[]", "not a JSON object"},
      {"\"text\"", "not a JSON object"},
      {"{} {}", "not JSON"},
      {std::string(40, '[') + std::string(40, ']'), "nested deeper than 32"},
      {"{\"Stages\":{\"Stage\":[" + std::string(DataJson::kMaxBytes, ' ') + "]}}", "larger than"},
  };
  for (const auto& [text, reason] : cases) {
    // New for each case, so a reason left by an earlier text cannot satisfy the check.
    std::string why;
    // The last text is longer than kMaxBytes, so a failure message shows only the first 40
    // characters.
    EXPECT_EQ(DataJson::FromText(text, &why), nullptr) << text.substr(0, 40);
    EXPECT_NE(why.find(reason), std::string::npos) << why;
  }
}

TEST_F(PlayerDataTest, AnUnreadableRecordIsKeptAsideAndTheBackupRecordIsUsed) {
  CPlayerData::Instance()->Init();
  CPlayerData::Instance()->data->Apple = 5;
  // This save puts Apple 5 in the store. The broken text written next carries 9, so the number
  // read later tells which of the two records was used.
  ASSERT_TRUE(CPlayerData::Instance()->SaveData());
  Store().SetString(PlayerPrefKey::PLAYER_DATA, "{\"Apple\":9,");  // the record before this is the backup's

  Reopen();
  eng::LogCapture log;
  CPlayerData::Instance()->Init();
  ASSERT_NE(CPlayerData::Instance()->data, nullptr);
  EXPECT_EQ(CPlayerData::Instance()->data->Apple, 5);
  EXPECT_TRUE(log.Contains("player data: the stored record is unreadable (not JSON); kept as "));
  EXPECT_TRUE(log.Contains("player data: the record of the preference backup is used: Apple 5"));
  // This has to stop the test when it fails: with no such file the loop below would compare
  // nothing and pass.
  ASSERT_EQ(CountFiles(m_folder, "player-data-unreadable-"), 1);
  for (const auto& e : fs::directory_iterator(m_folder)) {
    if (e.path().filename().string().rfind("player-data-unreadable-", 0) == 0) {
      EXPECT_EQ(ReadFile(e.path()), "{\"Apple\":9,");
    }
  }

  // The recovered record was saved, so the next start reads it without recovering again.
  Reopen();
  eng::LogCapture again;
  CPlayerData::Instance()->Init();
  EXPECT_EQ(CPlayerData::Instance()->data->Apple, 5);
  EXPECT_FALSE(again.Contains("unreadable"));
  EXPECT_EQ(CountFiles(m_folder, "player-data-unreadable-"), 1);
}

TEST_F(PlayerDataTest, AnEmptyRecordWithNoReadableBackupStartsFromAFirstStartRecord) {
  // Only the flag is written before the empty text, so there is no earlier record to recover and
  // Init has to fall through to the first-start one.
  Store().SetInt(PlayerPrefKey::PLAYER_DATA_HASDATA, 1);
  Store().SetString(PlayerPrefKey::PLAYER_DATA, "");
  Reopen();
  eng::LogCapture log;
  CPlayerData::Instance()->Init();
  ASSERT_NE(CPlayerData::Instance()->data, nullptr);
  EXPECT_EQ(CPlayerData::Instance()->data->StageClearID, 1u);
  EXPECT_TRUE(log.Contains("the record is marked as saved but its text is empty"));
  EXPECT_TRUE(log.Contains("player data: starting from a first-start record"));
  // An empty text holds nothing worth keeping, so no side file is made, unlike for a text that
  // fails to parse.
  EXPECT_EQ(CountFiles(m_folder, "player-data-unreadable-"), 0);
  Reopen();
  // Read straight from the store without Init, which shows that the replacement record was saved
  // and not just held in memory.
  EXPECT_NE(DataJson::FromText(Store().GetString(PlayerPrefKey::PLAYER_DATA)), nullptr);
}

TEST_F(PlayerDataTest, SavingWithoutARecordDoesNothing) {
  eng::LogCapture log;
  // Init has not run, so the holder's data is null. SaveData reports false and leaves the key
  // absent, so a later start does not find an empty record.
  EXPECT_FALSE(CPlayerData::Instance()->SaveData());
  EXPECT_FALSE(Store().HasKey(PlayerPrefKey::PLAYER_DATA));
}

// These tests need no folder or store. The reset still matters, because one test loads the stage
// table and another expects none to be loaded.
class PlayerRulesTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetGameState(); }
};

TEST_F(PlayerRulesTest, StagesOpenOneAtATimeWhenApplesReachTheirRequirement) {
  struct Case {
    int stage3Requires;
    bool secondOpens;
  };
  // The player has 14 apples in both cases. Stage 2 asks for 10 and opens; stage 3 stays shut at
  // 15 and opens at 14, so reaching the number exactly is enough.
  for (const Case c : {Case{15, false}, Case{14, true}}) {
    CSV::CSVStage::InitDataMap(
        eng::Str("h\n1\t0\t0\ta\ti\n2\t10\t0\ta\ti\n3\t", c.stage3Requires, "\t0\ta\ti\n"));
    Data d;
    d.CreateFirst(0);
    d.Apple = 14;
    int notified = 0;
    auto sub = d.OnValueChanged.Subscribe([&](eng::Unit) { ++notified; });
    // One call opens at most one stage, even when the apples would do for two, so a caller that
    // wants all of them has to call again until it gets false.
    EXPECT_TRUE(d.CheckOpenNextStage());
    EXPECT_EQ(d.StageClearID, 2u);
    EXPECT_EQ(d.CheckOpenNextStage(), c.secondOpens);
    EXPECT_EQ(d.StageClearID, c.secondOpens ? 3u : 2u);
    // Subscribers are told once for each stage that opens. The refused call in the first case adds
    // nothing.
    EXPECT_EQ(notified, c.secondOpens ? 2 : 1);
    EXPECT_EQ(d.Apple, 14);  // apples are not spent
  }
}

TEST_F(PlayerRulesTest, TheLastStageNeedsNoTableAndAMissingStageOpensNothing) {
  Data d;
  d.StageClearID = 6;
  d.Apple = 1000;
  eng::LogCapture log;
  EXPECT_FALSE(d.CheckOpenNextStage());
  // Stage 6 is the last one, so the call returns before it looks in the table. That is why no
  // missing-stage line appears here, although no table is loaded.
  EXPECT_TRUE(log.lines().empty());
  d.StageClearID = 2;
  EXPECT_FALSE(d.CheckOpenNextStage());  // no stage table loaded
  EXPECT_EQ(d.StageClearID, 2u);
  EXPECT_TRUE(log.Contains("the stage table has no stage 3"));
}

TEST_F(PlayerRulesTest, CharactersOpenInOrderOnePerCall) {
  Data d;
  d.CreateFirst(0);
  d.Medal = 20;
  // The call returns the index of the character it opened, or -1 when none opened, and it also
  // selects the new character. 20 medals are enough for both, yet each call still opens just one.
  EXPECT_EQ(d.CheckOpenNewCharacter(), 1);
  EXPECT_EQ(d.selectedIndexCharacter, 1);
  EXPECT_EQ(d.CheckOpenNewCharacter(), 2);
  EXPECT_EQ(d.selectedIndexCharacter, 2);
  EXPECT_EQ(d.CheckOpenNewCharacter(), -1);
  EXPECT_EQ(d.CharacterHas, (std::vector<int32_t>{0, 1, 2}));

  Data few;
  few.CreateFirst(0);
  few.Medal = 6;
  // Six medals open character 1 but not character 2.
  EXPECT_EQ(few.CheckOpenNewCharacter(), 1);
  EXPECT_EQ(few.CheckOpenNewCharacter(), -1);
  few.Medal = 5;
  // Taking character 1 away again makes it the next candidate, so this call shows that 5 medals
  // are one too few for it.
  few.CharacterHas = {0};
  EXPECT_EQ(few.CheckOpenNewCharacter(), -1);
}

TEST_F(PlayerRulesTest, TheRewardOfferIsDueAtExactly1800Seconds) {
  Data d;
  const std::time_t t = Local(2024, 5, 1, 9, 30, 0);
  d.ViewAd(t);
  EXPECT_EQ(d.sLastTimeOpenAdd, "2024-05-01 09:30:00");
  EXPECT_FALSE(d.CheckViewAd(t));
  EXPECT_FALSE(d.CheckViewAd(t + 1799));
  EXPECT_TRUE(d.CheckViewAd(t + 1800));
  EXPECT_FALSE(d.CheckViewAd(t - 60));  // a clock set back waits
  // A text that does not parse makes the offer due at once, so a damaged or foreign date cannot
  // keep it from the player for good. Month 13 and 30 February have the right shape and fail only
  // as dates.
  for (const char* text :
       {"", "5/1/2024 9:30:00 AM", "2024-13-01 09:30:00", "2024-02-30 09:30:00", "garbage"}) {
    d.sLastTimeOpenAdd = text;
    EXPECT_TRUE(d.CheckViewAd(t)) << text;
  }
}

TEST_F(PlayerRulesTest, DateTextsReadBackInTheirOneForm) {
  const std::time_t t = Local(2023, 12, 31, 23, 59, 58);
  EXPECT_EQ(LocalDateText::Format(t), "2023-12-31 23:59:58");
  EXPECT_EQ(LocalDateText::Parse("2023-12-31 23:59:58"), t);
  // 2024 is a leap year, so 29 February is accepted, while the same day in 2023 is refused below
  // and not rolled over to 1 March as mktime would do.
  EXPECT_EQ(LocalDateText::Parse("2024-02-29 00:00:00"), Local(2024, 2, 29, 0, 0, 0));
  // Each text breaks one rule: a day that does not exist, hour 24, a T as separator, a trailing
  // space, a sign in the year, and a time before 1970.
  for (const char* bad : {"2023-02-29 00:00:00", "2023-12-31 24:00:00", "2023-12-31T23:59:58",
                          "2023-12-31 23:59:58 ", "+023-12-31 23:59:58", "1969-12-31 23:59:59"})
    EXPECT_FALSE(LocalDateText::Parse(bad).has_value()) << bad;
}

TEST_F(PlayerRulesTest, CourseAndStagePositionsAreCheckedWhereTheyAreIndexed) {
  Data d;
  d.CreateFirst(0);
  d.Stages.GetStage(2)->Course[2].AppleCollected = 3;
  ASSERT_NE(d.Stages.GetStage(2)->GetCourse(23), nullptr);
  EXPECT_EQ(d.Stages.GetStage(2)->GetCourse(23)->AppleCollected, 3);  // stage position 1, course position 2
  // This compares pointers: both lookups give the same course object, so a change made through one
  // is seen through the other.
  EXPECT_EQ(d.Stages.GetCourse(23), d.Stages.GetStage(2)->GetCourse(23));
  EXPECT_EQ(d.Stages.GetStage(0), nullptr);
  EXPECT_EQ(d.Stages.GetStage(7), nullptr);
  // 20 would be position -1 in stage 2 and 27 lies past its last course. Both give null, so
  // callers have to check before using the result.
  EXPECT_EQ(d.Stages.GetCourse(20), nullptr);
  EXPECT_EQ(d.Stages.GetCourse(27), nullptr);
  // A stored record with fewer stages and courses than the tables.
  auto small = DataJson::FromText(R"({"Stages":{"Stage":[{"Course":[{"AppleCollected":1}]}]}})");
  ASSERT_NE(small, nullptr);
  // The small record has one stage with one course. 11 is found, 12 lacks its course and 21 lacks
  // its stage.
  EXPECT_EQ(small->Stages.GetCourse(11)->AppleCollected, 1);
  EXPECT_EQ(small->Stages.GetCourse(12), nullptr);
  EXPECT_EQ(small->Stages.GetCourse(21), nullptr);
}

TEST_F(PlayerRulesTest, ApplesAndLanguageNotifyUntilDisposed) {
  Data d;
  int values = 0, languages = 0;
  auto a = d.OnValueChanged.Subscribe([&](eng::Unit) { ++values; });
  auto b = d.OnLangaugeChanged.Subscribe([&](eng::Unit) { ++languages; });
  d.AddApple(1);
  d.SetLangauge(eLanguage::Japanese);
  EXPECT_EQ(d.Apple, 1);
  EXPECT_EQ(values, 1);
  EXPECT_EQ(languages, 1);
  // At the largest value an added apple changes nothing instead of wrapping to a negative count,
  // but subscribers are still told: that is the second of the two values counted below.
  d.Apple = INT32_MAX;
  d.AddApple(1);
  EXPECT_EQ(d.Apple, INT32_MAX);
  // Dispose ends the notifications only. The setters after it still change the record, as the
  // language check at the end shows.
  d.Dispose();
  d.AddApple(1);
  d.SetLangauge(eLanguage::English);
  EXPECT_EQ(values, 2);
  EXPECT_EQ(languages, 1);
  EXPECT_EQ(d.Language, eLanguage::English);
}

TEST_F(PlayerRulesTest, PatternsCompareByEveryPosition) {
  CourseData c;
  c.Pattern = {Pattern{{1, 2, 3}}};
  EXPECT_TRUE(c.ContainsPattern({1, 2, 3}));
  EXPECT_FALSE(c.ContainsPattern({3, 2, 1}));
  // A pattern that is only the beginning of a stored one does not match; the lengths have to be
  // equal too.
  EXPECT_FALSE(c.ContainsPattern({1, 2}));
  EXPECT_FALSE(CourseData{}.ContainsPattern({}));
}

TEST_F(PlayerDataTest, ViewAdSavesTheHeldRecord) {
  CPlayerData::Instance()->Init();
  const std::time_t t = Local(2030, 1, 2, 3, 4, 5);
  // There is no SaveData before Reopen, so the date can be read back only if ViewAd itself saved
  // the held record.
  CPlayerData::Instance()->data->ViewAd(t);
  Reopen();
  CPlayerData::Instance()->Init();
  EXPECT_EQ(CPlayerData::Instance()->data->sLastTimeOpenAdd, "2030-01-02 03:04:05");
}

// A record in the store is the player's progress whatever the has-data flag beside it says (an older build,
// a hand edit, a store written halfway by another tool): it is read and the flag set, never replaced by a
// first-start record.
TEST_F(PlayerDataTest, AStoredRecordIsReadWhateverTheFlagSays) {
  Data saved;
  saved.CreateFirst();
  saved.Apple = 23;
  saved.StageClearID = 3;
  const std::string text = DataJson::ToText(saved);
  // The flag is tried as absent and with three values other than 1.
  const std::optional<int> flags[] = {std::nullopt, 0, 2, -1};
  for (const auto& flag : flags) {
    SCOPED_TRACE(flag ? std::to_string(*flag) : "no flag");
    // Clears the record and the flag that the previous round left, which would otherwise hide the
    // no-flag case.
    Store().DeleteAll();
    {
      // The inner block ends the batch before Reopen replaces the store the batch was given.
      eng::PreferenceStore::Batch batch(Store());
      Store().SetString(PlayerPrefKey::PLAYER_DATA, text);
      if (flag) Store().SetInt(PlayerPrefKey::PLAYER_DATA_HASDATA, *flag);
    }
    Reopen();
    eng::LogCapture log;
    CPlayerData::Instance()->Init();
    ASSERT_NE(CPlayerData::Instance()->data, nullptr);
    EXPECT_EQ(CPlayerData::Instance()->data->Apple, 23);
    EXPECT_EQ(CPlayerData::Instance()->data->StageClearID, 3u);
    EXPECT_TRUE(log.Contains("player data: the stored record is read though its has-data flag is "));
    Reopen();  // the flag is set on disk and the record is the player's, in the file and the next start
    EXPECT_EQ(Store().GetInt(PlayerPrefKey::PLAYER_DATA_HASDATA), 1);
    // The record is stored exactly as it was before: setting the flag must not alter its text.
    EXPECT_EQ(Store().GetString(PlayerPrefKey::PLAYER_DATA), text);
    CPlayerData::Instance()->Init();
    EXPECT_EQ(CPlayerData::Instance()->data->Apple, 23);
  }
}

// A record without the flag that does not parse is kept aside like an unreadable one, before anything is
// written over it.
TEST_F(PlayerDataTest, AnUnflaggedRecordThatDoesNotParseIsKeptAside) {
  // The text breaks off inside a key and no flag or earlier record exists, so Init ends at a
  // first-start record with StageClearID 1.
  Store().SetString(PlayerPrefKey::PLAYER_DATA, "{\"Apple\":41,\"Sta");
  Reopen();
  eng::LogCapture log;
  CPlayerData::Instance()->Init();
  ASSERT_NE(CPlayerData::Instance()->data, nullptr);
  EXPECT_EQ(CPlayerData::Instance()->data->StageClearID, 1u);
  EXPECT_TRUE(log.Contains("player data: the stored record is unreadable (not JSON); kept as "));
  ASSERT_EQ(CountFiles(m_folder, "player-data-unreadable-"), 1);
  for (const auto& e : fs::directory_iterator(m_folder))
    if (e.path().filename().string().rfind("player-data-unreadable-", 0) == 0) {
      EXPECT_EQ(ReadFile(e.path()), "{\"Apple\":41,\"Sta");
    }
}

// A record with values of the wrong type is repaired (those values keep their defaults), and its text as
// stored is kept aside before the repaired one is saved over it.
TEST_F(PlayerDataTest, TheTextOfARepairedRecordIsKeptAsideBeforeTheRepairIsSaved) {
  // Each text has one fault: a string for a number, a number far too large for the field, a
  // negative unsigned value, and null for an object. Medal is good in all of them and has to
  // survive the repair.
  const std::string cases[] = {
      R"({"Apple":"x","Medal":4,"StageClearID":2})",
      R"({"Apple":1e30,"Medal":4,"StageClearID":2})",
      R"({"Apple":0,"Medal":4,"StageClearID":-1})",
      R"({"Apple":0,"Medal":4,"StageClearID":2,"Stages":null})",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // Removes the side file of the previous round, which would make the count 2. The Reopen after
    // it drops the store object that still holds the old values.
    fs::remove_all(m_folder);
    Reopen();
    {
      eng::PreferenceStore::Batch batch(Store());
      Store().SetString(PlayerPrefKey::PLAYER_DATA, text);
      Store().SetInt(PlayerPrefKey::PLAYER_DATA_HASDATA, 1);
    }
    Reopen();
    eng::LogCapture log;
    CPlayerData::Instance()->Init();
    ASSERT_NE(CPlayerData::Instance()->data, nullptr);
    EXPECT_EQ(CPlayerData::Instance()->data->Medal, 4);
    EXPECT_EQ(log.Count("value(s) of the wrong type kept their defaults"), 1);
    EXPECT_TRUE(log.Contains("player data: the record as stored is kept as "));
    ASSERT_EQ(CountFiles(m_folder, "player-data-repaired-"), 1);
    for (const auto& e : fs::directory_iterator(m_folder))
      if (e.path().filename().string().rfind("player-data-repaired-", 0) == 0) {
        EXPECT_EQ(ReadFile(e.path()), text);
      }
    Reopen();  // the repaired record is what the store holds now, and it reads without repair
    // A second capture, because the first already holds the wrong-type line of the repair.
    eng::LogCapture again;
    auto stored = DataJson::FromText(Store().GetString(PlayerPrefKey::PLAYER_DATA));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Medal, 4);
    EXPECT_FALSE(again.Contains("wrong type"));
  }
}

// A save that cannot reach the disk is logged and told to the game (which shows a notice); the record stays
// in memory and the next save that can write it does.
TEST_F(PlayerDataTest, AFailedSaveIsLoggedAndToldToTheGame) {
  int told = 0;
  CPlayerData::OnSaveFailed([&told] { ++told; });
  CPlayerData::Instance()->Init();
  CPlayerData::Instance()->data->Apple = 12;
  // A plain file under the folder's name makes writing inside it fail whatever rights the user
  // has, which removing write permission would not ensure.
  fs::remove_all(m_folder);
  { std::ofstream(m_folder) << "a file where the folder was"; }
  eng::LogCapture log;
  EXPECT_FALSE(CPlayerData::Instance()->SaveData());
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(log.Contains("player data: the progress could not be saved"));
  fs::remove(m_folder);
  fs::create_directories(m_folder);
  EXPECT_TRUE(CPlayerData::Instance()->SaveData());
  EXPECT_EQ(told, 1);
  // The callback refers to the local counter, so it is taken off before the test returns and the
  // counter is gone.
  CPlayerData::OnSaveFailed(nullptr);
  Reopen();
  CPlayerData::Instance()->Init();
  EXPECT_EQ(CPlayerData::Instance()->data->Apple, 12);
}

}  // namespace
}  // namespace mossgrove
