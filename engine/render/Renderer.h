#pragma once
// Renderer is the base of every component that puts something on screen (meshes, sprites, lines, trails,
// text labels, particle bursts). It holds the materials, the sorting order and the visibility the
// renderer reports: when any camera starts or stops seeing it, the behaviours on its game object get
// OnBecameVisible / OnBecameInvisible (after the frame is drawn, so they may change the scene). Renderers
// are owned by their game objects; the renderer module walks them through a registry.
//
// Materials: sharedMaterial() is the material as the template had it, shared with every copy; material()
// gives this renderer its own copy the first time it is called (so tinting one piece leaves the others
// alone) and returns that copy afterwards. A copied object starts sharing again.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Material.h"

namespace eng {

enum class ShadowCastingMode : uint8_t { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
 public:
  ~Renderer() override;

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  /// Enabled and on a live object: cameras may see it (until a pending Destroy frees it at frame end).
  bool isActiveAndEnabled() const;

  /// True while at least one camera saw it in the last drawn frame.
  bool isVisible() const { return m_visible; }

  const std::shared_ptr<Material>& sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  /// This renderer's own first material (copied from the shared one on first use; a new default
  /// material when there is none).
  Material* material();
  /// This renderer's own copies of all its materials.
  std::vector<Material*> materials();

  int sortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }
  /// Kept for content that sets them; the renderer draws no shadow maps.
  ShadowCastingMode shadowCastingMode() const { return m_shadowCasting; }
  void SetShadowCastingMode(ShadowCastingMode m) { m_shadowCasting = m; }
  bool receiveShadows() const { return m_receiveShadows; }
  void SetReceiveShadows(bool r) { m_receiveShadows = r; }
  bool allowOcclusionWhenDynamic() const { return m_allowOcclusion; }
  void SetAllowOcclusionWhenDynamic(bool a) { m_allowOcclusion = a; }

  /// The world box the renderer draws in (what cameras cull against). Empty extents with a zero centre
  /// and hasBounds() false mean "nothing to draw".
  virtual Bounds worldBounds() const = 0;
  virtual bool hasBounds() const { return true; }
  /// Appends what to draw for one camera. Called only for renderers that camera can see.
  virtual void CollectDraws(const RenderView& view, std::vector<DrawItem>& out) = 0;
  /// Once per drawn frame before any camera, with the game time step (trails and bursts move on).
  virtual void PrepareFrame(float deltaTime) {}

  /// A renderer below a canvas's mesh group is drawn by that canvas (in its drawing order, in its pixel
  /// space) and never by a camera. The canvas sets this when it meets the renderer; code that builds such
  /// renderers may set it at once so no camera draws them in the frame before.
  bool drawnByCanvas() const { return m_drawnByCanvas; }
  void SetDrawnByCanvas(bool b) { m_drawnByCanvas = b; }

  /// Every renderer that exists (destroyed ones are skipped). For the renderer module's frame walk.
  static std::vector<Renderer*> All();
  /// The same into `out` (cleared first), so a caller walking them every frame reuses its list.
  static void AllInto(std::vector<Renderer*>& out);

  /// The renderer module marks what cameras saw; the visibility reports come from these marks.
  void MarkSeen() { m_seenThisFrame = true; }
  /// Applies this frame's marks: returns +1 when it became visible, -1 when it became invisible, else 0.
  int TakeVisibilityChange();

 protected:
  Renderer();
  Renderer(const Renderer& other);
  /// The material for slot i (the last one repeats), or null.
  const Material* MaterialAt(size_t i) const;

 private:
  bool m_enabled = true;
  bool m_visible = false;
  bool m_seenThisFrame = false;
  int m_sortingOrder = 0;
  ShadowCastingMode m_shadowCasting = ShadowCastingMode::On;
  bool m_receiveShadows = true;
  bool m_allowOcclusion = true;
  bool m_drawnByCanvas = false;
  std::vector<std::shared_ptr<Material>> m_materials;
  std::vector<bool> m_ownsMaterial;  // material() made this slot's copy
};

}  // namespace eng
