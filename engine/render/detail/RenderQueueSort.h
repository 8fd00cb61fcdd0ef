#pragma once
// The order one camera draws its items in. Opaque items (queue up to 2500) first, by queue, then grouped
// by material, then front to back (so hidden pixels are rejected early). Transparent items after them,
// by sorting order, then queue, then back to front (so what is behind shows through what is in front),
// equal keys keeping the order they were collected in. Internal to engine/render.
#include <vector>

#include "engine/render/DrawItem.h"

namespace eng::detail {

void SortForDrawing(const std::vector<DrawItem>& items, std::vector<const DrawItem*>& out);

}  // namespace eng::detail
