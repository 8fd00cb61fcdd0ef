#pragma once
// The order one camera draws its items in. Opaque items (queue up to 2500) first, by queue, then front to
// back whatever their material (so hidden pixels are rejected before they are shaded: a large floor
// behind the table is drawn last and shades only where it shows). Transparent items after them,
// by sorting order, then queue, then back to front (so what is behind shows through what is in front),
// equal keys keeping the order they were collected in. Internal to engine/render.
#include <vector>

#include "engine/render/DrawItem.h"

namespace eng::detail {

void SortForDrawing(const std::vector<DrawItem>& items, std::vector<const DrawItem*>& out);

}  // namespace eng::detail
