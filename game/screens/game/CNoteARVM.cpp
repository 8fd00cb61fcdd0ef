#include "game/screens/game/CNoteARVM.h"

#include "game/battle/CGameController.h"
#include "game/core/CControllerContainer.h"
#include "game/data/Panel_Name.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/UIManager.h"

namespace mossgrove {

CNoteARVM::CNoteARVM() {
  SetPanelName(Panel_Name::NoteAR);
  // Over the HUD's canvas: the ready-go count opens a second after the note and must not cover it.
  m_eMediatorLayer = eMediatorLayer::Layer1;
}

void CNoteARVM::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  m_ButtonOK = m_panel->GetElement<ButtonUI>("(Button)OK");
  if (m_ButtonOK) m_ButtonOK->SetClickDelegate([this] { OnClickOK(); });
  DefaultSwitchLanguage();
}

void CNoteARVM::OnClickOK() {
  if (auto* game = CControllerContainer::Peek<CGameController>()) game->ResetPos();
  Close();
  if (UIManager* ui = UIManager::Instance())
    if (BaseMediator* tutorial = ui->GetMediator<BaseMediator>(Panel_Name::Tutorial)) tutorial->Open();
}

void CNoteARVM::DestroyAll() {
  BaseMediator::DestroyAll();
  m_ButtonOK = nullptr;
}

}  // namespace mossgrove
