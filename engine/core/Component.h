#pragma once
// Component is anything attached to a GameObject: its Transform, colliders, renderers and the game's
// behaviours. The game object owns its components; a component's lifetime ends with it (or with Destroy).
#include <memory>

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject* gameObject() const { return m_gameObject; }
  Transform* transform() const;

  /// Copy for Instantiate. Returns null for components that are not copied with their object (the
  /// game's behaviours are added by code after instantiating a template). Engine components override it.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }

  /// Called after a whole tree was copied, with the copy's game object already set. Components that keep
  /// references into their own tree re-point them here (see CloneMap).
  virtual void AfterClone(const class CloneMap&) {}

 protected:
  Component() = default;
  Component(const Component& other) : Object(other) {}

 private:
  friend class GameObject;
  friend class Instantiator;
  friend void DestroyImmediate(Object*);
  GameObject* m_gameObject = nullptr;
};

/// Gives a component type a Clone made from its copy constructor.
template <class Derived, class Base = Component>
class Copyable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace eng
