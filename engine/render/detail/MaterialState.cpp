/*
 * Translates a material's named properties, keywords and shader program into a flat set of render
 * state. ResolveMaterialState first fills in what all programs share, then branches: lit and unlit
 * materials choose their own blending and depth writes, while the other programs have these
 * largely fixed. Fields a branch leaves alone keep the defaults of MaterialState.
 */
#include "engine/render/detail/MaterialState.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace eng::detail {
namespace {
// Rounds to the nearest whole number, then uses it as the enum value, so the order of BlendFactor
// matters. 4.6 gives 5 and 10.4 gives 10, but 10.5 rounds to 11 and gives the fallback.
BlendFactor FactorFrom(float v, BlendFactor fallback) {
  const int i = static_cast<int>(std::lround(v));
  if (i < 0 || i > 10) return fallback;
  return static_cast<BlendFactor>(i);
}
}  // namespace

MaterialState ResolveMaterialState(const Material& m) {
  MaterialState s;
  const ShaderInfo& info = m.shader();
  s.program = info.program;
  s.lit = info.program == ShaderProgram::Lit;
  s.color = m.GetColor("_Color");
  s.mainTexST = m.GetVector("_MainTex_ST");
  s.texture = m.mainTexture().get();
  s.transparentQueue = m.renderQueue() > RenderQueue::GeometryLast;
  s.glossiness = std::clamp(m.GetFloat("_Glossiness"), 0.0f, 1.0f);

  switch (info.program) {
    case ShaderProgram::Lit:
    case ShaderProgram::Unlit: {
      s.src = FactorFrom(m.GetFloat("_SrcBlend"), BlendFactor::One);
      s.dst = FactorFrom(m.GetFloat("_DstBlend"), BlendFactor::Zero);
      // One and Zero give source * 1 + destination * 0, the same as plain overwriting, so blending
      // stays off.
      s.blend = !(s.src == BlendFactor::One && s.dst == BlendFactor::Zero);
      s.zWrite = m.GetFloat("_ZWrite") >= 0.5f;
      // Without the keyword, _Cutoff is ignored even if the material sets it.
      if (m.IsKeywordEnabled("_ALPHATEST_ON")) s.cutoff = std::clamp(m.GetFloat("_Cutoff"), 0.0f, 1.0f);
      s.premultiply = m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
      if (s.lit) s.emission = m.GetColor("_EmissionColor");
      break;
    }
    case ShaderProgram::Sprite:
    case ShaderProgram::Text:
      s.blend = true;
      s.src = BlendFactor::SrcAlpha;
      s.dst = BlendFactor::OneMinusSrcAlpha;
      s.zWrite = false;
      s.cullBack = false;
      break;
    case ShaderProgram::Particle:
    case ShaderProgram::Additive: {
      s.blend = true;
      // Premultiplied colours already contain their alpha, so the source factor is One; SrcAlpha
      // would apply it twice. The choice rests on the shader's name.
      const bool premul = info.name.find("Premultiply") != std::string::npos;
      s.src = premul ? BlendFactor::One : BlendFactor::SrcAlpha;
      s.dst = info.program == ShaderProgram::Additive ? BlendFactor::One : BlendFactor::OneMinusSrcAlpha;
      s.zWrite = false;
      s.cullBack = false;
      // The classic particle shaders tint by twice "_TintColor"; plain "_Color" is taken as it is.
      if (m.IsSet("_TintColor") && !m.IsSet("_Color")) {
        const Color t = m.GetColor("_TintColor");
        // A tint of 0.5 gives 1.0, leaving the texture's brightness as it is. Nothing is clamped,
        // so 0.8 gives 1.6.
        s.color = Color{t.r * 2, t.g * 2, t.b * 2, t.a * 2};
      }
      break;
    }
    case ShaderProgram::ScreenCopy:
    case ShaderProgram::OilPainting:
      s.zWrite = false;
      s.cullBack = false;
      // Unset gives 3; set values are held to 1..8, so 0 becomes 1 and 20 becomes 8.
      s.brushSize = std::clamp(m.IsSet("_BrushSize") ? m.GetFloat("_BrushSize") : 3.0f, 1.0f, 8.0f);
      break;
  }
  return s;
}

}  // namespace eng::detail
