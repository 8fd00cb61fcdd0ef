/*
 * Drives the loading bar and the delayed or immediate closing of its screen. Open resets the bar
 * and sets m_isLoading, which lets Update move the bar after the loading manager's progress until
 * a close clears it. Close only starts a timer; ForceOpen sets a flag that the next timer to fire
 * uses up instead of closing, and ForceClose clears that flag.
 */
#include "game/ui/LoadingUI.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "game/content/LoadingManager.h"
#include "game/data/Panel_Name.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAnalyticsManager.h"
#include "game/ui/BuiltinResources.h"
#include "game/ui/CMediatorDefaultStyle.h"
#include "game/ui/PanelUI.h"
#include "game/ui/SliderUI.h"

namespace mossgrove {

LoadingUI::LoadingUI() : m_template(BuiltinResources::Load("Loading/Panel_FullScreen_Loading")) {}

LoadingUI::~LoadingUI() {
  // Pending close timers call into this object, so they end before it is torn down.
  m_delayedCloses.Dispose();
  BaseMediator::DestroyAll();
}

AssetPtr LoadingUI::GetTemplate() const {
  if (!m_template) eng::LogError("the loading game object is null");
  return m_template;
}

void LoadingUI::InitComponent() {
  BaseMediator::InitComponent();
  m_SliderProgress = m_panel ? m_panel->GetElement<SliderUI>("(Slider)Progress") : nullptr;
  if (m_SliderProgress && m_SliderProgress->slider()) m_SliderProgress->slider()->SetValueWithoutNotify(0);
  DefaultSwitchLanguage();
}

float LoadingUI::barValue() const {
  return m_SliderProgress && m_SliderProgress->slider() ? m_SliderProgress->slider()->value() : 0.0f;
}

void LoadingUI::Open() {
  if (IsOpen()) return;
  BaseMediator::Open();
  // Asked again because the bar is reset only if the base call did open the screen; the analytics
  // event is sent either way.
  if (IsOpen()) {
    // The language may have changed since the screen was last shown (the first start's choice).
    DefaultSwitchLanguage();
    m_isLoading = true;
    if (m_SliderProgress && m_SliderProgress->slider()) m_SliderProgress->slider()->SetValueWithoutNotify(0);
  }
  CAnalyticsManager::Instance()->Analytics(AnalyticsID::Z_3_Loading);
}

void LoadingUI::Close() {
  // Every close waits on its own: a ForceClose meanwhile does not cancel a wait already running.
  eng::rx::Timer(1.0f).Subscribe(
      [this](eng::Unit) {
        // One ForceOpen cancels one close: with two timers waiting, the first to fire clears the
        // flag and the second closes the screen.
        if (bForceOpen) {
          bForceOpen = false;
          return;
        }
        BaseMediator::Close();
        m_isLoading = false;
        OnClosed.OnNext(eng::Unit{});
      },
      m_delayedCloses);
}

void LoadingUI::ForceOpen() {
  bForceOpen = true;
}

void LoadingUI::ForceClose() {
  bForceOpen = false;
  BaseMediator::Close();
  m_isLoading = false;
  OnClosed.OnNext(eng::Unit{});
}

void LoadingUI::Update() {
  BaseMediator::Update();
  if (!m_isLoading || !m_SliderProgress || !m_SliderProgress->slider()) return;
  eng::ui::Slider* bar = m_SliderProgress->slider();
  LoadingManager* manager = LoadingManager::Instance();
  float target = manager ? manager->GetProgress() : 0.0f;
  float now = bar->value();
  if (target > now) {
    // Covers a share of the remaining gap, capped at all of it. A frame of 0.02 s gives 0.1, so a
    // bar at 0.5 heading for 1.0 moves to 0.55.
    float t = std::clamp(5.0f * eng::Time::unscaledDeltaTime(), 0.0f, 1.0f);
    bar->SetValueWithoutNotify(now + (target - now) * t);
  } else {
    // Lower progress, as when a new job starts, is shown at once without easing.
    bar->SetValueWithoutNotify(target);
  }
}

void LoadingUI::DestroyAll() {
  // A close still waiting must not reach the screen after its panel is registered again.
  m_delayedCloses.Clear();
  m_SliderProgress = nullptr;
  m_isLoading = false;
  bForceOpen = false;
  BaseMediator::DestroyAll();
  // The loading screen lives for the whole process: a later UI manager registers its panel again.
  SetStyle(std::make_unique<CMediatorDefaultStyle>(this));
}

}  // namespace mossgrove
