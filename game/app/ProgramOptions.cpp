#include "game/app/ProgramOptions.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "game/battle/CQuickCourse.h"

namespace mossgrove {

int ParseCommandLine(int argc, char** argv, ProgramOptions& out) {
  CLI::App app{"Mossgrove: join the tunnels, roll to the apple.", "mossgrove"};
  app.set_version_flag("--version", std::string("mossgrove ") + MOSSGROVE_VERSION);
  app.add_flag("--headless", out.headless, "No window and no sound device; a simulated clock");
  app.add_option("--seconds", out.seconds, "Run S seconds of game time, then end normally")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", out.dataDir, "Where the built content lives");
  app.add_option("--pref-dir", out.prefDir, "Where the preference store and the log live");
  app.add_option("--log-file", out.logFile, "Write the log to this file");
  app.add_option("--ads", out.ads, "Advertising service: test, or test-fail to make every load fail")
      ->check(CLI::IsMember({"test", "test-fail"}));
  app.add_flag("--lock-ads", out.lockAds, "No adverts and no web pages");
  app.add_option("--course", out.course,
                 "Start straight into course ID after the init scene (11 to 66, 1 for the tutorial)")
      ->check(CLI::PositiveNumber);
  bool windowed = false, fullscreen = false;
  app.add_flag("--windowed", windowed, "Start in a window");
  app.add_flag("--fullscreen", fullscreen, "Start full screen");
  app.add_option("--screenshot", out.screenshotFile, "Write a PNG of the window's frame, then end");
  app.add_option("--screenshot-at", out.screenshotAt, "Game time in seconds of the --screenshot frame")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--lang", out.lang, "The player's language at start: en or ja (answers the first start's choice)")
      ->check(CLI::IsMember({"en", "ja"}));
  app.add_option("--ar", out.ar, "The AR tracking service: none (no AR) or sim (a device with AR)")
      ->check(CLI::IsMember({"none", "sim"}));
  bool verbose = false, quiet = false;
  app.add_flag("-v,--verbose", verbose, "More on stderr");
  app.add_flag("-q,--quiet", quiet, "Only errors on stderr");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << app.version() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "mossgrove: " << e.what() << "\n\n" << app.help();
    return 2;
  }
  if (windowed && fullscreen) {
    std::cerr << "mossgrove: --windowed and --fullscreen exclude each other\n\n" << app.help();
    return 2;
  }
  out.windowMode = windowed ? 1 : (fullscreen ? 2 : 0);
  out.verbosity = verbose ? 1 : (quiet ? -1 : 0);
  CQuickCourse::Request(out.course);
  return -1;
}

}  // namespace mossgrove
