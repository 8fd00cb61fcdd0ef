#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {
namespace {
struct Hit {
  RaycastResult result;
  size_t canvasIndex;
};

// True when the point falls on the graphic's rectangle and the graphic takes it there; `world` is where.
bool HitsGraphic(Graphic& g, Vec2 p, Vec3& world) {
  RectTransform* rt = g.rectTransform();
  Vec2 local;
  if (!rt || !rt->ScreenPointToLocal(p, local)) return false;
  const Rect r = rt->rect();
  if (local.x < r.x || local.x > r.xMax() || local.y < r.y || local.y > r.yMax()) return false;
  if (!g.IsRaycastLocationValid(p)) return false;
  world = rt->TransformPoint(Vec3(local, 0.0f));
  return true;
}

void Walk(GameObject& go, bool blocks, Vec2 p, Canvas* canvas, size_t canvasIndex, int& depth,
          std::vector<Hit>& out) {
  if (!go.activeSelf()) return;
  if (auto* cg = go.GetComponent<CanvasGroup>())
    blocks = cg->ignoreParentGroups() ? cg->blocksRaycasts() : blocks && cg->blocksRaycasts();
  for (auto& c : go.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->enabled() || g->maskRole() == MaskRole::Hole) continue;
    const int d = depth++;
    if (!blocks || !g->raycastTarget()) continue;
    Vec3 world;
    if (!HitsGraphic(*g, p, world)) continue;
    Hit h;
    h.result.gameObject = &go;
    h.result.graphic = g;
    h.result.canvas = canvas;
    h.result.sortingOrder = canvas->sortingOrder();
    h.result.depth = d;
    h.result.screenPosition = p;
    h.result.worldPosition = world;
    h.canvasIndex = canvasIndex;
    out.push_back(h);
  }
  for (size_t i = 0; i < go.children().size(); ++i)
    Walk(*go.children()[i], blocks, p, canvas, canvasIndex, depth, out);
}
// The graphics a canvas draws, counted as Walk numbers them.
int CountGraphics(GameObject& go) {
  if (!go.activeSelf()) return 0;
  int n = 0;
  for (auto& c : go.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && g->enabled() && g->maskRole() != MaskRole::Hole) ++n;
  }
  for (auto& child : go.children()) n += CountGraphics(*child);
  return n;
}

// Walk backwards: the last drawn first, stopping at the first graphic the point hits. `fromBack` counts
// the graphics passed, so the hit's drawing depth can be told afterwards.
bool WalkBack(GameObject& go, bool blocks, Vec2 p, Canvas* canvas, int& fromBack, RaycastResult& out) {
  if (!go.activeSelf()) return false;
  if (auto* cg = go.GetComponent<CanvasGroup>())
    blocks = cg->ignoreParentGroups() ? cg->blocksRaycasts() : blocks && cg->blocksRaycasts();
  const auto& children = go.children();
  for (size_t i = children.size(); i-- > 0;)
    if (WalkBack(*children[i], blocks, p, canvas, fromBack, out)) return true;
  const auto& components = go.components();
  for (size_t i = components.size(); i-- > 0;) {
    auto* g = dynamic_cast<Graphic*>(components[i].get());
    if (!g || !g->enabled() || g->maskRole() == MaskRole::Hole) continue;
    ++fromBack;
    if (!blocks || !g->raycastTarget()) continue;
    Vec3 world;
    if (!HitsGraphic(*g, p, world)) continue;
    out.gameObject = &go;
    out.graphic = g;
    out.canvas = canvas;
    out.sortingOrder = canvas->sortingOrder();
    out.screenPosition = p;
    out.worldPosition = world;
    return true;
  }
  return false;
}
}  // namespace

std::vector<RaycastResult> UiRaycaster::RaycastAll(Vec2 p) {
  std::vector<Hit> hits;
  const std::vector<Canvas*> canvases = Canvas::ActiveRootCanvases();
  for (size_t i = 0; i < canvases.size(); ++i) {
    int depth = 0;
    Walk(*canvases[i]->gameObject(), true, p, canvases[i], i, depth, hits);
  }
  // Canvases come in drawing order already; the last drawn of everything is on top.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    return a.result.depth > b.result.depth;
  });
  std::vector<RaycastResult> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.result);
  return out;
}

RaycastResult UiRaycaster::Raycast(Vec2 p) {
  // The topmost hit without collecting the others: canvases from the last drawn, each walked backwards.
  const std::vector<Canvas*> canvases = Canvas::ActiveRootCanvases();
  for (size_t i = canvases.size(); i-- > 0;) {
    RaycastResult hit;
    int fromBack = 0;
    GameObject& root = *canvases[i]->gameObject();
    if (!WalkBack(root, true, p, canvases[i], fromBack, hit)) continue;
    hit.depth = CountGraphics(root) - fromBack;
    return hit;
  }
  return RaycastResult{};
}

}  // namespace eng::ui
