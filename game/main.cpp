// The Mossgrove program: parse the command line, run the game.
#include <cstdio>
#include <exception>
#include <iostream>

#include "engine/core/HeapRelease.h"
#include "engine/core/Log.h"
#include "engine/core/StartMarks.h"
#include "game/app/ProgramOptions.h"
#include "tools/datacheck/DataCheck.h"

int main(int argc, char** argv) {
  eng::startmarks::Mark("main");
  eng::ConfigureHeapForLongRuns();
  mossgrove::ProgramOptions options;
  int status = mossgrove::ParseCommandLine(argc, argv, options);
  eng::startmarks::Mark("options read");
  if (status >= 0) return status;
  if (options.checkData) {
    // Every fault is printed once, on stdout; the readers' own log lines would repeat them on stderr.
    std::optional<std::string> dataDir = mossgrove::LocateDataFolder(options);
    if (!dataDir) return 1;
    eng::SetLogLevel(eng::LogLevel::Off);
    return datacheck::RunDataCheck(*dataDir, std::cout);
  }
  // The start checks what it uses without throwing; anything that still escapes ends the program with its
  // message and a failure status instead of an abort.
  try {
    return mossgrove::RunProgram(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[error] mossgrove stopped: %s\n", e.what());
    return 1;
  }
}
