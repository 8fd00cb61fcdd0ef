#include "game/app/ProgramServices.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/HeapRelease.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/net/NetworkStatus.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Graphics.h"
#include "engine/services/AdService.h"
#include "engine/services/ArTrackingService.h"
#include "engine/services/HelperWebView.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/time/Application.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/app/CServerFileManager.h"
#include "game/app/CSplashScreen.h"
#include "game/app/GameFonts.h"
#include "game/app/InitSceneController.h"
#include "game/app/MainScene.h"
#include "game/content/AssetDecoders.h"
#include "game/content/LoadHelper.h"
#include "game/content/URLConstants.h"
#include "game/core/SceneFactory.h"
#include "game/screens/home/CHomeSettingVM.h"
#include "game/services/CWebviewManager.h"
#include "game/util/GameState.h"

namespace mossgrove {

namespace {

// Beside the program (a build folder), or where an installed game keeps its helper programs.
std::string HelperBesideProgram() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  for (const std::filesystem::path& candidate :
       {self.parent_path() / "mossgrove-webview",
        self.parent_path().parent_path() / "libexec" / "mossgrove" / "mossgrove-webview"})
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
  return {};
}

void InstallNetworkServices(const ProgramServiceSettings& s) {
  eng::net::NetworkStatus::SetOffline(s.offline);
  const std::string webRoot = (std::filesystem::path(s.dataDir) / "web").string();
  CWebviewManager::SetWebRoot(webRoot);
  if (!s.webBase.empty()) CHomeSettingVM::SetWebPageBase(s.webBase);
  if (!s.contentServer.empty()) CServerFileManager::SetServerUrl(s.contentServer);
  InitSceneController::SetServerFileManagerFactory([] { return std::make_unique<CServerFileManager>(); });
  // A headless run shows no window: its pages open in the recording view.
  const std::string helper = s.webViewHelper.empty() ? HelperBesideProgram() : s.webViewHelper;
  std::error_code ec;
  if (!s.headless && !helper.empty() && std::filesystem::is_regular_file(helper, ec)) {
    eng::services::WebView::InstallFactory(
        [helper, webRoot] { return std::make_unique<eng::services::HelperWebView>(helper, webRoot); });
  } else {
    eng::services::WebView::InstallFactory(nullptr);
    if (!s.headless)
      eng::LogWarning("No web-view helper (mossgrove-webview) was found: web pages show nothing");
  }
}

}  // namespace

void InstallProgramServices(const ProgramServiceSettings& s) {
  URLConstants::SetInternalPath(s.dataDir);
  InstallAssetDecoders();
  eng::Application::SetHeadless(s.headless);
  if (!s.prefDir.empty()) {
    // Analytics events go to analytics.jsonl beside the saves.
    eng::services::AnalyticsService::Install(std::make_unique<eng::services::JsonLinesAnalytics>(
        std::filesystem::path(s.prefDir) / eng::services::JsonLinesAnalytics::kFileName));
  }
  eng::services::ArTrackingService::Install(eng::services::ArTrackingService::Create(s.ar));
  // Installed before the advert manager starts, which keeps the service it started with.
  eng::services::AdService::Install(eng::services::AdService::Create(s.ads));
  InstallNetworkServices(s);
  MainScene::SetDriverSettings(DriverSettings{s.lockAds, !s.contentServer.empty()});
  if (s.language) CSplashScreen::SetCommandLineLanguage(*s.language);
  GameFonts::RegisterFromDataFolder(s.dataDir);
}

void SetProgramStages(eng::FrameLoop& loop, eng::ui::EventSystem& events, std::function<void()> beforeInput) {
  eng::ui::UiSystem::Install();
  events.AttachToInput();
  // Input::Update pumps the window's events when one is attached; the canvas then answers its pointers
  // before any behaviour runs.
  loop.SetInputStage([&events, beforeInput = std::move(beforeInput)] {
    if (beforeInput) beforeInput();
    eng::Input::Update();
    events.ProcessInput();
  });
  loop.SetPhysicsStage([] { eng::PhysicsWorld::Step(); });
  // Once the screen has shown nothing new for a second, the heap gives back what the frames before freed,
  // in the frame in which the renderer has just given up its own frame buffer.
  loop.SetRenderStage([quiet = eng::QuietHeapRelease(eng::Graphics::kQuietFrames)]() mutable {
    eng::Graphics::RenderFrame();
    quiet.Frame(eng::Graphics::lastFrameStats().presented);
  });
}

void ShutdownProgramServices() {
  // The normal application end: every scene goes, the driver (persistent) last; its destruction puts the
  // game state back, and this does again for a run that ended before the driver was made. The current
  // scene's controller is disposed and deleted first, while the managers it reaches still stand; the
  // routines of the objects that went (the driver's loader tick) end with them instead of waiting for a
  // frame that never comes.
  SceneFrameWork::SceneFactory::Reset();
  eng::World::Shutdown();
  eng::Routines::Reset();
  ResetGameState();
  // Templates in the loader's memory are objects too: they went with the game state, while the object
  // registry still stood.
  LoadHelper::Reset();
  eng::Audio::Shutdown();
  eng::PhysicsWorld::Shutdown();
  eng::ui::UiSystem::Uninstall();
  eng::Graphics::Shutdown();
  eng::services::AdService::Install(nullptr);
  eng::services::ArTrackingService::Install(nullptr);
  eng::services::WebView::InstallFactory(nullptr);
  eng::net::NetworkStatus::SetOffline(false);
  eng::services::AnalyticsService::Install(nullptr);
  eng::PreferenceStore::Install(nullptr);
}

}  // namespace mossgrove
