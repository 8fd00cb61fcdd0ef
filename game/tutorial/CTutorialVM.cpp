/*
 * Fills and empties the tutorial overlay. InitComponent binds the panel's elements by name and
 * hides them; SetStep then resets the overlay and shows what one row needs, while ShowMask and
 * ShowClickFinish add extras on request. Taps on the two buttons go to the tutorial controller as
 * ClickAnywhere. Every element pointer may be null, before binding or after DestroyAll, and the
 * methods tolerate that.
 */
#include "game/tutorial/CTutorialVM.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/board/CTunnelController.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVTutorial.h"
#include "game/data/Data.h"
#include "game/data/Panel_Name.h"
#include "game/tutorial/CTutorialController.h"
#include "game/ui/ButtonUI.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"

namespace mossgrove {

namespace {

void Show(ElementBaseUI* e, bool b) {
  if (e) e->SetActive(b);
}

// Pairs are taken from the left and a lone underscore is kept: "a__b" gives two lines, and "a___b"
// gives "a", a break, then "_b".
std::string WithLineBreaks(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '_' && i + 1 < s.size() && s[i + 1] == '_') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace

CTutorialVM::CTutorialVM() {
  SetPanelName(Panel_Name::Tutorial);
}

CTutorialVM::~CTutorialVM() = default;

void CTutorialVM::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  m_TextDialog = m_panel->GetElement<TextUI>("(Text)Dialog");
  m_Hand = m_panel->GetElement<ImageUI>("(Image)Hand");
  m_BtnEveryWhere = m_panel->GetElement<ButtonUI>("(Button)EveryWhere");
  m_BtnOK = m_panel->GetElement<ButtonUI>("(Button)OK");
  m_ImgApple = m_panel->GetElement<ImageUI>("(Image)AppleGuide");
  m_ImgMasked = m_panel->GetElement<ImageUI>("(Image)Masked");
  m_ImgMask1 = m_panel->GetElement<ImageUI>("(Image)Mask1");
  m_ImgMask2 = m_panel->GetElement<ImageUI>("(Image)Mask2");
  Show(m_BtnEveryWhere, false);
  Show(m_BtnOK, false);
  Show(m_ImgApple, false);
  Show(m_ImgMasked, false);
  Show(m_ImgMask1, false);
  Show(m_ImgMask2, false);
  if (m_BtnEveryWhere) m_BtnEveryWhere->SetClickDelegate([this] { OnClickEveryWhere(); });
  if (m_BtnOK) m_BtnOK->SetClickDelegate([this] { OnClickOK(); });
  Active(false);
}

void CTutorialVM::OnClickEveryWhere() {
  auto* tutorial = CControllerContainer::Peek<CTutorialController>();
  // A refused tap leaves the selection alone. With no tutorial controller the tap counts as
  // accepted and the selection is dropped.
  if (tutorial && !tutorial->CheckAction(eAction::ClickAnywhere, nullptr)) return;
  // The tap that ends the step also lets go of the piece the player had selected.
  if (auto* pieces = CControllerContainer::Peek<CTunnelController>())
    pieces->SetSelectedTunnel(nullptr, true);
}

// Ignores the answer and, unlike the full-screen button, leaves the selected piece as it is.
void CTutorialVM::OnClickOK() {
  if (auto* tutorial = CControllerContainer::Peek<CTutorialController>())
    tutorial->CheckAction(eAction::ClickAnywhere, nullptr);
}

// The box has no pointer of its own; it is found as the parent of the text, so the text must stay
// its direct child in the panel.
eng::GameObject* CTutorialVM::DialogBox() const {
  eng::GameObject* text = m_TextDialog ? m_TextDialog->ElementObj() : nullptr;
  eng::Transform* parent = text ? text->transform()->parent() : nullptr;
  return parent ? parent->gameObject() : nullptr;
}

eng::ui::RectTransform* CTutorialVM::Hand() const {
  return m_Hand ? m_Hand->rectTransform() : nullptr;
}

void CTutorialVM::Active(bool b) {
  Show(m_Hand, b);
  if (eng::GameObject* box = DialogBox()) box->SetActive(b);
}

void CTutorialVM::SetStep(const CSV::CSVTutorial& step) {
  Show(m_BtnEveryWhere, false);
  Show(m_BtnOK, false);
  Show(m_ImgApple, false);
  Show(m_ImgMasked, false);
  Show(m_ImgMask1, false);
  Show(m_ImgMask2, false);
  // Must precede the choices below, since it shows both the hand and the dialog box, and they then
  // hide what this row does not use.
  Active(true);
  if (!step.MessageEn.empty()) {
    // Without player data the English message is used.
    const Data* data = CPlayerData::Instance()->data.get();
    const bool japanese = data && data->Language == eLanguage::Japanese;
    if (m_TextDialog) m_TextDialog->SetContent(WithLineBreaks(japanese ? step.MessageJp : step.MessageEn));
  } else if (eng::GameObject* box = DialogBox()) {
    box->SetActive(false);
  }
  // An introducing row shows OK and no hand, whatever its task. Otherwise a ClickAnywhere task
  // shows the full-screen button and no hand, and other tasks show the hand alone.
  const bool introduce = step.eState == eTutorialState::Introduce;
  if (step.eTask != eTutorialTask::ClickAnywhere || introduce) {
    Show(m_Hand, !introduce);
  } else {
    Show(m_Hand, false);
    Show(m_BtnEveryWhere, true);
  }
  if (introduce) Show(m_BtnOK, true);
}

// The two buttons also keep their state here; the next SetStep hides them along with the mask.
void CTutorialVM::Finish() {
  Active(false);
  Show(m_ImgApple, false);
}

// Stays visible until the next SetStep or Finish hides it.
void CTutorialVM::ShowClickFinish() {
  Show(m_ImgApple, true);
}

void CTutorialVM::ShowMask(bool world, const std::vector<eng::Vec3>& positions) {
  Show(m_ImgMasked, true);
  auto place = [world](ImageUI* hole, eng::Vec3 p) {
    eng::GameObject* obj = hole ? hole->ElementObj() : nullptr;
    if (!obj) return;
    obj->SetActive(true);
    if (world)
      obj->transform()->SetPosition(p);
    else
      obj->transform()->SetLocalPosition(p);
  };
  // An empty list still darkens the screen and leaves the first hole as it was, while the second
  // is hidden.
  if (!positions.empty()) place(m_ImgMask1, positions[0]);
  if (positions.size() > 1)
    place(m_ImgMask2, positions[1]);
  else
    Show(m_ImgMask2, false);
}

// Once the pointers are null, Hand() returns null, and the steps' hand callbacks do nothing.
void CTutorialVM::DestroyAll() {
  BaseMediator::DestroyAll();
  m_Disposable.Dispose();
  m_TextDialog = nullptr;
  m_Hand = nullptr;
  m_BtnEveryWhere = m_BtnOK = nullptr;
  m_ImgApple = m_ImgMasked = m_ImgMask1 = m_ImgMask2 = nullptr;
}

}  // namespace mossgrove
