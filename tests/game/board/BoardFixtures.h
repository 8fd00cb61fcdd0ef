#pragma once
// Small boards written out as tables for the board's unit tests, built with the real node and tunnel
// templates of the data folder (BoardScene with a course of its own).
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/Constants.h"
#include "tests/support/BoardScene.h"

namespace boardtest {

struct NodeRow {
  uint32_t id;
  int x, y, z;
  std::vector<uint32_t> links;
};

struct TunnelRow {
  uint32_t id;
  std::string prefab;
  int amount;
  int type = 0;
  std::string startRotation = "0";
};

inline std::string Nodes(const std::vector<NodeRow>& rows) {
  std::string t = "id\teType\tvPosition\tConnectedNodes\n";
  for (const auto& r : rows) {
    std::string links;
    for (uint32_t l : r.links) links += (links.empty() ? "" : "~") + std::to_string(l);
    t += std::to_string(r.id) + "\t0\t" + std::to_string(r.x) + "~" + std::to_string(r.y) + "~" +
         std::to_string(r.z) + "\t" + (links.empty() ? "0" : links) + "\n";
  }
  return t;
}

inline std::string Tunnels(const std::vector<TunnelRow>& rows) {
  std::string t = "id\tsPrefab\tPieceType\tvStartRotation\tParams\tAmount\n";
  for (const auto& r : rows)
    t += std::to_string(r.id) + "\t" + r.prefab + "\t" + std::to_string(r.type) + "\t" + r.startRotation +
         "\t0\t" + std::to_string(r.amount) + "\n";
  return t;
}

/// A course row: start, direction ("1~0~0"), end, move style, tutorial id.
inline std::string Course(uint32_t id, uint32_t start, const std::string& dir, uint32_t end,
                          int moveStyle = 0, uint32_t tutorial = 0) {
  return std::to_string(id) + "\t" + std::to_string(start) + "\t" + dir + "\t" + std::to_string(end) +
         "\t1\t0\t120\t" + std::to_string(moveStyle) + "\t1\t" + std::to_string(tutorial) +
         "\tT\tN\tB\tH\t0\t0";
}

inline mtest::BoardScene::Options NoTray() {
  mtest::BoardScene::Options o;
  o.tray = false;
  return o;
}

inline bool Near(eng::Color a, eng::Color b) {
  return std::fabs(a.r - b.r) < 1e-3f && std::fabs(a.g - b.g) < 1e-3f && std::fabs(a.b - b.b) < 1e-3f &&
         std::fabs(a.a - b.a) < 1e-3f;
}

}  // namespace boardtest
