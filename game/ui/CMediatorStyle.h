#pragma once
// CMediatorStyle is how a screen opens and closes: the style drives its owner mediator's state, usually
// by animating the panel's root rectangle in real time (so a changed game time scale never stretches a
// screen's animation). The base opens and closes nothing; CMediatorDefaultStyle switches at once, the
// movement, fade and punch styles animate. Owned by its mediator; its animations end with it.
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace mossgrove {

class BaseMediator;

class CMediatorStyle {
 public:
  explicit CMediatorStyle(BaseMediator* owner) : m_pOwner(owner) {}
  virtual ~CMediatorStyle() = default;
  CMediatorStyle(const CMediatorStyle&) = delete;
  CMediatorStyle& operator=(const CMediatorStyle&) = delete;

  /// Stores the rectangle the style animates.
  virtual void SetRectTranform(eng::ui::RectTransform* root) { localRect = root; }
  virtual void Update() {}
  virtual void Open() {}
  virtual void Close() {}

  BaseMediator* owner() const { return m_pOwner; }

 protected:
  /// The rectangle to animate: the one set, else (kept from then on) the root of the owner's panel.
  eng::ui::RectTransform* Rect();

  BaseMediator* m_pOwner;
  eng::ObjectRef<eng::ui::RectTransform> localRect;
};

}  // namespace mossgrove
