// The preference store: values and their types, commits that reach the disk, batches, the backup, and
// loading files that do not read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/TestSupport.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparison. A file that is missing or cannot be opened
// reads as an empty string, so tests that care about the difference check for existence
// separately.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Writes straight over the old content, without the store's own commit steps. The stream closes on
// return, so a store opened afterwards sees the whole text.
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Every name in the folder with what it is: a file's content, a link's target, or "folder".
std::map<std::string, std::string> Listing(const fs::path& folder) {
  // The map sorts by name, so two snapshots compare equal whatever order the directory is walked
  // in. Folders are not descended into.
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    // Links have to be tested first: is_directory follows a link, and the tests below make links
    // to themselves, which cannot be followed.
    if (e.is_symlink())
      out[name] = "-> " + fs::read_symlink(e.path()).string();
    else if (e.is_directory())
      out[name] = "folder";
    else
      out[name] = ReadFile(e.path());
  }
  return out;
}

// rfind with position 0 can match only at the start of the name. The order of the result is
// unspecified, so callers use its size or its single element.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
  return out;
}

TEST(PreferenceStore, ValuesHaveOneTypeAndDefaultsAnswerForTheRest) {
  // Built without a folder, the store has no file behind it, and sets and reads work on memory
  // alone.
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
  // The answer tells whether the deletion went through, not whether the key was there.
  EXPECT_TRUE(s.DeleteKey("never there"));
  s.DeleteAll();
  EXPECT_FALSE(s.HasKey("f"));
}

TEST(PreferenceStore, EverySetIsOnDiskWhenItReturns) {
  // Neither nested level exists yet, so the store has to create the whole path before its first
  // commit can succeed.
  const fs::path folder = mtest::ScratchDir("prefs-commit") / "nested" / "folder";
  PreferenceStore writer(folder);
  EXPECT_EQ(writer.loadReport().source, PreferenceStore::Source::Empty);
  ASSERT_TRUE(writer.SetInt("count", 41));
  ASSERT_TRUE(writer.SetFloat("volume", 0.1f));
  // Holds what JSON must escape (quotes, a backslash, a newline, a tab), a letter outside ASCII,
  // and brackets that would upset a reader counting them inside strings.
  ASSERT_TRUE(writer.SetString("name", "Kōji \"quoted\" \\ \n tab\t {}[]"));
  // JSON has no number for infinity or NaN, so these two only survive if the file stores them in
  // some other form. NaN differs from itself, hence the isnan check on the way back.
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
  EXPECT_EQ(fs::status(folder / PreferenceStore::kFileName).permissions() & fs::perms::others_read,
            fs::perms::none);
}

TEST(PreferenceStore, ABatchCommitsOnceAtItsEnd) {
  const fs::path folder = mtest::ScratchDir("prefs-batch");
  PreferenceStore s(folder);
  // Committed before the batch opens, so the file has a known old value, 1, to show while the
  // batch is pending.
  s.SetInt("a", 1);
  {
    PreferenceStore::Batch outer(s);
    s.SetInt("a", 2);
    {
      PreferenceStore::Batch inner(s);
      s.SetString("b", "x");
      // Ending the inner batch answers true although nothing is written yet: the commit belongs to
      // the outermost batch, as the next two checks show with fresh stores that read the disk.
      EXPECT_TRUE(inner.End());
    }
    EXPECT_EQ(PreferenceStore(folder).GetInt("a"), 1);  // nothing committed inside the batch
    EXPECT_FALSE(PreferenceStore(folder).HasKey("b"));
  }
  // The outer batch was never ended by hand; leaving its scope made the commit, with both the
  // outer and the inner change in it.
  PreferenceStore after(folder);
  EXPECT_EQ(after.GetInt("a"), 2);
  EXPECT_EQ(after.GetString("b"), "x");
}

TEST(PreferenceStore, TheBackupIsTheCopyBeforeTheLastCommit) {
  const fs::path folder = mtest::ScratchDir("prefs-backup");
  PreferenceStore s(folder);
  s.SetString("record", "first");
  // The first commit had no earlier file to keep, so there is no backup yet. From here the backup
  // trails by one commit: after "second" it holds "first", after "third" it holds "second".
  EXPECT_FALSE(s.ReadBackupString("record").has_value());
  s.SetString("record", "second");
  EXPECT_EQ(s.ReadBackupString("record"), "first");
  s.SetString("record", "third");
  EXPECT_EQ(s.ReadBackupString("record"), "second");
  s.SetInt("number", 3);
  // The commit of the number kept the file from before it, which has no such key. A store in
  // memory has no backup to ask at all.
  EXPECT_FALSE(PreferenceStore(folder).ReadBackupString("number").has_value());
  EXPECT_FALSE(PreferenceStore().ReadBackupString("record").has_value());
}

// Files that do not read as a store: each is moved aside and the backup used.
TEST(PreferenceStore, AnUnreadableFileIsMovedAsideAndTheBackupRead) {
  // Each pair is the file's content and the reason the log must give for it. The nested case opens
  // 20 arrays against a limit of 8, and the last one is a single byte over the size limit.
  const std::pair<std::string, std::string> cases[] = {
      {"", "empty"},
      {"{\"format\":1,\"values\":{\"a\":{\"int\":", "truncated or not JSON"},
      {"\x89PNG\r\n\x1a\n", "truncated or not JSON"},
      {"[1,2,3]", "not a preference file"},
      {"{\"format\":2,\"values\":{}}", "not a preference file"},
      {"{\"format\":1,\"values\":" + std::string(20, '[') + std::string(20, ']') + "}",
       "nested deeper than 8"},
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
    // The capture has to exist before the store, since the messages checked below are logged while
    // the constructor loads.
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
    // Loading from the backup does not put the store file back. The name stays free until the next
    // commit writes it.
    EXPECT_FALSE(fs::exists(folder / PreferenceStore::kFileName));
    EXPECT_TRUE(log.Contains("is unreadable (" + reason)) << reason;
    EXPECT_TRUE(log.Contains("kept as " + aside.string()));
    EXPECT_TRUE(log.Contains("preferences: using the backup"));
    // The next commit writes a new file and keeps the good backup.
    s.SetInt("good", 3);
    // A fresh store proves that the value came from the disk, and the next line that it came from
    // the main file and no longer from the backup.
    EXPECT_EQ(PreferenceStore(folder).GetInt("good"), 3);
    EXPECT_EQ(PreferenceStore(folder).loadReport().source, PreferenceStore::Source::File);
  }
}

TEST(PreferenceStore, WithNoReadableCopyTheStoreStartsEmpty) {
  const fs::path folder = mtest::ScratchDir("prefs-none");
  // Both copies are broken, so the fallback fails as well and each of them is set aside, which
  // makes two paths in the report.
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
  // Two commits left 2 in the file and 1 in the backup, so removing the file takes the store back
  // one commit, to 1.
  fs::remove(folder / PreferenceStore::kFileName);
  PreferenceStore s(folder);
  EXPECT_EQ(s.loadReport().source, PreferenceStore::Source::Backup);
  EXPECT_EQ(s.GetInt("v"), 1);
  // A missing file is not an unreadable one: there is nothing to move aside.
  EXPECT_TRUE(s.loadReport().setAside.empty());
}

TEST(PreferenceStore, EntriesOfTheWrongShapeAreSkippedAndTheRestRead) {
  const fs::path folder = mtest::ScratchDir("prefs-entries");
  // An entry must be an object with exactly one type and a fitting value. Five break that: "big"
  // is above the int maximum of 2147483647, "two" names two types, "s" and "f" hold values of
  // another type, and "odd" is an array. The three good ones around them must still load, and the
  // source stays File.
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
  // The store sits one level below the scratch folder, so the test can remove it and put something
  // else in its place.
  const fs::path folder = root / "store";
  PreferenceStore s(folder);
  ASSERT_TRUE(s.SetInt("v", 1));
  fs::remove_all(folder);
  // A plain file under the folder's name makes creating the folder fail for every user, root
  // included, which a permission change would not.
  WriteFile(folder, "a file where the folder was");  // the folder cannot come back by itself
  LogCapture log;
  // The set reports the failed commit but keeps the new value in memory and marks it pending. Save
  // then retries and fails for the same reason.
  EXPECT_FALSE(s.SetInt("v", 2));
  EXPECT_TRUE(s.hasPendingChanges());
  EXPECT_EQ(s.GetInt("v"), 2);
  EXPECT_FALSE(s.Save());
  EXPECT_TRUE(log.Contains("preferences: cannot create"));
  // The blocking file has to go before the folder can be made again. After that Save alone writes
  // the pending 2, with no need to set it once more.
  fs::remove(folder);
  fs::create_directories(folder);
  EXPECT_TRUE(s.Save());
  EXPECT_FALSE(s.hasPendingChanges());
  EXPECT_EQ(PreferenceStore(folder).GetInt("v"), 2);
}

TEST(PreferenceStore, TextThatIsNotUtf8IsStoredWithoutStoppingTheCommit) {
  const fs::path folder = mtest::ScratchDir("prefs-utf8");
  PreferenceStore s(folder);
  // The bytes ff and fe can never occur in UTF-8, and each becomes one replacement character, EF
  // BF BD. The literal is split because a following b would be read as another digit of the hex
  // escape.
  EXPECT_TRUE(s.SetString("bad", std::string("a\xff\xfe"
                                             "b")));
  PreferenceStore back(folder);
  EXPECT_EQ(back.GetString("bad"),
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");
}

TEST(PreferenceStore, KeepAsideNeverReplacesAFile) {
  const fs::path folder = mtest::ScratchDir("prefs-aside");
  PreferenceStore s(folder);
  std::vector<fs::path> paths;
  // Three calls with the same stem, made right after each other, must still get three names, so a
  // name cannot depend on a coarse clock alone.
  for (int i = 0; i < 3; ++i) {
    auto p = s.KeepAside("found", "content " + std::to_string(i));
    ASSERT_TRUE(p.has_value());
    paths.push_back(*p);
  }
  EXPECT_NE(paths[0], paths[1]);
  EXPECT_NE(paths[1], paths[2]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadFile(paths[i]), "content " + std::to_string(i));
  EXPECT_EQ(FilesStartingWith(folder, "found-").size(), 3u);
  // Without a folder there is nowhere to keep the content, and the call answers with no path.
  EXPECT_FALSE(PreferenceStore().KeepAside("x", "y").has_value());
}

TEST(PreferenceStore, LeftoversOfAnUnfinishedCommitAreIgnored) {
  const fs::path folder = mtest::ScratchDir("prefs-leftover");
  { PreferenceStore(folder).SetInt("v", 5); }
  // Stands for a commit that was cut off while writing its temporary file; the real file beside it
  // is whole.
  WriteFile(folder / "preferences.json.tmp", "{\"half");
  PreferenceStore s(folder);
  EXPECT_EQ(s.loadReport().source, PreferenceStore::Source::File);
  EXPECT_EQ(s.GetInt("v"), 5);
  // No commit has been made through this store, so it was opening it that cleared the leftover.
  EXPECT_FALSE(fs::exists(folder / "preferences.json.tmp"));
}

TEST(PreferenceStore, TheCurrentStoreIsInMemoryUntilOneIsInstalled) {
  // The current store is shared by the whole process, so one installed earlier is dropped first.
  // The capture follows at once, because the notice checked below comes with the use of the
  // replacement.
  PreferenceStore::Install(nullptr);
  LogCapture log;
  EXPECT_TRUE(PreferenceStore::Current().inMemory());
  EXPECT_TRUE(log.Contains("preferences live in memory only"));
  const fs::path folder = mtest::ScratchDir("prefs-current");
  PreferenceStore::Install(std::make_unique<PreferenceStore>(folder));
  EXPECT_EQ(PreferenceStore::Current().folder(), folder);
  PreferenceStore::Current().SetInt("k", 3);
  // Takes the store out again, so that later tests do not write into this folder. The value is
  // then read from disk by a store of its own.
  PreferenceStore::Install(nullptr);
  EXPECT_EQ(PreferenceStore(folder).GetInt("k"), 3);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// A store file that exists but cannot be opened is not a bad store: nothing is moved, nothing is read from
// the backup in its place, nothing is written, and the load says which file and why.
TEST(PreferenceStore, AFileThatCannotBeOpenedIsNeitherMovedNorReplaced) {
  struct Case {
    const char* what;
    const char* loopName;  // a link to itself there
    bool withBackup;
  };
  // A link to itself fails to open with ELOOP for every user, so these cases also work as root,
  // where a file without read permission would still open.
  const Case cases[] = {
      {"the store file", PreferenceStore::kFileName, true},
      {"the store file without a backup", PreferenceStore::kFileName, false},
      {"the backup, with no store file", PreferenceStore::kBackupName, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = mtest::ScratchDir("prefs-unopenable");
    // Two commits make both files; removing the store file leaves the backup with 1 and frees the
    // name for the link. A store that fell back to that backup would show here as source Backup.
    if (c.withBackup) {
      PreferenceStore s(folder);
      s.SetInt("v", 1);
      s.SetInt("v", 2);
      fs::remove(folder / PreferenceStore::kFileName);
    }
    // The target is a bare name, resolved from the link's own folder, so the link points at
    // itself.
    fs::create_symlink(c.loopName, folder / c.loopName);
    const auto before = Listing(folder);
    LogCapture log;
    {
      PreferenceStore s(folder);
      EXPECT_TRUE(s.loadReport().setAside.empty());
      // Setting and saving must be refused as well, and the source is read after them, so that a
      // failed commit cannot turn the state into something usable.
      EXPECT_FALSE(s.SetInt("v", 3));
      EXPECT_FALSE(s.Save());
      EXPECT_EQ(s.loadReport().source, PreferenceStore::Source::Unavailable);
      const std::string& failure = s.loadReport().failure;
      EXPECT_NE(failure.find((folder / c.loopName).string()), std::string::npos) << failure;
      EXPECT_NE(failure.find(std::strerror(ELOOP)), std::string::npos) << failure;
      EXPECT_TRUE(log.Contains(failure));
    }
    // Compared once the store is gone, so a write made by its destructor would show too.
    EXPECT_EQ(Listing(folder), before);
    EXPECT_FALSE(log.Contains("is unreadable"));
  }
}

// A folder that cannot be made or reached is a store that cannot be opened, too.
TEST(PreferenceStore, AFolderThatCannotBeMadeIsAStoreThatCannotBeOpened) {
  const fs::path root = mtest::ScratchDir("prefs-nofolder");
  // Two ways to fail that do not depend on the user: a name of 300 characters, where common file
  // systems allow 255, and a path that leads through a link to itself. The paths are only text
  // here; the link is made on the next line.
  const fs::path folders[] = {root / std::string(300, 'n'), root / "loop" / "inside"};
  fs::create_symlink("loop", root / "loop");
  for (const fs::path& folder : folders) {
    LogCapture log;
    PreferenceStore s(folder);
    EXPECT_EQ(s.loadReport().source, PreferenceStore::Source::Unavailable);
    EXPECT_NE(s.loadReport().failure.find(folder.string()), std::string::npos) << s.loadReport().failure;
    EXPECT_FALSE(s.SetInt("v", 1));
  }
}

// The store file readable only by another user (left behind by a run under sudo): run as a user that may
// not read it (a child that gives up root first when the tests run as root).
TEST(PreferenceStore, AFileThisUserMayNotReadIsNeitherMovedNorReplaced) {
  // mkdtemp fills in the X's in place, so the path is taken from the array only after the call. It
  // makes a folder for its owner alone; the later chmod to 0777 lets another user in, which leaves
  // the file's own mode of 0 as the only obstacle.
  char pattern[] = "/tmp/prefs-perm-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  {
    PreferenceStore s(folder);
    s.SetInt("v", 1);
    s.SetInt("v", 2);
  }
  ::chmod(folder.c_str(), 0777);
  ::chmod((folder / PreferenceStore::kFileName).c_str(), 0);
  // Root reads the content in spite of mode 0. For another user the file reads as empty in both
  // listings, and the comparison then covers the names and the other files.
  const auto before = Listing(folder);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // A failed expectation in the child would never reach the parent's results, so each step has its
  // own exit code. _exit also keeps the child from running the test program's exit handlers.
  if (child == 0) {
    SetLogLevel(LogLevel::Off);
    // The group goes first: once the user is no longer root, setgid would be refused. When the
    // tests do not run as root, the first condition ends the check and nothing changes.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(10);
    PreferenceStore s(folder);
    if (s.loadReport().source != PreferenceStore::Source::Unavailable) _exit(11);
    if (s.loadReport().failure.find(std::strerror(EACCES)) == std::string::npos) _exit(12);
    if (s.SetInt("v", 3)) _exit(13);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "10: cannot give up root, 11: not unavailable, 12: no reason, 13: saved";
  EXPECT_EQ(Listing(folder), before);
  fs::remove_all(folder);
}

// A folder where a commit writes its temporary files makes no commit fail: it is moved aside like an
// unreadable file, whether it was there at the start or came during the run.
TEST(PreferenceStore, AFolderInTheWayOfATemporaryFileIsMovedAside) {
  for (const char* name : {"preferences.json.tmp", "preferences.json.bak.tmp"}) {
    for (const bool atStart : {true, false}) {
      SCOPED_TRACE(std::string(name) + (atStart ? " at the start" : " during the run"));
      const fs::path folder = mtest::ScratchDir("prefs-tmpdir");
      { PreferenceStore(folder).SetInt("v", 1); }
      // The file inside makes the folder non-empty, so no rename or plain remove can get rid of
      // it, and it shows later that the content moved along.
      auto block = [&] {
        fs::create_directories(folder / name);
        WriteFile(folder / name / "inside", "kept");
      };
      if (atStart) block();
      LogCapture log;
      PreferenceStore s(folder);
      // The store has already loaded by now, so a cleanup done only on opening would miss this
      // folder; the commit itself has to deal with it.
      if (!atStart) block();
      // Two commits take the file from 1 to 2 to 3. The backup must then hold 2, which shows that
      // writing it worked as well as writing the store file.
      EXPECT_TRUE(s.SetInt("v", 2));
      EXPECT_TRUE(s.SetInt("v", 3));
      EXPECT_EQ(PreferenceStore(folder).GetInt("v"), 3);
      EXPECT_NE(ReadFile(folder / PreferenceStore::kBackupName).find("\"v\":{\"int\":2}"), std::string::npos);
      EXPECT_FALSE(log.Contains("could not keep the backup"));
      EXPECT_FALSE(fs::exists(folder / name));
      const auto aside = FilesStartingWith(folder, std::string(name) + ".in-the-way-");
      // Exactly one: the folder is moved once, and the second commit finds the way clear.
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(ReadFile(aside[0] / "inside"), "kept");
      EXPECT_TRUE(
          log.Contains("is a folder in the way of the store's commits; kept as " + aside[0].string()));
    }
  }
}

}  // namespace
}  // namespace eng
