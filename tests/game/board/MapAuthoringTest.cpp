// The map editor's grid (CreateMap): the rows it writes for the author's choices, and a written table read
// back through the course loader as the same board.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/board/CNodeController.h"
#include "game/editor/CreateMap.h"
#include "tests/game/board/BoardFixtures.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;
using namespace boardtest;
using mtest::BoardScene;

namespace {

struct Grid {
  explicit Grid(CreateMap::Size size, int32_t offset = 1) {
    mtest::ResetEngine();
    eng::World::ReplaceScene(std::make_unique<eng::Scene>("MapAuthoringTest"));
    map = eng::GameObject::Create("CreateMap")->AddComponent<CreateMap>();
    map->size = size;
    map->offset = offset;
    map->Create(size.width, size.height, size.deep);
  }
  ~Grid() { mtest::ResetEngine(); }
  CreateMap* map = nullptr;
};

}  // namespace

TEST(MapAuthoring, RowsFollowTheSwitchedMarkersAndLines) {
  struct Case {
    const char* what;
    CreateMap::Size size;
    std::vector<int32_t> markersOff;
    std::vector<std::pair<int32_t, int32_t>> linesOff;
    std::string rows;
  };
  const std::vector<Case> cases = {
      {"a 2 x 1 x 1 grid", {2, 1, 1}, {}, {}, "1\t0\t0~0~0\t0\t0\n2\t0\t1~0~0\t1\t0\n"},
      // Rows go downward and links come left, above, behind: node 4 of a 2 x 2 grid links 3 and 2.
      {"a 2 x 2 x 1 grid",
       {2, 2, 1},
       {},
       {},
       "1\t0\t0~0~0\t0\t0\n2\t0\t1~0~0\t1\t0\n3\t0\t0~-1~0\t1\t0\n4\t0\t1~-1~0\t3~2\t0\n"},
      {"every line of a node off", {2, 2, 1}, {}, {{4, 3}, {2, 4}}, "4\t0\t1~-1~0\t0\t0\n"},
      // The line toward a switched-off marker stays on and is still written.
      {"a marker off", {2, 1, 1}, {1}, {}, "2\t0\t1~0~0\t1\t0\n"},
      {"depth links behind", {1, 1, 2}, {}, {}, "1\t0\t0~0~0\t0\t0\n2\t0\t0~0~1\t1\t0\n"},
  };
  for (const Case& c : cases) {
    Grid g(c.size);
    for (int32_t id : c.markersOff) ASSERT_TRUE(g.map->Toggle(g.map->Marker(id))) << c.what;
    for (auto [a, b] : c.linesOff) ASSERT_TRUE(g.map->Toggle(g.map->Line(a, b))) << c.what;
    std::string rows = g.map->Rows();
    if (std::string(c.what) == "every line of a node off") rows = rows.substr(rows.find("4\t"));
    EXPECT_EQ(rows, c.rows) << c.what;
  }
}

TEST(MapAuthoring, ASecondClickSwitchesBackOnAndTheOffsetSpacesTheGrid) {
  Grid g({3, 1, 1}, 2);
  const std::string all = g.map->Rows();
  EXPECT_EQ(all, "1\t0\t0~0~0\t0\t0\n2\t0\t2~0~0\t1\t0\n3\t0\t4~0~0\t2\t0\n");
  ASSERT_TRUE(g.map->Toggle(g.map->Marker(2)));
  ASSERT_TRUE(g.map->Toggle(g.map->Line(3, 2)));
  EXPECT_EQ(g.map->Rows(), "1\t0\t0~0~0\t0\t0\n3\t0\t4~0~0\t0\t0\n");
  ASSERT_TRUE(g.map->Toggle(g.map->Marker(2)));
  ASSERT_TRUE(g.map->Toggle(g.map->Line(2, 3)));
  EXPECT_EQ(g.map->Rows(), all);
  // Anything that is neither a marker nor a line is left alone.
  EXPECT_FALSE(g.map->Toggle(g.map->gameObject()));
  EXPECT_FALSE(g.map->Toggle(nullptr));
}

TEST(MapAuthoring, AWrittenTableReadsBackAsTheSameBoard) {
  // A 3 x 2 x 2 grid with one corner marker and two lines switched off.
  std::string rows;
  std::map<uint32_t, eng::Vec3> positions;
  std::map<uint32_t, std::set<uint32_t>> links;
  {
    Grid g({3, 2, 2});
    g.map->Toggle(g.map->Marker(12));
    g.map->Toggle(g.map->Line(5, 2));
    g.map->Toggle(g.map->Line(8, 7));
    rows = g.map->Rows();
    for (const auto& n : g.map->nodes()) {
      if (!n.on) continue;
      positions[uint32_t(n.id)] = n.pos * 0.05f;
      for (const auto& c : n.connections) {
        const uint32_t to = uint32_t(std::stoul(c.toObj.get()->name()));
        if (!c.on || to == 12) continue;
        links[uint32_t(n.id)].insert(to);
        links[to].insert(uint32_t(n.id));
      }
    }
  }
  ASSERT_EQ(positions.size(), 11u);
  BoardScene s(
      BoardScene::CustomCourse{Course(900, 1, "1~0~0", 11), "id\teType\tvPosition\tConnectedNodes\n" + rows,
                               Tunnels({{1, "Straight", 3}})},
      NoTray());
  ASSERT_EQ(s.error(), "");
  ASSERT_EQ(s.nodes()->Nodes().size(), positions.size());
  for (const auto& [id, pos] : positions) {
    CNodeEntity* n = s.Node(id);
    ASSERT_NE(n, nullptr) << id;
    EXPECT_NEAR(glm::length(n->Model.Data->vPosition - pos), 0.0f, 1e-6f) << id;
    std::set<uint32_t> got;
    for (const auto& [other, m] : n->Connected) got.insert(other);
    EXPECT_EQ(got, links[id]) << "links of node " << id;
  }
}
