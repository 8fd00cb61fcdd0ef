/*
 * Lays out text through an installed shaper and bakes the glyph quads into a mesh with one
 * sub-mesh per atlas. Setters only mark the label dirty; PrepareFrame does the rebuild, so several
 * changes in a frame cost one shaping, and it has to run before CollectDraws for a change to show.
 * PrepareFrame also compares the installed shaper and its generation with those last used, which
 * refreshes labels nobody touched. Character size, anchor and colour are stored in the vertices,
 * so they need a rebuild too.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
std::shared_ptr<TextMeshShaper>& Shaper() {
  static std::shared_ptr<TextMeshShaper> s;
  return s;
}
// Shared by all labels, so the missing shaper is logged once per run, not once per label.
bool g_toldNoShaper = false;
}  // namespace

void TextMesh::SetShaper(std::shared_ptr<TextMeshShaper> shaper) {
  Shaper() = std::move(shaper);
}
TextMeshShaper* TextMesh::shaper() {
  return Shaper().get();
}

TextMesh::TextMesh() : m_mesh(std::make_shared<Mesh>()) {
  SetSharedMaterial(std::make_shared<Material>("GUI/Text Shader"));
}

// Leaves the atlases and shaper marks at their defaults and the mesh empty; m_dirty starts true,
// so the copy is shaped at its own first PrepareFrame.
TextMesh::TextMesh(const TextMesh& o)
    : Copyable(o),
      m_text(o.m_text),
      m_font(o.m_font),
      m_fontSize(o.m_fontSize),
      m_characterSize(o.m_characterSize),
      m_anchor(o.m_anchor),
      m_alignment(o.m_alignment),
      m_lineSpacing(o.m_lineSpacing),
      m_color(o.m_color),
      m_mesh(std::make_shared<Mesh>()) {}

void TextMesh::SetText(std::string text) {
  if (text == m_text) return;
  m_text = std::move(text);
  MarkDirty();
}
void TextMesh::SetFont(std::string font) {
  if (font == m_font) return;
  m_font = std::move(font);
  MarkDirty();
}
void TextMesh::SetFontSize(int size) {
  size = std::clamp(size, 1, 512);
  if (size == m_fontSize) return;
  m_fontSize = size;
  MarkDirty();
}
void TextMesh::SetCharacterSize(float size) {
  m_characterSize = std::max(0.0f, size);
  MarkDirty();
}
void TextMesh::SetAnchor(TextMeshAnchor a) {
  m_anchor = a;
  MarkDirty();
}
void TextMesh::SetAlignment(TextMeshAlignment a) {
  m_alignment = a;
  MarkDirty();
}
void TextMesh::SetLineSpacing(float s) {
  m_lineSpacing = s;
  MarkDirty();
}
void TextMesh::SetColor(Color c) {
  m_color = c;
  MarkDirty();
}

void TextMesh::PrepareFrame(float) {
  TextMeshShaper* s = shaper();
  if (s && (s != m_shapedWith || s->generation() != m_shapedGeneration)) m_dirty = true;
  if (m_dirty) Rebuild();
}

void TextMesh::Rebuild() {
  // Cleared first, so a shaping that fails is not tried again each frame but only after a setter
  // or the shaper changes something. The mesh and atlases are emptied before the early returns,
  // which therefore leave a label that draws nothing.
  m_dirty = false;
  m_mesh->Clear();
  m_atlases.clear();
  TextMeshShaper* s = shaper();
  m_shapedWith = s;
  if (m_text.empty()) return;
  if (!s) {
    if (!g_toldNoShaper) LogWarning("TextMesh: no glyph source is installed; 3D text labels draw nothing");
    g_toldNoShaper = true;
    return;
  }
  m_shapedGeneration = s->generation();
  TextMeshRequest req;
  req.text = m_text;
  req.font = m_font;
  req.fontSize = m_fontSize;
  req.alignment = m_alignment;
  req.lineSpacing = m_lineSpacing;
  TextMeshShape shape;
  if (!s->Shape(req, shape) || shape.quads.empty() || shape.atlases.empty()) return;
  m_atlases = shape.atlases;
  // One sub-mesh per atlas, so a label mixing a font and its fallback draws in two calls.
  std::stable_sort(
      shape.quads.begin(), shape.quads.end(),
      [](const TextMeshShape::Quad& a, const TextMeshShape::Quad& b) { return a.atlas < b.atlas; });
  std::vector<SubMesh> runs(m_atlases.size());
  // The anchor picks the point of the block that sits on the object's origin.
  const int a = static_cast<int>(m_anchor);
  // The anchors go by rows of three; 0 is left/top, 1 right/bottom.
  const int column = a % 3, row = a / 3;
  // MiddleCenter is 4, so column and row are 1 and ax and ay are 0.5. An 80x40 block then shifts
  // by (-40, 20), which centres it, since its glyphs lie at negative y; at character size 0.25, k
  // is 0.025 and the block measures 2 by 1 units.
  const float ax = column * 0.5f, ay = row * 0.5f;
  const Vec2 offset(-ax * shape.size.x, ay * shape.size.y);
  const float k = m_characterSize / 10.0f;
  std::vector<Vec3> pos;
  std::vector<Vec2> uv;
  std::vector<uint32_t> idx;
  for (const TextMeshShape::Quad& q : shape.quads) {
    if (q.atlas < 0 || q.atlas >= static_cast<int>(runs.size())) continue;
    SubMesh& run = runs[static_cast<size_t>(q.atlas)];
    // The sort put an atlas's quads next to each other, so a first index and a count describe each
    // run. Atlases without quads keep a count of 0 and CollectDraws skips them.
    if (run.indexCount == 0) run.firstIndex = static_cast<uint32_t>(idx.size());
    run.indexCount += 6;
    const Vec2 p0 = (q.p0 + offset) * k, p1 = (q.p1 + offset) * k;
    const auto base = static_cast<uint32_t>(pos.size());
    pos.insert(pos.end(),
               {Vec3(p0.x, p0.y, 0), Vec3(p0.x, p1.y, 0), Vec3(p1.x, p1.y, 0), Vec3(p1.x, p0.y, 0)});
    uv.insert(uv.end(), {q.uv0, Vec2(q.uv0.x, q.uv1.y), q.uv1, Vec2(q.uv1.x, q.uv0.y)});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // Read before pos is moved away; normals and colours need the same count.
  const size_t n = pos.size();
  m_mesh->SetPositions(std::move(pos));
  m_mesh->SetNormals(std::vector<Vec3>(n, Vec3(0, 0, -1)));
  m_mesh->SetUvs(std::move(uv));
  m_mesh->SetColors(std::vector<Color32>(n, Color32::From(m_color)));
  m_mesh->SetIndices(std::move(idx));
  m_mesh->SetSubMeshes(std::move(runs));
}

bool TextMesh::hasBounds() const {
  return !m_text.empty();
}

Bounds TextMesh::worldBounds() const {
  // Before the first shaping the label's place is still known: a box around the origin.
  if (m_mesh->vertexCount() == 0)
    return Bounds{Vec3(transform()->localToWorldMatrix()[3]), Vec3(m_characterSize)};
  return m_mesh->bounds().Transformed(transform()->localToWorldMatrix());
}

void TextMesh::CollectDraws(const RenderView& view, std::vector<DrawItem>& out) {
  const Material* m = MaterialAt(0);
  if (!m || m_atlases.empty() || m_mesh->indices().empty()) return;
  const Mat4& model = transform()->localToWorldMatrix();
  const Vec3 c = Vec3(model * Vec4(m_mesh->bounds().center, 1.0f));
  // One distance from the whole label's centre serves all its runs, so they sort alike.
  // Orthographic views measure depth along the view direction, others the straight line.
  const float distance =
      view.orthographic ? glm::dot(c - view.position, view.forward) : glm::length(c - view.position);
  const std::vector<SubMesh> runs = m_mesh->subMeshes();
  for (size_t i = 0; i < runs.size() && i < m_atlases.size(); ++i) {
    if (runs[i].indexCount == 0) continue;
    DrawItem d;
    d.mesh = m_mesh.get();
    d.firstIndex = runs[i].firstIndex;
    d.indexCount = runs[i].indexCount;
    d.material = m;
    d.texture = m_atlases[i].get();
    d.model = model;
    d.queue = m->renderQueue();
    d.sortingOrder = sortingOrder();
    d.distance = distance;
    d.renderer = this;
    d.twoSided = true;
    out.push_back(d);
  }
}

}  // namespace eng
