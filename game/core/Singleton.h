#pragma once
// Singleton<T> is how the game's managers are reached: one instance per class, made with its
// parameterless constructor the first time it is asked for. The first instance also puts the class on the
// game state list (GameState.h), so ResetGameState() deletes it and the next Instance() makes a fresh one;
// nothing else releases or replaces it, and a manager resets its own content through its Init/Dispose.
// Main thread only (not guarded).
#include "game/util/GameState.h"

namespace mossgrove {

template <class T>
class Singleton {
 public:
  static T* Instance() {
    if (!m_Instance) {
      static const bool listed = (GameStateList::Add(DemangledName(typeid(T)) + "::m_Instance", &Release,
                                                     &Released, eResetOrder::Managers),
                                  true);
      (void)listed;
      m_Instance = new T();
    }
    return m_Instance;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  // The instance goes before its destructor runs, so a destructor that asks for it makes a new one
  // (which the reset's next round deletes) rather than reading a half-destroyed one.
  static void Release() {
    T* gone = m_Instance;
    m_Instance = nullptr;
    delete gone;
  }
  static bool Released() { return m_Instance == nullptr; }

  static inline T* m_Instance = nullptr;
};

}  // namespace mossgrove
