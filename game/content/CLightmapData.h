#pragma once
// CLightmapData carries the light-map values the scene configuration gives one mesh renderer of a placed
// decoration: which light map it samples and the scale-offset into it. The renderer draws no light maps;
// the values are kept with the object (and copied with it) for content that bakes them. Owned by its game
// object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace mossgrove {

class CLightmapData : public eng::Copyable<CLightmapData> {
 public:
  int lightmapIndex = -1;
  eng::Vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
};

}  // namespace mossgrove
