#pragma once
// Graphics is the renderer's front: it starts the GL device on the window (or the null device for
// headless runs) and draws one frame when the frame loop's render stage calls RenderFrame. A frame: trails
// and bursts move on; every enabled camera, lowest depth first, draws the renderers on its layers that lie
// in its view (opaque ones by render queue, front to back; then transparent ones by sorting order, render
// queue and distance, back to front); the canvases' draw lists go over everything; the frame is shown;
// behaviours hear which renderers became visible or invisible. What a frame would draw is collected
// first, and the frame is drawn and shown only when that differs from the picture last shown (its
// signature: detail/FrameSignature.h), when a picture is asked for, or when the window needs repainting:
// a screen where nothing moves costs no drawing at all, and nothing outside the renderer has to ask. Once
// kQuietFrames frames in a row have shown nothing new, the renderer gives up its own frame buffer (the
// picture a partial redraw draws over, and its depth); the window keeps showing its last picture, and the
// next frame makes the buffer again and is drawn whole. While the window is minimised nothing is drawn. The
// null device runs the same walk (culling and visibility included) and draws nothing, so headless runs see
// the same visibility as windowed ones.
//
// Owned by the program: Init at start after the window opens, Shutdown before the window closes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/UiDrawList.h"

namespace eng {

class Window;

struct FrameStats {
  uint32_t cameras = 0;
  uint32_t drawItems = 0;  // collected after culling, all cameras
  uint32_t culled = 0;     // renderers left out by the view test
  uint32_t drawCalls = 0;  // GL draw calls (0 with the null device)
  uint32_t canvasLists = 0;
  /// Pixels of the window drawn this frame; the rest kept the picture of the frame before.
  long redrawnPixels = 0;
  bool drawn = false;  // false when the frame was skipped (minimised) or headless
  /// A new picture was made: drawn and shown, or on the null device the walk that stands for it.
  bool presented = false;
};

class Graphics {
 public:
  /// Frames in a row without a new picture after which the screen counts as quiet (a second at 30
  /// frames a second): the renderer's own frame buffer is given up then, and what else a program gives
  /// back while quiet can follow the same count.
  static constexpr int kQuietFrames = 30;

  /// Starts drawing into the window's GL context; with a null window, or when the context is unusable
  /// (logged), the null device is used and false returned.
  static bool Init(Window* window);
  /// The null device: every API works, nothing is drawn.
  static void InitNull();
  static void Shutdown();
  static bool isNull();
  static bool isStarted();

  /// The frame loop's render stage (ARCHITECTURE §5 step 6). Safe to call headless.
  static void RenderFrame();

  /// The canvases' draw lists: engine/ui installs one source, called once per drawn frame after the
  /// cameras; it appends the lists to draw (they must stay valid until RenderFrame returns). The lists
  /// are drawn in ascending sortingOrder, equal orders in the order given.
  using CanvasSource = std::function<void(std::vector<const UiDrawList*>& out)>;
  static void SetCanvasSource(CanvasSource source);
  /// A list drawn over every canvas while set (a debugging overlay); null takes it away. It counts as
  /// what the frame shows: a frame is drawn again when it changes, and not while it stays the same.
  static void SetOverlay(const UiDrawList* list);

  /// Asks the next drawn frame to be kept as RGBA8 pixels (read before it is shown).
  static void RequestCapture();
  /// The captured frame (top row first) and its size; false when none was captured since the request.
  static bool TakeCapture(std::vector<uint8_t>& rgba, int& width, int& height);

  static const FrameStats& lastFrameStats();
  /// Frames drawn and shown since the process started (the null device counts the frames it would show).
  static long presentedFrames();
  /// Draws every frame, changed or not (benchmarks that time the drawing itself).
  static void SetRedrawEveryFrame(bool every);
  /// The next frame is drawn whatever it shows (the picture on screen was lost).
  static void Invalidate();
  /// Waits until the GPU has finished everything drawn so far (benchmarks time whole frames with it; on
  /// Mesa's llvmpipe the raster work runs on its own threads after RenderFrame returns). No-op headless.
  static void WaitForGpu();

 private:
  static void DeliverCaptures(bool screenshotDue, int width, int height);
};

}  // namespace eng
