#include "engine/render/detail/GpuGarbage.h"

#include <mutex>

namespace eng::detail {
namespace {
// Never destroyed: textures and meshes held by other statics may be released after this file's statics
// would have gone at exit.
std::mutex& Mutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::vector<GpuName>& Queue() {
  static auto* q = new std::vector<GpuName>;
  return *q;
}
}  // namespace

void QueueGpuDelete(GpuKind kind, uint32_t name, uint32_t context) {
  if (name == 0 || context == 0) return;
  std::lock_guard lock(Mutex());
  Queue().push_back({kind, name, context});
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
