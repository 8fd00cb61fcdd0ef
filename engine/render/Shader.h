#pragma once
// Shader describes the few GPU programs the renderer has and maps the content's shader names onto them.
// A material names a shader ("Standard", "Unlit/Color", "Sprites/Default", ...); Shader::Find turns the
// name into the program that draws it, its default render queue and the properties it reads. A name the
// renderer does not know draws with the lit program, and the log says so once per name. GL-free: the GL
// device compiles the programs; the null device never does.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class ShaderProgram : unsigned char {
  Lit,       // directional light + ambient; blend, depth writing and cut-out from the material
  Unlit,     // colour × texture × vertex colour, opaque unless the material's blend says otherwise
  Sprite,    // colour × texture × vertex colour, alpha blended, no depth writing, no culling
  Particle,  // as Sprite, blended by the material (alpha or premultiplied)
  Additive,  // as Sprite, added to what is behind
  Text,      // glyph atlas alpha × colour, alpha blended
  // Full-screen pictures (ScreenQuad): drawn over the whole viewport behind everything else, no depth.
  ScreenCopy,   // the picture × colour as it is
  OilPainting,  // the picture as an oil painting: a Kuwahara-style filter ("_BrushSize" texels)
};

/// Blend factors as numbered by the content ("_SrcBlend" / "_DstBlend" values).
enum class BlendFactor : int {
  Zero = 0,
  One = 1,
  DstColor = 2,
  SrcColor = 3,
  OneMinusDstColor = 4,
  SrcAlpha = 5,
  OneMinusSrcColor = 6,
  DstAlpha = 7,
  OneMinusDstAlpha = 8,
  SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10,
};

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
/// Queues above this are drawn back to front after the opaque ones.
inline constexpr int GeometryLast = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

struct ShaderInfo {
  std::string name;  // as asked for
  ShaderProgram program = ShaderProgram::Lit;
  int renderQueue = RenderQueue::Geometry;
  /// Fixed blending for the program (Sprite/Particle/Additive/Text); Lit and Unlit read the material.
  bool blendFromMaterial = true;
  bool known = true;  // false for a name that fell back to the lit program
  /// Properties the program reads (Material::HasProperty answers true for them).
  const std::vector<std::string>* properties = nullptr;
};

class Shader {
 public:
  /// The program for a shader name. Unknown names give the lit program; the first time a name is seen
  /// the log says "Shader: unknown shader '<name>', drawing with the lit shader".
  static const ShaderInfo& Find(std::string_view name);
  /// True for names the renderer maps on purpose.
  static bool IsKnown(std::string_view name);
};

}  // namespace eng
