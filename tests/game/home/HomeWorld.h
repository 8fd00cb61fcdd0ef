#pragma once
// HomeWorld is the home tests' setting in the one test world (tests/support/GameWorld.h) on the real
// built content: the driver's managers and frame step, the game's layers, the item templates, the
// recording analytics and sound outputs, an in-memory player record, and small stage and course tables of
// the test's own so the cases do not follow the shipped courses. The home view's camera is the real
// "HomeBackground.x".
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
#include "game/util/GameState.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Tables.h"
#include "tests/support/TestSupport.h"

namespace home_test {

namespace fs = std::filesystem;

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

// Stage 1 is open from the start; stages 2 and 3 ask for 8 and 20 apples. Course 1 is a tutorial of stage
// 1; 35 is the only course of stage 3, listed after a tutorial course of that stage.
inline std::string Stages() {
  return mtest::Stages({{1, 0, "B4DD43", "Apple_1", "Stage_1"},
                        {2, 8, "F4CF19", "Apple_2", "Stage_2"},
                        {3, 20, "F99D30", "Apple_3", "Stage_3"},
                        {4, 36, "FA6E35", "Apple_4", "Stage_4"},
                        {5, 56, "FC4F32", "Apple_5", "Stage_5"},
                        {6, 80, "F93838", "Apple_6", "Stage_6"}});
}

inline mtest::CourseRow CourseRow(uint32_t id, uint32_t stage, uint32_t tutorial,
                                  const std::string& picture) {
  mtest::CourseRow r;
  r.id = id;
  r.StageID = stage;
  r.TutorialID = tutorial;
  r.TunelFileName = "Tunnel_" + picture;
  r.NodeFileName = "Node_" + picture;
  r.BackgroundImage = "Course_" + picture;
  r.HomeImage = "Home_" + picture;
  return r;
}

inline std::string Courses() {
  std::vector<mtest::CourseRow> rows{CourseRow(1, 1, 1, "01")};
  for (uint32_t i = 1; i <= 6; ++i) rows.push_back(CourseRow(10 + i, 1, 0, std::to_string(10 + i)));
  for (uint32_t i = 1; i <= 6; ++i) rows.push_back(CourseRow(20 + i, 2, 0, std::to_string(20 + i)));
  rows.push_back(CourseRow(901, 3, 901, "01"));
  rows.push_back(CourseRow(35, 3, 0, "13"));
  return mtest::Courses(rows);
}

class HomeWorld {
 public:
  HomeWorld() : world("home", mtest::GameWorld::Content::Built) {
    mossgrove::CGameLayers::Install();
    mossgrove::LoadingManager::APACHE_CONNECT_NUM = 16;
    eng::Audio::Init(eng::Audio::Output::Null);
    audio = eng::Audio::nullBackend();
    auto scenes = std::make_unique<RecordingSceneManager>();
    sceneManager = scenes.get();
    mossgrove::SceneWrapper::Instance()->SetSceneManager(std::move(scenes));
    mossgrove::CSV::CSVStage::InitDataMap(Stages());
    mossgrove::CSV::CSVCourse::InitDataMap(Courses());
    Player().Sound = true;
    mossgrove::CSoundManager::Instance()->Init();
    world.MakeManagers();
    mossgrove::CDynamicElementManager::Instance()->SetDynamicElementManager(
        std::make_unique<mossgrove::CGameDynamicElementManager>());
    mossgrove::CDynamicElementManager::Instance()->Init();
  }
  ~HomeWorld() {
    // The game state goes while the sound output still plays; the world's end checks it stayed so.
    mossgrove::ResetGameState();
    eng::Audio::Shutdown();
    eng::PhysicsWorld::Shutdown();
  }
  HomeWorld(const HomeWorld&) = delete;
  HomeWorld& operator=(const HomeWorld&) = delete;

  bool HasData() const { return fs::exists(world.dir / "mossgrove-data.json"); }

  mossgrove::Data& Player() { return world.Player(); }

  /// One loader tick (once the reader thread has caught up), then one frame.
  void Tick(int n = 1) { world.Tick(n); }
  template <class F>
  bool TickUntil(F done, int limit = 600) {
    return world.TickUntil(done, limit);
  }
  /// Ticks until `seconds` of game time have passed.
  void Wait(double seconds) { world.Wait(seconds); }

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

  mtest::GameWorld world;
  mtest::Sim& sim = world.sim;
  eng::services::RecordingAnalytics*& analytics = world.analytics;
  eng::NullAudioBackend* audio = nullptr;
  RecordingSceneManager* sceneManager = nullptr;
  std::unique_ptr<mossgrove::LoadingManager>& loading = world.loading;
  std::unique_ptr<mossgrove::UIManager>& ui = world.ui;
};

}  // namespace home_test
