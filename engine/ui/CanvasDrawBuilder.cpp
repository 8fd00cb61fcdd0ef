/*
 * Walks a canvas's object tree and records what is visible as commands in that canvas's draw list.
 * Build clears the list, lets Walk collect the mask holes, then draws depth first, with each
 * object's own graphics before its children. The first masked graphic triggers the hole commands,
 * while a CanvasMeshGroup turns its subtree into one mesh batch. Build does not refit the canvas;
 * BuildAll gets canvases that ActiveRootCanvases has just refreshed.
 */
#include "engine/ui/CanvasDrawBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasMeshGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {
namespace {
constexpr uint8_t kHoleRef = 1;

struct Walk {
  UiDrawList& list;
  std::vector<std::pair<const Graphic*, float>> holes;  // with the alpha of their groups
  bool holesCut = false;

  // Covers the whole tree before drawing starts, so a hole late in the order still cuts a masked
  // graphic that comes earlier.
  void CollectHoles(const GameObject& go, float alpha) {
    if (!go.activeSelf()) return;
    if (auto* cg = go.GetComponent<CanvasGroup>())
      alpha = cg->ignoreParentGroups() ? cg->alpha() : alpha * cg->alpha();
    for (auto& c : go.components()) {
      auto* g = dynamic_cast<const Graphic*>(c.get());
      if (g && g->enabled() && g->maskRole() == MaskRole::Hole) holes.emplace_back(g, alpha);
    }
    for (auto& ch : go.children()) CollectHoles(*ch, alpha);
  }

  // Marks the hole shapes with colour writes off. The flag limits this to one run per build, so
  // later masked graphics rely on the same marks.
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

  static void CollectRenderers(const GameObject& go, const RenderView& view, std::vector<DrawItem>& out) {
    if (!go.activeSelf()) return;
    for (auto& c : go.components()) {
      auto* r = dynamic_cast<Renderer*>(c.get());
      if (!r) continue;
      // Marked before the enabled test, so a renderer that is off now is already claimed by the
      // canvas when it is switched on.
      r->SetDrawnByCanvas(true);
      if (r->isActiveAndEnabled()) r->CollectDraws(view, out);
    }
    for (auto& ch : go.children()) CollectRenderers(*ch, view, out);
  }

  void DrawMeshes(const GameObject& go) {
    UiMeshBatch batch;
    const float w = list.referenceWidth > 0 ? list.referenceWidth : 1.0f;
    const float h = list.referenceHeight > 0 ? list.referenceHeight : 1.0f;
    RenderView& v = batch.view;
    v.position = Vec3(w * 0.5f, h * 0.5f, -CanvasMeshGroup::kDepth);
    v.view = Mat4(1.0f);
    // One unit is one pixel: x 0 maps to -1 and x w to 1. Depth 0, the canvas plane, lands midway
    // between the two depth limits.
    v.projection = glm::orthoLH_NO(0.0f, w, 0.0f, h, -CanvasMeshGroup::kDepth, CanvasMeshGroup::kDepth);
    v.viewProjection = v.projection;
    v.orthographic = true;
    v.pixelWidth = static_cast<int>(w);
    v.pixelHeight = static_cast<int>(h);
    v.index = -1;
    for (const Transform* t = go.transform(); t; t = t->parent()) {
      if (auto* rt = dynamic_cast<const RectTransform*>(t)) {
        const auto corners = rt->GetWorldCorners();
        batch.clip = true;
        // Taking min and abs copes with mirrored rectangles: corners at x 300 and 100 give clipX
        // 100 and clipWidth 200.
        batch.clipX = std::min(corners[0].x, corners[2].x);
        batch.clipY = std::min(corners[0].y, corners[2].y);
        batch.clipWidth = std::abs(corners[2].x - corners[0].x);
        batch.clipHeight = std::abs(corners[2].y - corners[0].y);
        break;
      }
    }
    CollectRenderers(go, v, batch.items);
    list.AddMeshBatch(std::move(batch));
  }

  void Draw(const GameObject& go, float alpha) {
    if (!go.activeSelf()) return;
    // The mesh group takes over its subtree, so the walk stops here. The inherited alpha only
    // decides whether the batch is added.
    if (go.GetComponent<CanvasMeshGroup>()) {
      if (alpha > 0.0f) DrawMeshes(go);
      return;
    }
    // A group of 0.4 inside one of 0.5 gives 0.2, or 0.4 if it ignores its parents.
    if (auto* cg = go.GetComponent<CanvasGroup>())
      alpha = cg->ignoreParentGroups() ? cg->alpha() : alpha * cg->alpha();
    for (auto& c : go.components()) {
      auto* g = dynamic_cast<const Graphic*>(c.get());
      if (!g || !g->enabled() || g->maskRole() == MaskRole::Hole) continue;
      if (alpha <= 0.0f || g->effectiveColor().a <= 0.0f) continue;  // nothing to see
      UiDrawCommand state;
      state.material = g->material().get();
      if (g->maskRole() == MaskRole::Masked) {
        // The hole commands must enter the list before this graphic's, which depend on the stencil
        // marks.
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
  // Set before the walk, because DrawMeshes sizes its projection and viewport from the list.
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
