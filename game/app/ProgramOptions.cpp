/*
 * Turns argv into a ProgramOptions through CLI11, which checks each value on its own and writes it
 * straight into the bound field of `out`. Rules that tie several options together can only be
 * judged on the complete line, so they run after the parse and end with status 2 and the usage on
 * stderr. Only a line that passes them all reaches the derived fields, the window mode and
 * verbosity, and the course request, which is kept outside `out`. Fields whose options are not
 * given keep the defaults the caller passed in.
 */
#include "game/app/ProgramOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/net/AddressPolicy.h"
#include "game/app/CQuickCourse.h"
#include "game/editor/CMapEditorScene.h"

namespace mossgrove {

namespace {
// Seconds of game time: a finite number, 0 or more ("nan" and "inf" read as numbers, but no clock
// reaches them).
const CLI::Validator kSeconds(
    [](std::string& text) -> std::string {
      double v = 0;
      std::istringstream in(text);
      in >> v;
      // The whole text must be consumed: "1.5" reaches the end of the stream, while "1.5s" stops
      // at the "s" and is refused. Empty text and an overflowing number such as "1e999" set the
      // fail state.
      if (in.fail() || !in.eof() || !std::isfinite(v) || v < 0)
        return "'" + text + "' is not a number of seconds (finite, 0 or more)";
      // For a CLI11 validator an empty result means accepted; anything else is the error message
      // shown to the user.
      return "";
    },
    "SECONDS");

// Addresses the game may fetch from: http(s) with a host, no spaces or control characters.
const CLI::Validator kWebAddress(
    [](std::string& text) -> std::string {
      return eng::net::IsWebAddress(text) ? "" : "'" + text + "' is not an http or https address";
    },
    "URL");
const CLI::Validator kHttpsAddress(
    [](std::string& text) -> std::string {
      // The general address check comes first, so the scheme is only taken from text already
      // accepted as a web address.
      return eng::net::IsWebAddress(text) && eng::net::SchemeOf(text) == "https"
                 ? ""
                 : "'" + text + "' is not an https address";
    },
    "URL");

// Stream formatting keeps messages short: 2.5 prints as "2.5", where std::to_string would give
// "2.500000".
std::string Seconds(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}
}  // namespace

int ParseCommandLine(int argc, char** argv, ProgramOptions& out) {
  CLI::App app{"Mossgrove: join the tunnels, roll to the apple.", "mossgrove"};
  app.set_version_flag("--version", std::string("mossgrove ") + MOSSGROVE_VERSION);
  app.add_flag("--headless", out.headless, "No window and no sound device; a simulated clock");
  app.add_flag("--fixed-step", out.fixedStep,
               "A window on the simulated clock: every frame is one frame of game time, so a replay and its "
               "screenshots go exactly as headless");
  // The check sees only values that were given, so the default of -1 survives and can mean "no
  // limit"; a user cannot enter a negative number.
  app.add_option("--seconds", out.seconds, "Run S seconds of game time, then end normally")->check(kSeconds);
  app.add_option("--data-dir", out.dataDir, "Where the built content lives");
  app.add_option("--pref-dir", out.prefDir, "Where the preference store and the log live");
  app.add_option("--log-file", out.logFile, "Write the log to this file");
  app.add_option("--ads", out.ads, "Advertising service: test, or test-fail to make every load fail")
      ->check(CLI::IsMember({"test", "test-fail"}));
  app.add_flag("--lock-ads", out.lockAds, "No adverts and no web pages");
  // Zero is refused here because it is the field's value for "no course asked for".
  app.add_option("--course", out.course,
                 "Start straight into course ID after the init scene (11 to 66, 1 for the tutorial)")
      ->check(CLI::PositiveNumber);
  app.add_option("--edit-map", out.editMap,
                 "Open the map editor on a grid of W,H,D nodes instead of the game: a click switches a "
                 "marker or a line off and on, space writes the node table rows to the log");
  app.add_option("--offset", out.editOffset, "The map editor's grid spacing in authoring units (default 1)")
      ->check(CLI::Range(1, 100));
  app.add_option("--map-out", out.mapOut, "The map editor also writes its rows to FILE on each space");
  bool windowed = false, fullscreen = false;
  app.add_flag("--windowed", windowed, "Start in a window");
  app.add_flag("--fullscreen", fullscreen, "Start full screen");
  app.add_option("--screenshot", out.screenshotFile, "Write a PNG of the window's frame, then end");
  // One argument is taken per use, so the option does not swallow what follows it; the delimiter
  // splits that argument, and TakeAll joins repeated uses. "--screenshot-at 1,2 --screenshot-at 3"
  // gives 1, 2 and 3, each checked by kSeconds.
  app.add_option("--screenshot-at", out.screenshotAt,
                 "Game time in seconds of the --screenshot frame; several (repeated or a comma list) "
                 "write FILE-<seconds>s.png each")
      ->check(kSeconds)
      ->delimiter(',')
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--record", out.recordFile, "Write every input event of the run to FILE (a replay script)");
  app.add_option("--replay", out.replayFile,
                 "Play the input script FILE instead of the devices (see the README)");
  app.add_option("--lang", out.lang,
                 "The player's language at start: en or ja (answers the first start's choice)")
      ->check(CLI::IsMember({"en", "ja"}));
  app.add_option("--ar", out.ar,
                 "The AR tracking service: none (no AR), sim (a simulated phone with AR over a table: "
                 "W/A/S/D or the arrows walk, the right mouse button looks round) or sim-not-installed "
                 "(the same phone before its AR runtime is installed)")
      ->check(CLI::IsMember({"none", "sim", "sim-not-installed"}));
  app.add_flag("--check-data", out.checkData,
               "Read every package and table of the data folder and prove every course; print each fault "
               "(exit 1) or a summary (exit 0)");
  app.add_flag("--offline", out.offline, "Answer that no network is reachable (the web pages' retry path)");
  app.add_option("--web-base", out.webBase, "The web pages' base address (https); default: the shipped pages")
      ->check(kHttpsAddress);
  app.add_option("--content-server", out.contentServer,
                 "Refresh the configuration and pictures from this http(s) content server at start")
      ->check(kWebAddress);
  app.add_flag(
      "--stats", out.stats,
      "At the end, print the frames run and shown, the frame time's median and 99th percentile, "
      "the CPU time, the peak memory and the start-up timeline; F3 shows the frame figures in a corner");
  bool verbose = false, quiet = false;
  app.add_flag("-v,--verbose", verbose, "More on stderr");
  app.add_flag("-q,--quiet", quiet, "Only errors on stderr");
  // CLI11's help and version requests derive from ParseError, so their handlers must stand before
  // the general one, or --help would end with status 2.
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
  if (!out.screenshotAt.empty() && out.screenshotFile.empty()) {
    std::cerr << "mossgrove: --screenshot-at needs --screenshot FILE to name the picture\n\n" << app.help();
    return 2;
  }
  // A negative limit means an endless run, so no time is too late. With --seconds 5, a picture at
  // 5 passes and one at 7 is refused.
  for (double at : out.screenshotAt)
    if (out.seconds >= 0 && at > out.seconds) {
      std::cerr << "mossgrove: --screenshot-at " << Seconds(at) << " is after --seconds "
                << Seconds(out.seconds) << ": the run ends before that picture\n\n"
                << app.help();
      return 2;
    }
  if (!out.editMap.empty()) {
    // The parsed size is thrown away; this is only a check. RunProgram parses the same text again
    // without asking for an error message, so a bad size has to be stopped here.
    MapEditorSettings editor;
    std::string why;
    if (!CMapEditorScene::ParseSize(out.editMap, editor, &why)) {
      std::cerr << "mossgrove: --edit-map: " << why << "\n\n" << app.help();
      return 2;
    }
  } else if (app.count("--offset") || app.count("--map-out")) {
    // Counting uses rather than comparing values also catches "--offset 1", which equals the
    // default.
    std::cerr << "mossgrove: --offset and --map-out belong to --edit-map\n\n" << app.help();
    return 2;
  }
  out.windowMode = windowed ? 1 : (fullscreen ? 2 : 0);
  // Verbose wins when both flags are given: -v -q yields 1.
  out.verbosity = verbose ? 1 : (quiet ? -1 : 0);
  CQuickCourse::Request(out.course);
  return -1;
}

}  // namespace mossgrove
