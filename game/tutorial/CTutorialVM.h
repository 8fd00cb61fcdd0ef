#pragma once
// CTutorialVM is the tutorial course's overlay ("Panel_Tutorial"): a dialog box with the current step's
// message, a pointing hand that the step kinds move, a mask that darkens the screen except for one or two
// holes, an apple guide picture, OK (ends an introducing step) and an invisible full-screen button that
// catches a tap anywhere. The tutorial controller fills it for each row (SetStep) and empties it between
// rows (Finish). A screen of the game scene, made and preloaded by its loading job on tutorial courses only,
// opened with the scene and left open until the scene ends; the default style.
#include <vector>

#include "engine/core/Math.h"
#include "engine/rx/Disposable.h"
#include "game/ui/BaseMediator.h"

namespace eng::ui {
class RectTransform;
}

namespace mossgrove {

namespace CSV {
class CSVTutorial;
}
class ButtonUI;
class ImageUI;
class TextUI;

enum class eHandAction { Idle = 0, Click = 1, BeginDrag = 2, EndDrag = 3 };

class CTutorialVM : public BaseMediator {
 public:
  CTutorialVM();
  ~CTutorialVM() override;

  void InitComponent() override;
  void DestroyAll() override;

  /// Shows or hides the hand and the dialog box together.
  void Active(bool b);
  /// Shows one row: its message in the player's language ("__" becomes a line break; no dialog box when
  /// the English message is empty), the hand, and OK or the full-screen button as the row asks.
  void SetStep(const CSV::CSVTutorial& step);
  /// Between rows: hides the hand, the dialog box and the apple guide; the mask stays as it is.
  void Finish();
  void ShowClickFinish();
  /// Shows the mask with a hole at positions[0] and, when given, a second at positions[1] (else the
  /// second hole is hidden). World positions when `world`, else local positions of the hole elements.
  void ShowMask(bool world, const std::vector<eng::Vec3>& positions);
  /// Told by the step kinds at each phase of their hand loop; the hand's picture does not change.
  void SetHandTrigger(eHandAction action) { m_LastHandAction = action; }

  /// The hand the step kinds place (null before the panel is bound).
  eng::ui::RectTransform* Hand() const;
  eHandAction LastHandAction() const { return m_LastHandAction; }
  TextUI* TextDialog() const { return m_TextDialog; }
  ButtonUI* BtnEveryWhere() const { return m_BtnEveryWhere; }
  ButtonUI* BtnOK() const { return m_BtnOK; }
  ImageUI* ImgApple() const { return m_ImgApple; }
  ImageUI* ImgMasked() const { return m_ImgMasked; }
  ImageUI* ImgMask1() const { return m_ImgMask1; }
  ImageUI* ImgMask2() const { return m_ImgMask2; }
  /// The dialog box (the message's parent), or null.
  eng::GameObject* DialogBox() const;

  void OnClickEveryWhere();
  void OnClickOK();

 private:
  TextUI* m_TextDialog = nullptr;
  ImageUI* m_Hand = nullptr;
  ButtonUI* m_BtnEveryWhere = nullptr;
  ButtonUI* m_BtnOK = nullptr;
  ImageUI* m_ImgApple = nullptr;
  ImageUI* m_ImgMasked = nullptr;
  ImageUI* m_ImgMask1 = nullptr;
  ImageUI* m_ImgMask2 = nullptr;
  eHandAction m_LastHandAction = eHandAction::Idle;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
