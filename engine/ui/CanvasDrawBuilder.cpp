#include "engine/ui/CanvasDrawBuilder.h"

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {
namespace {
constexpr uint8_t kHoleRef = 1;

struct Walk {
  UiDrawList& list;
  std::vector<std::pair<const Graphic*, float>> holes;  // with the alpha of their groups
  bool holesCut = false;

  void CollectHoles(const GameObject& go, float alpha) {
    if (!go.activeSelf()) return;
    if (auto* cg = go.GetComponent<CanvasGroup>()) alpha = cg->ignoreParentGroups() ? cg->alpha() : alpha * cg->alpha();
    for (auto& c : go.components()) {
      auto* g = dynamic_cast<const Graphic*>(c.get());
      if (g && g->enabled() && g->maskRole() == MaskRole::Hole) holes.emplace_back(g, alpha);
    }
    for (auto& ch : go.children()) CollectHoles(*ch, alpha);
  }

  void CutHoles() {
    holesCut = true;
    for (auto& [g, alpha] : holes) {
      UiDrawCommand state;
      state.mask = UiMaskOp::Push;
      state.stencilRef = kHoleRef;
      state.writeColor = false;
      UiMeshBuilder b(list, g->transform()->localToWorldMatrix(), 1.0f, state);
      b.SetShapeOnly(true);
      g->Populate(b);
    }
  }

  void Draw(const GameObject& go, float alpha) {
    if (!go.activeSelf()) return;
    if (auto* cg = go.GetComponent<CanvasGroup>()) alpha = cg->ignoreParentGroups() ? cg->alpha() : alpha * cg->alpha();
    for (auto& c : go.components()) {
      auto* g = dynamic_cast<const Graphic*>(c.get());
      if (!g || !g->enabled() || g->maskRole() == MaskRole::Hole) continue;
      if (alpha <= 0.0f || g->effectiveColor().a <= 0.0f) continue;  // nothing to see
      UiDrawCommand state;
      state.material = g->material().get();
      if (g->maskRole() == MaskRole::Masked) {
        if (!holesCut) CutHoles();
        state.mask = UiMaskOp::Outside;
        state.stencilRef = kHoleRef;
      }
      UiMeshBuilder b(list, g->transform()->localToWorldMatrix(), alpha, state);
      g->Populate(b);
    }
    for (auto& ch : go.children()) Draw(*ch, alpha);
  }
};
}  // namespace

void CanvasDrawBuilder::Build(Canvas& canvas) {
  UiDrawList& list = canvas.drawList();
  list.Clear();
  list.sortingOrder = canvas.sortingOrder();
  list.referenceWidth = static_cast<float>(Screen::width());
  list.referenceHeight = static_cast<float>(Screen::height());
  GameObject* go = canvas.gameObject();
  if (!go) return;
  Walk w{list, {}, false};
  w.CollectHoles(*go, 1.0f);
  w.Draw(*go, 1.0f);
}

std::vector<const UiDrawList*> CanvasDrawBuilder::BuildAll() {
  std::vector<const UiDrawList*> out;
  for (Canvas* c : Canvas::ActiveRootCanvases()) {
    Build(*c);
    out.push_back(&c->drawList());
  }
  return out;
}

}  // namespace eng::ui
