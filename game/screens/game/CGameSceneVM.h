#pragma once
// CGameSceneVM is the HUD of the game scene ("Panel_Game"), open for the whole course: the course label
// and the medals already won on it, the tray of blocks (one item per block, side by side), Finish (shown
// while a piece stands on the board; it starts the ball's run), Delete (next to the finger while a long
// press has picked a piece), the two AR switches and the AR reset (only on a device with AR), the hint
// for a warp exit, Setting, and a full-panel background that fades out when the board is up. Made and
// preloaded by the game scene's loading job, which opens it when the scene is ready; the default style.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/rx/Disposable.h"
#include "game/data/TableEnums.h"
#include "game/ui/BaseMediator.h"

namespace mossgrove {

class ButtonUI;
class CBaseBlockController;
class CBaseBlockEntity;
class CBlockComponent;
class CDynamicComponent;
class ImageUI;
class TextUI;

class CGameSceneVM : public BaseMediator {
 public:
  /// Width of one tray item in canvas units, and the offset of Delete from the finger.
  static constexpr float kBlockWidth = 175.0f;
  static inline const eng::Vec3 kDeleteOffset{50.0f, 50.0f, 0.0f};
  static constexpr float kBackgroundFade = 1.0f;

  CGameSceneVM();
  ~CGameSceneVM() override;

  void Open() override;
  void InitComponent() override;
  void DestroyAll() override;

  /// The course label and the medals won on this course.
  void RefreshData();
  /// A tray item for a block whose template has loaded.
  void CreateBlock(CBaseBlockEntity* block);
  /// The tray area while blocks remain; Finish while a piece stands on the board.
  void CheckShowFinished();
  /// Delete shown or hidden; placed next to the finger (`screenPos`, pixels).
  void ShowDeleteButton(eng::Vec3 screenPos, bool show);
  /// With `b`, only blocks of `DifpieceType` can be dragged (and the warp-exit hint shows, except on a
  /// tutorial course); without, every block but those.
  void LockBlockPanel(bool b, ePieceType DifpieceType);
  /// Fades the background out over 1 s, then hides it.
  void HideBackground();

  void OnClickSetting();
  void OnClickFinish();
  void OnClickDelete();
  void OnClickAROn();
  void OnClickAROff();
  void OnClickResetPos();

  const std::vector<std::unique_ptr<CBlockComponent>>& Blocks() const { return m_Blocks; }
  ButtonUI* BtnFinish() const { return m_BtnFinish; }
  ButtonUI* BtnDelete() const { return m_BtnDelete; }
  TextUI* TxtStage() const { return m_txtStage; }

 private:
  void SubscribeBoard();

  ButtonUI* m_BtnSetting = nullptr;
  ButtonUI* m_BtnFinish = nullptr;
  ButtonUI* m_BtnDelete = nullptr;
  ButtonUI* m_BtnAROn = nullptr;
  ButtonUI* m_BtnAROff = nullptr;
  ButtonUI* m_BtnResetPos = nullptr;
  TextUI* m_TxtWarpOut = nullptr;
  TextUI* m_txtStage = nullptr;
  ImageUI* m_Background = nullptr;
  ImageUI* m_imgMedal[3] = {};
  CDynamicComponent* m_BlockComponentRoot = nullptr;
  eng::GameObject* m_Panel_Block = nullptr;
  std::vector<std::unique_ptr<CBlockComponent>> m_Blocks;
  CBaseBlockController* m_BaseBlockController = nullptr;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
