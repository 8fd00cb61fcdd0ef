/*
 * Runs the builder as a separate process through the shell and returns its exit status and both
 * output streams as text. Each run sends the streams to files in a new scratch folder, waits for
 * the end and reads them back. FixtureCopy and WriteText prepare the sources a test hands to Run.
 */
#pragma once
// Runs the content-builder program on a folder and keeps what it printed, for the end-to-end tests.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestSupport.h"

namespace buildertest {

struct RunResult {
  // Real exit codes are 0 to 255, so -1 can only mean that the command did not exit normally.
  int status = -1;
  std::string out, err;
};

inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline RunResult Run(const std::filesystem::path& assets, const std::filesystem::path& out,
                     const std::string& extra = "") {
  const auto logs = mtest::ScratchDir("builder-log");
  // The quotes keep a path with spaces in one argument; extra stays unquoted so that "--jobs 1"
  // splits into two.
  const std::string cmd = std::string("'") + CONTENT_BUILDER_PATH + "' --assets '" + assets.string() +
                          "' --out '" + out.string() + "' " + extra + " > '" + (logs / "out").string() +
                          "' 2> '" + (logs / "err").string() + "'";
  const int raw = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadText(logs / "out");
  r.err = ReadText(logs / "err");
  return r;
}

/// A private copy of the fixture sources, so a test may change them.
inline std::filesystem::path FixtureCopy(const std::string& hint) {
  // The sources go one level down, which leaves the parent folder free for a test's outputs.
  const auto dir = mtest::ScratchDir(hint) / "assets";
  std::filesystem::copy(mtest::SourceDir() / "tests/tools/fixtures/content", dir,
                        std::filesystem::copy_options::recursive);
  return dir;
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

}  // namespace buildertest
