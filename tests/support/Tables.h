#pragma once
// The one builder of table fixtures: a header row and tab-separated rows, each line ending in a newline,
// as the game's table files hold them. Cells are texts or numbers; a list of numbers is written
// "1~0~0". The game's course, stage, node and tunnel tables have row structs with the columns named, so
// a fixture states only the cells it cares about.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace mtest {

/// One cell of a table row.
struct Cell {
  Cell(const char* t) : text(t) {}
  Cell(std::string t) : text(std::move(t)) {}
  Cell(int v) : text(std::to_string(v)) {}
  Cell(unsigned v) : text(std::to_string(v)) {}
  Cell(long v) : text(std::to_string(v)) {}
  Cell(unsigned long v) : text(std::to_string(v)) {}
  /// A list of numbers, "a~b~c"; an empty list is "0".
  Cell(const std::vector<int>& values);
  Cell(const std::vector<uint32_t>& values);
  std::string text;
};

class Table {
 public:
  explicit Table(std::initializer_list<Cell> header) { Add(header); }
  explicit Table(const std::vector<Cell>& header) { Add(header); }
  Table& Row(std::initializer_list<Cell> cells) { return Add(cells); }
  Table& Row(const std::vector<Cell>& cells) { return Add(cells); }
  /// The header and every row.
  std::string text() const { return m_header + m_rows; }
  operator std::string() const { return text(); }
  /// The rows alone, without the header.
  const std::string& rows() const { return m_rows; }

 private:
  template <class Cells>
  Table& Add(const Cells& cells) {
    std::string line;
    for (const Cell& c : cells) line += (line.empty() ? "" : "\t") + c.text;
    (m_header.empty() ? m_header : m_rows) += line + "\n";
    return *this;
  }
  std::string m_header;
  std::string m_rows;
};

/// A course table row, every column named as the table names it.
struct CourseRow {
  uint32_t id = 0;
  uint32_t StartNodeID = 1;
  std::string StartMoveDir = "1~0~0";
  uint32_t EndNode = 4;
  int WinCount = 1;
  uint32_t NextCourse = 0;
  int Time = 120;
  int MoveStyle = 0;
  uint32_t StageID = 1;
  uint32_t TutorialID = 0;
  std::string TunelFileName = "T";
  std::string NodeFileName = "N";
  std::string BackgroundImage = "B";
  std::string HomeImage = "H";
  int LongestRoad = 0;
  int MaxPattern = 0;
  std::vector<Cell> cells() const;
};
Table Courses(const std::vector<CourseRow>& rows);

struct StageRow {
  uint32_t id = 0;
  int AppleRequired = 0;
  std::string StageColor = "B4DD43";
  std::string AppleFile = "0";
  std::string StageIcon = "0";
};
Table Stages(const std::vector<StageRow>& rows);

/// A node: its place on the board's grid and the nodes it may link to.
struct NodeRow {
  uint32_t id = 0;
  int x = 0, y = 0, z = 0;
  std::vector<uint32_t> links;
  int eType = 0;
};
Table Nodes(const std::vector<NodeRow>& rows);

/// A tray block: its piece template, amount, piece type and start rotation.
struct TunnelRow {
  uint32_t id = 0;
  std::string prefab;
  int amount = 1;
  int type = 0;
  std::string startRotation = "0";
};
Table Tunnels(const std::vector<TunnelRow>& rows);

}  // namespace mtest
