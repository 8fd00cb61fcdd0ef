// The preference store: values and their types, commits that reach the disk, batches, the backup, and
// loading files that do not read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/TestSupport.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

TEST(PreferenceStore, ValuesHaveOneTypeAndDefaultsAnswerForTheRest) {
  PreferenceStore s;
  EXPECT_TRUE(s.inMemory());
  EXPECT_EQ(s.GetInt("n"), 0);
  EXPECT_EQ(s.GetInt("n", 7), 7);
  EXPECT_EQ(s.GetString("t", "none"), "none");
  EXPECT_FALSE(s.HasKey("n"));
  s.SetInt("n", -5);
  s.SetFloat("f", 0.25f);
  s.SetString("t", "text");
  EXPECT_EQ(s.GetInt("n"), -5);
  EXPECT_EQ(s.GetFloat("f"), 0.25f);
  EXPECT_EQ(s.GetString("t"), "text");
  EXPECT_EQ(s.GetFloat("n", 1.5f), 1.5f);  // an int is not a float
  EXPECT_EQ(s.GetInt("t", 3), 3);
  s.SetString("n", "now text");  // a key holds one value of any type
  EXPECT_EQ(s.GetInt("n", 9), 9);
  EXPECT_EQ(s.GetString("n"), "now text");
  EXPECT_TRUE(s.DeleteKey("n"));
  EXPECT_FALSE(s.HasKey("n"));
  EXPECT_TRUE(s.DeleteKey("never there"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("f"));
}

TEST(PreferenceStore, EverySetIsOnDiskWhenItReturns) {
  const fs::path folder = mtest::ScratchDir("prefs-commit") / "nested" / "folder";
  PreferenceStore writer(folder);
  EXPECT_EQ(writer.loadReport().source, PreferenceStore::Source::Empty);
  ASSERT_TRUE(writer.SetInt("count", 41));
  ASSERT_TRUE(writer.SetFloat("volume", 0.1f));
  ASSERT_TRUE(writer.SetString("name", "Kōji \"quoted\" \\ \n tab\t {}[]"));
  ASSERT_TRUE(writer.SetFloat("inf", -std::numeric_limits<float>::infinity()));
  ASSERT_TRUE(writer.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
  ASSERT_TRUE(writer.SetInt("min", std::numeric_limits<int>::min()));

  PreferenceStore reader(folder);  // another process, as it were, while the writer is still open
  EXPECT_EQ(reader.loadReport().source, PreferenceStore::Source::File);
  EXPECT_EQ(reader.GetInt("count"), 41);
  EXPECT_EQ(reader.GetFloat("volume"), 0.1f);
  EXPECT_EQ(reader.GetString("name"), "Kōji \"quoted\" \\ \n tab\t {}[]");
  EXPECT_EQ(reader.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(reader.GetFloat("nan")));
  EXPECT_EQ(reader.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_FALSE(fs::exists(folder / "preferences.json.tmp"));
  // Only the owner reads it.
  EXPECT_EQ(fs::status(folder / PreferenceStore::kFileName).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST(PreferenceStore, ABatchCommitsOnceAtItsEnd) {
  const fs::path folder = mtest::ScratchDir("prefs-batch");
  PreferenceStore s(folder);
  s.SetInt("a", 1);
  {
    PreferenceStore::Batch outer(s);
    s.SetInt("a", 2);
    {
      PreferenceStore::Batch inner(s);
      s.SetString("b", "x");
      EXPECT_TRUE(inner.End());
    }
    EXPECT_EQ(PreferenceStore(folder).GetInt("a"), 1);  // nothing committed inside the batch
    EXPECT_FALSE(PreferenceStore(folder).HasKey("b"));
  }
  PreferenceStore after(folder);
  EXPECT_EQ(after.GetInt("a"), 2);
  EXPECT_EQ(after.GetString("b"), "x");
}

TEST(PreferenceStore, TheBackupIsTheCopyBeforeTheLastCommit) {
  const fs::path folder = mtest::ScratchDir("prefs-backup");
  PreferenceStore s(folder);
  s.SetString("record", "first");
  EXPECT_FALSE(s.ReadBackupString("record").has_value());
  s.SetString("record", "second");
  EXPECT_EQ(s.ReadBackupString("record"), "first");
  s.SetString("record", "third");
  EXPECT_EQ(s.ReadBackupString("record"), "second");
  s.SetInt("number", 3);
  EXPECT_FALSE(PreferenceStore(folder).ReadBackupString("number").has_value());
  EXPECT_FALSE(PreferenceStore().ReadBackupString("record").has_value());
}

// Files that do not read as a store: each is moved aside and the backup used.
TEST(PreferenceStore, AnUnreadableFileIsMovedAsideAndTheBackupRead) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "empty"},
      {"{\"format\":1,\"values\":{\"a\":{\"int\":", "truncated or not JSON"},
      {"\x89PNG\r\n\x1a\n", "truncated or not JSON"},
      {"[1,2,3]", "not a preference file"},
      {"{\"format\":2,\"values\":{}}", "not a preference file"},
      {"{\"format\":1,\"values\":" + std::string(20, '[') + std::string(20, ']') + "}", "nested deeper than 8"},
      {std::string(PreferenceStore::kMaxFileBytes + 1, ' '), "too large"},
  };
  for (const auto& [content, reason] : cases) {
    const fs::path folder = mtest::ScratchDir("prefs-unreadable");
    {
      PreferenceStore s(folder);
      s.SetInt("good", 1);
      s.SetInt("good", 2);  // backup holds 1
    }
    WriteFile(folder / PreferenceStore::kFileName, content);
    LogCapture log;
    PreferenceStore s(folder);
    EXPECT_EQ(s.loadReport().source, PreferenceStore::Source::Backup) << reason;
    EXPECT_EQ(s.GetInt("good"), 1);
    ASSERT_EQ(s.loadReport().setAside.size(), 1u);
    const fs::path aside = s.loadReport().setAside[0];
    EXPECT_EQ(aside.filename().string().rfind("preferences.json.unreadable-", 0), 0u) << aside;
    if (content.size() < 1000) {
      EXPECT_EQ(ReadFile(aside), content);
    }
    EXPECT_FALSE(fs::exists(folder / PreferenceStore::kFileName));
    EXPECT_TRUE(log.Contains("is unreadable (" + reason)) << reason;
    EXPECT_TRUE(log.Contains("kept as " + aside.string()));
    EXPECT_TRUE(log.Contains("preferences: using the backup"));
    // The next commit writes a new file and keeps the good backup.
    s.SetInt("good", 3);
    EXPECT_EQ(PreferenceStore(folder).GetInt("good"), 3);
    EXPECT_EQ(PreferenceStore(folder).loadReport().source, PreferenceStore::Source::File);
  }
}

TEST(PreferenceStore, WithNoReadableCopyTheStoreStartsEmpty) {
  const fs::path folder = mtest::ScratchDir("prefs-none");
  WriteFile(folder / PreferenceStore::kFileName, "{");
  WriteFile(folder / PreferenceStore::kBackupName, "nope");
  LogCapture log;
  PreferenceStore s(folder);
  EXPECT_EQ(s.loadReport().source, PreferenceStore::Source::Empty);
  EXPECT_EQ(s.loadReport().setAside.size(), 2u);
  EXPECT_TRUE(log.Contains("no readable copy; starting with empty preferences"));
  // The unreadable backup is not made the backup of the next commit either.
  s.SetInt("x", 1);
  s.SetInt("x", 2);
  EXPECT_EQ(PreferenceStore(folder).GetInt("x"), 2);
}

TEST(PreferenceStore, AMissingFileFallsBackToTheBackup) {
  const fs::path folder = mtest::ScratchDir("prefs-missing");
  {
    PreferenceStore s(folder);
    s.SetInt("v", 1);
    s.SetInt("v", 2);
  }
  fs::remove(folder / PreferenceStore::kFileName);
  PreferenceStore s(folder);
  EXPECT_EQ(s.loadReport().source, PreferenceStore::Source::Backup);
  EXPECT_EQ(s.GetInt("v"), 1);
  EXPECT_TRUE(s.loadReport().setAside.empty());
}

TEST(PreferenceStore, EntriesOfTheWrongShapeAreSkippedAndTheRestRead) {
  const fs::path folder = mtest::ScratchDir("prefs-entries");
  WriteFile(folder / PreferenceStore::kFileName,
            R"({"format":1,"values":{"ok":{"int":4},"big":{"int":3000000000},"two":{"int":1,"float":2},)"
            R"("s":{"string":5},"f":{"float":"x"},"odd":[],"t":{"string":"yes"},"g":{"float":2.5}}})");
  LogCapture log;
  PreferenceStore s(folder);
  EXPECT_EQ(s.loadReport().source, PreferenceStore::Source::File);
  EXPECT_EQ(s.GetInt("ok"), 4);
  EXPECT_EQ(s.GetString("t"), "yes");
  EXPECT_EQ(s.GetFloat("g"), 2.5f);
  for (const char* key : {"big", "two", "s", "f", "odd"}) EXPECT_FALSE(s.HasKey(key)) << key;
  EXPECT_EQ(log.Count("is not readable; skipped"), 5);
}

TEST(PreferenceStore, AFailedCommitKeepsTheValueAndTriesAgain) {
  const fs::path root = mtest::ScratchDir("prefs-fail");
  const fs::path folder = root / "store";
  PreferenceStore s(folder);
  ASSERT_TRUE(s.SetInt("v", 1));
  fs::remove_all(folder);
  WriteFile(folder, "a file where the folder was");  // the folder cannot come back by itself
  LogCapture log;
  EXPECT_FALSE(s.SetInt("v", 2));
  EXPECT_TRUE(s.hasPendingChanges());
  EXPECT_EQ(s.GetInt("v"), 2);
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(log.Contains("preferences: cannot create"));
  fs::remove(folder);
  fs::create_directories(folder);
  EXPECT_TRUE(s.Save());
  EXPECT_FALSE(s.hasPendingChanges());
  EXPECT_EQ(PreferenceStore(folder).GetInt("v"), 2);
}

TEST(PreferenceStore, TextThatIsNotUtf8IsStoredWithoutStoppingTheCommit) {
  const fs::path folder = mtest::ScratchDir("prefs-utf8");
  PreferenceStore s(folder);
  EXPECT_TRUE(s.SetString("bad", std::string("a\xff\xfe" "b")));
  PreferenceStore back(folder);
  EXPECT_EQ(back.GetString("bad"), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
}

TEST(PreferenceStore, KeepAsideNeverReplacesAFile) {
  const fs::path folder = mtest::ScratchDir("prefs-aside");
  PreferenceStore s(folder);
  std::vector<fs::path> paths;
  for (int i = 0; i < 3; ++i) {
    auto p = s.KeepAside("found", "content " + std::to_string(i));
    ASSERT_TRUE(p.has_value());
    paths.push_back(*p);
  }
  EXPECT_NE(paths[0], paths[1]);
  EXPECT_NE(paths[1], paths[2]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(paths[i]), "content " + std::to_string(i));
  EXPECT_EQ(FilesStartingWith(folder, "found-").size(), 3u);
  EXPECT_FALSE(PreferenceStore().KeepAside("x", "y").has_value());
}

TEST(PreferenceStore, LeftoversOfAnUnfinishedCommitAreIgnored) {
  const fs::path folder = mtest::ScratchDir("prefs-leftover");
  { PreferenceStore(folder).SetInt("v", 5); }
  WriteFile(folder / "preferences.json.tmp", "{\"half");
  PreferenceStore s(folder);
  EXPECT_EQ(s.loadReport().source, PreferenceStore::Source::File);
  EXPECT_EQ(s.GetInt("v"), 5);
  EXPECT_FALSE(fs::exists(folder / "preferences.json.tmp"));
}

TEST(PreferenceStore, TheCurrentStoreIsInMemoryUntilOneIsInstalled) {
  PreferenceStore::Install(nullptr);
  LogCapture log;
  EXPECT_TRUE(PreferenceStore::Current().inMemory());
  EXPECT_TRUE(log.Contains("preferences live in memory only"));
  const fs::path folder = mtest::ScratchDir("prefs-current");
  PreferenceStore::Install(std::make_unique<PreferenceStore>(folder));
  EXPECT_EQ(PreferenceStore::Current().folder(), folder);
  PreferenceStore::Current().SetInt("k", 3);
  PreferenceStore::Install(nullptr);
  EXPECT_EQ(PreferenceStore(folder).GetInt("k"), 3);
}

}  // namespace
}  // namespace eng
