#pragma once
// CSlideActor is the guide's page slider: a strip ("grid") of full-screen pages side by side that shows
// one page at a time. The left and right buttons turn one page, wrapping round at both ends; a finger
// drag of at least 100 canvas units across turns the page in the direction of the finger, a shorter one
// slides the strip back to the page it started on. Every page shown is published on OnSlideChanged and
// logged as the home or in-game guide's page event. A component on the guide panel's "ScrollRect"
// object, added and configured by the guide screen, which owns the buttons; destroyed with the panel.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/EventHandlers.h"

namespace eng::ui {
class RectTransform;
}

namespace mossgrove {

class ButtonUI;

class CSlideActor : public eng::Behaviour,
                    public eng::ui::IBeginDragHandler,
                    public eng::ui::IDragHandler,
                    public eng::ui::IEndDragHandler {
 public:
  static constexpr float kPageWidth = 1080.0f;
  static constexpr float kPageHeight = 1920.0f;
  /// A drag shorter than this (canvas units, across) slides back.
  static constexpr float kTurnDistance = 100.0f;
  static constexpr float kSlideTime = 0.2f;
  /// The strip is set exactly where it belongs this long after a slide starts.
  static constexpr float kSettleTime = 0.21f;

  CSlideActor();
  ~CSlideActor() override;

  /// The page strip and the number of pages on it; sizes the strip and shows page 0 without publishing.
  void Setup(eng::ui::RectTransform* strip, int pages);
  /// The arrows: left shows the page before, right the page after.
  void SetButtons(ButtonUI* left, ButtonUI* right);

  void MoveRight();
  void MoveLeft();
  /// Shows `index` at once (kept within the pages) and publishes it.
  void SetIndex(int index);

  int CurSlideIndex = 0;
  int slideAmount = 0;
  eng::Subject<int> OnSlideChanged;

  bool sliding() const { return m_Sliding; }
  eng::ui::RectTransform* grid() const { return m_grid; }
  /// Where the strip stands now (canvas units).
  float stripX() const;

  void OnBeginDrag(const eng::PointerEventData& d) override;
  void OnDrag(const eng::PointerEventData& d) override;
  void OnEndDrag(const eng::PointerEventData& d) override;
  /// The end of a drag across `dx` canvas units (positive to the right): the rule of the drag.
  void EndDrag(float dx);
  void OnDestroy() override;

 private:
  void DoLerp();
  void Finished();
  void PlaceStrip(float x);
  float CanvasScale() const;

  eng::ui::RectTransform* m_grid = nullptr;
  ButtonUI* btnLeft = nullptr;
  ButtonUI* btnRight = nullptr;
  bool m_Sliding = false;
  float m_DragStartX = 0.0f;
  float m_StripAtDragStart = 0.0f;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
