#pragma once
// CGameSceneController is the controller of the game scene (one course's board and its battle). Its
// constructor creates the scene's loading job, starts it and enters scene table id 2 with the loading screen;
// when the scene package has loaded it ends the job's collecting window. Disposing it disposes the job. Made
// current by SceneFactory.
#include <memory>

#include "game/content/SceneController.h"
#include "game/screens/game/CGameSceneLoading.h"

namespace mossgrove {

class CGameSceneController : public SceneController {
 public:
  CGameSceneController();
  ~CGameSceneController() override;

  void LoadSceneCompleted(eng::GameObject* sceneRoot) override;
  void Dispose() override;

  CGameSceneLoading* loading() const { return m_Loading.get(); }

 private:
  std::unique_ptr<CGameSceneLoading> m_Loading;
};

}  // namespace mossgrove
