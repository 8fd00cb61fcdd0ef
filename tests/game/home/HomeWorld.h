#pragma once
// HomeWorld is the home tests' world: the real built content (the data folder beside the test program,
// as `make test` builds it), a simulated frame loop that ticks the loader as the driver does, the three
// screen canvases with the loading and UI managers, the game's layers, the item templates, the recording
// analytics and sound outputs, an in-memory player record, and small stage and course tables of the
// test's own so the cases do not follow the shipped courses. The home view's camera is the real
// "HomeBackground.x". Everything static is put back at the end.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/AsyncFileReader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/board/CGameLayers.h"
#include "game/content/AssetDecoders.h"
#include "game/content/CDynamicElementManager.h"
#include "game/content/CTextureDynamic.h"
#include "game/content/LoadHelper.h"
#include "game/content/LoadingManager.h"
#include "game/content/URLConstants.h"
#include "game/core/CControllerContainer.h"
#include "game/core/CModelContainer.h"
#include "game/core/SceneWrapper.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVCourse.h"
#include "game/data/CSVStage.h"
#include "game/data/CStageCourseModel.h"
#include "game/services/CSoundManager.h"
#include "game/ui/CUIAtlasCache.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"
#include "tests/support/TestSupport.h"

namespace home_test {

namespace fs = std::filesystem;

/// The driver's per-frame steps the screens need: the loading job's progress and each open screen's step.
class ManagerStep : public eng::Behaviour {
 public:
  mossgrove::LoadingManager* loading = nullptr;
  mossgrove::UIManager* ui = nullptr;
  void Update() override {
    if (loading) loading->Update();
    if (ui) ui->Update();
  }
};

/// Records what the scene switch was asked for instead of switching.
class RecordingSceneManager : public mossgrove::ISceneManager {
 public:
  void LoadNextSceneAfterInit() override {}
  void LoadScene(mossgrove::eSceneType type) override {
    ++loads;
    last = type;
  }
  int loads = 0;
  mossgrove::eSceneType last = mossgrove::eSceneType::HOME;
};

/// The data folder the build made beside the test programs (build/bin/../data).
inline fs::path BuiltData() {
  return fs::path(eng::platform::ExecutableDir()) / ".." / "data";
}

// Stage 1 is open from the start; stages 2 and 3 ask for 8 and 20 apples. Course 1 is a tutorial of stage
// 1; 35 is the only course of stage 3, listed after a tutorial course of that stage.
inline constexpr const char* kStages =
    "id\tAppleRequired\tStageColor\tAppleFile\tStageIcon\n"
    "1\t0\tB4DD43\tApple_1\tStage_1\n"
    "2\t8\tF4CF19\tApple_2\tStage_2\n"
    "3\t20\tF99D30\tApple_3\tStage_3\n"
    "4\t36\tFA6E35\tApple_4\tStage_4\n"
    "5\t56\tFC4F32\tApple_5\tStage_5\n"
    "6\t80\tF93838\tApple_6\tStage_6\n";

inline std::string CourseRow(int id, int stage, int tutorial, const std::string& picture) {
  return std::to_string(id) + "\t1\t1~0~0\t4\t1\t0\t120\t0\t" + std::to_string(stage) + "\t" +
         std::to_string(tutorial) + "\tTunnel_" + picture + "\tNode_" + picture + "\tCourse_" + picture +
         "\tHome_" + picture + "\t0\t0\n";
}

inline std::string Courses() {
  std::string t =
      "id\tStartNodeID\tStartMoveDir\tEndNode\tWinCount\tNextCourse\tTime\tMoveStyle\tStageID\tTutorialID\t"
      "TunelFileName\tNodeFileName\tBackgroundImage\tHomeImage\tLongestRoad\tMaxPattern\n";
  t += CourseRow(1, 1, 1, "01");
  for (int i = 1; i <= 6; ++i) t += CourseRow(10 + i, 1, 0, std::to_string(10 + i));
  for (int i = 1; i <= 6; ++i) t += CourseRow(20 + i, 2, 0, std::to_string(20 + i));
  t += CourseRow(901, 3, 901, "01");
  t += CourseRow(35, 3, 0, "13");
  return t;
}

class HomeWorld {
 public:
  HomeWorld() {
    mossgrove::LoadHelper::Reset();
    mossgrove::CUIAtlasCache::Clear();
    mossgrove::CTextureDynamic::Instance()->Clear();
    mossgrove::URLConstants::SetInternalPath(BuiltData().string());
    mossgrove::InstallAssetDecoders();
    mossgrove::UITool::InstallUiDecoder();
    mossgrove::CGameLayers::Install();
    eng::PreferenceStore::Install(std::make_unique<eng::PreferenceStore>());
    auto rec = std::make_unique<eng::services::RecordingAnalytics>();
    analytics = rec.get();
    eng::services::AnalyticsService::Install(std::move(rec));
    mossgrove::LoadingManager::APACHE_CONNECT_NUM = 16;
    eng::Audio::Init(eng::Audio::Output::Null);
    audio = eng::Audio::nullBackend();
    auto scenes = std::make_unique<RecordingSceneManager>();
    sceneManager = scenes.get();
    mossgrove::SceneWrapper::Instance()->SetSceneManager(std::move(scenes));
    mossgrove::CSV::CSVStage::InitDataMap(kStages);
    mossgrove::CSV::CSVCourse::InitDataMap(Courses());
    Player().Sound = true;
    mossgrove::CSoundManager::Instance()->Init();
    MakeManagers();
    mossgrove::CDynamicElementManager::Instance()->SetDynamicElementManager(
        std::make_unique<mossgrove::CGameDynamicElementManager>());
    mossgrove::CDynamicElementManager::Instance()->Init();
  }
  ~HomeWorld() {
    mossgrove::CControllerContainer::Dispose();
    mossgrove::CModelContainer::Dispose();
    mossgrove::LoadingUI::Instance()->DestroyAll();
    mossgrove::CDynamicElementManager::Instance()->ReleaseResources();
    mossgrove::CSoundManager::Instance()->Dispose();
    ui.reset();
    loading.reset();
    mossgrove::CStageCourseModel::Reset();
    mossgrove::CPlayerData::Dispose();
    mossgrove::CSV::CSVStage::ResetDataMap();
    mossgrove::CSV::CSVCourse::ResetDataMap();
    mossgrove::SceneWrapper::Instance()->SetSceneManager(nullptr);
    mossgrove::CTextureDynamic::Instance()->Clear();
    eng::World::Shutdown();
    mossgrove::LoadHelper::Reset();
    eng::Audio::Shutdown();
    eng::PhysicsWorld::Shutdown();
    eng::PreferenceStore::Install(nullptr);
    eng::services::AnalyticsService::Install(nullptr);
  }
  HomeWorld(const HomeWorld&) = delete;
  HomeWorld& operator=(const HomeWorld&) = delete;

  bool HasData() const { return fs::exists(BuiltData() / "mossgrove-data.json"); }

  mossgrove::Data& Player() {
    mossgrove::CPlayerData* p = mossgrove::CPlayerData::Instance();
    if (!p->data) {
      p->Init();
      p->data->SetLangauge(mossgrove::eLanguage::English);
    }
    return *p->data;
  }

  /// One loader tick (once the reader thread has caught up), then one frame.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      eng::AsyncFileReader::Drain();
      mossgrove::LoadHelper::Update();
      sim.RunFrames(1);
    }
  }
  template <class F>
  bool TickUntil(F done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Tick();
    }
    return done();
  }
  /// Ticks until `seconds` of game time have passed.
  void Wait(double seconds) {
    double end = eng::Time::time() + seconds - 1e-9;
    while (eng::Time::time() < end) Tick();
  }

  /// The real home view, made the main camera (the driver would hold it).
  eng::Camera* MakeHomeView() {
    eng::GameObject* view = nullptr;
    mossgrove::LoadHelper::LoadObject("", "resources/prefab/HomeBackground.x", mossgrove::eLoadPriority::High,
                                      [&](const std::string&, mossgrove::AssetPtr asset) {
                                        if (asset && asset->prefab) view = eng::Instantiate(*asset->prefab);
                                      });
    TickUntil([&] { return view != nullptr; });
    return eng::Camera::main();
  }

  int Plays(const std::string& clip) const {
    return audio ? static_cast<int>(audio->PlaysOf(clip).size()) : 0;
  }
  int Events(const std::string& name) const {
    int n = 0;
    for (const auto& e : analytics->events)
      if (e == name) ++n;
    return n;
  }

  mtest::Sim sim;
  eng::services::RecordingAnalytics* analytics = nullptr;
  eng::NullAudioBackend* audio = nullptr;
  RecordingSceneManager* sceneManager = nullptr;
  std::unique_ptr<mossgrove::LoadingManager> loading;
  std::unique_ptr<mossgrove::UIManager> ui;

 private:
  void MakeManagers() {
    for (const char* name : {"CanvasUI", "CanvasLayer1", "CanvasLayer2"}) {
      eng::GameObject* go = eng::GameObject::Create(name);
      go->UseTransform<eng::ui::RectTransform>();
      go->AddComponent<eng::ui::Canvas>();
      eng::World::DontDestroyOnLoad(go);
    }
    loading = std::make_unique<mossgrove::LoadingManager>();
    ui = std::make_unique<mossgrove::UIManager>();
    eng::GameObject* stepObject = eng::GameObject::Create("ManagerStep");
    eng::World::DontDestroyOnLoad(stepObject);
    auto* step = stepObject->AddComponent<ManagerStep>();
    step->loading = loading.get();
    step->ui = ui.get();
    ui->Init();
  }
};

}  // namespace home_test
