#pragma once
// CRouteSearch finds every route the board's rules can produce on a course with a given tray: each route
// is a simple path of linked nodes from the start node to the goal for which some choice of pieces (kind
// and orientation per node, within the tray's amounts) makes the ball's route rule (CRouteRule) walk
// exactly that path, starting with a piece that is open toward the ball. Pieces off the route never help
// (they only add competing ways), so a route is judged with pieces on its own nodes only, but for one
// kind of help: a warp piece needs its partner on the board.
//
// Warps (Problem::warp): a route may step from a node holding a warp entrance straight to a node holding
// its exit, linked or not (the route rule follows a paired entrance to its exit); such a pair uses one
// entrance and one exit of the tray. An entrance is on a route only as the start of such a step or as the
// goal, an exit only as the end of one or as a plain piece by its openings; a warp piece used otherwise
// than in a step needs its partner put off the route on a free node where it opens no way to the route
// (the route's placement lists it, right after an entrance or right before an exit, the order the tray
// allows). A route that would need an entrance without an exit is no route: that ball explodes.
//
// What a piece does is given per node as options: for each kind and orientation, which of the node's links
// it opens on its side and whether it is open toward the ball on the start node. A link is open when both
// ends open toward each other. The course checker fills the options from the real templates with the
// game's own line casts; the search itself is plain data and deterministic (routes come out in the order of
// a depth-first walk over stored link order). Cost: the simple paths up to the tray's size, each checked
// by a small backtracking search over the options that fit it.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace mossgrove {

class CRouteSearch {
 public:
  static constexpr int kWarpNone = 0;
  static constexpr int kWarpIn = 1;
  static constexpr int kWarpOut = 2;

  struct Option {
    int kind = 0;            // index into Problem::amounts
    int orientation = 0;     // caller's index of the orientation
    uint64_t open = 0;       // bit i: open toward the node's i-th neighbour (stored order)
    bool startOpen = false;  // on the start node: open toward the ball
  };
  struct Node {
    uint32_t id = 0;
    eng::Vec3 position{0.0f};     // in the board's own space
    std::vector<int> neighbours;  // indices into Problem::nodes, in stored link order
    std::vector<Option> options;
  };
  struct Problem {
    std::vector<Node> nodes;
    int start = 0;
    int goal = 0;
    eng::Vec3 dir{0.0f};
    std::vector<int> amounts;  // pieces of each kind in the tray
    /// Per kind: kWarpNone, kWarpIn or kWarpOut (empty: no warp kinds).
    std::vector<int> warp;
    /// Stops once this many routes are found (the search then reports `complete` false).
    size_t maxRoutes = 100000;
  };
  struct Placement {
    int node = 0;  // index into Problem::nodes
    int kind = 0;
    int orientation = 0;
  };
  struct Route {
    std::vector<int> nodes;  // node indices, start first, goal last
    /// The route's pieces in an order the tray allows (a warp partner off the route included).
    std::vector<Placement> placement;
  };
  struct Result {
    std::vector<Route> routes;
    bool complete = true;
    size_t pathsTried = 0;
  };

  static Result Solve(const Problem& problem);
};

}  // namespace mossgrove
