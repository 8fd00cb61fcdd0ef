#pragma once
// TextMesh is a 3D text label in the scene (the number on a warp piece): a text drawn flat on the
// object's xy plane, facing its -z side, placed by an anchor and aligned line by line. One raster pixel of
// the font is characterSize / 10 world units, so fontSize 40 with characterSize 0.25 gives lines of about
// one unit. The glyphs come from the canvas's fonts: engine/ui installs a TextMeshShaper at start (the
// renderer has no fonts of its own); without one a label draws nothing and the log says so once.
// Owned by its game object; copies keep the text and settings.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

enum class TextMeshAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
enum class TextMeshAlignment : uint8_t { Left, Center, Right };

/// What a label asks the shaper for: its text laid out at `fontSize` raster pixels, lines aligned.
struct TextMeshRequest {
  std::string_view text;  // UTF-8, lines broken at "\n"
  std::string_view font;  // a font name the canvas knows; empty for its default
  int fontSize = 40;
  TextMeshAlignment alignment = TextMeshAlignment::Left;
  float lineSpacing = 1.0f;
};

/// The laid-out glyphs: quads in raster pixels, y up, with the block's top-left corner at (0, 0) (so the
/// glyphs lie at negative y), and the atlases they sample (a fallback font has its own).
struct TextMeshShape {
  struct Quad {
    Vec2 p0, p1;    // lower-left and upper-right corner
    Vec2 uv0, uv1;  // texture coordinates of those corners
    int atlas = 0;  // index into atlases
  };
  std::vector<std::shared_ptr<Texture>> atlases;
  std::vector<Quad> quads;
  Vec2 size{0.0f};  // the block's width and height in raster pixels
};

class TextMeshShaper {
 public:
  virtual ~TextMeshShaper() = default;
  /// Lays out the request; false when it cannot (unknown font and no default).
  virtual bool Shape(const TextMeshRequest& request, TextMeshShape& out) = 0;
  /// Changes whenever earlier shapes' atlas positions become void (an atlas that started over).
  virtual uint64_t generation() const = 0;
};

class TextMesh : public Copyable<TextMesh, Renderer> {
 public:
  TextMesh();
  TextMesh(const TextMesh& other);

  /// Installs the glyph source every label uses (null removes it).
  static void SetShaper(std::shared_ptr<TextMeshShaper> shaper);
  static TextMeshShaper* shaper();

  const std::string& text() const { return m_text; }
  void SetText(std::string text);
  const std::string& font() const { return m_font; }
  void SetFont(std::string font);
  int fontSize() const { return m_fontSize; }
  void SetFontSize(int size);
  float characterSize() const { return m_characterSize; }
  void SetCharacterSize(float size);
  TextMeshAnchor anchor() const { return m_anchor; }
  void SetAnchor(TextMeshAnchor a);
  TextMeshAlignment alignment() const { return m_alignment; }
  void SetAlignment(TextMeshAlignment a);
  float lineSpacing() const { return m_lineSpacing; }
  void SetLineSpacing(float s);
  Color color() const { return m_color; }
  void SetColor(Color c);

  Bounds worldBounds() const override;
  bool hasBounds() const override;
  void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) override;
  void PrepareFrame(float deltaTime) override;

 private:
  void MarkDirty() { m_dirty = true; }
  void Rebuild();

  std::string m_text;
  std::string m_font;
  int m_fontSize = 40;
  float m_characterSize = 0.25f;
  TextMeshAnchor m_anchor = TextMeshAnchor::MiddleCenter;
  TextMeshAlignment m_alignment = TextMeshAlignment::Center;
  float m_lineSpacing = 1.0f;
  Color m_color{1, 1, 1, 1};

  bool m_dirty = true;
  uint64_t m_shapedGeneration = 0;
  const TextMeshShaper* m_shapedWith = nullptr;
  std::vector<std::shared_ptr<Texture>> m_atlases;  // atlas i draws sub-mesh i
  std::shared_ptr<Mesh> m_mesh;
};

}  // namespace eng
