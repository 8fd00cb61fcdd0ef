// content-builder: builds the read-only data folder from the content sources in assets/.
//   content-builder [--assets DIR] [--out DIR] [--force] [--jobs N] [--quiet]
// Exit status 0 when every source built, 1 when a source is bad ("<source file>: <what is wrong>"),
// 2 for a bad command line.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "engine/core/Log.h"
#include "tools/content-builder/ContentBuilder.h"

#ifndef MOSSGROVE_VERSION
#define MOSSGROVE_VERSION "0"
#endif
#ifndef MOSSGROVE_SOURCE_DIR
#define MOSSGROVE_SOURCE_DIR "."
#endif

namespace {
int Build(int argc, char** argv) {
  CLI::App app{"Builds the game's read-only data folder from the content sources."};
  content::BuildOptions options;
  std::string assets = std::string(MOSSGROVE_SOURCE_DIR) + "/assets";
  std::string out = "build/data";
  app.add_option("--assets", assets, "folder of content sources")->capture_default_str();
  app.add_option("--out", out, "data folder to build")->capture_default_str();
  app.add_flag("--force", options.force, "rebuild everything");
  app.add_option("--jobs,-j", options.jobs, "worker threads (0: one per core)")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--quiet,-q", options.quiet, "print only errors and the summary");
  app.set_version_flag("--version", std::string("content-builder ") + MOSSGROVE_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() != 0) {
      std::cerr << e.what() << "\n" << app.help();
      return 2;
    }
    return app.exit(e);
  }
  // The engine's readers check every package the builder makes; their complaints are part of the report.
  eng::SetLogLevel(eng::LogLevel::Warning);
  std::error_code ec;
  options.assets = std::filesystem::weakly_canonical(assets, ec);
  options.out = std::filesystem::weakly_canonical(out, ec);
  content::ContentBuilder builder(options, std::cout, std::cerr);
  return builder.Run();
}
}  // namespace

int main(int argc, char** argv) {
  // A fault the builder does not report itself (a folder that cannot be read, memory) still ends the
  // build with its reason and a failing status, not with an abort.
  try {
    return Build(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "content-builder: the build stopped: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "content-builder: the build stopped on an unknown fault\n";
  }
  return 1;
}
