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
  uint32_t context;  // names are only meaningful in the context that made them
};

/// Queues a GL object of the given context for deletion (name 0 is ignored).
void QueueGpuDelete(GpuKind kind, uint32_t name, uint32_t context);
/// Takes every queued name (the GL device calls it with its context current).
std::vector<GpuName> TakeGpuGarbage();
/// Drops the queue without deleting (the context is gone, so are its objects).
void ForgetGpuGarbage();

}  // namespace eng::detail
