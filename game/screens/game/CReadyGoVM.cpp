/*
 * Plays the ready-go sequence as separate tweens and timers that Begin starts together. No step
 * waits for another: their order comes from the delays alone, so a changed duration must be
 * carried through the constants. All of them sit in m_Disposable, which Begin and DestroyAll
 * clear.
 */
#include "game/screens/game/CReadyGoVM.h"

#include "engine/rx/Rx.h"
#include "game/data/Panel_Name.h"
#include "game/screens/game/ScreenTween.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"

namespace mossgrove {

CReadyGoVM::CReadyGoVM() {
  SetPanelName(Panel_Name::ReadyGo);
}

CReadyGoVM::~CReadyGoVM() {
  m_Disposable.Dispose();
}

void CReadyGoVM::InitComponent() {
  BaseMediator::InitComponent();
  if (!m_panel) return;
  m_ImgReady = m_panel->GetElement<ImageUI>("(Image)Ready");
  m_ImgGo = m_panel->GetElement<ImageUI>("(Image)Go");
  m_ImgBackground = m_panel->GetElement<ImageUI>("(Image)Background");
  DefaultSwitchLanguage();
}

eng::Observable<eng::Unit> CReadyGoVM::OnCountDownFinished() {
  // Created on the first request; if nobody has asked for it, the end of the sequence finds null
  // and raises nothing.
  if (!m_OnCountDownFinished) m_OnCountDownFinished = std::make_unique<eng::Subject<eng::Unit>>();
  return m_OnCountDownFinished->AsObservable();
}

void CReadyGoVM::Begin() {
  // Stops what is left of an earlier run, so a second Begin starts over from the start positions.
  m_Disposable.Clear();
  ScreenTween::Place(m_ImgReady, ReadyPos.start);
  ScreenTween::Place(m_ImgGo, GoPos.start);
  ScreenTween::Place(m_ImgBackground, BackgroundPos.start);
  ScreenTween::Slide(m_ImgReady, ReadyPos.end, ReadyDuration, ReadyDelay, m_Disposable);
  ScreenTween::Slide(m_ImgGo, GoPos.end, GoDuration, ReadyDelay + ReadyDuration, m_Disposable);
  ScreenTween::Slide(m_ImgBackground, BackgroundPos.end, BackgroundDuration, kBackgroundStart, m_Disposable);
  // 1.6 - 0.3 = 1.3 s, which equals kBackgroundStart only while BackgroundDuration stays 0.3 s.
  eng::rx::Timer(kEnd - 0.3f)
      .Subscribe([](eng::Unit) { CSoundManager::Instance()->PlaySound(Sound_Name::SE_05); }, m_Disposable);
  eng::rx::Timer(kEnd).Subscribe(
      [this](eng::Unit) {
        // Closes first, so listeners run after the screen was told to close.
        Close();
        if (m_OnCountDownFinished) m_OnCountDownFinished->OnNext(eng::Unit{});
      },
      m_Disposable);
}

void CReadyGoVM::DestroyAll() {
  BaseMediator::DestroyAll();
  m_Disposable.Clear();
  if (m_OnCountDownFinished) m_OnCountDownFinished->Clear();
  m_OnCountDownFinished.reset();
  m_ImgReady = m_ImgGo = m_ImgBackground = nullptr;
}

}  // namespace mossgrove
