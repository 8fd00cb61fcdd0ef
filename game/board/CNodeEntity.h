#pragma once
// CNodeEntity is one node of the board: the scene object made from "resources/prefab/Node.x", its model
// (record and the piece on it), its possible links (`Connected`, two-way, in the order they were
// recorded) and its look. It answers the link rule between two neighbouring nodes (IsHasWayTo: both hold
// pieces and no wall on the layer "Default" crosses the segment between their centres) and shows itself
// as a move target. Owned by CNodeController, which builds every node of a course and destroys them.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/board/CNodeModel.h"
#include "game/board/OrderedMap.h"
#include "game/content/CGameObject.h"

namespace eng {
class SphereCollider;
class Renderer;
}  // namespace eng

namespace mossgrove {

class CNodeEntity : public CGameObject {
 public:
  static constexpr const char* PATH = "resources/prefab/Node.x";
  /// Drawn size of a node, and the size a free move target pulses up to.
  static constexpr float kScale = 0.05f;
  static constexpr float kPulseScale = 0.065f;
  static constexpr float kColliderRadius = 0.3f;

  explicit CNodeEntity(std::shared_ptr<const CSV::CSVNodesOfStage> data);
  ~CNodeEntity() override;

  void LoadObjectCompleted(const std::string& interim, AssetPtr asset) override;
  void DestroyObject(eObjectDestroyType type) override;

  /// The link rule, asked of this node about `node`: false when this node holds no piece, or when
  /// `checkHasTunnel` and `node` holds none; otherwise whether a line cast from this node's object to
  /// `node`'s, against the layer "Default" only, hits nothing. False while either object is not loaded.
  bool IsHasWayTo(const CNodeEntity* node, bool checkHasTunnel) const;
  /// The move-target look: `b` with no blocker pulses green; `b` always switches the collider on so a
  /// blocked target can still be tapped; not `b` restores colour, scale and collider.
  void Highlight(bool b, CNodeModel* nodeBlock);
  /// Records `node` in `Connected` under its id.
  void AddConnect(CNodeEntity* node);
  void SetColor(eng::Color c);
  void SetGrayColor();
  void EnableTrigger(bool b);

  uint32_t id() const { return Model.id(); }
  eng::Color DefaultColor() const { return m_DefaultColor; }
  /// The colour the node shows now (its material's "_Color"); the default colour before it has loaded.
  eng::Color CurrentColor() const;
  /// Whether the node's pick collider is on.
  bool IsTriggerEnabled() const;

  OrderedMap<uint32_t, CNodeEntity*> Connected;
  CNodeModel Model;
  /// While this node is a move target: the node holding the piece in the way, else null.
  CNodeModel* NodeBlock = nullptr;

 private:
  eng::ObjectRef<eng::SphereCollider> m_Collider;
  eng::ObjectRef<eng::Renderer> m_Mesh;
  eng::Color m_DefaultColor{1, 1, 1, 1};
  eng::Color m_Color{1, 1, 1, 1};
  /// Wanted before the object existed (a drag started while templates were still loading).
  bool m_TriggerWanted = false;
};

/// Every node of every course is built as this kind; the node record's type changes nothing.
class CDefaultNodeEntity : public CNodeEntity {
 public:
  using CNodeEntity::CNodeEntity;
};

}  // namespace mossgrove
