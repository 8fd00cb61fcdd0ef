/*
 * Keeps a page index and moves the strip so that page n stands at x = -1080 * n. Arrows and long
 * drags change the index through MoveLeft or MoveRight, then DoLerp starts a tween, arms a timer
 * that settles the strip, and reports the page through Finished. m_Sliding holds from the start of
 * a slide until that timer fires; drags are ignored meanwhile, but the arrows still work and
 * restart the slide. Setup has to come first, since without pages a move only plays its sound.
 */
#include "game/screens/home/CSlideActor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SceneWrapper.h"
#include "game/services/AnalyticsID.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"
#include "game/ui/ButtonUI.h"

namespace mossgrove {

namespace {

// The page events of the guide, by page: at home each page has its own, in a course both operation pages
// share one.
const char* PageEvent(int page, bool inGame) {
  static constexpr const char* home[] = {AnalyticsID::H_4_4_1_Opera1, AnalyticsID::H_4_4_2_Opera2,
                                         AnalyticsID::H_4_5_Medal,    AnalyticsID::H_4_6_Character,
                                         AnalyticsID::H_4_7_Collect,  AnalyticsID::H_4_8_Apple};
  static constexpr const char* game[] = {AnalyticsID::P_3_4_Operation, AnalyticsID::P_3_4_Operation,
                                         AnalyticsID::P_3_5_Medal,     AnalyticsID::P_3_6_Character,
                                         AnalyticsID::P_3_7_Collect,   AnalyticsID::P_3_8_Apple};
  // The bounds match the six entries of both tables; null tells Finished to log nothing.
  if (page < 0 || page > 5) return nullptr;
  return inGame ? game[page] : home[page];
}

}  // namespace

CSlideActor::CSlideActor() = default;

CSlideActor::~CSlideActor() {
  m_Disposable.Dispose();
}

void CSlideActor::Setup(eng::ui::RectTransform* strip, int pages) {
  m_grid = strip;
  slideAmount = std::max(pages, 0);
  CurSlideIndex = 0;
  if (m_grid) m_grid->SetSizeDelta({kPageWidth * static_cast<float>(slideAmount), kPageHeight});
  PlaceStrip(0.0f);
}

void CSlideActor::SetButtons(ButtonUI* left, ButtonUI* right) {
  btnLeft = left;
  btnRight = right;
  if (btnLeft) btnLeft->SetClickDelegate([this] { MoveLeft(); });
  if (btnRight) btnRight->SetClickDelegate([this] { MoveRight(); });
}

void CSlideActor::MoveRight() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_17);
  if (slideAmount <= 0) return;
  CurSlideIndex = (CurSlideIndex + 1) % slideAmount;
  DoLerp();
}

void CSlideActor::MoveLeft() {
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_17);
  if (slideAmount <= 0) return;
  // Adding slideAmount first keeps the left side from going negative, where % would give a
  // negative index: page 0 of 6 gives (0 + 6 - 1) % 6 = 5.
  CurSlideIndex = (CurSlideIndex + slideAmount - 1) % slideAmount;
  DoLerp();
}

void CSlideActor::SetIndex(int index) {
  if (slideAmount <= 0) return;
  CurSlideIndex = std::clamp(index, 0, slideAmount - 1);
  // A running slide would overwrite the position set below, so its tween and timer go first. With
  // the timer gone nothing else would reset m_Sliding, hence the reset by hand.
  if (m_grid) eng::tween::KillAll(m_grid);
  m_Disposable.Clear();
  m_Sliding = false;
  PlaceStrip(-kPageWidth * static_cast<float>(CurSlideIndex));
  Finished();
}

float CSlideActor::stripX() const {
  return m_grid ? m_grid->anchoredPosition().x : 0.0f;
}

void CSlideActor::PlaceStrip(float x) {
  if (m_grid) m_grid->SetAnchoredPosition({x, m_grid->anchoredPosition().y});
}

void CSlideActor::DoLerp() {
  m_Sliding = true;
  const float target = -kPageWidth * static_cast<float>(CurSlideIndex);
  if (m_grid) {
    // An arrow tapped during a slide lands here again. The old tween is removed so that two do not
    // pull the strip, and the new one starts from where the strip stands now.
    eng::tween::KillAll(m_grid);
    // The tween callbacks test this reference on each use, so they do nothing once the strip is
    // destroyed.
    eng::ObjectRef<eng::ui::RectTransform> ref(m_grid);
    eng::tween::Vector([ref] { return ref ? ref->anchoredPosition3D() : eng::Vec3(0.0f); },
                       [ref](eng::Vec3 v) {
                         if (ref) ref->SetAnchoredPosition({v.x, v.y});
                       },
                       eng::Vec3(target, m_grid->anchoredPosition().y, 0.0f), kSlideTime, m_grid,
                       eng::ObjectRef<eng::Object>(m_grid))
        .SetUpdate(eng::TweenUpdate::Real);
  }
  // The timer of an earlier slide would end this one early and put the strip at the earlier page's
  // place.
  m_Disposable.Clear();
  eng::rx::Timer(kSettleTime, eng::rx::TimeKind::Real)
      .Subscribe(
          [this, target](eng::Unit) {
            // The tween is stopped before the strip is placed, so it cannot write a last value
            // over the exact one.
            if (m_grid) eng::tween::KillAll(m_grid);
            PlaceStrip(target);
            m_Sliding = false;
          },
          m_Disposable);
  // Subscribers hear of the page as the slide starts, before the strip arrives. A drag too short
  // to turn also comes through here and publishes the unchanged index again.
  Finished();
}

void CSlideActor::Finished() {
  OnSlideChanged.OnNext(CurSlideIndex);
  const bool inGame = SceneWrapper::Instance()->CurScene == eSceneType::GAME;
  if (const char* event = PageEvent(CurSlideIndex, inGame)) CAnalyticsManager::Instance()->Analytics(event);
}

// Pointer positions are divided by this to get canvas units: at a scale of 0.5, 60 pixels of
// finger travel count as 120 units and turn the page. The fallback of 1 keeps the division valid
// without a canvas or with a scale of zero.
float CSlideActor::CanvasScale() const {
  const eng::ui::Canvas* canvas =
      gameObject() ? gameObject()->GetComponentInParent<eng::ui::Canvas>() : nullptr;
  const float s = canvas ? canvas->scaleFactor() : 1.0f;
  return s > 0.0f ? s : 1.0f;
}

void CSlideActor::OnBeginDrag(const eng::PointerEventData& d) {
  // Measured from where the finger went down, so travel before the drag was recognised counts too.
  m_DragStartX = d.pressPosition.x;
  m_StripAtDragStart = stripX();
}

void CSlideActor::OnDrag(const eng::PointerEventData& d) {
  // The strip follows the finger while it is not sliding on its own.
  if (m_Sliding) return;
  PlaceStrip(m_StripAtDragStart + (d.position.x - m_DragStartX) / CanvasScale());
}

void CSlideActor::OnEndDrag(const eng::PointerEventData& d) {
  EndDrag((d.position.x - m_DragStartX) / CanvasScale());
}

void CSlideActor::EndDrag(float dx) {
  if (m_Sliding) return;
  // A dx of -99 slides back, while -100 turns to the next page, as a finger moving left pulls in
  // the page on the right.
  if (std::fabs(dx) < kTurnDistance)
    DoLerp();
  else if (dx < 0.0f)
    MoveRight();
  else
    MoveLeft();
}

void CSlideActor::OnDestroy() {
  if (m_grid) eng::tween::KillAll(m_grid);
  m_Disposable.Clear();
  m_grid = nullptr;
  btnLeft = btnRight = nullptr;
}

}  // namespace mossgrove
