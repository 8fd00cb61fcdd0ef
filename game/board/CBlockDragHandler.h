#pragma once
// CBlockDragHandler sits on a tray item's "(Image)Block" object and takes the canvas's begin-drag, drag
// and end-drag calls for it, passing each on as an event with the pointer's screen position (pixels,
// origin bottom left), which the drop needs to find the node under the finger. Added and listened to by
// CBlockComponent; owned by its object.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/ui/EventHandlers.h"

namespace mossgrove {

class CBlockDragHandler : public eng::Behaviour,
                          public eng::ui::IBeginDragHandler,
                          public eng::ui::IDragHandler,
                          public eng::ui::IEndDragHandler {
 public:
  /// Makes the three streams (again: earlier subscriptions end).
  void Init();

  eng::Observable<eng::Vec3> OnBeginDragThread() const;
  eng::Observable<eng::Vec3> OnDragThread() const;
  eng::Observable<eng::Vec3> OnEndDragThread() const;

  void OnBeginDrag(const eng::PointerEventData& eventData) override;
  void OnDrag(const eng::PointerEventData& eventData) override;
  void OnEndDrag(const eng::PointerEventData& eventData) override;

 private:
  std::unique_ptr<eng::Subject<eng::Vec3>> m_OnBeginDrag;
  std::unique_ptr<eng::Subject<eng::Vec3>> m_OnDrag;
  std::unique_ptr<eng::Subject<eng::Vec3>> m_OnEndDrag;
};

}  // namespace mossgrove
