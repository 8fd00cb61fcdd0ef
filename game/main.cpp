// The Mossgrove program: parse the command line, run the game.
#include <cstdio>
#include <exception>

#include "game/app/ProgramOptions.h"

int main(int argc, char** argv) {
  mossgrove::ProgramOptions options;
  int status = mossgrove::ParseCommandLine(argc, argv, options);
  if (status >= 0) return status;
  // The start checks what it uses without throwing; anything that still escapes ends the program with its
  // message and a failure status instead of an abort.
  try {
    return mossgrove::RunProgram(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "[error] mossgrove stopped: %s\n", e.what());
    return 1;
  }
}
