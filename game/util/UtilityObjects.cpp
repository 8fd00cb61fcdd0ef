// Utility's operations on scene objects and materials, kept apart from the plain-value helpers of
// Utility.cpp so that the table reader and its fuzz target need neither the scene nor the renderer.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/util/Utility.h"

namespace mossgrove {

void Utility::SetupMaterialWithBlendMode(eng::Material* material, int blendMode) {
  struct Mode {
    int src, dst, zWrite;
    bool alphaTest, alphaBlend, alphaPremultiply;
    int queue;
  };
  // Blend factors as the renderer numbers them: 0 zero, 1 one, 5 source alpha, 10 one minus source alpha.
  static constexpr Mode kModes[4] = {
      {1, 0, 1, false, false, false, -1},    // opaque
      {1, 0, 1, true, false, false, 2450},   // cut-out
      {5, 10, 0, false, true, false, 3000},  // fade
      {1, 10, 0, false, false, true, 3000},  // transparent
  };
  if (!material || blendMode < 0 || blendMode > 3) return;
  const Mode& m = kModes[blendMode];
  material->SetInt("_SrcBlend", m.src);
  material->SetInt("_DstBlend", m.dst);
  material->SetInt("_ZWrite", m.zWrite);
  auto keyword = [&](const char* name, bool on) {
    if (on)
      material->EnableKeyword(name);
    else
      material->DisableKeyword(name);
  };
  keyword("_ALPHATEST_ON", m.alphaTest);
  keyword("_ALPHABLEND_ON", m.alphaBlend);
  keyword("_ALPHAPREMULTIPLY_ON", m.alphaPremultiply);
  material->SetRenderQueue(m.queue);
}

void Utility::SetObjectAlllayer(eng::GameObject* o, int layer) {
  if (!o) return;
  for (const auto& child : o->children()) SetObjectAlllayer(child.get(), layer);
  o->SetLayer(layer);
}

void Utility::SetLayer(eng::GameObject* root, int layer) {
  if (!root) return;
  std::vector<eng::GameObject*> stack{root};
  while (!stack.empty()) {
    eng::GameObject* g = stack.back();
    stack.pop_back();
    g->SetLayer(layer);
    for (const auto& child : g->children()) stack.push_back(child.get());
  }
}

}  // namespace mossgrove
