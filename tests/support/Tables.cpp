/*
 * Turns rows of plain values into the game's text tables, so that tests can state courses, stages,
 * nodes and tunnels in code. Each function starts a Table with its column names and adds one line
 * of cells per row. Cells go by position, so their order must match the header's.
 */
#include "tests/support/Tables.h"

namespace mtest {

namespace {
// Joins a list into one cell with "~": {3, 5} gives "3~5". An empty list gives "0", so the cell is
// never blank.
template <class T>
std::string Joined(const std::vector<T>& values) {
  std::string out;
  for (const T& v : values) out += (out.empty() ? "" : "~") + std::to_string(v);
  return out.empty() ? "0" : out;
}
}  // namespace

Cell::Cell(const std::vector<int>& values) : text(Joined(values)) {}
Cell::Cell(const std::vector<uint32_t>& values) : text(Joined(values)) {}

// Keep this order in step with the header in Courses().
std::vector<Cell> CourseRow::cells() const {
  return {id,          StartNodeID, StartMoveDir, EndNode,       WinCount,     NextCourse,      Time,
          MoveStyle,   StageID,     TutorialID,   TunelFileName, NodeFileName, BackgroundImage, HomeImage,
          LongestRoad, MaxPattern};
}

Table Courses(const std::vector<CourseRow>& rows) {
  Table t{"id",
          "StartNodeID",
          "StartMoveDir",
          "EndNode",
          "WinCount",
          "NextCourse",
          "Time",
          "MoveStyle",
          "StageID",
          "TutorialID",
          "TunelFileName",
          "NodeFileName",
          "BackgroundImage",
          "HomeImage",
          "LongestRoad",
          "MaxPattern"};
  for (const CourseRow& r : rows) t.Row(r.cells());
  return t;
}

Table Stages(const std::vector<StageRow>& rows) {
  Table t{"id", "AppleRequired", "StageColor", "AppleFile", "StageIcon"};
  for (const StageRow& r : rows) t.Row({r.id, r.AppleRequired, r.StageColor, r.AppleFile, r.StageIcon});
  return t;
}

Table Nodes(const std::vector<NodeRow>& rows) {
  Table t{"id", "eType", "vPosition", "ConnectedNodes"};
  // The position becomes a single cell: 1, -2, 0 is written "1~-2~0".
  for (const NodeRow& r : rows) t.Row({r.id, r.eType, std::vector<int>{r.x, r.y, r.z}, r.links});
  return t;
}

Table Tunnels(const std::vector<TunnelRow>& rows) {
  Table t{"id", "sPrefab", "PieceType", "vStartRotation", "Params", "Amount"};
  // Params is "0" for every tunnel; a TunnelRow cannot set it.
  for (const TunnelRow& r : rows) t.Row({r.id, r.prefab, r.type, r.startRotation, "0", r.amount});
  return t;
}

}  // namespace mtest
