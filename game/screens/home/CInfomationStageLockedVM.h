#pragma once
// CInfomationStageLockedVM is the notice "Panel_InformationStageLocked": a stage is not open yet, with the
// stage ("Stage " and its id), the player's apples and "/" with the apples the stage asks for. It opens
// for a tap on a locked face of the home cube or on a course of a locked stage; OK and Close both shut it
// with "SE_01". Its texts follow the player's language. Created, preloaded and destroyed by the home
// scene's loading job.
#include <cstdint>

#include "engine/rx/Disposable.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class ButtonUI;
class TextUI;

class CInfomationStageLockedVM : public BaseMediator {
 public:
  CInfomationStageLockedVM();
  ~CInfomationStageLockedVM() override;

  void InitComponent() override;
  using BaseMediator::Open;
  /// Fills the three texts for stage `stageID`, then opens (texts asked for before the panel is bound
  /// are filled when it is).
  void Open(uint32_t stageID);
  void OnButtonOK_Click();
  void DestroyAll() override;

  uint32_t stage() const { return m_StageID; }
  TextUI* stageText() const { return m_Stage; }
  TextUI* appleAmountText() const { return m_AppleAmount; }
  TextUI* appleRequiredText() const { return m_AppleRequired; }

 private:
  void FillTexts();

  ButtonUI* m_ButtonOK = nullptr;
  ButtonUI* m_ButtonClose = nullptr;
  TextUI* m_Stage = nullptr;
  TextUI* m_AppleAmount = nullptr;
  TextUI* m_AppleRequired = nullptr;
  uint32_t m_StageID = 0;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
