/*
 * Ties a retry and an exit button to two actions kept in the mediator. InitComponent finds the
 * buttons and hooks their clicks, and the handlers look up the action only when clicked, so
 * SetCallback may come before or after it. DestroyAll drops what InitComponent set up, which can
 * then run again.
 */
#include "game/ui/CNetworkErrorMediator.h"

#include "game/data/CPlayerData.h"
#include "game/data/Panel_Name.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/PanelUI.h"

namespace mossgrove {

CNetworkErrorMediator::CNetworkErrorMediator() {
  SetPanelName(Panel_Name::NetworkError);
  // Over the screen that asked for it (the settings open their pages from the layer above the HUD).
  m_eMediatorLayer = eMediatorLayer::Layer2;
}

CNetworkErrorMediator::~CNetworkErrorMediator() {
  m_Disposable.Dispose();
}

void CNetworkErrorMediator::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  m_ButtonRefresh_JP = m_panel->GetElement<ButtonUI>("(Button)Update_JP");
  m_ButtonRefresh_EN = m_panel->GetElement<ButtonUI>("(Button)Update_EN");
  m_ButtonExit = m_panel->GetElement<ButtonUI>("(Button)Exit");
  if (m_ButtonRefresh_JP) m_ButtonRefresh_JP->SetClickDelegate([this] { OnButtonRefresh_Click(); });
  if (m_ButtonRefresh_EN) m_ButtonRefresh_EN->SetClickDelegate([this] { OnButtonRefresh_Click(); });
  if (m_ButtonExit) m_ButtonExit->SetClickDelegate([this] { OnButtonExit_Click(); });
  DefaultSwitchLanguage();
  // Joins the group that DestroyAll clears, so binding again does not leave the old subscription
  // beside the new one.
  if (Data* data = CPlayerData::Instance()->data.get())
    data->OnLangaugeChanged.Subscribe([this](eng::Unit) { DefaultSwitchLanguage(); }, m_Disposable);
}

void CNetworkErrorMediator::SetCallback(std::function<void()> refreshEvent,
                                        std::function<void()> exitCallback) {
  // Each call replaces both actions, and an empty function leaves its button without effect.
  OnRefresh = std::move(refreshEvent);
  OnExit = std::move(exitCallback);
}

void CNetworkErrorMediator::OnButtonRefresh_Click() {
  if (OnRefresh) OnRefresh();
}

void CNetworkErrorMediator::OnButtonExit_Click() {
  if (OnExit) OnExit();
}

void CNetworkErrorMediator::DestroyAll() {
  BaseMediator::DestroyAll();
  m_Disposable.Clear();
  // The panel owns these elements, so the pointers must not be kept past it.
  m_ButtonRefresh_JP = m_ButtonRefresh_EN = m_ButtonExit = nullptr;
}

}  // namespace mossgrove
