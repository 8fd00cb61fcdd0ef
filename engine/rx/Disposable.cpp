/*
 * Runs an end callback at most once across all copies of a handle, through their shared state, and
 * lets a group end many handles together.
 */
#include "engine/rx/Disposable.h"

namespace eng {

Disposable::Disposable(std::function<void()> onDispose) : m_state(std::make_shared<State>()) {
  m_state->onDispose = std::move(onDispose);
}

void Disposable::Dispose() const {
  if (!m_state || m_state->disposed) return;
  // Marked before the callback runs, so a nested Dispose returns at once. Moving the function out
  // also frees its captures when this call ends.
  m_state->disposed = true;
  auto fn = std::move(m_state->onDispose);
  m_state->onDispose = nullptr;
  if (fn) fn();
}

// A default-made handle has no state and counts as ended.
bool Disposable::IsDisposed() const {
  return !m_state || m_state->disposed;
}

const Disposable& Disposable::AddTo(DisposableGroup& group) const {
  group.Add(*this);
  return *this;
}

DisposableGroup::~DisposableGroup() {
  Dispose();
}

void DisposableGroup::Add(const Disposable& d) {
  if (m_disposed) {
    d.Dispose();
    return;
  }
  // Drop items that already ended so a long-lived group does not grow without bound.
  if (m_items.size() >= 32 && m_items.size() % 32 == 0) {
    std::erase_if(m_items, [](const Disposable& x) { return x.IsDisposed(); });
  }
  m_items.push_back(d);
}

void DisposableGroup::Clear() {
  // Swapped out first, so callbacks may add to or clear the group without disturbing this loop.
  std::vector<Disposable> items;
  items.swap(m_items);
  for (auto& d : items) d.Dispose();
}

void DisposableGroup::Dispose() {
  // Set before Clear, so anything a callback adds is ended immediately.
  m_disposed = true;
  Clear();
}

}  // namespace eng
