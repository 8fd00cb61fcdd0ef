#pragma once
// Disposable ends a subscription, timer or per-frame stream. It is a shared handle: copies end the same
// thing, Dispose is idempotent, and dropping a Disposable does NOT end it (keep it in a DisposableGroup).
// DisposableGroup is how an owner keeps its subscriptions: Clear ends what it holds and stays usable;
// Dispose ends everything and from then on ends anything added at once. Its destructor disposes.
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Disposable {
 public:
  Disposable() = default;
  explicit Disposable(std::function<void()> onDispose);
  /// Ends it. Safe to call more than once and from inside the callback it ends.
  void Dispose() const;
  bool IsDisposed() const;
  /// Hands this to a group; returns it for chaining.
  const Disposable& AddTo(class DisposableGroup& group) const;

 private:
  struct State {
    std::function<void()> onDispose;
    bool disposed = false;
  };
  std::shared_ptr<State> m_state;
};

class DisposableGroup {
 public:
  DisposableGroup() = default;
  ~DisposableGroup();
  DisposableGroup(const DisposableGroup&) = delete;
  DisposableGroup& operator=(const DisposableGroup&) = delete;

  void Add(const Disposable& d);
  /// Ends everything held; the group can take new items afterwards.
  void Clear();
  /// Ends everything held; anything added later is ended at once.
  void Dispose();
  bool IsDisposed() const { return m_disposed; }
  size_t size() const { return m_items.size(); }

 private:
  std::vector<Disposable> m_items;
  bool m_disposed = false;
};

}  // namespace eng
