#pragma once
// The back end the frame walk draws through: the GL device, or the null device of headless runs that
// accepts everything and draws nothing. Internal to engine/render.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawItem.h"

namespace eng {
class RenderTexture;
class Window;
struct UiDrawList;
}  // namespace eng

namespace eng::detail {

struct LightingState {
  Vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels (world)
  Color lightColor{0, 0, 0, 1};            // colour × intensity; black without a light
  Color ambientSky{0, 0, 0, 1};
  Color ambientGround{0, 0, 0, 1};
};

/// A rectangle of the window's pixels, origin at the bottom left.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  long area() const { return empty() ? 0 : static_cast<long>(width) * height; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct CameraPass {
  RenderView view;
  RenderTexture* target = nullptr;                                          // null: the window
  int viewportX = 0, viewportY = 0, viewportWidth = 1, viewportHeight = 1;  // pixels of the target
  bool clearColor = true;
  bool clearDepth = true;
  Color background{0, 0, 0, 1};
  LightingState lighting;
};

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual bool isNull() const = 0;
  /// Starts a frame on the window's drawable of the given size. Only `redraw` of the window is drawn
  /// this frame (cameras and canvases alike); the rest keeps the picture of the frame before, which is
  /// shown again whole.
  virtual void BeginFrame(int width, int height, const PixelRect& redraw) = 0;
  /// True when the device still holds the last finished frame's picture at this size, so a frame may
  /// draw only part of the window.
  virtual bool keepsFrame(int /*width*/, int /*height*/) const { return false; }
  /// True when a frame of this size can be drawn neither into the device's own frame buffer nor into the
  /// window (which has no depth buffer of its own): the window must be made again with one.
  virtual bool needsWindowDepth(int /*width*/, int /*height*/) { return false; }
  /// Gives up the device's own frame buffer (picture and depth) while the screen is quiet; the window
  /// keeps showing its last picture. The next frame makes the buffer again and draws the whole window.
  virtual void ReleaseFrame() {}
  /// True while the device holds its own frame buffer.
  virtual bool holdsFrameBuffer() const { return false; }
  /// Draws sorted items (opaque first, then transparent, as ordered by the caller).
  virtual void DrawCamera(const CameraPass& pass, const std::vector<const DrawItem*>& items) = 0;
  /// Draws canvas lists over everything, in the given order, on the window; their 3D batches are lit
  /// by `lighting`.
  virtual void DrawUi(const std::vector<const UiDrawList*>& lists, int width, int height,
                      const LightingState& lighting) = 0;
  /// Reads the window's finished frame as RGBA8, top row first. False when there is nothing to read.
  virtual bool ReadFrame(int width, int height, std::vector<uint8_t>& rgba) = 0;
  /// Reads a render texture, top row first.
  virtual bool ReadTexture(RenderTexture& texture, std::vector<uint8_t>& rgba) = 0;
  virtual void EndFrame() = 0;
  /// Blocks until the GPU is idle.
  virtual void Finish() {}
  /// Counters of the last frame (draw calls, triangles) for the benchmarks.
  virtual uint32_t drawCalls() const { return 0; }
};

std::unique_ptr<RenderDevice> MakeNullDevice();
/// The GL device on the window's current context; null (logged) when the context is unusable. Where its
/// own frame buffer cannot be made and the window has no depth buffer, the window is made again with
/// one (logged once) and every frame is drawn whole into it.
std::unique_ptr<RenderDevice> MakeGlDevice(Window& window);
/// Tests: the GL device's own frame buffer "cannot be made" while set (the path of a driver that refuses).
void RefuseFrameBufferForTests(bool refuse);

}  // namespace eng::detail
