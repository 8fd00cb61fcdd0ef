// The program's start with folders and files it cannot use: each stops the start with a message that names
// the path, a non-zero exit and nothing changed, instead of an uncaught error, a reset of the progress or a
// second game writing into the same saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "game/app/ProgramOptions.h"
#include "tests/support/TestSupport.h"

namespace mossgrove {
namespace {
namespace fs = std::filesystem;

ProgramOptions Headless() {
  ProgramOptions o;
  o.headless = true;
  o.seconds = 0.1;
  o.verbosity = -1;
  return o;
}

// Every name in the folder with a link's target or a file's size.
std::map<std::string, std::string> Listing(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    out[e.path().filename().string()] = e.is_symlink()
                                            ? "-> " + fs::read_symlink(e.path()).string()
                                            : std::to_string(e.is_regular_file() ? e.file_size() : 0);
  return out;
}

TEST(StartFolders, PathsThatCannotBeCheckedStopTheStartWithAMessage) {
  const fs::path root = mtest::ScratchDir("start-paths");
  fs::create_symlink("loop", root / "loop");
  const std::string tooLong = (root / std::string(300, 'd')).string();
  struct Case {
    const char* what;
    std::string ProgramOptions::*option;
    std::string value;
    const char* named;
  };
  const Case cases[] = {
      {"--data-dir with a name part over 255 bytes", &ProgramOptions::dataDir, tooLong, "--data-dir"},
      {"--data-dir in a link loop", &ProgramOptions::dataDir, (root / "loop").string(), "--data-dir"},
      {"--pref-dir with a name part over 255 bytes", &ProgramOptions::prefDir, tooLong, "--pref-dir"},
      {"--pref-dir inside a link loop", &ProgramOptions::prefDir, (root / "loop" / "p").string(),
       "--pref-dir"},
      {"--log-file with a name part over 255 bytes", &ProgramOptions::logFile, tooLong + "/x.log",
       "--log-file"},
      {"--log-file inside a link loop", &ProgramOptions::logFile, (root / "loop" / "x.log").string(),
       "--log-file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramOptions o = Headless();
    o.prefDir = (root / "prefs").string();
    o.*c.option = c.value;
    eng::LogCapture log;
    int status = 0;
    EXPECT_NO_THROW(status = RunProgram(o));
    EXPECT_EQ(status, 1);
    bool named = false;
    for (const std::string& line : log.lines())
      named = named || (line.find(c.value) != std::string::npos && line.find(c.named) != std::string::npos);
    EXPECT_TRUE(named) << "no line names " << c.named << " and its path";
  }
}

// A store file that cannot be opened (here a link loop, which fails to open for anyone, root included) stops
// the start naming the file and the fix; the file is never moved and no first-start record is written.
TEST(StartFolders, AStoreThatCannotBeOpenedStopsTheStartAndIsLeftAlone) {
  const fs::path prefs = mtest::ScratchDir("start-store");
  fs::create_symlink("preferences.json", prefs / "preferences.json");
  ProgramOptions o = Headless();
  o.prefDir = prefs.string();
  eng::LogCapture log;
  EXPECT_EQ(RunProgram(o), 1);
  const fs::path file = prefs / "preferences.json";
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_FALSE(fs::exists(prefs / "preferences.json.bak"));
  for (const auto& [name, what] : Listing(prefs))
    EXPECT_TRUE(name == "preferences.json" || name == "mossgrove.log" || name == "mossgrove.lock") << name;
  bool explained = false;
  for (const std::string& line : log.lines())
    explained = explained || (line.find(file.string()) != std::string::npos &&
                              line.find("Nothing was changed") != std::string::npos &&
                              line.find("--pref-dir") != std::string::npos);
  EXPECT_TRUE(explained);
}

// A lock file that cannot be opened (a link loop in its place) stops the start like a store that cannot be
// opened: the file is named and nothing else in the folder is touched.
TEST(StartFolders, ALockFileThatCannotBeOpenedStopsTheStart) {
  const fs::path prefs = mtest::ScratchDir("start-lockfile");
  fs::create_symlink("mossgrove.lock", prefs / "mossgrove.lock");
  ProgramOptions o = Headless();
  o.prefDir = prefs.string();
  eng::LogCapture log;
  EXPECT_EQ(RunProgram(o), 1);
  EXPECT_TRUE(log.Contains("Mossgrove cannot start: the lock file " + (prefs / "mossgrove.lock").string()));
  EXPECT_EQ(Listing(prefs).size(), 1u);
}

// While one game runs on a preference folder (it holds the lock file there), a second start says that the
// game is already running and ends with its own status, without touching the saves.
TEST(StartFolders, ASecondGameOnTheSameFolderSaysItIsAlreadyRunning) {
  const fs::path prefs = mtest::ScratchDir("start-lock");
  const int held = ::open((prefs / "mossgrove.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const auto before = Listing(prefs);
  ProgramOptions o = Headless();
  o.prefDir = prefs.string();
  eng::LogCapture log;
  EXPECT_EQ(RunProgram(o), 3);
  EXPECT_TRUE(log.Contains("Mossgrove is already running with the preference folder " + prefs.string()));
  EXPECT_EQ(Listing(prefs), before);
  ::close(held);
}

}  // namespace
}  // namespace mossgrove
