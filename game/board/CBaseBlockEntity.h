#pragma once
// CBaseBlockEntity is one block of the tray as a scene object: the tunnel kind's template, loaded from
// "resources/prefab/Tunnels/{sPrefab}.x", kept out of sight below the board root. The same object is the
// template every piece of this block copies, the model that follows the finger while the block is dragged,
// and the source of the tray item's 3D copy. Owned by CBaseBlockController.
#include <string>

#include "engine/core/Math.h"
#include "engine/rx/Disposable.h"
#include "game/board/CBlockModel.h"
#include "game/content/CGameObject.h"

namespace mossgrove {

class CBaseBlockEntity : public CGameObject {
 public:
  static constexpr const char* PATH = "resources/prefab/Tunnels/{0}.x";
  static inline const eng::Vec3 kHiddenPosition{-10000.0f, 0.0f, 0.0f};

  explicit CBaseBlockEntity(std::shared_ptr<const CSV::CSVTunnel> data);
  ~CBaseBlockEntity() override;

  /// "resources/prefab/Tunnels/" + sPrefab + ".x".
  static std::string PathFor(const std::string& sPrefab);

  void LoadObjectCompleted(const std::string& interim, AssetPtr asset) override;
  void DestroyObject(eObjectDestroyType type) override;
  /// Kept for the drag's fade; changes nothing about how the block is drawn.
  virtual void SetAlpha(float alpha) { (void)alpha; }
  void SetColorDefault(eng::Color c) { m_DefaultColor = c; }
  eng::Color DefaultColor() const { return m_DefaultColor; }

  CBlockModel Model;

 private:
  eng::DisposableGroup m_Disposable;
  eng::Color m_DefaultColor;
};

}  // namespace mossgrove
