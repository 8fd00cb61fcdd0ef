// The tray: blocks for every record but End, items that hide while nothing is left, the 3D copy in an item,
// and locked items (warp exits) that stay locked when their amount rises.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/ui/Image.h"
#include "game/board/CBaseBlockController.h"
#include "game/board/CBaseBlockEntity.h"
#include "game/board/CBlockComponent.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "tests/game/board/BoardFixtures.h"

using namespace mossgrove;
using namespace boardtest;
using mtest::BoardScene;

namespace {
// Each row is id, template, amount, piece type and start rotation. The last two rows are chosen
// for their types, whatever their template names say: type 5 is the End row and type 4 a warp
// exit. Row 3 has an amount of 0, to test an empty item.
BoardScene::CustomCourse Board() {
  return {Course(900, 1, "1~0~0", 3), Nodes({{1, 0, 0, 0, {}}, {2, 1, 0, 0, {1}}, {3, 2, 0, 0, {2}}}),
          Tunnels({{1, "Straight", 1},
                   {2, "Corner", 2, 0, "0~90~0"},
                   {3, "Cross", 0},
                   {4, "Tee", 1, 5},
                   {5, "CornerUp", 1, 4}})};
}
}  // namespace

TEST(Tray, EveryRecordButEndIsABlockAndEmptyItemsHide) {
  BoardScene s(Board(), {});
  ASSERT_EQ(s.error(), "");
  EXPECT_EQ(s.blocks()->Blocks().size(), 4u) << "the End row is never offered";
  EXPECT_EQ(s.Block(4), nullptr);
  ASSERT_NE(s.Block(3), nullptr) << "a block with nothing in it is still made";
  EXPECT_EQ(s.Block(2)->gameObject()->name(), "Block_2");
  EXPECT_LT(s.Block(2)->Position().x, -9000.0f) << "blocks wait out of sight";
  // The block already stands at its record's rotation of 0~90~0.
  EXPECT_NEAR(s.Block(2)->transform()->localEulerAngles().y, 90.0f, 0.01f);

  CBlockComponent* cross = s.TrayItem(3);
  ASSERT_NE(cross, nullptr);
  // The item is the parent of its drag object. It is the item that hides, so the drag object goes
  // with it.
  EXPECT_FALSE(cross->DragObject()->transform()->parent()->gameObject()->activeSelf());
  CBlockComponent* straight = s.TrayItem(1);
  eng::GameObject* item = straight->DragObject()->transform()->parent()->gameObject();
  EXPECT_EQ(item->name(), "BlockComponent_1_Default");
  EXPECT_EQ(straight->AmountText(), "x1");
  EXPECT_TRUE(item->activeSelf());

  // The last one dropped hides the item; taking the piece back shows it again with "x1".
  s.DragTrayItem(1, 2);
  ASSERT_NE(s.PieceOn(2), nullptr);
  EXPECT_FALSE(item->activeSelf());
  // The tray is empty only when every block is at 0. Here records 2 and 5 still have some left.
  EXPECT_FALSE(s.blocks()->IsEmpty());
  s.pieces()->GetBack(s.PieceOn(2), false);
  EXPECT_TRUE(item->activeSelf());
  EXPECT_EQ(straight->AmountText(), "x1");

  // Record 3 began at 0 and record 4 has no block, so clearing these three brings every block to
  // 0.
  for (uint32_t id : {1u, 2u, 5u}) s.Block(id)->Model.AmountLeft.SetValue(0);
  EXPECT_TRUE(s.blocks()->IsEmpty());
}

TEST(Tray, AnItemShowsACopyOfItsBlockOnTheUiLayer) {
  BoardScene s(Board(), {});
  ASSERT_EQ(s.error(), "");
  // Record 1 shows the plain placement and record 2 the one with an offset.
  for (uint32_t id : {1u, 2u}) {
    eng::GameObject* copy = s.TrayItem(id)->PieceObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent()->gameObject(), s.TrayItem(id)->DragObject());
    EXPECT_FLOAT_EQ(copy->transform()->localScale().x, 2300.0f);
    const eng::Vec3 want = id == 2 ? eng::Vec3(20, 15, 0) : eng::Vec3(0.0f);
    EXPECT_EQ(copy->transform()->localPosition(), want) << "record 2 sits offset in its item";
    bool allUi = true;
    // The flag stays true only if every object in the copy is on layer 5, so one child left on its
    // old layer fails the test.
    copy->ForEachInTree([&](eng::GameObject& g) { allUi = allUi && g.layer() == 5; });
    EXPECT_TRUE(allUi);
    // The search includes inactive children. Without mesh colliders the copy cannot be hit by a
    // ray meant for the pieces on the board.
    EXPECT_TRUE(copy->GetComponentsInChildren<eng::MeshCollider>(true).empty());
  }
}

TEST(Tray, ALockedItemStaysLockedWhenItsAmountRises) {
  BoardScene s(Board(), {});
  ASSERT_EQ(s.error(), "");
  CBlockComponent* exit = s.TrayItem(5);  // a warp exit: locked from the start
  ASSERT_NE(exit, nullptr);
  EXPECT_TRUE(exit->IsLocked());
  eng::GameObject* item = exit->DragObject()->transform()->parent()->gameObject();
  // One exit is left at this point, so the item is hidden by the lock and not by its amount.
  EXPECT_FALSE(item->activeSelf());
  // Raises the amount from 1 to 2 straight on the model, with no piece coming off the board.
  s.Block(5)->Model.GetBack();
  EXPECT_TRUE(item->activeSelf()) << "a rising amount shows the item";
  EXPECT_FALSE(exit->DragObject()->GetComponent<eng::ui::Image>()->enabled()) << "but it cannot be grabbed";
  // A refused drag must not use up a block, so the amount is compared as well as the node.
  const int before = s.AmountLeft(5);
  s.DragTrayItem(5, 3);
  EXPECT_EQ(s.PieceOn(3), nullptr);
  EXPECT_EQ(s.AmountLeft(5), before);
  // Unlocking switches the image on again, and the same drag that just failed now puts a piece.
  exit->Lock(false);
  EXPECT_TRUE(exit->DragObject()->GetComponent<eng::ui::Image>()->enabled());
  s.DragTrayItem(5, 3);
  EXPECT_NE(s.PieceOn(3), nullptr);
  // An empty item stays hidden when unlocked.
  s.Block(3)->Model.AmountLeft.SetValue(0);
  // Unlocking must look at the amount too, or an item with nothing left would appear in the tray.
  s.TrayItem(3)->Lock(false);
  EXPECT_FALSE(s.TrayItem(3)->DragObject()->transform()->parent()->gameObject()->activeSelf());
}
