#pragma once
// A small world for the game's screen, scene and sound tests: a simulated frame loop, a scratch data
// folder the loader reads, an in-memory preference store, a recording analytics service, the three screen
// canvases and (on request) the loading and UI managers. Ticks advance the loader and one frame together,
// as the driver does. Everything static the game keeps is put back at the end.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/PackageWriter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/io/AsyncFileReader.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CControllerContainer.h"
#include "game/core/CModelContainer.h"
#include "game/app/CWindowManager.h"
#include "game/core/SceneFactory.h"
#include "game/content/AssetDecoders.h"
#include "game/content/LoadHelper.h"
#include "game/content/LoadingManager.h"
#include "game/content/URLConstants.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"
#include "tests/support/TestSupport.h"

namespace gtest_game {

namespace fs = std::filesystem;

/// What the driver does every frame: the loading job's progress, then each open screen's step.
class ManagerStep : public eng::Behaviour {
 public:
  mossgrove::LoadingManager* loading = nullptr;
  mossgrove::UIManager* ui = nullptr;
  void Update() override {
    if (loading) loading->Update();
    if (ui) ui->Update();
  }
};

class GameWorld {
 public:
  explicit GameWorld(const std::string& hint) {
    mossgrove::LoadHelper::Reset();
    dir = mtest::ScratchDir(hint);
    mossgrove::URLConstants::SetInternalPath(dir.string());
    mossgrove::InstallAssetDecoders();
    mossgrove::UITool::InstallUiDecoder();
    eng::PreferenceStore::Install(std::make_unique<eng::PreferenceStore>());
    auto rec = std::make_unique<eng::services::RecordingAnalytics>();
    analytics = rec.get();
    eng::services::AnalyticsService::Install(std::move(rec));
    mossgrove::LoadingManager::APACHE_CONNECT_NUM = 8;
  }
  ~GameWorld() {
    mossgrove::SceneFrameWork::SceneFactory::Reset();
    mossgrove::CControllerContainer::Dispose();
    mossgrove::CModelContainer::Dispose();
    mossgrove::CWindowManager::Instance()->Dispose();
    mossgrove::LoadingUI::Instance()->DestroyAll();
    ui.reset();
    loading.reset();
    mossgrove::CStageCourseModel::Reset();
    mossgrove::CPlayerData::Dispose();
    mossgrove::LoadHelper::Reset();
    eng::PreferenceStore::Install(nullptr);
    eng::services::AnalyticsService::Install(nullptr);
  }

  /// The three canvases of the main scene.
  void MakeCanvases() {
    for (const char* name : {"CanvasUI", "CanvasLayer1", "CanvasLayer2"}) {
      eng::GameObject* go = eng::GameObject::Create(name);
      go->UseTransform<eng::ui::RectTransform>();
      go->AddComponent<eng::ui::Canvas>();
      eng::World::DontDestroyOnLoad(go);  // they live under the driver, across scene loads
    }
  }
  /// Canvases, the loading manager and the UI manager (Init registers and opens the loading screen).
  void MakeManagers(bool initUi = true) {
    MakeCanvases();
    loading = std::make_unique<mossgrove::LoadingManager>();
    ui = std::make_unique<mossgrove::UIManager>();
    eng::GameObject* stepObject = eng::GameObject::Create("ManagerStep");
    eng::World::DontDestroyOnLoad(stepObject);
    auto* step = stepObject->AddComponent<ManagerStep>();
    step->loading = loading.get();
    step->ui = ui.get();
    if (initUi) ui->Init();
  }
  /// A player record in memory (the first-start values).
  mossgrove::Data& Player() {
    mossgrove::CPlayerData* p = mossgrove::CPlayerData::Instance();
    if (!p->data) {
      p->Init();
      p->data->SetLangauge(mossgrove::eLanguage::English);
    }
    return *p->data;
  }

  void Write(const std::string& relative, eng::PackageKind kind, const std::string& payloadName,
             const std::string& payload) {
    auto bytes =
        eng::PackageWriter::Build(kind, payloadName, std::vector<uint8_t>(payload.begin(), payload.end()));
    fs::path path = dir / (mossgrove::ToLowerAscii(relative) + ".android");
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void WriteUi(const std::string& relative, const std::string& json) {
    Write(relative, eng::PackageKind::Ui, "tree.json", json);
  }
  void WriteData(const std::string& relative, const std::string& json) {
    Write(relative, eng::PackageKind::Data, "data.json", json);
  }
  void WriteText(const std::string& relative, const std::string& text) {
    Write(relative, eng::PackageKind::Text, "table.txt", text);
  }
  /// A panel package and its (empty unless given) configuration.
  void WritePanel(const std::string& name, const std::string& tree,
                  const std::string& config = R"({"content": []})") {
    WriteUi(mossgrove::UITool::GetPanelRelativePath(name), tree);
    WriteData(mossgrove::UITool::GetConfigRelativePath(name), config);
  }

  /// One loader tick (after the reader thread has finished what it was given), then one frame.
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      eng::AsyncFileReader::Drain();
      mossgrove::LoadHelper::Update();
      sim.RunFrames(1);
    }
  }
  /// One frame with the driver ticking the loader itself (after the reader thread has caught up).
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      eng::AsyncFileReader::Drain();
      sim.RunFrames(1);
    }
  }
  template <class F>
  bool FramesUntil(F done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  /// Ticks until `done` or `limit` ticks; answers whether it became true.
  template <class F>
  bool TickUntil(F done, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Tick();
    }
    return done();
  }

  mtest::Sim sim;
  fs::path dir;
  eng::services::RecordingAnalytics* analytics = nullptr;
  std::unique_ptr<mossgrove::LoadingManager> loading;
  std::unique_ptr<mossgrove::UIManager> ui;
};

}  // namespace gtest_game
