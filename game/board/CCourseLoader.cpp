/*
 * Takes a course from the data folder to a standing board, blocking the caller while the files
 * load. The calls build on one another: UseDataFolder sets the path, decoders and table fetcher,
 * LoadGlobalTables fills the course table, SelectCourse looks the id up there and loads that
 * course's own node and tunnel tables, and BuildBoard then loads the board's objects. Loading is
 * asynchronous underneath, so the waits drive it themselves through Pump. These four report
 * failure as false, with the reason in `error` when the caller passed one.
 */
#include "game/board/CCourseLoader.h"

#include <filesystem>

#include "engine/assets/DataFolder.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/io/AsyncFileReader.h"
#include "game/board/CBaseBlockController.h"
#include "game/board/CBaseBlockEntity.h"
#include "game/board/CGameLayers.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/content/AssetDecoders.h"
#include "game/content/LoadHelper.h"
#include "game/content/URLConstants.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CGameDataMapLoader.h"
#include "game/data/CSVCourse.h"
#include "game/data/CSVGameConfig.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/CSVScene.h"
#include "game/data/CSVStage.h"
#include "game/data/CSVTunnel.h"
#include "game/data/CSVTutorial.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/DataMapManager.h"
#include "game/ui/UITool.h"

namespace mossgrove {
namespace {

// Counted in Pump calls, not in time: a wait whose load never completes gives up after 2000 of
// them instead of hanging.
constexpr int kMaxSteps = 2000;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

template <class T>
bool LoadInto(const std::string& name) {
  std::string text;
  if (!CCourseLoader::ReadTable(name, text)) return false;
  CSVData<T>::InitDataMap(text, {}, name);
  return true;
}

}  // namespace

void CCourseLoader::Pump() {
  eng::AsyncFileReader::Drain();
  LoadHelper::Update();
}

bool CCourseLoader::UseDataFolder(const std::string& dataDir, std::string* error) {
  std::string why;
  // Checked before anything is installed, so a refused folder leaves the path, decoders and
  // fetcher as they were.
  if (!eng::DataFolder::Check(dataDir, &why)) {
    SetError(error, "data folder " + dataDir + ": " + why);
    return false;
  }
  URLConstants::SetInternalPath(dataDir);
  InstallAssetDecoders();
  UITool::InstallUiDecoder();
  CGameLayers::Install();
  DataMapManager::Instance()->SetTableFetcher([](const std::string& name, const std::string& path,
                                                 DataMapManager::TextDelivery deliver) {
    LoadHelper::LoadObject(name, path, eLoadPriority::High, [deliver](const std::string&, AssetPtr asset) {
      // A failed load delivers nothing, so the asker's callback is not run.
      if (asset) deliver(asset->text);
    });
  });
  return true;
}

bool CCourseLoader::ReadTable(const std::string& name, std::string& text) {
  const std::string path = DataMapManager::TablePath(name);
  // A missing file is answered at once, without queuing a load.
  if (!std::filesystem::exists(URLConstants::GetResourceFullPath(path))) return false;
  bool done = false, ok = false;
  LoadHelper::LoadObject(name, path, eLoadPriority::High, [&](const std::string&, AssetPtr asset) {
    done = true;
    // A null asset also ends the wait, but leaves `ok` false and `text` untouched.
    ok = asset != nullptr;
    if (asset) text = asset->text;
  });
  for (int i = 0; i < kMaxSteps && !done; ++i) Pump();
  return ok;
}

bool CCourseLoader::LoadGlobalTables(std::string* error) {
  LoadInto<CSV::CSVScene>("scene");
  LoadInto<CSV::CSVGameConfig>("gameconfig");
  const bool stages = LoadInto<CSV::CSVStage>("stages");
  const bool courses = LoadInto<CSV::CSVCourse>("course");
  LoadInto<CSV::CSVTutorial>("Tutorial/tutorial_01");
  // Only these two tables are required; the results of the other three are ignored. With both
  // missing, the message names "course".
  if (!stages || !courses) {
    SetError(error,
             std::string("the data folder has no ") + (!courses ? "\"course\"" : "\"stages\"") + " table");
    return false;
  }
  return true;
}

bool CCourseLoader::SelectCourse(uint32_t courseId, std::string* error) {
  auto course = CSV::CSVCourse::Get(courseId);
  if (!course) {
    SetError(error, eng::Str("the course table has no course ", courseId));
    return false;
  }
  const std::string nodes = CGameDataMapLoader::NodeTableName(course->NodeFileName);
  const std::string tunnels = CGameDataMapLoader::TunnelTableName(course->TunelFileName);
  // Both maps are emptied before either load, so no row of the previous course survives, even when
  // a load below fails.
  CSV::CSVNodesOfStage::ResetDataMap();
  CSV::CSVTunnel::ResetDataMap();
  if (!LoadInto<CSV::CSVNodesOfStage>(nodes)) {
    SetError(error, "its node table \"" + nodes + "\" is not in the data folder");
    return false;
  }
  if (!LoadInto<CSV::CSVTunnel>(tunnels)) {
    SetError(error, "its tunnel table \"" + tunnels + "\" is not in the data folder");
    return false;
  }
  // The course becomes current only once both of its tables are in.
  if (!CStageCourseModel::SetCourse(courseId)) {
    SetError(error, eng::Str("course ", courseId, " could not be made current (its stage is missing)"));
    return false;
  }
  return true;
}

bool CCourseLoader::BuildBoard(std::string* error, const std::function<void()>& beforeTray) {
  auto* map = CControllerContainer::Get<CMapController>();
  map->LoadObjects();
  if (beforeTray) beforeTray();
  auto* blocks = CControllerContainer::Get<CBaseBlockController>();
  blocks->LoadObjects();
  auto* nodes = CControllerContainer::Get<CNodeController>();
  // True at once when there are no blocks; then only the node template is waited for.
  auto blocksLoaded = [blocks] {
    for (const auto& [id, b] : blocks->Blocks())
      if (!b->gameObject()) return false;
    return true;
  };
  for (int i = 0; i < kMaxSteps && !(nodes->IsLoaded() && blocksLoaded()); ++i) Pump();
  // The loop may have ended on its limit, so both conditions are tested again, this time to name
  // what is missing.
  if (!nodes->IsLoaded()) {
    SetError(error, "the node template \"resources/prefab/Node.x\" did not load");
    return false;
  }
  for (const auto& [id, b] : blocks->Blocks())
    if (!b->gameObject()) {
      SetError(error, eng::Str("tunnel ", id, ": its template \"", b->Path(), "\" did not load"));
      return false;
    }
  return true;
}

void CCourseLoader::DestroyBoard() {
  // Peek may return null; then there is no map to destroy and only the queue is flushed.
  if (auto* map = CControllerContainer::Peek<CMapController>()) CControllerContainer::Destroy(map);
  eng::DestroyQueue::Flush(1e18);
}

}  // namespace mossgrove
