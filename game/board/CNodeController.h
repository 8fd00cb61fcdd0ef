#pragma once
// CNodeController owns the nodes of the board: it builds one node per record of the course's node table,
// records each possible link in both nodes, draws each link as a thin line, keeps the node centre, shows
// and clears the move targets of a selected piece, colours and switches the nodes for a drag, and computes
// the ball's route (GetPath). A controller of the registry, made for a battle and destroyed by the map
// controller's Dispose.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/board/CHighlightNode.h"
#include "game/board/CNodeEntity.h"
#include "game/board/OrderedMap.h"
#include "game/core/IController.h"

namespace eng {
class Material;
}

namespace mossgrove {

class CTunnelEntity;

class CNodeController : public IController {
 public:
  CNodeController() = default;
  ~CNodeController() override;

  /// Builds the board from the node table (links, lines and CenterOfNodes are complete on return; the
  /// node templates load asynchronously). Call after CMapController has made Root.
  void LoadObjects() override;
  void Dispose() override;

  CNodeEntity* GetNode(uint32_t id) const;
  CNodeEntity* GetEntity(const CNodeModel* node) const;
  /// Shows (b) or clears the move targets of the piece on `node`.
  void HighlightNeighbour(CNodeModel* node, bool b);
  /// May the selected piece move to `node2`? A blocked target asks its blocking piece to flash and
  /// answers false. `node1` is not used.
  bool IsNodeConnect(CNodeModel* node1, CNodeModel* node2);
  void OnPieceMoveCompleted(CTunnelEntity* pieceEntity);
  /// Nodes holding a piece turn grey, the others take their default colour.
  void HideNodeHasPiece();
  void ResetAllColor();
  void EnableTrigger(bool b);
  /// Shows or hides every node object and every link line.
  void SetActive(bool b);
  /// The ball's route from the start node `node` leaving along `dir`, toward the course's end node (the
  /// node the apple stands on): the first step takes the open neighbour most along `dir`, every later
  /// step the first open, unvisited neighbour in stored link order.
  std::vector<CNodeEntity*> GetPath(CNodeEntity* node, eng::Vec3 dir) const;

  eng::Vec3 CenterOfNodes{0.0f};
  /// The nodes in node-file order.
  const OrderedMap<uint32_t, std::unique_ptr<CNodeEntity>>& Nodes() const { return m_DictNodes; }
  /// The line of the link listed at node `from` toward node `to` ("from_to"), or null.
  eng::GameObject* GetLine(const std::string& key) const;
  size_t LineCount() const { return m_ListLineRender.size(); }
  const CHighlightNode& HighlightSet() const { return m_HighlightNode; }
  /// True once every node's template has loaded.
  bool IsLoaded() const;

 private:
  void CreateLine(const CNodeEntity& from, const CNodeEntity& to);

  OrderedMap<uint32_t, std::unique_ptr<CNodeEntity>> m_DictNodes;
  OrderedMap<std::string, eng::ObjectRef<eng::GameObject>> m_ListLineRender;
  CHighlightNode m_HighlightNode;
  std::shared_ptr<eng::Material> m_MtrlLine;
};

}  // namespace mossgrove
