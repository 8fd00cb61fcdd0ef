#pragma once
// GPU objects whose CPU owner died. Owners may go away on any thread and with no GL context current, so
// they only queue the names here; the GL device deletes them at the start of its next frame.
#include <cstdint>
#include <vector>

namespace eng::detail {

enum class GpuKind : uint8_t { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer };

struct GpuName {
  GpuKind kind;
  uint32_t name;
};

/// Queues a GL object for deletion (name 0 is ignored).
void QueueGpuDelete(GpuKind kind, uint32_t name);
/// Takes every queued name (the GL device calls it with its context current).
std::vector<GpuName> TakeGpuGarbage();
/// Drops the queue without deleting (the context is gone, so are its objects).
void ForgetGpuGarbage();

}  // namespace eng::detail
