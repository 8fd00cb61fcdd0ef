#pragma once
// CHomeSceneController is the controller of the home scene (the stage cube and the course list). Its
// constructor creates the scene's loading job, starts it and enters scene table id 1 with the loading screen;
// when the scene package has loaded it ends the job's collecting window. Disposing it disposes the job. Made
// current by SceneFactory.
#include <memory>

#include "game/content/SceneController.h"
#include "game/screens/home/CHomeSceneLoading.h"

namespace mossgrove {

class CHomeSceneController : public SceneController {
 public:
  CHomeSceneController();
  ~CHomeSceneController() override;

  void LoadSceneCompleted(eng::GameObject* sceneRoot) override;
  void Dispose() override;

  CHomeSceneLoading* loading() const { return m_Loading.get(); }

 private:
  std::unique_ptr<CHomeSceneLoading> m_Loading;
};

}  // namespace mossgrove
