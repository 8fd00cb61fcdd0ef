// The path finder over a course's node graph: every simple path between start and end (pieces are not
// considered), the longest one's straight and curved steps, and the log lines it writes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/battle/CFindPath.h"
#include "tests/game/board/BoardFixtures.h"

using namespace mossgrove;
using namespace boardtest;
using mtest::BoardScene;

TEST(CFindPath, ListsEveryPathAndKeepsThoseNoLongerInStraightsOrCurvesThanTheLongest) {
  // 1 2 3 / 4 5 6 with start 1 going +x and end 6.
  BoardScene s({Course(900, 1, "1~0~0", 6),
                Nodes({{1, 0, 0, 0, {}},
                       {2, 1, 0, 0, {1}},
                       {3, 2, 0, 0, {2}},
                       {4, 0, 0, 1, {1}},
                       {5, 1, 0, 1, {4, 2}},
                       {6, 2, 0, 1, {5, 3}}}),
                Tunnels({{1, "Straight", 2}})},
               NoTray());
  ASSERT_EQ(s.error(), "");
  eng::LogCapture log;
  CFindPath::Instance()->Find();
  // Paths in link order: 1-2-3-6, 1-2-5-6, 1-4-5-2-3-6 (the longest) and 1-4-5-6.
  // The longest turns at every step but the last: no straight step and five curved ones.
  EXPECT_TRUE(
      log.Contains("Pattern = 4 --- Tun 1 = 0 --- Tun 2 = 5 \n1, 2, 3, 6, \n1, 2, 5, 6, \n1, 4, 5, 2, 3, 6, "
                   "\n1, 4, 5, 6, "));
  EXPECT_EQ(log.Count("--------------------------------------------------------------------------"), 2);
  // Every other path needs a straight step, which the longest does not have: they go.
  EXPECT_TRUE(log.Contains("Not enought \n1, 2, 3, 6, \n1, 2, 5, 6, \n1, 4, 5, 6, "));
  EXPECT_TRUE(log.Contains("Pattern = 1 --- Tun 1 = 0 --- Tun 2 = 5 \n1, 4, 5, 2, 3, 6, "));
  EXPECT_EQ(CFindPath::Instance()->Paths(), (std::vector<std::vector<uint32_t>>{{1, 4, 5, 2, 3, 6}}));
  EXPECT_EQ(CFindPath::Instance()->StraightCount(), 0);
  EXPECT_EQ(CFindPath::Instance()->CurvedCount(), 5);
}
