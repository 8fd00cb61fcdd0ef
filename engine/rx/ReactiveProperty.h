#pragma once
// ReactiveProperty<T> is a watched value: a subscriber gets the current value at once, then every change.
// Setting an equal value notifies nobody; SetValueAndForceNotify does. Streams made from it end quietly
// when the property is destroyed, also when an observer destroys it (or its owner) during a notification:
// the notification holds the value and its subject until it returns, and the observers after that one
// hear nothing.
#include "engine/rx/Subject.h"

namespace eng {

template <class T>
class ReactiveProperty {
 public:
  using Observer = typename Observable<T>::Observer;

  ReactiveProperty() : m_state(std::make_shared<State>()) {}
  explicit ReactiveProperty(T initial) : m_state(std::make_shared<State>()) {
    m_state->value = std::move(initial);
  }
  ReactiveProperty(const ReactiveProperty&) = delete;
  ReactiveProperty& operator=(const ReactiveProperty&) = delete;
  ~ReactiveProperty() { m_state->changes.Clear(); }

  const T& Value() const { return m_state->value; }
  void SetValue(const T& v) {
    if (m_state->value == v) return;
    SetValueAndForceNotify(v);
  }
  void SetValueAndForceNotify(const T& v) {
    // Held for the notification: an observer may destroy this property, and m_state with it.
    std::shared_ptr<State> state = m_state;
    state->value = v;
    state->changes.OnNext(state->value);
  }
  ReactiveProperty& operator=(const T& v) {
    SetValue(v);
    return *this;
  }

  Disposable Subscribe(Observer onNext) const { return Add(m_state, std::move(onNext)); }
  Disposable Subscribe(Observer onNext, DisposableGroup& group) const {
    Disposable d = Subscribe(std::move(onNext));
    group.Add(d);
    return d;
  }

  /// The property as a stream (current value first on each subscription).
  Observable<T> AsObservable() const {
    std::weak_ptr<State> weak = m_state;
    return Observable<T>([weak](Observer next) {
      auto s = weak.lock();
      return s ? Add(s, std::move(next)) : Disposable();
    });
  }
  /// Only the changes, without the current value on subscribe.
  Observable<T> Changes() const { return m_state->changes.AsObservable(); }

 private:
  struct State {
    T value{};
    Subject<T> changes;
  };
  static Disposable Add(const std::shared_ptr<State>& s, Observer onNext) {
    if (!onNext) return Disposable();
    Disposable d = s->changes.Subscribe(onNext);
    onNext(s->value);
    return d;
  }
  std::shared_ptr<State> m_state;
};

}  // namespace eng
