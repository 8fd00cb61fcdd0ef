#pragma once
// DrawItem is one thing to draw for one camera: geometry, material and placement, with the keys the
// renderer sorts by. Renderers fill them in CollectDraws; the pointers are valid only for that frame.
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

class Mesh;
class Material;
class Renderer;
class Texture;

struct DrawItem {
  const Mesh* mesh = nullptr;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;  // 0 = to the end of the mesh
  const Material* material = nullptr;
  Mat4 model{1.0f};
  int queue = 2000;       // the material's render queue
  int sortingOrder = 0;   // the renderer's sorting order
  float distance = 0;     // from the camera, for back-to-front and front-to-back ordering
  uint64_t sequence = 0;  // stable tie-break: the order the items were collected in
  const Renderer* renderer = nullptr;
  const Texture* texture = nullptr;  // overrides the material's "_MainTex" (a sprite's picture)
  bool twoSided = false;  // drawn without back-face culling whatever the material says (ribbons, sprites)
};

/// What a renderer knows about the camera it is collecting for (billboards face it).
struct RenderView {
  Vec3 position{0.0f};
  Vec3 forward{0.0f, 0.0f, 1.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProjection{1.0f};
  bool orthographic = false;
  int pixelWidth = 1, pixelHeight = 1;
  /// The camera's index in this frame's camera list (renderers that build per-camera geometry key on it).
  int index = 0;
};

}  // namespace eng
