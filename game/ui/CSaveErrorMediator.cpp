/*
 * Shows a notice whose only button closes it. InitComponent hooks the click and follows the
 * language, and DestroyAll undoes both so that binding can run again.
 */
#include "game/ui/CSaveErrorMediator.h"

#include "game/data/CPlayerData.h"
#include "game/data/Panel_Name.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/PanelUI.h"

namespace mossgrove {

CSaveErrorMediator::CSaveErrorMediator() {
  SetPanelName(Panel_Name::SaveError);
  // Over whatever screen was open when the save failed.
  m_eMediatorLayer = eMediatorLayer::Layer2;
}

CSaveErrorMediator::~CSaveErrorMediator() {
  m_Disposable.Dispose();
}

void CSaveErrorMediator::InitComponent() {
  BaseMediator::InitComponent();
  // Without a panel neither the click nor the language subscription is set up.
  if (!m_panel) return;
  m_ButtonOK = m_panel->GetElement<ButtonUI>("(Button)OK");
  if (m_ButtonOK) m_ButtonOK->SetClickDelegate([this] { OnButtonOK_Click(); });
  DefaultSwitchLanguage();
  if (Data* data = CPlayerData::Instance()->data.get())
    data->OnLangaugeChanged.Subscribe([this](eng::Unit) { DefaultSwitchLanguage(); }, m_Disposable);
}

void CSaveErrorMediator::OnButtonOK_Click() {
  Close();
}

void CSaveErrorMediator::DestroyAll() {
  BaseMediator::DestroyAll();
  m_Disposable.Clear();
  // The panel owns the button, so the pointer is dropped with it.
  m_ButtonOK = nullptr;
}

}  // namespace mossgrove
