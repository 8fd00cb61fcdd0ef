/*
 * Drives the life of behaviours: SetLive, SetEnabled and CallDestroy raise the one-time and paired
 * callbacks, and the Run methods walk a shared registry to call the per-frame ones. Flags on each
 * behaviour record which callbacks have run, so OnEnable and OnDisable alternate and Start comes
 * before the first update. Destroyed entries stay in the registry until an outermost walk ends.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng {
namespace {
// Every behaviour ever created, in creation order; destroyed ones read as null and are compacted away.
std::vector<ObjectRef<Behaviour>>& Registry() {
  static std::vector<ObjectRef<Behaviour>> list;
  return list;
}
bool g_needsCompaction = false;
int g_walkDepth = 0;

template <class F>
void Walk(F&& fn) {
  auto& list = Registry();
  const size_t n = list.size();  // behaviours added during the walk wait for the next one
  ++g_walkDepth;
  // Walks by index because a callback may create behaviours and reallocate the list. Compaction
  // waits for depth 0, as a nested walk would otherwise shift entries under the outer one.
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i].get();
    if (!b) {
      g_needsCompaction = true;
      continue;
    }
    if (b->isActiveAndEnabled()) fn(*b);
  }
  --g_walkDepth;
  if (g_walkDepth == 0 && g_needsCompaction) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const ObjectRef<Behaviour>& r) { return !r; }),
               list.end());
    g_needsCompaction = false;
  }
}
}  // namespace

Behaviour::Behaviour() {
  Registry().emplace_back(this);
}
Behaviour::Behaviour(const Behaviour& other) : Component(other), m_enabled(other.m_enabled) {
  Registry().emplace_back(this);
}
Behaviour::~Behaviour() {
  g_needsCompaction = true;
}

bool Behaviour::isActiveAndEnabled() const {
  return m_enabled && !m_destroyCalled && gameObject() && gameObject()->IsLive();
}

void Behaviour::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  if (!gameObject() || !gameObject()->IsLive() || m_destroyCalled) return;
  if (enabled && !m_onEnableCalled) {
    // Set before the callback, so an OnEnable that calls SetEnabled(false) gets its OnDisable at
    // once.
    m_onEnableCalled = true;
    OnEnable();
  } else if (!enabled && m_onEnableCalled) {
    m_onEnableCalled = false;
    OnDisable();
  }
}

void Behaviour::SetLive(bool live) {
  if (m_destroyCalled) return;
  if (live) {
    if (!m_awoken) {
      m_awoken = true;
      Awake();
    }
    // Checked after Awake, which may have disabled the behaviour or already raised OnEnable
    // through SetEnabled.
    if (m_enabled && !m_onEnableCalled && gameObject()->IsLive()) {
      m_onEnableCalled = true;
      OnEnable();
    }
  } else if (m_onEnableCalled) {
    m_onEnableCalled = false;
    OnDisable();
  }
}

void Behaviour::CallDestroy() {
  if (m_destroyCalled) return;
  if (m_onEnableCalled) {
    m_onEnableCalled = false;
    OnDisable();
  }
  m_destroyCalled = true;
  if (m_awoken) OnDestroy();
}

namespace {
// Start runs once, before whichever of FixedUpdate or Update comes first; false when Start turned the
// behaviour off.
bool EnsureStarted(Behaviour& b, bool& started) {
  if (started) return true;
  // Set before Start runs, so a walk started inside it cannot call Start again.
  started = true;
  b.Start();
  return b.isActiveAndEnabled();
}
}  // namespace

void Behaviour::RunUpdate() {
  Walk([](Behaviour& b) {
    if (EnsureStarted(b, b.m_started)) b.Update();
  });
}

void Behaviour::RunLateUpdate() {
  Walk([](Behaviour& b) {
    if (b.m_started) b.LateUpdate();
  });
}

void Behaviour::RunFixedUpdate() {
  Walk([](Behaviour& b) {
    if (EnsureStarted(b, b.m_started)) b.FixedUpdate();
  });
}

size_t Behaviour::RegisteredCount() {
  return Registry().size();
}

}  // namespace eng
