#include "game/app/CQuickCourse.h"

#include "engine/core/Log.h"
#include "engine/rx/Rx.h"
#include "game/app/CSceneManager.h"
#include "game/core/SceneWrapper.h"
#include "game/data/CSVCourse.h"
#include "game/data/CStageCourseModel.h"

namespace mossgrove {

const GameStatic CQuickCourse::s_GameState{"CQuickCourse::s_Pending", &CQuickCourse::Reset,
                                           [] { return s_Pending == 0 && s_Watch.IsDisposed(); }};

void CQuickCourse::Request(uint32_t courseId) {
  s_Watch.Dispose();
  s_Pending = courseId;
  if (!courseId) return;
  // The game makes its scene switch when the driver wakes; the request waits for it frame by frame.
  s_Watch = eng::rx::EveryUpdate().Subscribe([](long) {
    if (WrapInstalled()) s_Watch.Dispose();
  });
  WrapInstalled();
}

void CQuickCourse::Reset() {
  s_Watch.Dispose();
  s_Pending = 0;
}

bool CQuickCourse::WrapInstalled() {
  SceneWrapper* wrapper = SceneWrapper::Instance();
  ISceneManager* current = wrapper->sceneManager();
  if (dynamic_cast<CQuickCourse*>(current)) return true;
  if (!s_Pending || !dynamic_cast<CSceneManager*>(current)) return false;
  // The game's switch has just been made and holds nothing yet; a fresh one takes its place behind this.
  wrapper->SetSceneManager(std::make_unique<CQuickCourse>(std::make_unique<CSceneManager>()));
  return true;
}

void CQuickCourse::LoadNextSceneAfterInit() {
  const uint32_t id = s_Pending;
  s_Pending = 0;
  if (id) {
    const auto course = CSV::CSVCourse::Get(id);
    if (course && CStageCourseModel::SetCourse(id)) {
      eng::LogInfo(eng::Str("Quick way in: course ", id));
      SceneWrapper::Instance()->LoadScene(eSceneType::GAME);
      return;
    }
    if (course)
      eng::LogError(eng::Str("--course ", id, ": its stage ", course->StageID,
                             " is not in the stage table; the game starts as usual"));
    else
      eng::LogError(
          eng::Str("--course ", id, ": the course table has no such course; the game starts as usual"));
  }
  if (m_Inner) m_Inner->LoadNextSceneAfterInit();
}

void CQuickCourse::LoadScene(eSceneType type) {
  if (m_Inner) m_Inner->LoadScene(type);
}

}  // namespace mossgrove
