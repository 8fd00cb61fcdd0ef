#pragma once
// CRouteRule is the ball's route rule on its own, over any node type: from the start node the first step
// goes to the open neighbour whose direction is most along the start direction (only dot products above
// -1 count; ties go to the first in stored order), and every later step to the first open neighbour in
// stored link order that is not yet on the route, until the goal is reached or the open links end. A node
// that holds a paired warp entrance is followed by its exit's node, whatever its links (the ball comes out
// of the exit); the route ends there instead when the exit's node is already on it. The
// board's GetPath runs it over its node entities and real line casts; the course checker runs the same
// code over its own model of a placement, so the two cannot drift apart.
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace mossgrove {

class CRouteRule {
 public:
  /// `neighbours(n)`: n's linked nodes in stored order; `hasWay(a, b)`: is the way from a to b open;
  /// `position(n)`: n's position in the board's own space. Node must be comparable (a pointer or id).
  template <class Node, class Neighbours, class HasWay, class Position>
  static std::vector<Node> Walk(Node start, Node goal, eng::Vec3 dir, Neighbours&& neighbours,
                                HasWay&& hasWay, Position&& position) {
    return Walk(start, goal, dir, neighbours, hasWay, position, [](Node) { return std::pair<bool, Node>{}; });
  }

  /// The same with warps: `warpExit(n)` answers {true, exit's node} when n holds a warp entrance with an
  /// exit, else {false, anything}.
  template <class Node, class Neighbours, class HasWay, class Position, class WarpExit>
  static std::vector<Node> Walk(Node start, Node goal, eng::Vec3 dir, Neighbours&& neighbours,
                                HasWay&& hasWay, Position&& position, WarpExit&& warpExit) {
    std::vector<Node> route{start};
    if (auto [warps, exit] = warpExit(start); warps) {
      if (!Contains(route, exit)) WalkOn(route, exit, goal, neighbours, hasWay, warpExit);
      return route;
    }
    Node best{};
    bool found = false;
    float bestDot = -1.0f;
    for (Node n : neighbours(start)) {
      if (!hasWay(start, n)) continue;
      eng::Vec3 d = position(n) - position(start);
      const float len = glm::length(d);
      if (len <= 0.0f) continue;
      const float dot = glm::dot(d / len, dir);
      if (dot > bestDot) {
        bestDot = dot;
        best = n;
        found = true;
      }
    }
    if (!found) return route;
    WalkOn(route, best, goal, neighbours, hasWay, warpExit);
    return route;
  }

 private:
  template <class Node, class Neighbours, class HasWay, class WarpExit>
  static void WalkOn(std::vector<Node>& route, Node current, Node goal, Neighbours& neighbours,
                     HasWay& hasWay, WarpExit& warpExit) {
    for (;;) {
      route.push_back(current);
      if (current == goal) break;
      if (auto [warps, exit] = warpExit(current); warps) {
        if (Contains(route, exit)) break;
        current = exit;
        continue;
      }
      bool stepped = false;
      for (Node n : neighbours(current)) {
        if (Contains(route, n) || !hasWay(current, n)) continue;
        current = n;
        stepped = true;
        break;
      }
      if (!stepped) break;
    }
  }

  template <class Node>
  static bool Contains(const std::vector<Node>& route, const Node& n) {
    for (const Node& r : route)
      if (r == n) return true;
    return false;
  }
};

}  // namespace mossgrove
