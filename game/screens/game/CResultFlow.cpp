/*
 * Changes scene for the result screens and decides whether their Next button may be pressed. The
 * current course in CStageCourseModel is shared state, so it has to be set before the game scene
 * is loaded.
 */
#include "game/screens/game/CResultFlow.h"

#include "engine/core/Log.h"
#include "engine/rx/Rx.h"
#include "game/battle/CGameController.h"
#include "game/core/CControllerContainer.h"
#include "game/core/SceneWrapper.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/Constants.h"

namespace mossgrove {

void CResultFlow::HideBoard() {
  if (auto* game = CControllerContainer::Peek<CGameController>()) game->HideToExit();
}

void CResultFlow::ReplayLater() {
  eng::rx::Timer(kLeaveDelay).Subscribe([](eng::Unit) {
    SceneWrapper::Instance()->LoadScene(eSceneType::GAME);
  });
}

void CResultFlow::NextLater() {
  eng::rx::Timer(kLeaveDelay).Subscribe([](eng::Unit) {
    // Read when the timer fires, not when Next was asked for; without a current course the game
    // scene loads with nothing changed.
    if (CStageCourseModel::courseData)
      CStageCourseModel::SetCourse(CStageCourseModel::courseData->NextCourse);
    SceneWrapper::Instance()->LoadScene(eSceneType::GAME);
  });
}

void CResultFlow::HomeLater() {
  eng::rx::Timer(kLeaveDelay).Subscribe([](eng::Unit) {
    SceneWrapper::Instance()->LoadScene(eSceneType::HOME);
  });
}

void CResultFlow::HomeNow() {
  SceneWrapper::Instance()->LoadScene(eSceneType::HOME);
}

void CResultFlow::PlayCourseNow(uint32_t next) {
  CStageCourseModel::SetCourse(next);
  SceneWrapper::Instance()->LoadScene(eSceneType::GAME);
}

bool CResultFlow::NextOffered(uint32_t courseId, uint32_t nextCourse) {
  return courseId != Constants::LAST_COURSE && NextCourseOpen(nextCourse);
}

bool CResultFlow::NextCourseOpen(uint32_t nextCourse) {
  // 0 stands for no stage and is refused before the comparison, since any StageClearID would reach
  // it. With StageClearID 3, a next course in stage 3 is open and one in stage 4 is not.
  const uint32_t stage = nextCourse == 0 ? 0 : CStageCourseModel::StageOfCourse(nextCourse);
  if (stage == 0) return false;
  const Data* data = CPlayerData::Instance()->data.get();
  return data && data->StageClearID >= stage;
}

}  // namespace mossgrove
