#include <csignal>
#include <filesystem>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/time/Application.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "game/app/Driver.h"
#include "game/app/ProgramOptions.h"

namespace mossgrove {
namespace {
volatile std::sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int) { g_stopSignal = 1; }

// The main scene holds the driver, the one object that lives across scene loads.
void LoadMainScene() {
  eng::World::ReplaceScene(std::make_unique<eng::Scene>("Main"));
  eng::GameObject* go = eng::GameObject::Create("Driver");
  go->AddComponent<Driver>();
}

std::string PrefFolder(const ProgramOptions& o) {
  if (!o.prefDir.empty()) return o.prefDir;
  return eng::platform::DefaultPrefPath("Brightfold", "Mossgrove");
}
}  // namespace

int RunProgram(const ProgramOptions& options) {
  eng::SetLogLevel(options.verbosity > 0 ? eng::LogLevel::Debug
                                         : (options.verbosity < 0 ? eng::LogLevel::Error : eng::LogLevel::Info));
  std::string prefDir = PrefFolder(options);
  if (!prefDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(prefDir, ec);
  }
  std::string logFile = !options.logFile.empty() ? options.logFile
                                                 : (prefDir.empty() ? "" : (std::filesystem::path(prefDir) / "mossgrove.log").string());
  if (!logFile.empty() && !eng::SetLogFile(logFile)) eng::LogWarning(eng::Str("cannot write the log file ", logFile));

  if (!options.headless) {
    eng::LogError("the window is not available in this build; run with --headless");
    return 1;
  }

  eng::LogInfo(eng::Str("Mossgrove ", MOSSGROVE_VERSION, options.headless ? " (headless)" : ""));
  eng::Application::SetHeadless(options.headless);
  std::unique_ptr<eng::Clock> clock;
  if (options.headless) {
    clock = std::make_unique<eng::SimulatedClock>();
  } else {
    clock = std::make_unique<eng::RealClock>();
  }
  eng::FrameLoop loop(*clock);

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  LoadMainScene();
  while (!eng::Application::quitRequested()) {
    loop.RunFrame();
    if (options.seconds >= 0 && eng::Time::time() + 1e-6 >= options.seconds) eng::Application::Quit();
    if (g_stopSignal) eng::Application::Quit();
  }
  // The normal application end: every scene goes, the driver (persistent) last.
  eng::World::Shutdown();
  eng::SetLogFile("");
  return 0;
}

}  // namespace mossgrove
