#include "game/screens/game/CGameSceneLoading.h"

#include "engine/input/Input.h"
#include "engine/rx/Rx.h"
#include "game/battle/CBattleController.h"
#include "game/battle/CGameController.h"
#include "game/board/CBoardGate.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/DataMapManager.h"
#include "game/screens/game/CClearVM.h"
#include "game/screens/game/CCooldownVM.h"
#include "game/screens/game/CGameAdVM.h"
#include "game/screens/game/CGameBattleScreens.h"
#include "game/screens/game/CGameSceneVM.h"
#include "game/screens/game/CGameSettingVM.h"
#include "game/screens/game/CLoseVM.h"
#include "game/screens/game/CNoteARVM.h"
#include "game/screens/game/CReadyGoVM.h"
#include "game/screens/home/CHomeGuideVM.h"
#include "game/tutorial/CTutorialController.h"
#include "game/tutorial/CTutorialVM.h"
#include "game/ui/BaseMediator.h"
#include "game/ui/LoadingUI.h"
#include "game/util/Utility.h"

namespace mossgrove {

CGameSceneLoading::CGameSceneLoading(ChangeGameSceneState changeState)
    : m_ChangeState(std::move(changeState)) {
  ChangeState(eGameSceneState::LOADING);
  m_bTutorial = CStageCourseModel::IsTutorialCourse();
  // The game screens join the two lists here: first the HUD, the ready-go count, the tutorial screen (on
  // tutorial courses only) and the AR note; later the in-game menu, the clear and lose screens, the guide
  // and the reward offer.
  CControllerContainer::Get<CBattleController>();
  m_FirstScreens.push_back(std::make_unique<CGameSceneVM>());
  m_FirstScreens.push_back(std::make_unique<CReadyGoVM>());
  if (m_bTutorial) m_FirstScreens.push_back(std::make_unique<CTutorialVM>());
  m_FirstScreens.push_back(std::make_unique<CNoteARVM>());
  m_LaterScreens.push_back(std::make_unique<CGameSettingVM>());
  // The menu's Guide opens the same guide the home settings open.
  m_LaterScreens.push_back(std::make_unique<CHomeGuideVM>());
  m_LaterScreens.push_back(std::make_unique<CClearVM>());
  m_LaterScreens.push_back(std::make_unique<CLoseVM>());
  m_LaterScreens.push_back(std::make_unique<CGameAdVM>());
  // The battle's cooldown state asks for this screen by name, so the scene makes it too.
  m_LaterScreens.push_back(std::make_unique<CCooldownVM>());
  // The battle reaches these screens through the answers installed here.
  CBattleScreens::Install(std::make_unique<CGameBattleScreens>());
  InstallTutorial();
}

void CGameSceneLoading::InstallTutorial() {
  // The tutorial controller is the board's gate on every course; without a running tutorial it allows all.
  CControllerContainer::Get<CTutorialController>();
  CBoardGate::hooks().CheckAction = [](eAction action, eng::GameObject* obj) {
    auto* tutorial = CControllerContainer::Peek<CTutorialController>();
    return !tutorial || tutorial->CheckAction(action, obj);
  };
  CGameController::BeginTutorial = [](uint32_t tutorialId) {
    if (auto* tutorial = CControllerContainer::Peek<CTutorialController>())
      tutorial->BeginTutorial(CTutorialController::FirstRowFor(tutorialId, eng::Input::touchSupported()));
  };
}

CGameSceneLoading::~CGameSceneLoading() = default;

void CGameSceneLoading::OtherDataLoadings() {
  DataMapManager::Instance()->LoadFileOfMap();
}

void CGameSceneLoading::OtherLoadings() {
  for (auto& screen : m_FirstScreens) screen->PreloadUI();
}

void CGameSceneLoading::LoadSceneCompleted() {
  ChangeState(eGameSceneState::GameScene);
  // The battle closes the loading screen once its board is up.
  LoadingUI::Instance()->ForceOpen();
  if (!m_FirstScreens.empty()) m_FirstScreens.front()->Open();
  const Data* data = CPlayerData::Instance()->data.get();
  const bool arNote = Utility::IsSupportedAR() && data && data->ARMode;
  // The AR note's OK opens the tutorial overlay; without the note it opens with the scene.
  for (auto& screen : m_FirstScreens)
    if ((arNote && dynamic_cast<CNoteARVM*>(screen.get())) ||
        (!arNote && dynamic_cast<CTutorialVM*>(screen.get())))
      screen->Open();
  for (auto& screen : m_LaterScreens) screen->PreloadUI();
  // The battle: its board now, its states 0.2 s later.
  if (auto* battle = CControllerContainer::Peek<CBattleController>()) battle->LoadObjects();
  eng::rx::Timer(0.2f).Subscribe(
      [](eng::Unit) {
        if (auto* battle = CControllerContainer::Peek<CBattleController>()) battle->Begin();
      },
      m_Disposable);
}

void CGameSceneLoading::Dispose() {
  BaseSceneLoading::Dispose();
  if (!m_bDisposed) {
    CPlayerData::Instance()->SaveData();
    CBattleScreens::Reset();
  }
  m_bDisposed = true;
  m_Disposable.Clear();
  for (auto& screen : m_FirstScreens) screen->DestroyAll();
  for (auto& screen : m_LaterScreens) screen->DestroyAll();
  m_FirstScreens.clear();
  m_LaterScreens.clear();
  if (auto* battle = CControllerContainer::Peek<CBattleController>()) CControllerContainer::Destroy(battle);
  if (auto* tutorial = CControllerContainer::Peek<CTutorialController>())
    CControllerContainer::Destroy(tutorial);
  CBoardGate::hooks().CheckAction = nullptr;
  CGameController::BeginTutorial = nullptr;
}

}  // namespace mossgrove
