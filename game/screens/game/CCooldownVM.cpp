/*
 * Shows a falling number, then an optional word, and signals the end. Init sets the start, Begin
 * runs Step, and Step re-arms itself through one-second timers in m_Disposable until m_Count falls
 * below zero. Init has to precede each new Begin, since a finished run leaves the count at -1.
 */
#include "game/screens/game/CCooldownVM.h"

#include "engine/rx/Rx.h"
#include "game/data/Panel_Name.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"

namespace mossgrove {

CCooldownVM::CCooldownVM() {
  SetPanelName(Panel_Name::Cooldown);
}

CCooldownVM::~CCooldownVM() {
  m_Disposable.Dispose();
}

void CCooldownVM::InitComponent() {
  BaseMediator::InitComponent();
  if (m_panel) m_TxtCooldown = m_panel->GetElement<TextUI>("(Text)Cooldown");
  OnInitCompleted.OnNext(eng::Unit{});
}

void CCooldownVM::Init(int count, std::string text) {
  m_Count = count;
  m_Text = std::move(text);
}

eng::Observable<eng::Unit> CCooldownVM::OnCountDownFinished() {
  if (!m_OnCountDownFinished) m_OnCountDownFinished = std::make_unique<eng::Subject<eng::Unit>>();
  return m_OnCountDownFinished->AsObservable();
}

std::string CCooldownVM::Shown() const {
  return m_Shown;
}

void CCooldownVM::Show(const std::string& s) {
  m_Shown = s;
  if (m_TxtCooldown) m_TxtCooldown->SetContent(s);
}

void CCooldownVM::Begin() {
  m_Disposable.Clear();
  Show(std::to_string(m_Count));
  Step();
}

// With 3 and a word, it shows 3, 2, 1 and the word for a second each and finishes after four
// seconds; without a word, the zero step falls straight through to the end after three.
void CCooldownVM::Step() {
  if (m_Count > 0) {
    Show(std::to_string(m_Count));
    --m_Count;
    eng::rx::Timer(kStepSeconds).Subscribe([this](eng::Unit) { Step(); }, m_Disposable);
    return;
  }
  if (m_Count == 0) {
    --m_Count;
    if (m_Text.empty()) {
      Step();
      return;
    }
    Show(m_Text);
    eng::rx::Timer(kStepSeconds).Subscribe([this](eng::Unit) { Step(); }, m_Disposable);
    return;
  }
  if (m_OnCountDownFinished) m_OnCountDownFinished->OnNext(eng::Unit{});
  m_Disposable.Clear();
  Close();
}

void CCooldownVM::DestroyAll() {
  BaseMediator::DestroyAll();
  m_Disposable.Clear();
  OnInitCompleted.Clear();
  if (m_OnCountDownFinished) m_OnCountDownFinished->Clear();
  m_OnCountDownFinished.reset();
  m_TxtCooldown = nullptr;
}

}  // namespace mossgrove
