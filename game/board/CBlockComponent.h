#pragma once
// CBlockComponent is one item of the tray: a panel made from "Component_Block_UI" showing a block's 3D
// copy, lit and drawn into a small picture by a camera of its own, and how many are left ("x3"). Dragging its
// "(Image)Block" element drags the block onto the board. The item hides while nothing is left and can be
// locked (warp exits wait for an entrance). The game HUD makes one per block, in tray order, and disposes
// them with itself.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "game/data/TableEnums.h"

namespace eng {
class GameObject;
class RenderTexture;
}  // namespace eng

namespace mossgrove {

class CBaseBlockController;
class CBaseBlockEntity;
class CBlockDragHandler;
class ImageUI;
class PanelUI;
class TextUI;

class CBlockComponent {
 public:
  /// Uniform scale of the block's copy inside the item (board units to canvas units).
  static constexpr float kPieceScale = 2300.0f;
  /// The item's picture of its piece: a camera under the copy draws only the UI layer into a texture of
  /// this many pixels a side, looking down at the copy from the front left, and "(Image)Block" shows it.
  static constexpr int kPictureSize = 192;
  static constexpr float kPicturePitch = 28.0f, kPictureYaw = -18.0f;

  CBlockComponent(PanelUI* panel, int index, CBaseBlockEntity* block);
  ~CBlockComponent();
  CBlockComponent(const CBlockComponent&) = delete;
  CBlockComponent& operator=(const CBlockComponent&) = delete;

  /// Locks (hides) or unlocks the item; an empty item stays hidden when unlocked.
  void Lock(bool b);
  ePieceType GetPieceType() const;
  void Dispose();

  /// "BlockComponent_" + tunnel id + "_" + the piece type's name.
  static std::string ItemName(uint32_t tunnelId, ePieceType type);
  static const char* PieceTypeName(ePieceType type);

  int Index() const { return m_Index; }
  bool IsLocked() const { return m_Locked; }
  CBaseBlockEntity* Block() const { return m_BaseBlockEnt; }
  eng::GameObject* PieceObject() const { return m_PieceObject.get(); }
  eng::GameObject* DragObject() const;
  /// What the amount label shows ("x3").
  std::string AmountText() const;

 private:
  void CreatePiceUI();
  /// The camera and texture that turn the copy into the item's picture.
  void CreatePicture(eng::GameObject* copy);
  void OnAmount(int amount);

  PanelUI* m_Panel = nullptr;
  TextUI* m_AmountText = nullptr;
  ImageUI* m_DragObject = nullptr;
  ImageUI* m_BackgroundActive = nullptr;
  ImageUI* m_BackgroundDeActive = nullptr;
  int m_Index = 0;
  bool m_Locked = false;
  eng::ObjectRef<CBlockDragHandler> m_DragHandler;
  CBaseBlockEntity* m_BaseBlockEnt = nullptr;
  CBaseBlockController* m_BaseBlockController = nullptr;
  eng::ObjectRef<eng::GameObject> m_PieceObject;
  std::shared_ptr<eng::RenderTexture> m_PieceTexture;
  eng::DisposableGroup m_Disposable;
};

}  // namespace mossgrove
