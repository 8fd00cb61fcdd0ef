#pragma once
// RenderTexture is a picture a camera draws into (the AR view, snapshots) and that materials and canvas
// images can then show like any texture. It lives only on the GPU; its pixels are read back on request.
// Shared like any texture; a camera keeps a plain pointer, so whoever sets a camera's target keeps the
// render texture alive while the camera uses it.
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

class RenderTexture : public Texture {
 public:
  /// A colour target of width × height pixels, with a depth (and stencil) buffer when `depthBits` > 0.
  RenderTexture(int width, int height, int depthBits = 24);
  ~RenderTexture() override;

  bool isRenderTexture() const override { return true; }
  int depthBits() const { return m_depthBits; }
  /// Changes the size (the GPU side is made again on next use).
  void Resize(int width, int height);

  /// Reads the last drawn pixels (top row first); empty with the null renderer or before any drawing.
  std::vector<uint8_t> ReadPixels();

  struct TargetState {
    uint32_t framebuffer = 0, depthBuffer = 0;
    int width = 0, height = 0;
    uint32_t context = 0;
  };
  TargetState& target() const { return m_target; }

 private:
  int m_depthBits;
  mutable TargetState m_target;
};

}  // namespace eng
