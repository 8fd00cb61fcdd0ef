#pragma once
// CTunnelController owns every piece of the battle: those on the board (by GameID) and the pool of pieces
// taken back, kept hidden for reuse. It puts a block's piece on a node, takes pieces back to the tray,
// keeps the selection and the looks that go with it, slides the selected piece, reacts to a block being
// dragged from the tray, and raises the board's piece events. A controller of the registry; the map
// controller destroys it.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"
#include "game/core/IController.h"

namespace mossgrove {

class CBaseBlockEntity;
class CInputHandler;
class CNodeController;
class CNodeEntity;
class CNodeModel;
class CPieceModel;
class CTunnelEntity;

class CTunnelController : public IController {
 public:
  CTunnelController();
  ~CTunnelController() override;

  /// The selected piece or null. The HUD hides the tray while it is set; the camera ignores one-finger
  /// board turns.
  eng::ReactiveProperty<CTunnelEntity*> SelectedTunnel{nullptr};
  /// True while a block is dragged from the tray.
  eng::ReactiveProperty<bool> IsDraggingBlock{false};

  /// A piece was put on the board (raised before it has its place and node).
  eng::Observable<CTunnelEntity*> OnPutedTunnel() const;
  /// A turn of a piece has been snapped.
  eng::Observable<CTunnelEntity*> OnRotatedTunnel() const;
  /// A piece went back to the tray.
  eng::Observable<CTunnelEntity*> OnGetBack() const;
  /// A board piece standing in a move's way was asked to flash (only the jump piece shows it).
  eng::Observable<CTunnelEntity*> OnSplashTunnel() const;

  void LoadObjects() override;
  void Dispose() override;

  /// Puts a piece of the block's kind on `node`: a pooled piece of the same record if there is one
  /// (identity rotation), else a new one (its record's start rotation). The caller has checked that the
  /// node is free and has taken one from the block.
  void PutBlock(CBaseBlockEntity* block, CNodeEntity* node);
  /// Takes a piece off the board into the pool and gives one back to its block. `recall` is set only for
  /// the partner of a warp piece.
  void GetBack(CTunnelEntity* piece, bool recall);
  /// Selects `piece` (null clears the selection), showing its move targets when `showNeughbour`.
  void SetSelectedTunnel(CTunnelEntity* piece, bool showNeughbour);
  /// Slides the selected piece to `node`; nothing without a selection.
  void MoveTunnel(CNodeModel* node);
  void SplashTunnel(const CPieceModel& model);
  bool HasTunnel(const CNodeModel* node) const;
  void HideAllTunnels();
  void HideOtherTunnels(CTunnelEntity* piece);
  void ShowTunnels();
  void GlowAndTransparent();
  void OnBeginMovePiece(CTunnelEntity* piece);
  void OnEndMovePiece(CTunnelEntity* piece);
  void Retry();

  /// The board's pieces by GameID.
  const std::map<int32_t, CTunnelEntity*>& TunnelsOnGrid() const { return m_TunnelOnGrid; }
  const std::vector<CTunnelEntity*>& Pool() const { return m_TunnelTemp; }
  /// The board piece standing on `node`, or null.
  CTunnelEntity* PieceOn(const CNodeModel* node) const;
  /// The piece-action handler that should hear of pieces taken back (it returns to `None`).
  void AttachInputHandler(CInputHandler* handler) { m_InputHandler = handler; }
  CInputHandler* InputHandler() const { return m_InputHandler; }
  void RaiseRotatedTunnel(CTunnelEntity* piece);
  /// The warp entrance waiting for its exit (null when none waits) and the number a warp piece put now
  /// takes: the waiting entrance's own, else the smallest of 1 to 99 no entrance on the board shows (1
  /// when all are taken). Run at the start of every PutBlock.
  void GetWarpInAndID(CTunnelEntity*& blockIn, int& ID) const;

 private:
  std::unique_ptr<CTunnelEntity> MakePiece(CBaseBlockEntity* block);
  // An entrance put locks the tray to exits and takes the number; an exit put frees the tray, takes the
  // waiting entrance's number and pairs with it.
  void PairWarp(CTunnelEntity* piece, CTunnelEntity* waiting, int number);
  // Either piece of a pair taken back takes its partner back too (`recall` marks the partner) and the
  // tray ends in its normal state.
  void UnpairWarp(CTunnelEntity* piece, bool recall);
  void OnDraggingBlock(bool dragging);
  CNodeController* NodeController() const;

  std::map<int32_t, CTunnelEntity*> m_TunnelOnGrid;
  std::vector<CTunnelEntity*> m_TunnelTemp;
  std::vector<std::unique_ptr<CTunnelEntity>> m_Pieces;  // every piece made, on the board or pooled
  int32_t m_CurTunnlID = 0;
  CInputHandler* m_InputHandler = nullptr;
  std::unique_ptr<eng::Subject<CTunnelEntity*>> m_OnPutedTunnel;
  std::unique_ptr<eng::Subject<CTunnelEntity*>> m_OnRotatedTunnel;
  std::unique_ptr<eng::Subject<CTunnelEntity*>> m_OnGetBack;
  std::unique_ptr<eng::Subject<CTunnelEntity*>> m_OnSplashTunnel;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
