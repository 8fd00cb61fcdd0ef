/*
 * Builds and tears down the world a game test runs in. The constructor resets the game state,
 * picks the content folder and installs the process-wide services, and MakeManagers adds the
 * canvases, the managers and the object that steps them each frame. The Write functions turn text
 * into packages under `dir`, where the loader looks for them. Tick, Frame and Wait then push
 * loading and simulation forward together. Packages have to be written before the tick in which
 * the game asks for them.
 */
#include "tests/support/GameWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/assets/PackageWriter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/AsyncFileReader.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/Driver.h"
#include "game/content/AssetDecoders.h"
#include "game/content/LoadingManager.h"
#include "game/content/URLConstants.h"
#include "game/data/CPlayerData.h"
#include "game/services/CWebviewManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"
#include "game/util/GameState.h"

namespace mtest {

namespace fs = std::filesystem;

namespace {
// The driver's frame step over the world's managers, as the driver's own Update runs it.
class DriverFrameStep : public eng::Behaviour {
 public:
  // Both pointers are borrowed from the GameWorld and are set right after the component is added,
  // before a frame can run Update.
  mossgrove::LoadingManager* loading = nullptr;
  mossgrove::UIManager* ui = nullptr;
  void Update() override { mossgrove::Driver::FrameStep(loading, ui); }
};
}  // namespace

std::string BuiltDataDir() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("MOSSGROVE_DATA"); env && *env) return env;
  // Test programs live in <build>/bin, beside the data folder that build made.
  std::error_code ec;
  // With the error code given, an unreadable link does not throw but falls through to the source
  // tree's build folder. A program at /b/bin/t looks for /b/data.
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto beside = exe.parent_path().parent_path() / "data";
    if (fs::is_directory(beside)) return beside.string();
  }
  return (SourceDir() / "build" / "data").string();
}

GameWorld::GameWorld(const std::string& hint, Content content) {
  mossgrove::ResetGameState();
  dir = content == Content::Built ? fs::path(BuiltDataDir()) : ScratchDir(hint);
  // Installed here and not in Install(), so that Restart() keeps the stored preferences.
  eng::PreferenceStore::Install(std::make_unique<eng::PreferenceStore>());
  Install();
}

void GameWorld::Install() {
  mossgrove::URLConstants::SetInternalPath(dir.string());
  mossgrove::CWebviewManager::SetWebRoot((dir / "web").string());
  mossgrove::InstallAssetDecoders();
  mossgrove::UITool::InstallUiDecoder();
  auto rec = std::make_unique<eng::services::RecordingAnalytics>();
  // The service takes ownership in the next line, so the plain pointer is taken first. Each
  // Restart() replaces it with a new, empty recorder, so a copy kept from before must not be used
  // afterwards.
  analytics = rec.get();
  eng::services::AnalyticsService::Install(std::move(rec));
}

// The preference store stays: it is the device's, and a new run reads what the last one stored.
void GameWorld::Restart() {
  mossgrove::ResetGameState();
  Install();
}

GameWorld::~GameWorld() {
  // The managers the world holds go between two resets: the first ends the scenes, controllers and
  // screens while the managers still answer, the second forgets what the managers' own ends made again.
  mossgrove::ResetGameState();
  ui.reset();
  loading.reset();
  mossgrove::ResetGameState();
  // An EXPECT does not end the function, so the two services are still removed when leftover state
  // is reported.
  EXPECT_EQ(mossgrove::StaleGameState(), std::vector<std::string>{}) << "game state left behind by the reset";
  eng::PreferenceStore::Install(nullptr);
  eng::services::AnalyticsService::Install(nullptr);
}

void GameWorld::MakeCanvases() {
  for (const char* name : {"CanvasUI", "CanvasLayer1", "CanvasLayer2"}) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->UseTransform<eng::ui::RectTransform>();
    go->AddComponent<eng::ui::Canvas>();
    eng::World::DontDestroyOnLoad(go);  // they live under the driver, across scene loads
  }
}

void GameWorld::MakeManagers(bool initUi) {
  MakeCanvases();
  loading = std::make_unique<mossgrove::LoadingManager>();
  ui = std::make_unique<mossgrove::UIManager>();
  eng::GameObject* stepObject = eng::GameObject::Create("DriverFrameStep");
  eng::World::DontDestroyOnLoad(stepObject);
  auto* step = stepObject->AddComponent<DriverFrameStep>();
  // The step object outlives scene loads and holds plain pointers, so it has to be gone before
  // `ui` and `loading` are freed; the destructor's first reset comes ahead of both.
  step->loading = loading.get();
  step->ui = ui.get();
  if (initUi) ui->Init();
}

mossgrove::Data& GameWorld::Player() {
  mossgrove::CPlayerData* p = mossgrove::CPlayerData::Instance();
  // Only the first call creates the record and sets the language; later calls return the same data
  // with whatever the test has changed.
  if (!p->data) {
    p->Init();
    p->data->SetLangauge(mossgrove::eLanguage::English);
  }
  return *p->data;
}

void GameWorld::Write(const std::string& relative, eng::PackageKind kind, const std::string& payloadName,
                      const std::string& payload) {
  auto bytes =
      eng::PackageWriter::Build(kind, payloadName, std::vector<uint8_t>(payload.begin(), payload.end()));
  // Only the relative path is lowered, not `dir` or the payload name: "UI/Shop" becomes
  // ui/shop.android.
  fs::path path = dir / (mossgrove::ToLowerAscii(relative) + ".android");
  fs::create_directories(path.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the file is complete when
  // Write returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
void GameWorld::WriteUi(const std::string& relative, const std::string& json) {
  Write(relative, eng::PackageKind::Ui, "tree.json", json);
}
void GameWorld::WriteData(const std::string& relative, const std::string& json) {
  Write(relative, eng::PackageKind::Data, "data.json", json);
}
void GameWorld::WriteText(const std::string& relative, const std::string& text) {
  Write(relative, eng::PackageKind::Text, "table.txt", text);
}
void GameWorld::WritePanel(const std::string& name, const std::string& tree, const std::string& config) {
  WriteUi(mossgrove::UITool::GetPanelRelativePath(name), tree);
  WriteData(mossgrove::UITool::GetConfigRelativePath(name), config);
}

void GameWorld::Tick(int n) {
  for (int i = 0; i < n; ++i) {
    mossgrove::Driver::LoaderTick(true);
    sim.RunFrames(1);
  }
}

void GameWorld::Frame(int n) {
  for (int i = 0; i < n; ++i) {
    eng::AsyncFileReader::Drain();
    sim.RunFrames(1);
  }
}

void GameWorld::Wait(double seconds) {
  // The small slack keeps rounding in the summed frame times from costing an extra tick. Waiting 0
  // seconds runs none.
  const double end = eng::Time::time() + seconds - 1e-9;
  while (eng::Time::time() < end) Tick();
}

}  // namespace mtest
