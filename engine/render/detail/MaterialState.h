#pragma once
// What a material means to the GPU: which program, how it blends, whether it writes depth, culls back
// faces, cuts out or premultiplies, and the colours and texture it draws with. Worked out from the
// material alone (no GL), so the blend-mode rules are testable headless. Internal to engine/render.
#include "engine/core/Math.h"
#include "engine/render/Shader.h"

namespace eng {
class Material;
class Texture;
}  // namespace eng

namespace eng::detail {

struct MaterialState {
  ShaderProgram program = ShaderProgram::Lit;
  bool lit = true;
  bool blend = false;
  BlendFactor src = BlendFactor::One;
  BlendFactor dst = BlendFactor::Zero;
  bool zWrite = true;
  bool cullBack = true;
  float cutoff = -1.0f;  // alpha below it is discarded; negative = no cut-out
  bool premultiply = false;
  Color color{1, 1, 1, 1};
  Color emission{0, 0, 0, 1};
  Vec4 mainTexST{1, 1, 0, 0};        // uv scale (xy) and offset (zw)
  const Texture* texture = nullptr;  // null samples white
  float glossiness = 0.5f;
  /// Oil painting: the filter's reach in texels of the picture.
  float brushSize = 0.0f;
  /// True when the queue puts it in the back-to-front pass.
  bool transparentQueue = false;
};

MaterialState ResolveMaterialState(const Material& material);

}  // namespace eng::detail
