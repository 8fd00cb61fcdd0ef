#pragma once
// ContentId names one material, mesh or texture for the life of the process: a copy gets a new name, so
// (name, version) tells two states of drawn content apart even when a freed object's address is reused.
// The renderer's frame signature keys on it.
#include <atomic>
#include <cstdint>

namespace eng {

class ContentId {
 public:
  ContentId() : m_value(Next()) {}
  ContentId(const ContentId&) : m_value(Next()) {}
  // An object given another's values is new content: it takes a new name too.
  ContentId& operator=(const ContentId&) {
    m_value = Next();
    return *this;
  }
  ~ContentId() = default;
  uint64_t value() const { return m_value; }

 private:
  static uint64_t Next() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
  uint64_t m_value;
};

}  // namespace eng
