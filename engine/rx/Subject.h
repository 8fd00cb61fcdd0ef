#pragma once
// Subject<T> is a stream the owner pushes values into with OnNext. Subscribing or disposing from inside a
// delivery is safe: a new observer starts with the next value, a disposed one gets nothing more. A
// subscription outliving its subject simply ends. An observer may even destroy the subject's owner (a
// finish observer that ends the battle): the delivery holds the subject's state until it returns, and the
// observers after that one hear nothing, since their subject is gone.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/rx/Observable.h"

namespace eng {

template <class T>
class Subject {
 public:
  using Observer = typename Observable<T>::Observer;

  Subject() : m_core(std::make_shared<Core>()) {}
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;
  /// Ends every subscription; a delivery under way stops after the observer that is running.
  ~Subject() { m_core->EndAll(); }

  void OnNext(const T& value) const {
    // Held for the delivery: an observer may destroy this subject, and m_core with it.
    std::shared_ptr<Core> core = m_core;
    core->Deliver(value);
  }

  Disposable Subscribe(Observer onNext) const { return Core::Add(m_core, std::move(onNext)); }
  Disposable Subscribe(Observer onNext, DisposableGroup& group) const {
    Disposable d = Subscribe(std::move(onNext));
    group.Add(d);
    return d;
  }

  Observable<T> AsObservable() const {
    std::weak_ptr<Core> weak = m_core;
    return Observable<T>([weak](Observer next) {
      auto core = weak.lock();
      return core ? Core::Add(core, std::move(next)) : Disposable();
    });
  }
  operator Observable<T>() const { return AsObservable(); }

  size_t observerCount() const { return m_core->LiveCount(); }
  /// Ends every subscription now (their Disposables become no-ops); later subscribers are heard again.
  void Clear() const { m_core->EndAll(); }

 private:
  struct Entry {
    Observer fn;
    bool alive = true;
  };
  struct Core {
    std::vector<std::shared_ptr<Entry>> entries;
    int delivering = 0;
    size_t dead = 0;

    static Disposable Add(const std::shared_ptr<Core>& core, Observer fn) {
      if (!fn) return Disposable();
      auto e = std::make_shared<Entry>();
      e->fn = std::move(fn);
      core->entries.push_back(e);
      std::weak_ptr<Core> wc = core;
      std::weak_ptr<Entry> we = e;
      return Disposable([wc, we] {
        auto c = wc.lock();
        auto en = we.lock();
        if (!c || !en || !en->alive) return;
        en->alive = false;
        // The observer may be the very function running now (it disposed itself): it is dropped only
        // once no delivery is under way.
        if (c->delivering == 0) en->fn = nullptr;
        ++c->dead;
        c->Compact();
      });
    }

    void Deliver(const T& value) {
      ++delivering;
      const size_t n = entries.size();  // observers added during this delivery start with the next one
      for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<Entry> e = entries[i];
        if (e->alive) e->fn(value);
      }
      --delivering;
      Compact();
    }

    void Compact() {
      if (delivering > 0 || dead == 0) return;
      for (auto& e : entries)
        if (!e->alive) e->fn = nullptr;
      entries.erase(std::remove_if(entries.begin(), entries.end(), [](const auto& e) { return !e->alive; }),
                    entries.end());
      dead = 0;
    }

    void EndAll() {
      for (auto& e : entries) {
        if (!e->alive) continue;
        e->alive = false;
        if (delivering == 0) e->fn = nullptr;
        ++dead;
      }
      Compact();
    }

    size_t LiveCount() const {
      return static_cast<size_t>(
          std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e->alive; }));
    }
  };
  std::shared_ptr<Core> m_core;
};

}  // namespace eng
