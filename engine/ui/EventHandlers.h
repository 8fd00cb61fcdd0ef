#pragma once
// The pointer events a behaviour takes from the canvas event system. The calls themselves are Behaviour's
// hooks (OnPointerDown, OnPointerClick, OnBeginDrag, ...); inheriting one of these interfaces is how a
// behaviour says that it takes that event, so the event system can find the nearest taker: an event goes to
// the hit object or, when nothing there takes it, to the closest ancestor that does (a tap on a button's
// label reaches the button). Enter and exit, which Behaviour has no hooks for, are called here directly.
//
//   class CBlockDragHandler : public eng::Behaviour, public eng::ui::IBeginDragHandler,
//                             public eng::ui::IDragHandler, public eng::ui::IEndDragHandler { ... };
namespace eng {
struct PointerEventData;
}

namespace eng::ui {

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
};
/// Called when a press finds this object as its drag target, before any drag begins: a slider turns the
/// drag threshold off here so it follows the finger from the first pixel.
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

}  // namespace eng::ui
