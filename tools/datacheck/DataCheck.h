#pragma once
// DataCheck reads a whole built data folder the way the game would and proves it: the folder's marker,
// every package (opened with the package reader and its payload decoded by its kind: tables and other
// texts, data, UI trees, pictures, sounds, fonts, templates and scenes), every UI atlas's sprite list
// against its picture, every table (each malformed row with its file and row), and every course of the
// course table with the course checker's rules. Each fault is one line naming its file. Used by
// `mossgrove --check-data` and its tests; blocking, main thread only, and it leaves the loader's state as
// it found it.
#include <ostream>
#include <string>
#include <vector>

namespace datacheck {

struct DataCheckResult {
  std::vector<std::string> faults;  // one line each: "<file>: <what is wrong>"
  int packages = 0;                 // package files read
  int tables = 0;                   // tables read (the global ones and every course's node and tunnel tables)
  int courses = 0;                  // courses proven
  double seconds = 0;               // wall time of the whole check

  bool ok() const { return faults.empty(); }
};

/// Checks the data folder at `dataDir`.
DataCheckResult CheckDataFolder(const std::string& dataDir);

/// Checks the folder and prints one line per fault, or (with none) one summary line, to `out`. The exit
/// status: 0 with no fault, 1 otherwise.
int RunDataCheck(const std::string& dataDir, std::ostream& out);

}  // namespace datacheck
