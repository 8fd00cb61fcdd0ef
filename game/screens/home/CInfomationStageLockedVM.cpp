/*
 * Fills the three labels from two sides, so the order of opening and binding does not matter. Open
 * stores the stage id and writes to whatever labels exist; InitComponent writes again once the
 * elements are found, if an id was stored. Apples owned and required are read at each fill and not
 * watched, so a change while the notice is up shows at the next Open.
 */
#include "game/screens/home/CInfomationStageLockedVM.h"

#include <memory>
#include <string>

#include "game/data/CPlayerData.h"
#include "game/data/CSVStage.h"
#include "game/data/Panel_Name.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/CMediatorPunchScaleStyle.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"

namespace mossgrove {

CInfomationStageLockedVM::CInfomationStageLockedVM() {
  SetPanelName(Panel_Name::InformationStageLocked);
  SetStyle(std::make_unique<CMediatorPunchScaleStyle>(this));
  // Over the home HUD, which stays open beneath it.
  m_eMediatorLayer = eMediatorLayer::Layer1;
}

CInfomationStageLockedVM::~CInfomationStageLockedVM() {
  m_Disposable.Dispose();
}

void CInfomationStageLockedVM::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  m_ButtonOK = m_panel->GetElement<ButtonUI>("(Button)OK");
  m_ButtonClose = m_panel->GetElement<ButtonUI>("(Button)Close");
  m_Stage = m_panel->GetElement<TextUI>("(Text)Stage");
  m_AppleAmount = m_panel->GetElement<TextUI>("(Text)AppleAmount");
  m_AppleRequired = m_panel->GetElement<TextUI>("(Text)AppleRequired");
  if (m_ButtonOK) m_ButtonOK->SetClickDelegate([this] { OnButtonOK_Click(); });
  if (m_ButtonClose) m_ButtonClose->SetClickDelegate([this] { OnButtonOK_Click(); });
  DefaultSwitchLanguage();
  // The group holds this subscription because the lambda captures this; DestroyAll and the
  // destructor both end it.
  if (Data* data = CPlayerData::Instance()->data.get())
    data->OnLangaugeChanged.Subscribe([this](eng::Unit) { DefaultSwitchLanguage(); }, m_Disposable);
  // Id 0 stands for no stage asked for yet, so the labels keep the panel's own text.
  if (m_StageID != 0) FillTexts();
}

void CInfomationStageLockedVM::Open(uint32_t stageID) {
  m_StageID = stageID;
  FillTexts();
  BaseMediator::Open();
}

void CInfomationStageLockedVM::FillTexts() {
  // A stage missing from the table reads "/0" and a missing player record reads "0". With 4 apples
  // and a stage 3 that asks for 10, the labels read "Stage 3", "4" and "/10".
  auto stage = CSV::CSVStage::Get(m_StageID);
  const Data* data = CPlayerData::Instance()->data.get();
  if (m_AppleRequired) m_AppleRequired->SetContent("/" + std::to_string(stage ? stage->AppleRequired : 0));
  if (m_AppleAmount) m_AppleAmount->SetContent(std::to_string(data ? data->Apple : 0));
  if (m_Stage) m_Stage->SetContent("Stage " + std::to_string(m_StageID));
}

void CInfomationStageLockedVM::OnButtonOK_Click() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_01);
  Close();
}

void CInfomationStageLockedVM::DestroyAll() {
  BaseMediator::DestroyAll();
  // Clear empties the group but leaves it usable, so a later InitComponent can subscribe again.
  m_Disposable.Clear();
  m_ButtonOK = m_ButtonClose = nullptr;
  m_Stage = m_AppleAmount = m_AppleRequired = nullptr;
}

}  // namespace mossgrove
