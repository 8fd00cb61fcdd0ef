/*
 * Names the tables the game reads and requests each from DataMapManager together with its row
 * class. LoadFile works on its own, while LoadFileOfMap takes its names from the course in
 * CStageCourseModel, so that course has to be set first.
 */
#include "game/data/CGameDataMapLoader.h"

#include "engine/core/Log.h"
#include "game/data/CSVCourse.h"
#include "game/data/CSVGameConfig.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/CSVScene.h"
#include "game/data/CSVStage.h"
#include "game/data/CSVTunnel.h"
#include "game/data/CSVTutorial.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/DataMapManager.h"

namespace mossgrove {

void CGameDataMapLoader::LoadFile() {
  DataMapManager* m = DataMapManager::Instance();
  m->LoadDataMap<CSV::CSVScene>(CSV::CSVScene::fileName);
  m->LoadDataMap<CSV::CSVGameConfig>(CSV::CSVGameConfig::fileName);
  m->LoadDataMap<CSV::CSVStage>(CSV::CSVStage::fileName);
  m->LoadDataMap<CSV::CSVCourse>(CSV::CSVCourse::fileName);
  m->LoadDataMap<CSV::CSVTutorial>(CSV::CSVTutorial::fileName);
}

void CGameDataMapLoader::LoadFileOfMap() {
  const auto& course = CStageCourseModel::courseData;
  if (!course) {
    eng::LogError("CGameDataMapLoader: no course is set; its tables cannot be loaded");
    return;
  }
  DataMapManager* m = DataMapManager::Instance();
  // A NodeFileName of "map_a" becomes the request "Stages/map_a"; the tunnel table's name is built
  // the same way.
  m->LoadDataMap<CSV::CSVNodesOfStage>(NodeTableName(course->NodeFileName));
  m->LoadDataMap<CSV::CSVTunnel>(TunnelTableName(course->TunelFileName));
}

}  // namespace mossgrove
