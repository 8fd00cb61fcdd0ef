#pragma once
// A strip of quads along a polyline that always faces the camera: what line and trail renderers draw.
// Internal to engine/render.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawItem.h"

namespace eng {
class Mesh;
}

namespace eng::detail {

struct RibbonPoint {
  Vec3 position;  // world
  float width;
  Color color;
  float u;  // texture coordinate along the strip
};

/// Rebuilds `mesh` as the camera-facing strip through the points (fewer than two points: empty). Corners
/// are mitred, the mitre capped so a hairpin turn never spikes.
void BuildRibbon(const std::vector<RibbonPoint>& points, const RenderView& view, bool loop, Mesh& mesh);

/// The box around the points, grown by half the widest width.
Bounds RibbonBounds(const std::vector<RibbonPoint>& points);

}  // namespace eng::detail
