/*
 * Fills a caller-owned list with pointers to the items and sorts it in one pass, leaving the items
 * themselves in place.
 */
#include "engine/render/detail/RenderQueueSort.h"

#include <algorithm>

#include "engine/render/Shader.h"

namespace eng::detail {

// The pointers in `out` last only as long as `items` is not resized or destroyed.
void SortForDrawing(const std::vector<DrawItem>& items, std::vector<const DrawItem*>& out) {
  out.clear();
  out.reserve(items.size());
  for (const DrawItem& d : items) out.push_back(&d);
  std::sort(out.begin(), out.end(), [](const DrawItem* a, const DrawItem* b) {
    const bool ta = a->queue > RenderQueue::GeometryLast, tb = b->queue > RenderQueue::GeometryLast;
    if (ta != tb) return !ta;
    if (!ta) {
      if (a->queue != b->queue) return a->queue < b->queue;
      if (a->distance != b->distance) return a->distance < b->distance;
      return a->sequence < b->sequence;
    }
    // Sorting order outranks distance: order 1 at distance 50 is drawn after order 0 at distance
    // 5.
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    if (a->queue != b->queue) return a->queue < b->queue;
    if (a->distance != b->distance) return a->distance > b->distance;
    // std::sort is not stable, so the sequence has to settle ties.
    return a->sequence < b->sequence;
  });
}

}  // namespace eng::detail
