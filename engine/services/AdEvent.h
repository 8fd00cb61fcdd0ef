#pragma once
// AdEvent is one event an advert of the advertising service raises (loaded, failed to load, rewarded, ...):
// a list of handlers that callers add and remove again by the token Add gave them. Raising calls the
// handlers present when it began, in the order they were added; a handler may add or remove handlers
// (itself included) while it runs, and a removed one is not called any more. A handler may also destroy
// the advert: the handlers after it are not called. Owned by the advert that raises it; main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng::services {

template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;

  AdEvent() = default;
  AdEvent(const AdEvent&) = delete;
  AdEvent& operator=(const AdEvent&) = delete;
  ~AdEvent() {
    for (auto& e : m_entries) e->removed = true;
  }

  /// Adds a handler; the token removes it again. An empty handler is not added (token 0).
  int Add(Handler handler) {
    if (!handler) return 0;
    m_entries.push_back(std::make_shared<Entry>(Entry{++m_lastToken, std::move(handler)}));
    return m_lastToken;
  }
  /// Removes the handler of a token; unknown tokens (0 included) do nothing. A raise under way keeps the
  /// handler itself alive until it is done (it may be the handler that is running).
  void Remove(int token) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
      if ((*it)->token == token) {
        (*it)->removed = true;
        m_entries.erase(it);
        return;
      }
  }
  void Raise(Args... args) const {
    const auto snapshot = m_entries;
    for (const auto& e : snapshot)
      if (!e->removed) e->handler(args...);
  }
  size_t count() const { return m_entries.size(); }

 private:
  struct Entry {
    int token;
    Handler handler;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> m_entries;
  int m_lastToken = 0;
};

}  // namespace eng::services
