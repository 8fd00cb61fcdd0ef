#pragma once
// Singleton<T> is how the game's managers are reached: one instance per class, made with its
// parameterless constructor the first time it is asked for, and kept until the process ends. There is no
// way to release or replace it; a manager resets its own content through its Init/Dispose. Main thread
// only (not guarded).
namespace mossgrove {

template <class T>
class Singleton {
 public:
  static T* Instance() {
    if (!m_Instance) m_Instance = new T();
    return m_Instance;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  static inline T* m_Instance = nullptr;
};

}  // namespace mossgrove
