/*
 * Each mode writes the blend factors, depth writing, all three alpha keywords and the queue, so
 * nothing lingers from the mode before.
 */
#include "game/board/BoardMaterial.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace mossgrove {

void BoardMaterial::SetupMaterialWithBlendMode(eng::Material& m, int blendMode) {
  using eng::BlendFactor;
  auto factors = [&m](BlendFactor src, BlendFactor dst, bool zWrite) {
    m.SetInt("_SrcBlend", static_cast<int>(src));
    m.SetInt("_DstBlend", static_cast<int>(dst));
    m.SetInt("_ZWrite", zWrite ? 1 : 0);
  };
  switch (blendMode) {
    case Cutout:
      factors(BlendFactor::One, BlendFactor::Zero, true);
      m.EnableKeyword("_ALPHATEST_ON");
      m.DisableKeyword("_ALPHABLEND_ON");
      m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
      m.SetRenderQueue(eng::RenderQueue::AlphaTest);
      break;
    case Fade:
      // Colour is weighted by alpha here: 0.8 at alpha 0.5 over 0.2 gives 0.4 + 0.1 = 0.5.
      factors(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, false);
      m.DisableKeyword("_ALPHATEST_ON");
      m.EnableKeyword("_ALPHABLEND_ON");
      m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
      m.SetRenderQueue(eng::RenderQueue::Transparent);
      break;
    case Transparent:
      // The source is added unweighted, so the same colours would give 0.9 unless the shader has
      // already multiplied by alpha, which the premultiply keyword asks for.
      factors(BlendFactor::One, BlendFactor::OneMinusSrcAlpha, false);
      m.DisableKeyword("_ALPHATEST_ON");
      m.DisableKeyword("_ALPHABLEND_ON");
      m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
      m.SetRenderQueue(eng::RenderQueue::Transparent);
      break;
    case Opaque:
    // An unknown mode number ends up opaque.
    default:
      factors(BlendFactor::One, BlendFactor::Zero, true);
      m.DisableKeyword("_ALPHATEST_ON");
      m.DisableKeyword("_ALPHABLEND_ON");
      m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
      m.SetRenderQueue(-1);  // the shader's own queue
      break;
  }
}

}  // namespace mossgrove
