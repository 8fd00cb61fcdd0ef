#pragma once
// Creating and destroying objects. Destroy is deferred to the end of the frame (one flush point), so a
// walk over children or behaviours never sees freed memory; DestroyImmediate frees now and is for owners
// that must (never call it on an object that is being walked).
#include "engine/core/GameObject.h"

namespace eng {

/// Asks for an object (game object with its tree, or a single component) to be destroyed at the end of
/// this frame, or after `delaySeconds` of game time. Until then it still reads as live.
void Destroy(Object* object, float delaySeconds = 0.0f);
/// Destroys now: OnDisable/OnDestroy of the behaviours, then frees. Safe on null and on objects already
/// destroyed.
void DestroyImmediate(Object* object);

/// Deep copy of a tree with its copyable components. Without parent the copy becomes a root of the active
/// scene; with parent it is placed under it (worldPositionStays keeps the template's world placement).
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
/// Deep copy into no scene, owned by the caller.
std::unique_ptr<GameObject> InstantiateDetached(const GameObject& original);

/// Maps objects of an original tree to their copies, for components that refer into their own tree.
class CloneMap {
 public:
  /// The copy of `original`, or `original` itself when it lies outside the copied tree.
  Object* Map(Object* original) const;
  template <class T>
  T* MapTo(T* original) const {
    return static_cast<T*>(Map(original));
  }

 private:
  friend class Instantiator;
  std::vector<std::pair<Object*, Object*>> m_pairs;  // sorted by original
};

/// The destroy queue, flushed by the frame loop at the end of each frame (after render).
class DestroyQueue {
 public:
  /// Frees everything whose time has come. Returns how many objects were destroyed.
  static int Flush(double gameTimeNow);
  static size_t Pending();
};

}  // namespace eng
