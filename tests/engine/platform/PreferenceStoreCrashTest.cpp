// The store under a kill and with a cut file: a child process that commits a counter in a loop is killed
// at random moments, and a good store file is cut at every byte offset. Neither may lose the store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/TestSupport.h"

namespace eng {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Large enough that a kill often lands inside the write of the file.
std::string Payload(int counter) {
  return std::string(48 * 1024, static_cast<char>('a' + counter % 26)) + std::to_string(counter);
}

// The child: commits counter and payload together, reporting each finished commit on the pipe.
[[noreturn]] void WriterChild(const fs::path& folder, int reportFd) {
  SetLogLevel(LogLevel::Off);
  PreferenceStore store(folder);
  int counter = store.GetInt("counter", -1);
  for (;;) {
    ++counter;
    PreferenceStore::Batch batch(store);
    store.SetInt("counter", counter);
    store.SetString("payload", Payload(counter));
    if (!batch.End()) _exit(3);
    if (::write(reportFd, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) _exit(4);
  }
}

// Reads whole reports until the pipe is empty and closed, or `wanted` have come; answers the last one.
int ReadReports(int fd, int wanted, int last, int& count) {
  count = 0;
  int value;
  while (wanted < 0 || count < wanted) {
    const ssize_t n = ::read(fd, &value, sizeof value);
    if (n == static_cast<ssize_t>(sizeof value)) {
      last = value;
      ++count;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // closed (a torn report of a killed child counts as not reported)
    }
  }
  return last;
}

TEST(PreferenceStoreCrash, AKilledWriterLeavesTheOldOrTheNewValue) {
  const fs::path folder = mtest::ScratchDir("prefs-kill");
  {
    PreferenceStore seed(folder);
    PreferenceStore::Batch batch(seed);
    seed.SetInt("counter", 0);
    seed.SetString("payload", Payload(0));
  }
  constexpr int kKills = 240, kNeeded = 200;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  std::mt19937 rng(20240501);
  int known = 0, kills = 0, tornWrites = 0, newerThanReported = 0;
  for (; kills < kKills && Clock::now() < deadline; ++kills) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      WriterChild(folder, fds[1]);
    }
    ::close(fds[1]);
    // Let it finish a few commits (none at all, sometimes), then kill it somewhere inside the next ones.
    int reported = 0;
    int last = ReadReports(fds[0], static_cast<int>(rng() % 4), known, reported);
    const auto until = Clock::now() + std::chrono::microseconds(rng() % 1500);
    while (Clock::now() < until) {
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);
    int more = 0;
    last = ReadReports(fds[0], -1, last, more);
    ::close(fds[0]);

    if (fs::exists(folder / "preferences.json.tmp")) ++tornWrites;
    PreferenceStore check(folder);
    ASSERT_EQ(check.loadReport().source, PreferenceStore::Source::File) << "kill " << kills;
    ASSERT_TRUE(check.loadReport().setAside.empty());
    const int value = check.GetInt("counter", -1);
    // The last reported commit, or the one after it that finished before its report was written.
    ASSERT_TRUE(value == last || value == last + 1)
        << "kill " << kills << ": read " << value << ", last reported " << last;
    ASSERT_EQ(check.GetString("payload"), Payload(value)) << "counter and payload were committed together";
    if (value == last + 1) ++newerThanReported;
    known = value;
  }
  EXPECT_GE(kills, kNeeded) << "too slow: only " << kills << " kills in the time allowed";
  std::printf(
      "[ figures  ] %d kills, %d during a write of the new file, %d after a commit but before its report, "
      "final counter %d\n",
      kills, tornWrites, newerThanReported, known);
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A store with a good file and a backup; every shorter copy of the file loads the backup.
TEST(PreferenceStoreCrash, AFileCutAtAnyOffsetLoadsTheBackup) {
  const fs::path folder = mtest::ScratchDir("prefs-cut");
  {
    PreferenceStore s(folder);
    s.SetInt("apples", 7);
    s.SetString("record", "{\"Apple\":7}");
    PreferenceStore::Batch batch(s);
    s.SetInt("apples", 9);
    s.SetFloat("volume", 0.5f);
    s.SetString("record", "{\"Apple\":9,\"name\":\"\\u00e9\"}");
  }
  const std::string good = ReadFile(folder / PreferenceStore::kFileName);
  ASSERT_GT(good.size(), 50u);
  SetLogLevel(LogLevel::Off);
  int fromFile = 0;
  for (size_t cut = 0; cut < good.size(); ++cut) {
    WriteFile(folder / PreferenceStore::kFileName, std::string_view(good).substr(0, cut));
    PreferenceStore s(folder);
    if (s.loadReport().source == PreferenceStore::Source::File) {
      ++fromFile;  // only a cut of white space after the JSON leaves a readable file
      EXPECT_EQ(s.GetInt("apples"), 9) << cut;
      continue;
    }
    ASSERT_EQ(s.loadReport().source, PreferenceStore::Source::Backup) << "cut at " << cut;
    EXPECT_EQ(s.GetInt("apples"), 7);
    EXPECT_EQ(s.GetString("record"), "{\"Apple\":7}");
    EXPECT_FALSE(s.HasKey("volume"));
    ASSERT_EQ(s.loadReport().setAside.size(), 1u);
    EXPECT_EQ(ReadFile(s.loadReport().setAside[0]), good.substr(0, cut));
  }
  SetLogLevel(LogLevel::Info);
  EXPECT_LE(fromFile, 1);
  // Every unreadable copy was kept under a name of its own.
  size_t aside = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind("preferences.json.unreadable-", 0) == 0) ++aside;
  EXPECT_EQ(aside, good.size() - static_cast<size_t>(fromFile));
}

// Without a backup every cut copy gives an empty store, never a crash or a partial one.
TEST(PreferenceStoreCrash, AFileCutAtAnyOffsetWithoutABackupStartsEmpty) {
  const fs::path folder = mtest::ScratchDir("prefs-cut-alone");
  {
    PreferenceStore s(folder);
    PreferenceStore::Batch batch(s);
    s.SetInt("apples", 9);
    s.SetString("record", "{\"Apple\":9}");
  }
  const std::string good = ReadFile(folder / PreferenceStore::kFileName);
  ASSERT_FALSE(fs::exists(folder / PreferenceStore::kBackupName));
  SetLogLevel(LogLevel::Off);
  for (size_t cut = 0; cut + 1 < good.size(); ++cut) {
    WriteFile(folder / PreferenceStore::kFileName, std::string_view(good).substr(0, cut));
    PreferenceStore s(folder);
    ASSERT_EQ(s.loadReport().source, PreferenceStore::Source::Empty) << "cut at " << cut;
    EXPECT_FALSE(s.HasKey("apples"));
    EXPECT_FALSE(s.HasKey("record"));
  }
  SetLogLevel(LogLevel::Info);
}

}  // namespace
}  // namespace eng
