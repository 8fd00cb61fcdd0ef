/*
 * Handles the size, release and read-back of a texture that has no pixels on the CPU side.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/detail/GpuGarbage.h"
#include "engine/render/detail/RenderDeviceAccess.h"

namespace eng {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(GpuOnly{}, width, height), m_depthBits(std::max(0, depthBits)) {}

RenderTexture::~RenderTexture() {
  // Each name is queued with its context, since GL names mean nothing outside the context that
  // made them.
  detail::QueueGpuDelete(detail::GpuKind::Framebuffer, m_target.framebuffer, m_target.context);
  detail::QueueGpuDelete(detail::GpuKind::Renderbuffer, m_target.depthBuffer, m_target.context);
}

void RenderTexture::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Compared after clamping, so resizing a 1 × 1 target to 0 × 0 changes nothing.
  if (width == this->width() && height == this->height()) return;
  SetSize(width, height);
  Touch();
}

std::vector<uint8_t> RenderTexture::ReadPixels() {
  std::vector<uint8_t> out;
  if (detail::RenderDevice* dev = detail::CurrentDevice()) dev->ReadTexture(*this, out);
  return out;
}

}  // namespace eng
