// The Mossgrove program: parse the command line, run the game.
#include "game/app/ProgramOptions.h"

int main(int argc, char** argv) {
  mossgrove::ProgramOptions options;
  int status = mossgrove::ParseCommandLine(argc, argv, options);
  if (status >= 0) return status;
  return mossgrove::RunProgram(options);
}
