// The route search against the plainest possible judge: every way of putting pieces on a small board
// (each node empty or holding any option, within the tray's amounts), walked with the ball's own route
// rule. The search must find exactly the routes that some placement makes the ball run to the goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "game/board/CRouteRule.h"
#include "game/board/CRouteSearch.h"

using namespace mossgrove;
using Problem = CRouteSearch::Problem;

namespace {

// The four level directions; a piece shape is the set of directions it opens.
const eng::Vec3 kDirs[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
struct Shape {
  int kind;
  unsigned dirs;  // bit d: open along kDirs[d]
};

std::vector<Shape> Shapes() {
  std::vector<Shape> out;
  for (int r = 0; r < 2; ++r) out.push_back({0, (1u << r) | (1u << (r + 2))});        // straight
  for (int r = 0; r < 4; ++r) out.push_back({1, (1u << r) | (1u << ((r + 1) % 4))});  // corner
  for (int r = 0; r < 4; ++r) out.push_back({2, 15u & ~(1u << r)});                   // T
  out.push_back({3, 15u});                                                            // cross
  return out;
}

int DirIndex(eng::Vec3 d) {
  for (int i = 0; i < 4; ++i)
    if (glm::length(kDirs[i] - d) < 1e-4f) return i;
  return -1;
}

// A grid of w x h nodes in a shuffled file order, some links cut, options from the shapes.
Problem MakeProblem(std::mt19937& rng, int w, int h) {
  Problem p;
  std::vector<std::pair<int, int>> cells;
  for (int z = 0; z < h; ++z)
    for (int x = 0; x < w; ++x) cells.emplace_back(x, z);
  std::shuffle(cells.begin(), cells.end(), rng);
  std::map<std::pair<int, int>, int> index;
  for (size_t i = 0; i < cells.size(); ++i) {
    index[cells[i]] = int(i);
    CRouteSearch::Node n;
    n.id = uint32_t(i + 1);
    n.position = eng::Vec3(float(cells[i].first), 0, float(cells[i].second));
    p.nodes.push_back(n);
  }
  std::uniform_int_distribution<int> coin(0, 5);
  for (size_t i = 0; i < cells.size(); ++i) {
    std::vector<int> dirs = {0, 1, 2, 3};
    std::shuffle(dirs.begin(), dirs.end(), rng);
    for (int d : dirs) {
      auto o = std::make_pair(cells[i].first + int(kDirs[d].x), cells[i].second + int(kDirs[d].z));
      auto it = index.find(o);
      if (it == index.end() || size_t(it->second) > i || coin(rng) == 0) continue;
      p.nodes[i].neighbours.push_back(it->second);
      p.nodes[size_t(it->second)].neighbours.push_back(int(i));
    }
  }
  p.start = 0;
  p.goal = int(cells.size()) - 1;
  p.dir = kDirs[std::uniform_int_distribution<int>(0, 3)(rng)];
  const int back = DirIndex(-p.dir);
  const auto shapes = Shapes();
  for (auto& n : p.nodes)
    for (size_t s = 0; s < shapes.size(); ++s) {
      CRouteSearch::Option o;
      o.kind = shapes[s].kind;
      o.orientation = int(s);
      for (size_t k = 0; k < n.neighbours.size(); ++k) {
        const int d = DirIndex(p.nodes[size_t(n.neighbours[k])].position - n.position);
        if ((shapes[s].dirs >> d) & 1u) o.open |= uint64_t(1) << k;
      }
      o.startOpen = (shapes[s].dirs >> back) & 1u;
      n.options.push_back(o);
    }
  std::uniform_int_distribution<int> amount(0, 3);
  p.amounts = {amount(rng), amount(rng), amount(rng), amount(rng) / 2};
  return p;
}

// The exits of the warp entrances under each way of pairing them, given the kind on each node (-1: none):
// one empty pairing where a board has no warps, none where it cannot pair every entrance.
using Pairings = std::function<std::vector<std::map<int, int>>(const std::vector<int>& kinds)>;

// Every placement, walked by the route rule (under every pairing of its warps).
std::set<std::vector<int>> BruteForce(const Problem& p, const Pairings& pairings = {}) {
  std::set<std::vector<int>> routes;
  std::vector<int> choice(p.nodes.size(), -1);
  std::vector<int> used(p.amounts.size(), 0);
  auto opens = [&](int a, int b) {
    if (choice[size_t(a)] < 0) return false;
    const auto& nb = p.nodes[size_t(a)].neighbours;
    const size_t k = size_t(std::find(nb.begin(), nb.end(), b) - nb.begin());
    return bool((p.nodes[size_t(a)].options[size_t(choice[size_t(a)])].open >> k) & 1u);
  };
  std::function<void(size_t)> place = [&](size_t i) {
    if (i == p.nodes.size()) {
      const int s = choice[size_t(p.start)];
      if (s < 0 || !p.nodes[size_t(p.start)].options[size_t(s)].startOpen) return;
      std::vector<int> kinds(p.nodes.size(), -1);
      for (size_t n = 0; n < p.nodes.size(); ++n)
        if (choice[n] >= 0) kinds[n] = p.nodes[n].options[size_t(choice[n])].kind;
      for (const auto& exitOf : pairings ? pairings(kinds) : std::vector<std::map<int, int>>{{}}) {
        auto route = CRouteRule::Walk<int>(
            p.start, p.goal, p.dir, [&](int n) { return p.nodes[size_t(n)].neighbours; },
            [&](int a, int b) { return opens(a, b) && opens(b, a); },
            [&](int n) { return p.nodes[size_t(n)].position; },
            [&](int n) {
              auto it = exitOf.find(n);
              return it == exitOf.end() ? std::pair<bool, int>{false, 0}
                                        : std::pair<bool, int>{true, it->second};
            });
        if (route.back() == p.goal) routes.insert(route);
      }
      return;
    }
    place(i + 1);
    for (size_t o = 0; o < p.nodes[i].options.size(); ++o) {
      const int k = p.nodes[i].options[o].kind;
      if (used[size_t(k)] >= p.amounts[size_t(k)]) continue;
      ++used[size_t(k)];
      choice[i] = int(o);
      place(i + 1);
      choice[i] = -1;
      --used[size_t(k)];
    }
  };
  place(0);
  return routes;
}

std::set<std::vector<int>> BruteForceSet(const Problem& p) {
  return BruteForce(p);
}
std::set<std::vector<int>> SearchSet(const Problem& p) {
  std::set<std::vector<int>> got;
  for (const auto& r : CRouteSearch::Solve(p).routes) got.insert(r.nodes);
  return got;
}

}  // namespace

TEST(CRouteSearchTest, FindsExactlyTheRoutesSomePlacementMakesTheBallRun) {
  std::mt19937 rng(20261222);
  int withRoutes = 0;
  for (int round = 0; round < 24; ++round) {
    const Problem p = MakeProblem(rng, round % 2 ? 3 : 2, round % 2 ? 2 : 3);
    const auto expected = BruteForce(p);
    const auto found = CRouteSearch::Solve(p);
    std::set<std::vector<int>> got;
    for (const auto& r : found.routes) {
      EXPECT_TRUE(got.insert(r.nodes).second) << "a route is reported twice";
      ASSERT_EQ(r.placement.size(), r.nodes.size());
    }
    EXPECT_EQ(got, expected) << "round " << round;
    EXPECT_TRUE(found.complete);
    if (!expected.empty()) ++withRoutes;
  }
  EXPECT_GE(withRoutes, 8) << "the random boards should mostly be solvable, or the comparison proves little";
}

// With only pieces of three and four openings, extra open links between non-neighbouring nodes of a route
// cannot always be avoided: the start's direction rule and the first-open-neighbour rule then decide.
TEST(CRouteSearchTest, ExtraOpeningsThatDivertTheBallRuleRoutesOut) {
  std::mt19937 rng(99);
  size_t routes = 0;
  for (int round = 0; round < 60; ++round) {
    Problem p = MakeProblem(rng, 3, 3);
    p.amounts = round < 54 ? std::vector<int>{0, 0, 0, 6} : std::vector<int>{0, 0, 4, 2};
    const auto expected = BruteForceSet(p);
    EXPECT_EQ(expected, SearchSet(p)) << "round " << round;
    routes += expected.size();
  }
  EXPECT_GT(routes, 10u);
}

// A tie at the start: two neighbours equally along the start direction, both open (crosses only); the
// first in the start's stored order is taken, so the long way round exists for one order only.
TEST(CRouteSearchTest, AtTheStartATieGoesToTheFirstNeighbourInStoredOrder) {
  for (bool goalFirst : {true, false}) {
    Problem p;
    // A ring round the middle of a 3 x 3 board; the middle (1, 1) is missing.
    const std::pair<int, int> cells[] = {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}};
    for (size_t i = 0; i < 8; ++i) {
      CRouteSearch::Node n;
      n.id = uint32_t(i + 1);
      n.position = eng::Vec3(float(cells[i].first), 0, float(cells[i].second));
      p.nodes.push_back(n);
    }
    auto link = [&](int a, int b) {
      p.nodes[size_t(a)].neighbours.push_back(b);
      p.nodes[size_t(b)].neighbours.push_back(a);
    };
    for (int i = 1; i < 7; ++i) link(i, i + 1);
    if (goalFirst) {
      link(0, 7);
      link(0, 1);
    } else {
      link(0, 1);
      link(0, 7);
    }
    for (auto& n : p.nodes) {
      CRouteSearch::Option cross;
      cross.kind = 0;
      cross.open = (uint64_t(1) << n.neighbours.size()) - 1;
      cross.startOpen = true;
      n.options.push_back(cross);
    }
    p.start = 0;
    p.goal = 7;
    p.dir = eng::Vec3(1, 0, 0);  // both neighbours of the start lie square to it
    p.amounts = {8};
    const auto got = SearchSet(p);
    EXPECT_EQ(got, BruteForceSet(p));
    const std::vector<int> longWay = {0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(got.count(longWay), goalFirst ? 0u : 1u);
    EXPECT_EQ(got.count(std::vector<int>{0, 7}), 1u);
  }
}

TEST(CRouteSearchTest, EachReportedPlacementWalksItsRoute) {
  std::mt19937 rng(7);
  for (int round = 0; round < 12; ++round) {
    const Problem p = MakeProblem(rng, 3, 2);
    for (const auto& r : CRouteSearch::Solve(p).routes) {
      std::vector<int> choice(p.nodes.size(), -1);
      std::vector<int> used(p.amounts.size(), 0);
      for (const auto& pl : r.placement) {
        const auto& opts = p.nodes[size_t(pl.node)].options;
        auto it = std::find_if(opts.begin(), opts.end(),
                               [&](const auto& o) { return o.orientation == pl.orientation; });
        ASSERT_NE(it, opts.end());
        choice[size_t(pl.node)] = int(it - opts.begin());
        ++used[size_t(pl.kind)];
      }
      for (size_t k = 0; k < used.size(); ++k)
        EXPECT_LE(used[k], p.amounts[k]) << "more pieces than the tray holds";
      auto opens = [&](int a, int b) {
        if (choice[size_t(a)] < 0) return false;
        const auto& nb = p.nodes[size_t(a)].neighbours;
        const size_t k = size_t(std::find(nb.begin(), nb.end(), b) - nb.begin());
        return bool((p.nodes[size_t(a)].options[size_t(choice[size_t(a)])].open >> k) & 1u);
      };
      auto walked = CRouteRule::Walk<int>(
          p.start, p.goal, p.dir, [&](int n) { return p.nodes[size_t(n)].neighbours; },
          [&](int a, int b) { return opens(a, b) && opens(b, a); },
          [&](int n) { return p.nodes[size_t(n)].position; });
      EXPECT_EQ(walked, r.nodes);
    }
  }
}

TEST(CRouteSearchTest, StopsAtItsLimitAndSaysSo) {
  std::mt19937 rng(3);
  for (int round = 0; round < 40; ++round) {
    Problem p = MakeProblem(rng, 3, 2);
    p.amounts = {3, 3, 3};
    const size_t all = CRouteSearch::Solve(p).routes.size();
    if (all < 2) continue;
    p.maxRoutes = 1;
    const auto limited = CRouteSearch::Solve(p);
    EXPECT_EQ(limited.routes.size(), 1u);
    EXPECT_FALSE(limited.complete);
    return;
  }
  FAIL() << "no random board had two routes";
}

// ---- Warps ------------------------------------------------------------------------------------------

namespace {

constexpr int kIn = 4, kOut = 5;

// The random board with a warp entrance and exit kind added (one opening each, in every direction).
Problem WithWarps(Problem p, int pairs) {
  p.warp = {CRouteSearch::kWarpNone, CRouteSearch::kWarpNone, CRouteSearch::kWarpNone,
            CRouteSearch::kWarpNone, CRouteSearch::kWarpIn,   CRouteSearch::kWarpOut};
  p.amounts.resize(4, 0);
  p.amounts.push_back(pairs);
  p.amounts.push_back(pairs);
  int back = -1;
  for (int d = 0; d < 4; ++d)
    if (glm::length(kDirs[d] + p.dir) < 1e-4f) back = d;
  for (auto& n : p.nodes)
    for (int kind : {kIn, kOut})
      for (int d = 0; d < 4; ++d) {
        CRouteSearch::Option o;
        o.kind = kind;
        o.orientation = 100 + kind * 4 + d;
        for (size_t k = 0; k < n.neighbours.size(); ++k)
          if (DirIndex(p.nodes[size_t(n.neighbours[k])].position - n.position) == d)
            o.open |= uint64_t(1) << k;
        o.startOpen = d == back;
        n.options.push_back(o);
      }
  return p;
}

// Every placement with as many exits as entrances, under every pairing of them, walked by the route rule
// with warps: what the ball can be made to run to the goal.
std::set<std::vector<int>> BruteForceWarps(const Problem& p) {
  return BruteForce(p, [](const std::vector<int>& kinds) {
    std::vector<int> ins, outs;
    for (size_t n = 0; n < kinds.size(); ++n) {
      if (kinds[n] == kIn) ins.push_back(int(n));
      if (kinds[n] == kOut) outs.push_back(int(n));
    }
    std::vector<std::map<int, int>> all;
    if (ins.size() != outs.size()) return all;
    do {
      std::map<int, int> exitOf;
      for (size_t k = 0; k < ins.size(); ++k) exitOf[ins[k]] = outs[k];
      all.push_back(exitOf);
    } while (std::next_permutation(outs.begin(), outs.end()));
    return all;
  });
}

bool Linked(const Problem& p, int a, int b) {
  const auto& nb = p.nodes[size_t(a)].neighbours;
  return std::find(nb.begin(), nb.end(), b) != nb.end();
}

}  // namespace

TEST(CRouteSearchTest, WithWarpsFindsExactlyTheRoutesSomePairedPlacementMakesTheBallRun) {
  std::mt19937 rng(20261225);
  int warped = 0, routes = 0;
  for (int round = 0; round < 8; ++round) {
    Problem p = WithWarps(MakeProblem(rng, round % 2 ? 3 : 2, round % 2 ? 2 : 3), round % 4 == 3 ? 2 : 1);
    p.amounts[0] = std::min(p.amounts[0], 1);
    p.amounts[1] = std::min(p.amounts[1], round % 2 ? 1 : 2);
    p.amounts[2] = std::min(p.amounts[2], 1);
    p.amounts[3] = 0;
    const auto expected = BruteForceWarps(p);
    const auto found = CRouteSearch::Solve(p);
    std::set<std::vector<int>> got;
    for (const auto& r : found.routes) {
      EXPECT_TRUE(got.insert(r.nodes).second) << "a route is reported twice";
      for (size_t i = 0; i + 1 < r.nodes.size(); ++i)
        if (!Linked(p, r.nodes[i], r.nodes[i + 1])) ++warped;
    }
    EXPECT_EQ(got, expected) << "round " << round;
    routes += int(expected.size());
  }
  EXPECT_GT(warped, 10) << "routes through a warp between unlinked nodes should be common";
  EXPECT_GT(routes, 40);
}

// Two islands joined by nothing but a warp: every route goes through it, and a tray whose entrance has no
// exit has no route at all (the ball would explode in the entrance).
TEST(CRouteSearchTest, AcrossTwoIslandsOnlyAWarpPairReachesTheGoal) {
  Problem p;
  for (int x : {0, 1, 3, 4}) {
    CRouteSearch::Node n;
    n.id = uint32_t(p.nodes.size() + 1);
    n.position = eng::Vec3(float(x), 0, 0);
    p.nodes.push_back(n);
  }
  p.nodes[0].neighbours = {1};
  p.nodes[1].neighbours = {0};
  p.nodes[2].neighbours = {3};
  p.nodes[3].neighbours = {2};
  p.start = 0;
  p.goal = 3;
  p.dir = eng::Vec3(1, 0, 0);
  for (auto& n : p.nodes) {
    CRouteSearch::Option straight;
    straight.kind = 0;
    straight.open = (uint64_t(1) << n.neighbours.size()) - 1;
    straight.startOpen = true;
    n.options.push_back(straight);
  }
  p.amounts = {2, 0, 0, 0};
  EXPECT_TRUE(CRouteSearch::Solve(WithWarps(p, 0)).routes.empty());
  const auto paired = CRouteSearch::Solve(WithWarps(p, 1));
  std::set<std::vector<int>> got;
  for (const auto& r : paired.routes) got.insert(r.nodes);
  EXPECT_EQ(got, (std::set<std::vector<int>>{{0, 1, 2, 3}, {0, 1, 3}, {0, 2, 3}, {0, 3}}));
  for (const auto& r : paired.routes) {
    // Pieces go down in an order the tray allows: each exit straight after its entrance.
    for (size_t i = 0; i < r.placement.size(); ++i)
      if (r.placement[i].kind == kIn) {
        ASSERT_LT(i + 1, r.placement.size());
        EXPECT_EQ(r.placement[i + 1].kind, kOut);
      }
  }
  Problem unpaired = WithWarps(p, 1);
  unpaired.amounts[kOut] = 0;
  EXPECT_TRUE(CRouteSearch::Solve(unpaired).routes.empty());
}
