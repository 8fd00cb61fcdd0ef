#pragma once
// Small boards written out as tables for the board's unit tests, built with the real node and tunnel
// templates of the data folder (BoardScene with a course of its own).
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/Constants.h"
#include "tests/support/BoardScene.h"
#include "tests/support/Tables.h"

namespace boardtest {

using mtest::NodeRow;
using mtest::TunnelRow;

inline std::string Nodes(const std::vector<NodeRow>& rows) {
  return mtest::Nodes(rows);
}
inline std::string Tunnels(const std::vector<TunnelRow>& rows) {
  return mtest::Tunnels(rows);
}

/// A course row (without the header): start, direction ("1~0~0"), end, move style, tutorial id.
inline std::string Course(uint32_t id, uint32_t start, const std::string& dir, uint32_t end,
                          int moveStyle = 0, uint32_t tutorial = 0) {
  std::string row = mtest::Courses({{.id = id,
                                     .StartNodeID = start,
                                     .StartMoveDir = dir,
                                     .EndNode = end,
                                     .MoveStyle = moveStyle,
                                     .TutorialID = tutorial}})
                        .rows();
  row.pop_back();  // the newline
  return row;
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
