#pragma once
// BoardMaterial switches a lit material between the standard blend modes, the way the pieces turn
// see-through and back: 0 opaque, 1 cut-out, 2 fade (alpha blended), 3 transparent (premultiplied).
// It writes "_SrcBlend", "_DstBlend", "_ZWrite", the alpha keywords and the render queue, which the
// renderer reads for every lit material.
namespace eng {
class Material;
}

namespace mossgrove {

class BoardMaterial {
 public:
  enum BlendMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };
  static void SetupMaterialWithBlendMode(eng::Material& material, int blendMode);
};

}  // namespace mossgrove
