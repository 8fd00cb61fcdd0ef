#pragma once
// Object is the base of everything that lives in a scene (game objects and their components). Each object
// gets a generational id from a process-wide registry at construction; ObjectRef<T> holds that id, so a
// reference to a destroyed object reads as null instead of dangling. The registry never owns objects: game
// objects are owned by their parent (or their scene), components by their game object.
#include <cstdint>
#include <string>
#include <type_traits>

namespace eng {

class Object;
void Destroy(Object* object, float delaySeconds);

struct ObjectId {
  uint32_t index = 0;  // 0 is never used, so a default id is null
  uint32_t generation = 0;
  friend bool operator==(ObjectId a, ObjectId b) = default;
};

class Object {
 public:
  virtual ~Object();
  Object(const Object&);  // a copy is a new object with its own id
  Object& operator=(const Object&) { return *this; }

  ObjectId id() const { return m_id; }
  /// True once Destroy has been asked for (the object is freed at the end of the frame).
  bool IsDestroyRequested() const { return m_destroyRequested; }

  /// Finds a live object by id; null when it was destroyed or never existed. O(1).
  static Object* Find(ObjectId id);
  /// Number of live objects (for leak checks in tests).
  static size_t LiveCount();

 protected:
  Object();

 private:
  friend void Destroy(Object*, float);
  ObjectId m_id;
  bool m_destroyRequested = false;
};

/// A weak, generational reference to an Object. Reads as null after the object is destroyed, and never
/// resolves to a different object that later reuses the slot. Cheap to copy (8 bytes).
template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(T* object) : m_id(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ObjectRef(const ObjectRef<U>& other) : ObjectRef(other.get()) {}

  /// The object, or null when it is gone. The cast is checked because a slot only ever holds the
  /// object that was registered under this exact generation.
  T* get() const {
    Object* o = Object::Find(m_id);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { m_id = {}; }
  ObjectId id() const { return m_id; }

 private:
  ObjectId m_id;
};

}  // namespace eng
