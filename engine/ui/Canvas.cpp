/*
 * Keeps a registry of living canvases, fits root canvases to the window and tests points against
 * mask holes. Constructors enter a canvas in the registry and the destructor takes it out, which
 * keeps its raw pointers valid. ActiveRootCanvases filters and sorts the registry, then calls
 * Refresh, which gets its factor from ScaleFor and writes the RectTransform. Nested canvases are
 * skipped by both, as the outermost one does the fitting.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {
namespace {
std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> all;
  return all;
}

// An inactive object rules out its whole subtree, and the first hole whose rectangle holds the
// point ends the search.
bool HitsHole(const GameObject& go, Vec2 p) {
  if (!go.activeSelf()) return false;
  for (auto& c : go.components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (g && g->enabled() && g->maskRole() == MaskRole::Hole) {
      if (auto* rt = g->rectTransform(); rt && rt->ContainsScreenPoint(p)) return true;
    }
  }
  for (auto& ch : go.children())
    if (HitsHole(*ch, p)) return true;
  return false;
}
}  // namespace

Canvas::Canvas() {
  Registry().push_back(this);
}

// The copy registers itself too, and its draw list starts empty.
Canvas::Canvas(const Canvas& other)
    : Copyable<Canvas, Component>(other),
      m_sortingOrder(other.m_sortingOrder),
      m_referenceResolution(other.m_referenceResolution),
      m_match(other.m_match),
      m_scaleFactor(other.m_scaleFactor) {
  Registry().push_back(this);
}

Canvas::~Canvas() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::All() {
  return Registry();
}

void Canvas::SetReferenceResolution(Vec2 r) {
  m_referenceResolution = Vec2(std::max(1.0f, r.x), std::max(1.0f, r.y));
}

void Canvas::SetMatchWidthOrHeight(float m) {
  m_match = std::clamp(m, 0.0f, 1.0f);
}

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float lw = std::log2(screen.x / reference.x);
  const float lh = std::log2(screen.y / reference.y);
  // Blending exponents treats halving and doubling alike. A 540 × 1920 screen with a 1080 × 1920
  // reference has lw -1 and lh 0, so match 0.5 gives 2^-0.5, about 0.71.
  return std::exp2(lw + (lh - lw) * std::clamp(match, 0.0f, 1.0f));
}

RectTransform* Canvas::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

bool Canvas::isRootCanvas() const {
  GameObject* go = gameObject();
  if (!go) return false;
  for (GameObject* p = go->parentObject(); p; p = p->parentObject())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  GameObject* go = gameObject();
  // No early exit: the last canvas found on the way up is the outermost.
  for (GameObject* p = go ? go->parentObject() : nullptr; p; p = p->parentObject())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::Refresh() {
  GameObject* go = gameObject();
  if (!go || !isRootCanvas()) return;
  RectTransform* rt = go->UseTransform<RectTransform>();
  const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  m_scaleFactor = ScaleFor(screen, m_referenceResolution, m_match);
  const Vec2 size = screen / m_scaleFactor;
  // With the anchors together, sizeDelta below is the size itself. Each setter runs only on a
  // difference, so an unchanged canvas is not written to.
  if (rt->anchorMin() != rt->anchorMax()) rt->SetAnchors(Vec2(0.5f), Vec2(0.5f));
  if (rt->pivot() != Vec2(0.5f)) rt->SetPivot(Vec2(0.5f));
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  // Screen space ignores whatever the canvas hangs under: its world placement is the window's.
  Vec3 parentScale(1.0f);
  if (Transform* p = rt->parent()) parentScale = p->lossyScale();
  // Dividing by the parent's scale leaves the factor as world scale: 0.5 under a parent scaled by
  // 2 needs a local 0.25. A zero parent axis counts as 1 to avoid dividing by zero.
  const Vec3 scale(m_scaleFactor / (parentScale.x != 0 ? parentScale.x : 1.0f),
                   m_scaleFactor / (parentScale.y != 0 ? parentScale.y : 1.0f),
                   1.0f / (parentScale.z != 0 ? parentScale.z : 1.0f));
  if (rt->localScale() != scale) rt->SetLocalScale(scale);
  if (rt->rotation() != math::Identity() && rt->parent()) rt->SetRotation(math::Identity());
  if (!rt->parent() && rt->localRotation() != math::Identity()) rt->SetLocalRotation(math::Identity());
  const Vec3 centre(screen * 0.5f, 0.0f);
  if (rt->position() != centre) rt->SetPosition(centre);
}

bool Canvas::IsInsideMaskHole(Vec2 p) const {
  GameObject* go = gameObject();
  return go && HitsHole(*go, p);
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : Registry()) {
    GameObject* go = c->gameObject();
    if (!go || !go->IsLive() || go->IsDestroyRequested() || !c->isRootCanvas()) continue;
    out.push_back(c);
  }
  // Stable sorting keeps registry order among equals: orders 5, 0, 5 for A, B, C give B, A, C.
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->m_sortingOrder < b->m_sortingOrder; });
  for (Canvas* c : out) c->Refresh();
  return out;
}

}  // namespace eng::ui
