#pragma once
// Behaviour is the base of scripted components: an enabled flag and the hooks the frame loop and the other
// engine modules call. Hooks run only while the behaviour is enabled and its object is live (active in a
// scene). Awake runs once, when the object first becomes live; Start runs once, before the first Update.
#include "engine/core/Component.h"

namespace eng {

class Collider;
struct PointerEventData;

class Behaviour : public Component {
 public:
  Behaviour();
  ~Behaviour() override;

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Called by the collision world in the fixed step when another collider enters a trigger of this object.
  virtual void OnTriggerEnter(Collider& other) {}
  // Called by the renderer when any camera starts or stops seeing a renderer of this object.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  // Called by the canvas event system.
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}

  /// Runs Start for behaviours that have not started, then Update, for every live, enabled behaviour.
  /// Behaviours added during the walk run from the next frame. Called by the frame loop only.
  static void RunUpdate();
  static void RunLateUpdate();
  static void RunFixedUpdate();
  static size_t RegisteredCount();

 protected:
  Behaviour(const Behaviour& other);

 private:
  friend class GameObject;
  friend class Instantiator;
  friend void DestroyImmediate(Object*);
  void SetLive(bool live);
  void CallDestroy();

  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_onEnableCalled = false;
  bool m_destroyCalled = false;
};

}  // namespace eng
