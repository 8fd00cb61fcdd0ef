#pragma once
// CRouteRule is the ball's route rule on its own, over any node type: from the start node the first step
// goes to the open neighbour whose direction is most along the start direction (only dot products above
// -1 count; ties go to the first in stored order), and every later step to the first open neighbour in
// stored link order that is not yet on the route, until the goal is reached or the open links end. The
// board's GetPath runs it over its node entities and real line casts; the course checker runs the same
// code over its own model of a placement, so the two cannot drift apart.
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
    std::vector<Node> route{start};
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
    Node current = best;
    for (;;) {
      route.push_back(current);
      if (current == goal) break;
      bool stepped = false;
      for (Node n : neighbours(current)) {
        if (Contains(route, n) || !hasWay(current, n)) continue;
        current = n;
        stepped = true;
        break;
      }
      if (!stepped) break;
    }
    return route;
  }

 private:
  template <class Node>
  static bool Contains(const std::vector<Node>& route, const Node& n) {
    for (const Node& r : route)
      if (r == n) return true;
    return false;
  }
};

}  // namespace mossgrove
