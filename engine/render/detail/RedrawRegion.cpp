/*
 * Turns each collected frame into per-pass lists of item fingerprints with screen rectangles, and
 * reduces the differences between two frames to one bounding rectangle. Begin resets m_next,
 * AddPass and AddUi fill it along with the m_layout signature, and Take compares it with m_shown
 * and then swaps the two. Calls must come in that order. Passes are matched by their position in
 * the frame, and once something forces a whole redraw the remaining item work is skipped.
 */
#include "engine/render/detail/RedrawRegion.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/MaterialState.h"

namespace eng::detail {
namespace {

// More items than this in one pass are not worth pairing up: such a frame is drawn whole.
constexpr size_t kMostItems = 1024;
// Pixels added round an item's rectangle: lines, smoothing and rounding may reach past its box.
constexpr int kMargin = 2;

// An empty rectangle is neutral here; otherwise a default one at 0,0 would stretch the result to
// the window's corner. The result is a bounding box, so 10x10 boxes at 0,0 and 90,90 give 100x100.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return PixelRect{};
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

PixelRect Viewport(const CameraPass& pass) {
  return PixelRect{pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight};
}

bool SamplesRenderTexture(const DrawItem& item) {
  if (item.texture && item.texture->isRenderTexture()) return true;
  if (!item.material) return false;
  for (const auto& [name, texture] : item.material->textures())
    if (texture && texture->isRenderTexture()) return true;
  return false;
}

// Order-dependent: mixing the same values in another sequence gives another hash, so fields must
// keep their order.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v * 0xc2b2ae3d27d4eb4full;
  return ((h << 31) | (h >> 33)) * 0x9e3779b185ebca87ull;
}

// Pointers are hashed as addresses, so the identity holds only while the objects stay where they
// are.
uint64_t IdentityOf(const DrawItem& item) {
  uint64_t h = 0x9e3779b97f4a7c15ull;
  h = Mix(h, reinterpret_cast<uintptr_t>(item.renderer));
  h = Mix(h, reinterpret_cast<uintptr_t>(item.mesh));
  h = Mix(h, static_cast<uint64_t>(item.firstIndex) << 32 | item.indexCount);
  h = Mix(h, reinterpret_cast<uintptr_t>(item.material));
  return Mix(h, reinterpret_cast<uintptr_t>(item.texture));
}

}  // namespace

// Projects the eight corners of the mesh's bounds and boxes them, clipped to the viewport. A mesh
// without vertices, or one that falls outside the view, gives an empty rectangle.
PixelRect RedrawRegion::ScreenRect(const CameraPass& pass, const DrawItem& item) {
  const PixelRect view = Viewport(pass);
  if (!item.mesh || item.mesh->vertexCount() == 0) return PixelRect{};
  const Bounds b = item.mesh->bounds();
  const Mat4 m = pass.view.viewProjection * item.model;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner =
        b.center + b.extents * Vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    const Vec4 clip = m * Vec4(corner, 1.0f);
    // Written as a negation so that a NaN w also lands here; dividing by a w at or below zero
    // would mirror or blow up the corner.
    if (!(clip.w > 1e-5f)) return view;  // behind the eye (or not a number): anywhere on screen
    x0 = std::min(x0, clip.x / clip.w);
    x1 = std::max(x1, clip.x / clip.w);
    y0 = std::min(y0, clip.y / clip.w);
    y1 = std::max(y1, clip.y / clip.w);
  }
  // Maps -1..1 to the viewport's pixels: with origin 100 and size 800, 0.5 becomes 100 + 0.75 *
  // 800 = 700.
  const auto px = [&](float ndc, int origin, int size) {
    return static_cast<double>(origin) + (static_cast<double>(ndc) * 0.5 + 0.5) * size;
  };
  const double fx0 = std::floor(px(x0, view.x, view.width)) - kMargin;
  const double fx1 = std::ceil(px(x1, view.x, view.width)) + kMargin;
  const double fy0 = std::floor(px(y0, view.y, view.height)) - kMargin;
  const double fy1 = std::ceil(px(y1, view.y, view.height)) + kMargin;
  // Clamps while still in double, since casting a value beyond int's range is undefined. An item
  // far off to one side has both edges clamped to the same border and so comes out empty.
  const auto clampTo = [](double v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
  };
  const int ix0 = clampTo(fx0, view.x, view.x + view.width), ix1 = clampTo(fx1, view.x, view.x + view.width);
  const int iy0 = clampTo(fy0, view.y, view.y + view.height),
            iy1 = clampTo(fy1, view.y, view.y + view.height);
  if (ix1 <= ix0 || iy1 <= iy0) return PixelRect{};
  return PixelRect{ix0, iy0, ix1 - ix0, iy1 - iy0};
}

// The pass lists keep their old contents and capacity; passCount alone says how many belong to
// this frame.
void RedrawRegion::Begin(int width, int height) {
  m_layout = FrameSignature(width, height);
  m_next.window = PixelRect{0, 0, width, height};
  m_next.whole = false;
  m_next.passCount = 0;
}

// `sorted` must point into `items`, because positions are recovered by pointer subtraction. A
// return on `whole` may leave the entries partial, which does no harm: Take never compares the
// items of a frame marked whole.
void RedrawRegion::AddPass(const CameraPass& pass, const std::vector<DrawItem>& items,
                           const std::vector<const DrawItem*>& sorted) {
  m_layout.AddPassHeader(pass);
  if (m_next.passes.size() <= m_next.passCount) m_next.passes.resize(m_next.passCount + 1);
  std::vector<Entry>& entries = m_next.passes[m_next.passCount++];
  entries.clear();
  if (items.size() > kMostItems) m_next.whole = true;
  if (m_next.whole) return;
  std::vector<uint32_t>& order = m_order;
  order.assign(items.size(), 0);
  // Inverts the drawing order: if sorted names items 2, 0, 1, order becomes {1, 2, 0}.
  for (size_t k = 0; k < sorted.size(); ++k) {
    const auto i = static_cast<size_t>(sorted[k] - items.data());
    if (i < order.size()) order[i] = static_cast<uint32_t>(k);
  }
  // The same thing collected twice in one pass is told apart by how often it was seen before.
  std::unordered_map<uint64_t, uint32_t>& seen = m_seen;
  seen.clear();
  entries.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (item.material) {
      const ShaderProgram program = ResolveMaterialState(*item.material).program;
      if (program == ShaderProgram::ScreenCopy || program == ShaderProgram::OilPainting) m_next.whole = true;
    }
    if (SamplesRenderTexture(item)) m_next.whole = true;
    if (m_next.whole) return;
    const uint64_t identity = IdentityOf(item);
    // A fresh signature per item makes the digest depend on this item alone, not on those before
    // it.
    FrameSignature digest(0, 0);
    digest.AddItem(item);
    entries.push_back(
        Entry{Mix(identity, seen[identity]++), digest.value(), ScreenRect(pass, item), order[i]});
  }
  // Changes walks both lists in step and relies on this ordering by id.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
}

void RedrawRegion::AddUi(const std::vector<const UiDrawList*>& lists) {
  m_layout.AddUi(lists);
}

// Merges two id-sorted lists: with ids {3, 7} before and {3, 9} now, 3 is common, 7 is gone and 9
// is new.
void RedrawRegion::Changes(const std::vector<Entry>& was, const std::vector<Entry>& now, PixelRect& dirty) {
  std::vector<Common>& common = m_common;
  common.clear();
  size_t i = 0, j = 0;
  while (i < was.size() || j < now.size()) {
    if (j == now.size() || (i < was.size() && was[i].id < now[j].id)) {
      dirty = Union(dirty, was[i++].rect);  // gone
    } else if (i == was.size() || now[j].id < was[i].id) {
      dirty = Union(dirty, now[j++].rect);  // new
    } else {
      // An item with an equal digest adds nothing here but still joins `common`, since its place
      // in the drawing order may have changed.
      if (was[i].digest != now[j].digest) dirty = Union(Union(dirty, was[i].rect), now[j].rect);
      common.push_back(Common{was[i].order, now[j].order, now[j].rect});
      ++i;
      ++j;
    }
  }
  // Two that overlap and swapped places in the drawing order may show the other one in front.
  std::sort(common.begin(), common.end(), [](const Common& a, const Common& b) { return a.after < b.after; });
  // With the list in the new order, a larger `before` ahead of a smaller one is a swapped pair.
  // Places are compared relatively, so items merely shifting up after a removal do not count. The
  // work is quadratic, about 524,000 pairs at 1024 items, hence kMostItems.
  for (size_t a = 0; a < common.size(); ++a)
    for (size_t b = a + 1; b < common.size(); ++b)
      if (common[a].before > common[b].before)
        dirty = Union(dirty, Intersection(common[a].rect, common[b].rect));
}

PixelRect RedrawRegion::Take(bool keptLast) {
  m_next.layout = m_layout.value();
  m_next.valid = true;
  PixelRect dirty;
  // Equal pass counts are also what makes indexing m_shown.passes by p valid below.
  const bool whole = !keptLast || !m_shown.valid || m_next.whole || m_shown.whole ||
                     m_shown.layout != m_next.layout || m_shown.passCount != m_next.passCount ||
                     !(m_shown.window == m_next.window);
  if (whole) {
    dirty = m_next.window;
  } else {
    for (size_t p = 0; p < m_next.passCount; ++p) Changes(m_shown.passes[p], m_next.passes[p], dirty);
    dirty = Intersection(dirty, m_next.window);
  }
  // Swapping hands the old frame's vectors to the next collection for reuse; m_next is stale until
  // Begin.
  std::swap(m_shown, m_next);
  return dirty;
}

}  // namespace eng::detail
