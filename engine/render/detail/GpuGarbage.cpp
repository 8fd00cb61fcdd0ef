#include "engine/render/detail/GpuGarbage.h"

#include <mutex>

namespace eng::detail {
namespace {
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::vector<GpuName>& Queue() {
  static std::vector<GpuName> q;
  return q;
}
}  // namespace

void QueueGpuDelete(GpuKind kind, uint32_t name) {
  if (name == 0) return;
  std::lock_guard lock(Mutex());
  Queue().push_back({kind, name});
}

std::vector<GpuName> TakeGpuGarbage() {
  std::lock_guard lock(Mutex());
  std::vector<GpuName> out;
  out.swap(Queue());
  return out;
}

void ForgetGpuGarbage() {
  std::lock_guard lock(Mutex());
  Queue().clear();
}

}  // namespace eng::detail
