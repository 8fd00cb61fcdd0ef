#pragma once
// CBaseBlockController holds the tray's blocks: one per tunnel record of the course (End rows excepted),
// each with its amount, and runs the drag of a block from the tray onto a node. A controller of the
// registry, loaded after the board (once the display mode's objects exist) and destroyed by the map
// controller.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/board/OrderedMap.h"
#include "game/core/IController.h"

namespace mossgrove {

class CBaseBlockEntity;

class CBaseBlockController : public IController {
 public:
  /// Depth in front of the main camera at which a dragged block follows the finger; nearer when the
  /// board is nearer, so the block stays in front of it (kDragAboveBoard before the board's centre).
  static constexpr float kDragDepth = 0.4f;
  static constexpr float kDragAboveBoard = 0.06f;
  /// The block is shown this share of the screen's height above the pointer, so that neither the finger
  /// nor the block hides the node a drop would go to (the drop itself is at the pointer).
  static constexpr float kDragLift = 0.07f;
  /// The colour of the free node a drop would go to, while the block is over it.
  static constexpr eng::Color kDropTargetColor{0.55f, 0.85f, 0.35f, 1.0f};

  CBaseBlockController();
  ~CBaseBlockController() override;

  /// A block's template has loaded; the HUD makes its tray item.
  eng::Observable<CBaseBlockEntity*> OnloadedPiece() const;
  /// A drop put a piece on the board.
  eng::Observable<eng::Unit> OnDragEnd() const;

  /// Makes one block per tunnel record in table order and starts loading each template.
  void LoadObjects() override;
  void Dispose() override;

  // The drag, with the pointer's screen position (pixels, origin bottom left). While dragging, the free
  // node under the pointer shows the drop-target colour.
  void HandleBeginDrag(CBaseBlockEntity* block);
  void HandleDragging(CBaseBlockEntity* block, eng::Vec3 screenPos);
  /// The node a drop at the pointer would go to now (a free node under it), or 0.
  uint32_t DropTargetID() const { return m_DropTarget; }
  /// Drops the block: a free node under the pointer (and allowed by the tutorial) takes one piece of it.
  /// The block always goes back out of sight and the drag ends.
  void HandleEndDrag(CBaseBlockEntity* block, eng::Vec3 screenPos);
  /// True when no block has anything left.
  bool IsEmpty() const;

  /// The blocks by tunnel record id, in table order.
  const OrderedMap<uint32_t, std::unique_ptr<CBaseBlockEntity>>& Blocks() const { return m_Blocks; }
  CBaseBlockEntity* GetBlock(uint32_t tunnelId) const;

 private:
  OrderedMap<uint32_t, std::unique_ptr<CBaseBlockEntity>> m_Blocks;
  std::unique_ptr<eng::Subject<CBaseBlockEntity*>> m_OnloadedPiece;
  std::unique_ptr<eng::Subject<eng::Unit>> m_OnDragEnd;
  uint32_t m_DropTarget = 0;
  void SetDropTarget(uint32_t nodeId);
};

}  // namespace mossgrove
