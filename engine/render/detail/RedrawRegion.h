#pragma once
// RedrawRegion finds the part of the window whose picture differs from the frame shown last, so a frame
// in which a few things change (pieces glowing, a ball rolling over a still table) draws only their
// rectangle and keeps the rest of the picture; a software rasteriser's cost follows the pixels drawn.
// Each window camera's items are matched with the last shown frame's by identity (renderer, mesh range,
// material, picture, and how often that was already seen in the pass). An item whose digest moved, that
// came or that went marks its rectangle on screen, old and new; two items that overlap and are drawn in
// the other order than before mark their overlap. Anything else that changed marks the whole window: its
// size, the number of window cameras or one's pass (viewport, clears, matrices, lighting), the canvases,
// an item drawn over the whole view or sampling a render texture's pixels.
// Owned by the frame walk; internal to engine/render. Cost: one digest and eight corners per item.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/detail/FrameSignature.h"
#include "engine/render/detail/RenderDevice.h"

namespace eng::detail {

class RedrawRegion {
 public:
  /// Starts collecting a frame of a window of this size.
  void Begin(int width, int height);
  /// A camera drawing into the window: its items in collection order and in drawing order (`sorted`
  /// points into `items`).
  void AddPass(const CameraPass& pass, const std::vector<DrawItem>& items,
               const std::vector<const DrawItem*>& sorted);
  void AddUi(const std::vector<const UiDrawList*>& lists);
  /// The rectangle of the window that must be drawn to turn the frame last taken into this one (the
  /// whole window when there was none, or when `keptLast` says its picture is gone; empty when the two
  /// are alike), and this frame becomes the one shown.
  PixelRect Take(bool keptLast);
  /// The next frame is drawn whole.
  void Forget() { m_shown.valid = false; }

  /// Where an item's mesh lands in the pass's viewport, a pixel or two wider; the whole viewport when a
  /// corner lies behind the camera.
  static PixelRect ScreenRect(const CameraPass& pass, const DrawItem& item);

 private:
  struct Entry {
    uint64_t id = 0;      // identity in the pass
    uint64_t digest = 0;  // what it draws
    PixelRect rect;
    uint32_t order = 0;  // place in drawing order
  };
  struct Frame {
    uint64_t layout = 0;  // size, passes, canvases
    bool whole = false;   // something in it is redrawn whole every frame
    std::vector<std::vector<Entry>> passes;
    size_t passCount = 0;
    PixelRect window;
    bool valid = false;
  };
  // An item both frames draw: its places in the two drawing orders and where it is now.
  struct Common {
    uint32_t before, after;
    PixelRect rect;
  };
  void Changes(const std::vector<Entry>& was, const std::vector<Entry>& now, PixelRect& dirty);

  Frame m_shown, m_next;
  // Working lists kept from frame to frame, so a frame allocates nothing once they have grown.
  std::vector<uint32_t> m_order;
  std::unordered_map<uint64_t, uint32_t> m_seen;
  std::vector<Common> m_common;
  FrameSignature m_layout{0, 0};
};

}  // namespace eng::detail
