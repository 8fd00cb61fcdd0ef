/*
 * Turns an image's rectangle into triangles, in canvas units, with matching texture coordinates.
 * Populate checks the rectangle, sets the texture and picks one way to draw: a single quad, nine
 * slices, a cropped quad or a radial fan. Each way computes positions and texture coordinates
 * together, so that a crop or a fixed border shows the right part of the sprite, and colours its
 * vertices with effectiveColor().
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace eng::ui {
namespace {
// Canvas units per sprite pixel: a sprite made at 100 pixels per unit maps one pixel to one unit.
constexpr float kReferencePixelsPerUnit = 100.0f;

Rect UvOf(const Sprite* s) {
  return s ? s->uvRect() : Rect{0, 0, 1, 1};
}

// Maps a point of `r` to the same relative place in `uv`: with r.x 10 and width 200, p.x 60 lies a
// quarter of the way across. An empty side maps to the start of `uv` instead of dividing by zero.
Vec2 UvAt(const Rect& r, const Rect& uv, Vec2 p) {
  const float tx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
  const float ty = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
  return Vec2(uv.x + uv.width * tx, uv.y + uv.height * ty);
}
}  // namespace

void Image::SetFillAmount(float a) {
  m_fillAmount = std::clamp(a, 0.0f, 1.0f);
}

const Texture* Image::mainTexture() const {
  const auto& s = activeSprite();
  return s ? s->texture().get() : nullptr;
}

void Image::SetNativeSize() {
  const auto& s = activeSprite();
  auto* rt = rectTransform();
  if (!s || !rt) return;
  const float k = kReferencePixelsPerUnit / s->pixelsPerUnit();
  const Vec2 native(s->rect().width * k, s->rect().height * k);
  // With both anchors at one point the parent's size adds nothing, so the size delta is the size
  // itself. A sprite 64 pixels wide at 50 pixels per unit becomes 128 units wide.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(native);
}

void Image::Populate(UiMeshBuilder& out) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  if (r.width <= 0 || r.height <= 0) return;
  out.SetTexture(mainTexture());
  const auto& s = activeSprite();
  // A sliced image without a sprite or border is drawn as a simple quad. A filled one needs no
  // sprite: it fills with plain colour.
  if (m_type == Type::Sliced && s && s->hasBorder()) {
    PopulateSliced(out, r);
  } else if (m_type == Type::Filled) {
    PopulateFilled(out, r);
  } else {
    PopulateSimple(out, r);
  }
}

void Image::PopulateSimple(UiMeshBuilder& out, const Rect& rect) const {
  Rect r = rect;
  const auto& s = activeSprite();
  if (m_preserveAspect && s && s->rect().width > 0 && s->rect().height > 0) {
    const float spriteAspect = s->rect().width / s->rect().height;
    const float rectAspect = r.width / r.height;
    const Vec2 pivot = rectTransform()->pivot();
    // Fits the sprite inside the rectangle and lets the pivot share out the spare room. A 200 ×
    // 100 sprite in a 100 × 100 rectangle gets height 50, and pivot.y 0.5 moves it up by 25.
    if (spriteAspect > rectAspect) {
      const float h = r.width / spriteAspect;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    } else {
      const float w = r.height * spriteAspect;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    }
  }
  const Rect uv = UvOf(s.get());
  out.AddQuad(Vec2(r.x, r.y), Vec2(r.xMax(), r.yMax()), Vec2(uv.x, uv.y), Vec2(uv.xMax(), uv.yMax()),
              effectiveColor());
}

// Needs a sprite, which Populate has checked.
void Image::PopulateSliced(UiMeshBuilder& out, const Rect& r) const {
  const Sprite& s = *activeSprite();
  const Vec4 borderPx = s.border();  // left, bottom, right, top
  const Rect uv = s.uvRect();
  const auto& tex = s.texture();
  const float tw = tex ? static_cast<float>(tex->width()) : 1.0f;
  const float th = tex ? static_cast<float>(tex->height()) : 1.0f;

  // Border in canvas units; shrunk evenly when the rectangle is smaller than both borders together.
  Vec4 b = borderPx * (kReferencePixelsPerUnit / s.pixelsPerUnit()) / m_ppuMultiplier;
  // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, leaving no middle column.
  if (b.x + b.z > r.width && b.x + b.z > 0) {
    const float k = r.width / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > r.height && b.y + b.w > 0) {
    const float k = r.height / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  const float xs[4] = {r.x, r.x + b.x, r.xMax() - b.z, r.xMax()};
  const float ys[4] = {r.y, r.y + b.y, r.yMax() - b.w, r.yMax()};
  // Uses the border in sprite pixels, not the shrunk `b`: a squeezed corner still shows its whole
  // picture, only smaller.
  const float us[4] = {uv.x, uv.x + borderPx.x / tw, uv.xMax() - borderPx.z / tw, uv.xMax()};
  const float vs[4] = {uv.y, uv.y + borderPx.y / th, uv.yMax() - borderPx.w / th, uv.yMax()};
  const Color c = effectiveColor();
  for (int yi = 0; yi < 3; ++yi) {
    for (int xi = 0; xi < 3; ++xi) {
      if (xi == 1 && yi == 1 && !m_fillCenter) continue;
      // Leaves out columns and rows of no size, such as a border of 0 or a middle squeezed away.
      if (xs[xi + 1] - xs[xi] <= 0 || ys[yi + 1] - ys[yi] <= 0) continue;
      out.AddQuad(Vec2(xs[xi], ys[yi]), Vec2(xs[xi + 1], ys[yi + 1]), Vec2(us[xi], vs[yi]),
                  Vec2(us[xi + 1], vs[yi + 1]), c);
    }
  }
}

void Image::PopulateFilled(UiMeshBuilder& out, const Rect& r) const {
  if (m_fillAmount <= 0.0f) return;
  const Rect uv = UvOf(activeSprite().get());
  if (m_fillMethod == FillMethod::Radial360) {
    PopulateRadial(out, r, uv);
    return;
  }
  // Crops rather than squashes: the texture coordinates come from the part's place in the full
  // rectangle. A fill of 0.25 from the right on a width of 200 draws the last 50 units with the
  // sprite's last quarter.
  Rect part = r;
  if (m_fillMethod == FillMethod::Horizontal) {
    part.width = r.width * m_fillAmount;
    if (m_fillOrigin == Right) part.x = r.xMax() - part.width;
  } else {
    part.height = r.height * m_fillAmount;
    if (m_fillOrigin == Top) part.y = r.yMax() - part.height;
  }
  const Vec2 p0(part.x, part.y), p1(part.xMax(), part.yMax());
  out.AddQuad(p0, p1, UvAt(r, uv, p0), UvAt(r, uv, p1), effectiveColor());
}

void Image::PopulateRadial(UiMeshBuilder& out, const Rect& r, const Rect& uv) const {
  // The sweep runs in the rectangle's own square space (-1..1 on both axes), so the filled share of the
  // area is exactly fillAmount whatever the rectangle's proportions: a fan from the centre over the swept
  // part, through the arc's end points on the edge and every corner the sweep passes.
  static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  const float start = kStart[std::clamp(m_fillOrigin, 0, 3)] * math::kDeg2Rad;
  const float sweep = m_fillAmount * 2.0f * math::kPi;
  const float sign = m_fillClockwise ? -1.0f : 1.0f;
  // Pushes the direction out to the square's edge by making its larger component 1: 45 degrees
  // gives (1, 1). The divisor is at least about 0.7, so it cannot be zero.
  auto edgePoint = [](float a) {
    const Vec2 d(std::cos(a), std::sin(a));
    return d / std::max(std::fabs(d.x), std::fabs(d.y));
  };
  std::vector<Vec2> rim;
  rim.push_back(edgePoint(start));
  std::vector<std::pair<float, Vec2>> passed;
  for (int k = 0; k < 4; ++k) {
    const float ca = (45.0f + 90.0f * k) * math::kDeg2Rad;
    // How far into the sweep the corner lies, brought into 0 to 2π. Starting at the bottom and
    // going clockwise with a fill of 0.25, the bottom-left corner (225 degrees) gives -315, then
    // 45, which is inside the 90 degree sweep; the others lie beyond it.
    float rel = std::fmod(sign * (ca - start), 2.0f * math::kPi);
    if (rel < 0) rel += 2.0f * math::kPi;
    // The margin drops a corner that coincides with an end of the sweep, which would add a
    // triangle with no area.
    if (rel > 1e-6f && rel < sweep - 1e-6f) passed.emplace_back(rel, edgePoint(ca));
  }
  // The loop visits corners anticlockwise from 45 degrees, but the fan needs them in the order the
  // sweep meets them.
  std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& p : passed) rim.push_back(p.second);
  rim.push_back(edgePoint(start + sign * sweep));

  const Vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  const Vec2 half(r.width * 0.5f, r.height * 0.5f);
  const Color32 c = Color32::From(effectiveColor());
  std::vector<UiVertex> verts;
  verts.push_back({centre, UvAt(r, uv, centre), c});
  for (const Vec2& q : rim) {
    const Vec2 p = centre + q * half;
    verts.push_back({p, UvAt(r, uv, p), c});
  }
  std::vector<uint32_t> idx;
  // Each triangle joins the centre to two neighbouring rim points. A full circle has six rim
  // points, the start counted again as the end, and so five triangles.
  for (uint32_t i = 1; i + 1 < verts.size(); ++i) {
    idx.push_back(0);
    idx.push_back(i);
    idx.push_back(i + 1);
  }
  out.AddTriangles(verts.data(), verts.size(), idx.data(), idx.size());
}

}  // namespace eng::ui
