/*
 * Runs the home scene's loading steps over one list of screens, which the constructor fills,
 * OtherLoadings preloads and Dispose empties. The constructor also takes the home logic controller
 * from the registry, so that it exists before the HUD's panel asks it to load the cube. The HUD
 * has to stay first in the list, because LoadSceneCompleted opens the front screen.
 */
#include "game/screens/home/CHomeSceneLoading.h"

#include "game/core/CControllerContainer.h"
#include "game/screens/home/CHomeAdVM.h"
#include "game/screens/home/CHomeCharacterVM.h"
#include "game/screens/home/CHomeGuideVM.h"
#include "game/screens/home/CHomeLogicController.h"
#include "game/screens/home/CHomeSceneVM.h"
#include "game/screens/home/CHomeSettingVM.h"
#include "game/screens/home/CInfomationStageLockedVM.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

CHomeSceneLoading::CHomeSceneLoading(ChangeGameSceneState changeState)
    : m_ChangeState(std::move(changeState)) {
  ChangeState(eGameSceneState::LOADING);
  // The home screens join m_Screens here, in the order: home HUD, character choice, settings, guide,
  // home offer, locked-stage information.
  m_Screens.push_back(std::make_unique<CHomeSceneVM>());
  m_Screens.push_back(std::make_unique<CHomeCharacterVM>());
  m_Screens.push_back(std::make_unique<CHomeSettingVM>());
  m_Screens.push_back(std::make_unique<CHomeGuideVM>());
  m_Screens.push_back(std::make_unique<CHomeAdVM>());
  m_Screens.push_back(std::make_unique<CInfomationStageLockedVM>());
  CControllerContainer::Get<CHomeLogicController>();
}

CHomeSceneLoading::~CHomeSceneLoading() = default;

void CHomeSceneLoading::OtherLoadings() {
  for (auto& screen : m_Screens) screen->PreloadUI();
}

void CHomeSceneLoading::LoadSceneCompleted() {
  ChangeState(eGameSceneState::FloorScene);
  if (!m_Screens.empty()) m_Screens.front()->Open();
}

void CHomeSceneLoading::Dispose() {
  BaseSceneLoading::Dispose();
  m_Disposable.Clear();
  for (auto& screen : m_Screens) screen->DestroyAll();
  m_Screens.clear();
  // Runs after the screens are destroyed. Peek can give null, so a controller that has already
  // left the registry is skipped.
  if (auto* logic = CControllerContainer::Peek<CHomeLogicController>()) CControllerContainer::Destroy(logic);
}

}  // namespace mossgrove
