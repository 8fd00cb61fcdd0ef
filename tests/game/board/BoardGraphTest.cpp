// The board's graph on small boards of the tests' own: links recorded where the later node lists them,
// one line per link, the node centre, the link rule by line cast, the ball's route and the move targets.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/board/CNodeController.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "game/data/CStageCourseModel.h"
#include "tests/game/board/BoardFixtures.h"

using namespace mossgrove;
using namespace boardtest;
using mtest::BoardScene;

namespace {

std::vector<uint32_t> Ids(const OrderedMap<uint32_t, CNodeEntity*>& m) {
  std::vector<uint32_t> out;
  for (const auto& [id, n] : m) out.push_back(id);
  return out;
}

// Straight (1) and cross (2) blocks with plenty of pieces; a straight at yaw 0 opens along z, at 90 along x.
const std::string kTray = Tunnels({{1, "Straight", 6}, {2, "Cross", 4}, {3, "Corner", 4}});

}  // namespace

TEST(BoardGraph, LinksAreRecordedOnceWhereTheLaterNodeListsThem) {
  // 4 lists its later neighbour 5 (ignored there), 5 lists 4 back; 3 names a node that does not exist,
  // 6 names itself and 5 names 2 twice.
  BoardScene s(BoardScene::CustomCourse{Course(900, 1, "1~0~0", 6),
                                        Nodes({{1, 0, 0, 0, {}},
                                               {2, 1, 0, 0, {1}},
                                               {3, 2, 0, 0, {2, 99}},
                                               {4, 0, 0, 1, {1, 5}},
                                               {5, 1, 0, 1, {4, 2, 2}},
                                               {6, 2, 0, 1, {3, 5, 6}}}),
                                        kTray},
               NoTray());
  ASSERT_EQ(s.error(), "");
  CNodeController* nodes = s.nodes();
  EXPECT_EQ(nodes->LineCount(), 7u);
  for (const char* key : {"2_1", "3_2", "4_1", "5_4", "5_2", "6_3", "6_5"})
    EXPECT_NE(nodes->GetLine(key), nullptr) << key;
  EXPECT_EQ(nodes->GetLine("4_5"), nullptr);
  EXPECT_EQ(Ids(s.Node(2)->Connected), (std::vector<uint32_t>{1, 3, 5}))
      << "own links first, then later nodes' in file order";
  EXPECT_EQ(Ids(s.Node(5)->Connected), (std::vector<uint32_t>{4, 2, 6}));
  EXPECT_EQ(Ids(s.Node(6)->Connected), (std::vector<uint32_t>{3, 5}));
  EXPECT_EQ(Ids(s.Node(3)->Connected), (std::vector<uint32_t>{2, 6}));
  // The line runs between the two node positions, in the board root's own space.
  auto* line = nodes->GetLine("5_2")->GetComponent<eng::LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->useWorldSpace());
  EXPECT_EQ(line->positions(), (std::vector<eng::Vec3>{{0.05f, 0, 0.05f}, {0.05f, 0, 0}}));
  EXPECT_FLOAT_EQ(line->startWidth(), 0.00125f);
  EXPECT_NEAR(line->sharedMaterial()->color().a, 0.3f, 1e-6f);
  // The centre is the mean of every node position.
  EXPECT_NEAR(nodes->CenterOfNodes.x, 0.05f, 1e-6f);
  EXPECT_NEAR(nodes->CenterOfNodes.z, 0.025f, 1e-6f);
  // Each node is a "Node_" object on the Node layer, drawn at 0.05, its collider off.
  eng::GameObject* go = s.Node(5)->gameObject();
  EXPECT_EQ(go->name(), "Node_5");
  EXPECT_EQ(go->layer(), eng::Layers::NameToLayer("Node"));
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0.05f);
  EXPECT_FALSE(go->GetComponent<eng::SphereCollider>()->enabled());
  EXPECT_FLOAT_EQ(go->GetComponent<eng::SphereCollider>()->radius(), 0.3f);
  EXPECT_TRUE(Near(s.Node(5)->CurrentColor(), CStageCourseModel::stageData->StageColor));
  EXPECT_EQ(nodes->GetNode(99), nullptr);
}

TEST(BoardGraph, TwoPiecesAreJoinedExactlyWhereNeitherHasAWallBetweenThem) {
  BoardScene s(
      BoardScene::CustomCourse{Course(900, 1, "1~0~0", 3),
                               Nodes({{1, 0, 0, 0, {}}, {2, 1, 0, 0, {1}}, {3, 2, 0, 0, {2}}}), kTray},
      NoTray());
  ASSERT_EQ(s.error(), "");
  CNodeEntity *a = s.Node(1), *b = s.Node(2);
  s.Place(1, 1, {0, 90, 0});
  EXPECT_FALSE(a->IsHasWayTo(b, true)) << "a node without a piece is joined to nothing";
  EXPECT_FALSE(b->IsHasWayTo(a, false)) << "nor is it asked itself";
  EXPECT_TRUE(a->IsHasWayTo(b, false)) << "without the neighbour check only this side's walls count";
  CTunnelEntity* pb = s.Place(1, 2, {0, 90, 0});
  EXPECT_TRUE(a->IsHasWayTo(b, true));
  EXPECT_TRUE(b->IsHasWayTo(a, true));
  pb->transform()->SetLocalRotation(eng::math::Euler(0, 0, 0));  // now open along z: a wall faces node 1
  EXPECT_FALSE(a->IsHasWayTo(b, true));
  EXPECT_FALSE(b->IsHasWayTo(a, true));
  pb->transform()->SetLocalRotation(eng::math::Euler(0, 270, 0));
  EXPECT_TRUE(a->IsHasWayTo(b, true));
}

TEST(BoardGraph, TheRouteTakesTheStartDirectionFirstThenTheFirstOpenNeighbour) {
  // 1 - 2 - 3 in a row; 4 above 2, listed before 3 so that 2's stored order is 1, 4, 3.
  const std::string nodes =
      Nodes({{1, 0, 0, 0, {}}, {2, 1, 0, 0, {1}}, {4, 1, 0, 1, {2}}, {3, 2, 0, 0, {2}}});
  {
    BoardScene s(BoardScene::CustomCourse{Course(900, 1, "1~0~0", 3), nodes, kTray}, NoTray());
    ASSERT_EQ(s.error(), "");
    s.Place(1, 1, {0, 90, 0});
    s.Place(2, 2);
    s.Place(1, 3, {0, 90, 0});
    EXPECT_EQ(s.Path(), (std::vector<uint32_t>{1, 2, 3})) << "with 4 empty the fork is no fork";
    s.Place(1, 4, {0, 0, 0});
    EXPECT_EQ(s.Path(), (std::vector<uint32_t>{1, 2, 4}))
        << "the first open neighbour in stored order, not the straightest";
  }
  {
    // The only open neighbour lies exactly against the start direction: the route is the start alone.
    BoardScene s(BoardScene::CustomCourse{Course(900, 2, "-1~0~0", 3), nodes, kTray}, NoTray());
    ASSERT_EQ(s.error(), "");
    s.Place(1, 2, {0, 90, 0});
    s.Place(1, 3, {0, 90, 0});
    EXPECT_TRUE(s.Node(2)->IsHasWayTo(s.Node(3), true));
    EXPECT_EQ(s.Path(), (std::vector<uint32_t>{2})) << "a dot product of exactly -1 is never taken";
  }
}

TEST(BoardGraph, MoveTargetsRunAlongStraightLinesAndStopAtTheFirstPiece) {
  // A row 1..4 and node 5 above 1 (a second line), node 6 diagonal-ish off the row above 2.
  BoardScene s(BoardScene::CustomCourse{Course(900, 1, "1~0~0", 4),
                                        Nodes({{1, 0, 0, 0, {}},
                                               {2, 1, 0, 0, {1}},
                                               {3, 2, 0, 0, {2}},
                                               {4, 3, 0, 0, {3}},
                                               {5, 0, 0, 1, {1}},
                                               {6, 1, 0, 1, {2, 5}}}),
                                        kTray},
               NoTray());
  ASSERT_EQ(s.error(), "");
  CTunnelEntity* piece = s.Place(1, 1);
  s.pieces()->SetSelectedTunnel(piece, true);
  const auto& targets = s.nodes()->HighlightSet().HighlightNodes;
  std::vector<uint32_t> ids;
  for (const auto& [id, t] : targets) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<uint32_t>{2, 5, 3, 4}))
      << "three free nodes in a row and the one above; 6 is off both lines";
  for (uint32_t id : {2u, 3u, 4u, 5u})
    EXPECT_TRUE(Near(s.Node(id)->CurrentColor(), eng::Color{0, 1, 0, 1})) << id;
  EXPECT_FALSE(s.Node(6)->IsTriggerEnabled());

  // A piece on the second node of the row: the second and third stop being free targets.
  s.pieces()->SetSelectedTunnel(nullptr, true);
  CTunnelEntity* blocker = s.Place(3, 3);
  s.pieces()->SetSelectedTunnel(piece, true);
  EXPECT_TRUE(Near(s.Node(2)->CurrentColor(), eng::Color{0, 1, 0, 1}));
  EXPECT_FALSE(Near(s.Node(3)->CurrentColor(), eng::Color{0, 1, 0, 1}));
  EXPECT_FALSE(Near(s.Node(4)->CurrentColor(), eng::Color{0, 1, 0, 1}));
  EXPECT_EQ(s.Node(4)->NodeBlock, &s.Node(3)->Model);
  EXPECT_TRUE(s.Node(4)->IsTriggerEnabled()) << "a blocked target can still be tapped";
  std::vector<CTunnelEntity*> flashed;
  eng::DisposableGroup subs;
  s.pieces()->OnSplashTunnel().Subscribe([&](CTunnelEntity* const& p) { flashed.push_back(p); }, subs);
  EXPECT_TRUE(s.nodes()->IsNodeConnect(nullptr, &s.Node(2)->Model));
  EXPECT_FALSE(s.nodes()->IsNodeConnect(nullptr, &s.Node(4)->Model));
  EXPECT_FALSE(s.nodes()->IsNodeConnect(nullptr, &s.Node(3)->Model));
  EXPECT_EQ(flashed, (std::vector<CTunnelEntity*>{blocker, blocker}));

  // Clearing puts every node back to its own look.
  s.pieces()->SetSelectedTunnel(nullptr, true);
  for (uint32_t id : {1u, 2u, 3u, 4u, 5u, 6u}) {
    EXPECT_TRUE(Near(s.Node(id)->CurrentColor(), s.Node(id)->DefaultColor())) << id;
    EXPECT_FALSE(s.Node(id)->IsTriggerEnabled());
    EXPECT_FLOAT_EQ(s.Node(id)->transform()->localScale().x, 0.05f);
  }
}

TEST(BoardGraph, SameHeightCoursesDoNotMovePiecesAcrossHeights) {
  // Node 3 stands two steps (0.1) above node 1, node 4 one step (0.05) above node 2.
  const std::string nodes =
      Nodes({{1, 0, 0, 0, {}}, {2, 1, 0, 0, {1}}, {3, 0, 2, 0, {1}}, {4, 1, 1, 0, {2}}});
  for (int style : {0, 1}) {
    BoardScene s(BoardScene::CustomCourse{Course(900, 1, "1~0~0", 2, style), nodes, kTray}, NoTray());
    ASSERT_EQ(s.error(), "");
    CNodeEntity *n1 = s.Node(1), *n2 = s.Node(2), *n3 = s.Node(3), *n4 = s.Node(4);
    EXPECT_TRUE(CHighlightNode::CheckMoveStyle(n1, n2));
    EXPECT_EQ(CHighlightNode::CheckMoveStyle(n1, n3), style == 0) << "0.1 apart is not less than 0.1";
    EXPECT_TRUE(CHighlightNode::CheckMoveStyle(n2, n4)) << "0.05 apart is allowed";
  }
}
