#pragma once
// CFindPath is an authoring aid: it lists every simple path between a course's start and end nodes over
// the board's node graph (pieces are not considered), takes the longest one, counts its straight and
// curved steps, and logs the paths, then drops the paths that would need more straight or more curved
// pieces than the longest one and logs what is left. The numbers help set a course's LongestRoad and
// MaxPattern by hand; the course checker (tools/coursecheck --find-path ID) runs it. No part of the game's
// flow calls it. One instance, made on first use; it keeps the paths of its last run.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/util/GameState.h"

namespace mossgrove {

class CNodeEntity;

class CFindPath {
 public:
  /// The search stops expanding once more than this many paths are found.
  static constexpr size_t kMaxPaths = 1000;

  static CFindPath* Instance();

  /// Runs over the current board (CNodeController) and course (CStageCourseModel); results go to the log.
  void Find();

  /// The paths left after the last run, as node ids.
  std::vector<std::vector<uint32_t>> Paths() const;
  /// Straight and curved steps of the last run's longest path.
  int StraightCount() const { return m_Straight; }
  int CurvedCount() const { return m_Curved; }

 private:
  void FindAllPathsBetweenTwoNodes(CNodeEntity* node, CNodeEntity* end, std::set<uint32_t>& visited,
                                   std::vector<CNodeEntity*>& current);
  /// Straight and curved steps of a path leaving its first node along `startDir`.
  void Count(const std::vector<CNodeEntity*>& path, eng::Vec3 startDir, int& straight, int& curved) const;
  static bool IsStraight(eng::Vec3 incoming, eng::Vec3 outgoing);
  void CheckAll(int straight, int curved, eng::Vec3 startDir);
  static std::string Write(const std::vector<std::vector<CNodeEntity*>>& paths);
  std::string PatternLine() const;

  std::vector<std::vector<CNodeEntity*>> allPaths;
  int m_Straight = 0;
  int m_Curved = 0;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
