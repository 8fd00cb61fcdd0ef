#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/DataFolder.h"
#include "engine/audio/Audio.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StartMarks.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputTape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/CrashHandler.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screenshot.h"
#include "engine/services/AdService.h"
#include "engine/services/ArTrackingService.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/time/Application.h"
#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/time/RunStats.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/StatsOverlay.h"
#include "engine/ui/UiSystem.h"
#include "game/app/CSplashScreen.h"
#include "game/app/Driver.h"
#include "game/app/GameFonts.h"
#include "game/app/MainScene.h"
#include "game/app/ProgramOptions.h"
#include "game/app/ProgramServices.h"
#include "game/app/StartFolders.h"
#include "game/content/AssetDecoders.h"
#include "game/content/LoadHelper.h"
#include "game/content/URLConstants.h"
#include "game/editor/CMapEditorScene.h"

namespace mossgrove {
namespace {
volatile std::sig_atomic_t g_stopSignal = 0;
void OnStopSignal(int) {
  g_stopSignal = 1;
}

// The window's fullscreen choice is remembered between runs.
constexpr const char* kFullscreenKey = "com.brightfold.mossgrove.FULLSCREEN";

// Where the built content may be, in the order asked: the command line, the environment, beside the
// executable (the build tree's build/data), the installed data directory.
std::vector<eng::DataFolderCandidate> DataCandidates(const ProgramOptions& o) {
  std::vector<eng::DataFolderCandidate> c;
  if (!o.dataDir.empty()) c.push_back({o.dataDir, "--data-dir"});
  if (const char* env = std::getenv("MOSSGROVE_DATA"); env && *env) c.push_back({env, "MOSSGROVE_DATA"});
  std::string exe = eng::platform::ExecutableDir();
  if (!exe.empty()) {
    c.push_back({exe + "data", "next to the executable"});
    c.push_back({exe + "../data", "next to the executable"});
    c.push_back({exe + "../share/mossgrove/data", "the installed data directory"});
  }
  c.push_back({MOSSGROVE_INSTALL_DATADIR, "the installed data directory"});
  return c;
}

// The crash handler writes into the run's log file while the run lasts.
struct CrashReportScope {
  CrashReportScope(const ProgramOptions& o, const std::string& prefDir) {
    const std::string logFile =
        !o.logFile.empty() ? o.logFile : (std::filesystem::path(prefDir) / "mossgrove.log").string();
    if (!eng::platform::CrashHandler::Install(logFile, "Mossgrove", MOSSGROVE_VERSION))
      eng::LogWarning("a crash would not be written into " + logFile + "; it would show on stderr only");
  }
  ~CrashReportScope() { eng::platform::CrashHandler::Uninstall(); }
  CrashReportScope(const CrashReportScope&) = delete;
  CrashReportScope& operator=(const CrashReportScope&) = delete;
};

#ifdef MOSSGROVE_CRASH_HOOK
// The crash-log test's deliberate crash: MOSSGROVE_CRASH_AT=<game seconds>. Built only with the tests.
double CrashAt() {
  const char* at = std::getenv("MOSSGROVE_CRASH_AT");
  return at && *at ? std::atof(at) : -1;
}
#endif

std::string PrefFolder(const ProgramOptions& o) {
  if (!o.prefDir.empty()) return o.prefDir;
  return eng::platform::DefaultPrefPath("Brightfold", "Mossgrove");
}
}  // namespace

std::optional<std::string> LocateDataFolder(const ProgramOptions& options) {
  if (!options.dataDir.empty()) {
    if (auto error = CheckDataDirOption(options.dataDir)) {
      eng::LogError(*error);
      return std::nullopt;
    }
  }
  return eng::DataFolder::Locate(DataCandidates(options));
}

int RunProgram(const ProgramOptions& options) {
  eng::SetLogLevel(options.verbosity > 0
                       ? eng::LogLevel::Debug
                       : (options.verbosity < 0 ? eng::LogLevel::Error : eng::LogLevel::Info));
  const std::string prefDir = PrefFolder(options);
  std::unique_ptr<eng::FolderLock> lock;  // released last, after the store is closed
  StartRunEnd runEnd;
  if (auto status = OpenPrefFolder(options, prefDir, lock)) return *status;
  CrashReportScope crashReport(options, prefDir);
  eng::startmarks::Mark("preferences read");

  eng::LogInfo(eng::Str("Mossgrove ", MOSSGROVE_VERSION, options.headless ? " (headless)" : ""));
  std::optional<std::string> dataDir = LocateDataFolder(options);
  if (!dataDir) return kExitStartFailed;  // the log says where it looked and what was wrong
  eng::startmarks::Mark("data folder found");
  // --replay and --record: a script that does not read, or a record that cannot be written, stops the start.
  eng::InputTape tape;
  const bool simulatedClock = options.headless || options.fixedStep;
  if (!tape.Open(options.replayFile, options.recordFile, simulatedClock)) return 2;
  // On the simulated clock the device's date moves with the frames, from where the replay says.
  if (simulatedClock) eng::DeviceClock::StartAt(tape.deviceClockStart());
  // The window first, so the player sees it while the services are set up.
  eng::PreferenceStore& prefs = eng::PreferenceStore::Current();
  eng::RunStats stats;
  eng::Window* window = nullptr;
  if (!options.headless) {
    eng::WindowSettings settings;
    settings.vsync = 1;  // where the display has it; the frame cap holds either way
    settings.fullscreen =
        options.windowMode == 2 || (options.windowMode == 0 && prefs.GetInt(kFullscreenKey, 0) != 0);
    window = eng::Window::Open(settings);
    if (!window) {
      eng::LogError("no window could be opened; run with --headless to play without one");
      return 1;
    }
    stats.SetWindowMapped(window->mappedAtUnixNanos());
    window->AddFullscreenListener([&prefs](bool on) { prefs.SetInt(kFullscreenKey, on ? 1 : 0); });
    window->AddFocusListener([](bool focused) { eng::Audio::SetMuted(!focused); });
    eng::Graphics::Init(window);
    eng::startmarks::Mark("renderer ready");
  } else {
    eng::Graphics::InitNull();
  }
  ProgramServiceSettings services;
  services.dataDir = *dataDir;
  services.prefDir = prefDir;
  services.headless = options.headless;
  services.ar = options.ar;
  services.ads = options.ads;
  services.lockAds = options.lockAds;
  services.offline = options.offline;
  services.webBase = options.webBase;
  services.contentServer = options.contentServer;
  if (!options.lang.empty())
    services.language = options.lang == "ja" ? eLanguage::Japanese : eLanguage::English;
  InstallProgramServices(services);
  eng::startmarks::Mark("services set up");

  // Headless runs play into the recording null output; without a sound device it plays silently too.
  eng::Audio::Init(options.headless ? eng::Audio::Output::Null : eng::Audio::Output::Device);
  eng::startmarks::Mark("sound started");
  if (!options.screenshotFile.empty())
    eng::Screenshot::Schedule(options.screenshotFile,
                              options.screenshotAt.empty() ? std::vector<double>{0.0} : options.screenshotAt);
  std::unique_ptr<eng::Clock> clock;
  if (simulatedClock) {
    eng::Application::SetStepsFrames(true);
    clock = std::make_unique<eng::SimulatedClock>();
  } else {
    clock = std::make_unique<eng::RealClock>();
  }
  eng::FrameLoop loop(*clock);
  eng::ui::EventSystem events;
  // The tape feeds its recorded events (or records the window's) before the input module reads them.
  SetProgramStages(loop, events, [&tape] { tape.Feed(); });
  if (window) eng::Input::AttachToWindow(*window);

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  // The first scene: the splash, which loads "Main" (the driver) when it is done; or the map editor.
  if (!options.editMap.empty()) {
    MapEditorSettings editor;
    CMapEditorScene::ParseSize(options.editMap, editor, nullptr);
    editor.offset = options.editOffset;
    editor.mapOut = options.mapOut;
    CMapEditorScene::Load(editor);
  } else {
    CSplashScreen::LoadFirstScene();
  }
  eng::startmarks::Mark("first scene loaded");
#ifdef MOSSGROVE_CRASH_HOOK
  const double crashAt = CrashAt();
#endif
  // With --stats, F3 shows the frame figures over the game.
  std::unique_ptr<eng::ui::StatsOverlay> overlay;
  if (options.stats) overlay = std::make_unique<eng::ui::StatsOverlay>();
  while (!eng::Application::quitRequested()) {
    loop.RunFrame();
    if (options.stats) {
      const bool presented = eng::Graphics::lastFrameStats().presented;
      stats.AddFrame(loop.lastWorkSeconds(), presented);
      overlay->AddFrame(eng::Time::realtimeSinceStartup(), loop.lastWorkSeconds(), presented);
    }
#ifdef MOSSGROVE_CRASH_HOOK
    if (crashAt >= 0 && eng::Time::time() >= crashAt) std::raise(SIGSEGV);
#endif
    if (options.seconds >= 0 && eng::Time::time() + 1e-6 >= options.seconds) eng::Application::Quit();
    if (g_stopSignal) eng::Application::Quit();
  }
  // The normal application end: every scene goes, the driver (persistent) last, then the game state and
  // the services.
  overlay.reset();
  ShutdownProgramServices();
  if (window) eng::Window::Close();
  bool screenshotFailed = eng::Screenshot::scheduled() && !eng::Screenshot::written();
  if (options.stats) std::fputs((stats.Report() + eng::startmarks::Report()).c_str(), stdout);
  eng::SetLogFile("");
  return screenshotFailed ? 1 : 0;
}

}  // namespace mossgrove
