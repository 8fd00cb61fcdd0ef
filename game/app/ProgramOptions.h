#pragma once
// What the command line asked for. Filled by ParseCommandLine; read by the program and the driver.
#include <optional>
#include <string>
#include <vector>

namespace mossgrove {

struct ProgramOptions {
  bool headless = false;
  bool fixedStep = false;  // --fixed-step: the simulated clock in a window too
  double seconds = -1;     // < 0: run until the window closes
  std::string dataDir;
  std::string prefDir;
  std::string logFile;
  int verbosity = 0;   // -1 quiet, 0 normal, 1 verbose
  int windowMode = 0;  // 0 as remembered, 1 --windowed, 2 --fullscreen
  std::string screenshotFile;
  std::vector<double> screenshotAt;  // game seconds; empty: 0 (one picture of the first frame)
  std::string recordFile;            // --record: every input event of the run written here
  std::string replayFile;            // --replay: input played from this script instead of the devices
  std::string lang;           // "en" or "ja": the player's language at start (and the first start's choice)
  std::string ar = "none";    // the AR tracking service: "none", "sim" or "sim-not-installed"
  std::string ads = "test";   // the advertising service: "test" or "test-fail" (every load fails)
  bool lockAds = false;       // --lock-ads: no adverts and no web pages (the driver's bLock)
  unsigned course = 0;        // --course ID: straight into that course after the init scene (0: none)
  bool offline = false;       // --offline: the device answers that no network is reachable
  std::string webBase;        // --web-base: the web pages' https base address (empty: the shipped pages)
  std::string contentServer;  // --content-server: refresh the data from this http(s) server at start
  bool stats = false;         // --stats: frames, frame times, CPU time and peak memory printed at the end
  bool checkData = false;     // --check-data: prove the data folder, print the faults, end
  std::string editMap;        // --edit-map W,H,D: the map editor instead of the game (empty: the game)
  int editOffset = 1;         // --offset N: the editor's grid spacing in authoring units
  std::string mapOut;         // --map-out FILE: the editor's rows written here too
};

/// Parses argv. Returns -1 to go on, or the exit status to end with (0 after --help/--version, 2 with the
/// usage on stderr for a bad command line).
int ParseCommandLine(int argc, char** argv, ProgramOptions& out);

/// The data folder the program reads: the first existing candidate of --data-dir, MOSSGROVE_DATA, beside
/// the executable and the installed data directory, when its marker matches; none (logged) otherwise.
std::optional<std::string> LocateDataFolder(const ProgramOptions& options);

/// Runs the game until it ends; returns the process exit status.
int RunProgram(const ProgramOptions& options);

}  // namespace mossgrove
