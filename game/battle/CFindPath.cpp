/*
 * Searches the node graph depth first for simple paths from the course's start to its end, then
 * filters them against the longest. Find collects the paths, counts the longest one's steps, logs,
 * drops the paths that exceed either count and logs again. The results stay until the next Find or
 * a reset. allPaths holds raw node pointers, so Paths may be called only while the board they came
 * from exists.
 */
#include "game/battle/CFindPath.h"

#include "engine/core/Log.h"
#include "game/board/CNodeController.h"
#include "game/board/CNodeEntity.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CStageCourseModel.h"

namespace mossgrove {

// The first function puts the instance back to its unused state and the second tells whether it is
// in it; a new result member belongs in both.
const GameStatic CFindPath::s_GameState{"CFindPath::instance",
                                        [] {
                                          CFindPath* instance = Instance();
                                          instance->allPaths.clear();
                                          instance->m_Straight = instance->m_Curved = 0;
                                        },
                                        [] {
                                          const CFindPath* instance = Instance();
                                          return instance->allPaths.empty() && instance->m_Straight == 0 &&
                                                 instance->m_Curved == 0;
                                        }};
namespace {
constexpr const char* kRule = "--------------------------------------------------------------------------";

eng::Vec3 Pos(const CNodeEntity* n) {
  return n->Model.Data ? n->Model.Data->vPosition : eng::Vec3(0.0f);
}

// A zero vector comes back unchanged, which avoids a division by zero when two nodes share a
// position.
eng::Vec3 Unit(eng::Vec3 v) {
  const float len = glm::length(v);
  return len > 0.0f ? v / len : v;
}
}  // namespace

CFindPath* CFindPath::Instance() {
  static CFindPath instance;
  return &instance;
}

void CFindPath::Find() {
  allPaths.clear();
  m_Straight = m_Curved = 0;
  auto* nodes = CControllerContainer::Peek<CNodeController>();
  const auto& course = CStageCourseModel::courseData;
  CNodeEntity* start = nodes && course ? nodes->GetNode(course->StartNodeID) : nullptr;
  CNodeEntity* end = nodes && course ? nodes->GetNode(course->EndNode) : nullptr;
  if (!start || !end) {
    eng::LogError("CFindPath: no board, or the course's start or end node is not on it");
    return;
  }
  std::set<uint32_t> visited;
  std::vector<CNodeEntity*> current;
  FindAllPathsBetweenTwoNodes(start, end, visited, current);

  const std::vector<CNodeEntity*>* longest = nullptr;
  // Only a strictly longer path replaces the choice, so among equally long ones the first found
  // sets the counts.
  for (const auto& p : allPaths)
    if (!longest || p.size() > longest->size()) longest = &p;
  // Must come before CheckAll, which moves the paths out of allPaths and leaves `longest`
  // dangling.
  if (longest) Count(*longest, course->StartMoveDir, m_Straight, m_Curved);

  eng::LogInfo(PatternLine());
  eng::LogInfo(kRule);
  CheckAll(m_Straight, m_Curved, course->StartMoveDir);
  eng::LogInfo(kRule);
  eng::LogInfo(PatternLine());
}

// A node is marked on entry and unmarked on the way out, so it blocks only the path being built.
// With links 1-2, 2-3 and 1-3, the search from 1 to 3 finds 1, 2, 3 and 1, 3.
void CFindPath::FindAllPathsBetweenTwoNodes(CNodeEntity* node, CNodeEntity* end, std::set<uint32_t>& visited,
                                            std::vector<CNodeEntity*>& current) {
  visited.insert(node->id());
  // Only the outermost call finds this empty; deeper calls get a node their caller has already
  // pushed.
  if (current.empty()) current.push_back(node);
  if (node == end) allPaths.push_back(current);
  // Checked once per node, before its loop, so calls already looping can still add paths past the
  // limit.
  if (allPaths.size() <= kMaxPaths) {
    for (auto& [id, next] : node->Connected) {
      if (visited.count(id)) continue;
      current.push_back(next);
      FindAllPathsBetweenTwoNodes(next, end, visited, current);
      current.pop_back();
    }
  }
  visited.erase(node->id());
}

bool CFindPath::IsStraight(eng::Vec3 incoming, eng::Vec3 outgoing) {
  return glm::dot(incoming, outgoing) == 1.0f;
}

// Nodes at (0,0,0), (1,0,0), (2,0,0) and (2,0,1), left along (1,0,0), give 2 straight and 1
// curved. startDir is used as given, so it must have unit length.
void CFindPath::Count(const std::vector<CNodeEntity*>& path, eng::Vec3 startDir, int& straight,
                      int& curved) const {
  straight = curved = 0;
  // Written as i + 1 because size() - 1 would wrap round on an empty path.
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    const eng::Vec3 incoming = i == 0 ? startDir : Unit(Pos(path[i]) - Pos(path[i - 1]));
    const eng::Vec3 outgoing = Unit(Pos(path[i + 1]) - Pos(path[i]));
    if (IsStraight(incoming, outgoing))
      ++straight;
    else
      ++curved;
  }
}

// Exceeding one count is enough: against 5 straight and 3 curved, a path with 2 and 4 is dropped.
// The longest path itself stays, as it equals both.
void CFindPath::CheckAll(int straight, int curved, eng::Vec3 startDir) {
  std::vector<std::vector<CNodeEntity*>> kept, removed;
  for (auto& p : allPaths) {
    int s = 0, c = 0;
    Count(p, startDir, s, c);
    (s > straight || c > curved ? removed : kept).push_back(std::move(p));
  }
  allPaths = std::move(kept);
  eng::LogInfo("Not enought \n" + Write(removed));
}

std::string CFindPath::Write(const std::vector<std::vector<CNodeEntity*>>& paths) {
  std::string out;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (i > 0) out += "\n";
    for (const CNodeEntity* n : paths[i]) out += eng::Str(n->id(), ", ");
  }
  return out;
}

std::string CFindPath::PatternLine() const {
  return eng::Str("Pattern = ", allPaths.size(), " --- Tun 1 = ", m_Straight, " --- Tun 2 = ", m_Curved,
                  " \n", Write(allPaths));
}

std::vector<std::vector<uint32_t>> CFindPath::Paths() const {
  std::vector<std::vector<uint32_t>> out;
  for (const auto& p : allPaths) {
    out.emplace_back();
    for (const CNodeEntity* n : p) out.back().push_back(n->id());
  }
  return out;
}

}  // namespace mossgrove
