#pragma once
// Observable<T> is a stream of values that observers subscribe to: Subject<T> pushes values by hand,
// ReactiveProperty<T> is a watched value, and the timers and per-frame streams of Rx.h push them from the
// frame loop. Everything runs on the frame loop's one thread.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/rx/Disposable.h"
#include "engine/rx/Unit.h"

namespace eng {

template <class T>
class Observable {
 public:
  using Observer = std::function<void(const T&)>;
  using SubscribeFn = std::function<Disposable(Observer)>;

  Observable() = default;
  explicit Observable(SubscribeFn subscribe) : m_subscribe(std::move(subscribe)) {}

  /// Starts delivering values to `onNext` until the returned Disposable is disposed. An empty observable
  /// delivers nothing.
  Disposable Subscribe(Observer onNext) const {
    if (!m_subscribe || !onNext) return Disposable();
    return m_subscribe(std::move(onNext));
  }
  /// Subscribes and keeps the subscription in `group`.
  Disposable Subscribe(Observer onNext, DisposableGroup& group) const {
    Disposable d = Subscribe(std::move(onNext));
    group.Add(d);
    return d;
  }

  /// Only the values for which pred is true.
  Observable<T> Where(std::function<bool(const T&)> pred) const {
    auto src = *this;
    return Observable<T>([src, pred](Observer next) {
      return src.Subscribe([pred, next](const T& v) {
        if (pred(v)) next(v);
      });
    });
  }

  /// Drops the first n values of each subscription.
  Observable<T> Skip(int n) const {
    auto src = *this;
    return Observable<T>([src, n](Observer next) {
      auto left = std::make_shared<int>(n);
      return src.Subscribe([left, next](const T& v) {
        if (*left > 0) {
          --*left;
          return;
        }
        next(v);
      });
    });
  }

  /// Delivers at most n values, then ends the subscription.
  Observable<T> Take(int n) const {
    auto src = *this;
    return Observable<T>([src, n](Observer next) {
      struct S {
        int left;
        bool done = false;
        Disposable upstream;
      };
      auto s = std::make_shared<S>();
      s->left = n;
      if (n <= 0) return Disposable();
      Disposable up = src.Subscribe([s, next](const T& v) {
        if (s->done) return;
        if (--s->left <= 0) {
          s->done = true;
          s->upstream.Dispose();
        }
        next(v);
      });
      s->upstream = up;
      if (s->done) up.Dispose();  // the source delivered synchronously while subscribing
      return Disposable([s] {
        s->done = true;
        s->upstream.Dispose();
      });
    });
  }
  Observable<T> First() const { return Take(1); }

  /// Maps each value.
  template <class F, class R = std::decay_t<std::invoke_result_t<F, const T&>>>
  Observable<R> Select(F f) const {
    auto src = *this;
    return Observable<R>([src, f](std::function<void(const R&)> next) {
      return src.Subscribe([f, next](const T& v) { next(f(v)); });
    });
  }

  Observable<Unit> AsUnit() const {
    return Select([](const T&) { return Unit{}; });
  }

  bool empty() const { return !m_subscribe; }

 private:
  SubscribeFn m_subscribe;
};

}  // namespace eng
