/*
 * Checks one course in two stages: its tables alone, then a built board on which the tray's kinds
 * are tried in each orientation on each node. The trial results feed a route search, and each
 * route found is laid out again and walked by the game's own path code, so search and game have to
 * agree. The height check and the comparison with the course table then work on those routes.
 * Findings collect in one CourseResult as problems or notes. Tables and board are shared game
 * state, so the course's tables must be selected beforehand.
 */
#include "tools/coursecheck/CourseCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/board/CBaseBlockController.h"
#include "game/board/CBaseBlockEntity.h"
#include "game/board/CCourseLoader.h"
#include "game/board/CHighlightNode.h"
#include "game/board/CMapController.h"
#include "game/board/CNodeController.h"
#include "game/board/CRouteSearch.h"
#include "game/board/CTunnelController.h"
#include "game/board/CTunnelEntity.h"
#include "game/core/CControllerContainer.h"
#include "game/data/CSVCourse.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/CSVStage.h"
#include "game/data/CSVTunnel.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/LayerName.h"
#include "tools/coursecheck/Orientations.h"

namespace coursecheck {

using mossgrove::CBaseBlockController;
using mossgrove::CBaseBlockEntity;
using mossgrove::CControllerContainer;
using mossgrove::CNodeController;
using mossgrove::CNodeEntity;
using mossgrove::CRouteSearch;
using mossgrove::CTunnelController;
using mossgrove::CTunnelEntity;
namespace CSV = mossgrove::CSV;

namespace {

// The ball waits half a grid step behind the start node, against the start direction.
constexpr float kBallBehind = 0.025f;
constexpr int kMaxCoursePatterns = 45;

// A zero vector comes back unchanged instead of being divided by zero; its dot product with
// anything is 0, so it never seems to point at a neighbour.
eng::Vec3 Unit(eng::Vec3 v) {
  const float len = glm::length(v);
  return len > 0 ? v / len : v;
}

// The links of a node table as the board records them: a link counts where it is listed at the later
// of its two nodes, naming an earlier one.
std::map<uint32_t, std::set<uint32_t>> EffectiveLinks(const mossgrove::DataMap<CSV::CSVNodesOfStage>& nodes) {
  // If node 1 stands before node 2 in the table, only a listing at 2 makes the link, which is then
  // stored in both directions. A node without links gets no key at all, and CheckTables relies on
  // that.
  std::map<uint32_t, std::set<uint32_t>> links;
  std::set<uint32_t> seen;
  for (const auto& n : nodes) {
    for (uint32_t other : n->ConnectedNodes)
      if (other != n->id && seen.count(other)) {
        links[n->id].insert(other);
        links[other].insert(n->id);
      }
    // Added only after the node's own list is read, so seen holds just the nodes that stand
    // earlier in the table.
    seen.insert(n->id);
  }
  return links;
}

// Every warp entrance of the tray needs an exit, and an exit comes only after an entrance: a tray with
// more of one than the other would leave an entrance without its exit on some board.
void CheckWarpTray(const mossgrove::DataMap<CSV::CSVTunnel>& tunnels, CourseResult& r) {
  // Negative amounts count as none here; CheckTables reports them on their own.
  int ins = 0, outs = 0;
  for (const auto& t : tunnels) {
    if (t->PieceType == mossgrove::ePieceType::Teleport_In) ins += std::max(0, t->Amount);
    if (t->PieceType == mossgrove::ePieceType::Teleport_Out) outs += std::max(0, t->Amount);
  }
  if (ins != outs)
    r.problems.push_back(eng::Str("its tray has ", ins, " warp entrances and ", outs,
                                  " exits: every entrance needs its exit"));
}

// Whether a route goes from its node i - 1 to node i through a warp: the piece there is an entrance, and
// the search puts one on a route only where the ball warps on from it or at the goal.
bool IsWarpStep(const RouteReport& route, size_t i) {
  // i must be at least 1. A node that holds no piece in this route, or a piece whose tunnel row is
  // missing, counts as no warp.
  for (const auto& p : route.placement)
    if (p.node == route.nodes[i - 1]) {
      auto t = CSV::CSVTunnel::Get(p.tunnelId);
      return t && t->PieceType == mossgrove::ePieceType::Teleport_In;
    }
  return false;
}

// The route search's warp role of a tray kind.
int WarpRole(const CBaseBlockEntity* block) {
  const auto type = block->Model.Data->PieceType;
  if (type == mossgrove::ePieceType::Teleport_In) return CRouteSearch::kWarpIn;
  if (type == mossgrove::ePieceType::Teleport_Out) return CRouteSearch::kWarpOut;
  return CRouteSearch::kWarpNone;
}

}  // namespace

// Works without a board. A missing course or an empty node table ends the check early, because
// what follows needs both; other faults are collected so that one run shows them together.
void CourseCheck::CheckTables(uint32_t courseId, CourseResult& r) {
  r.id = courseId;
  auto course = CSV::CSVCourse::Get(courseId);
  if (!course) {
    r.problems.push_back("the course table has no such course");
    return;
  }
  // Kept for CompareWithTable, which runs after the routes are counted.
  r.tableLongestRoad = course->LongestRoad;
  r.tableMaxPattern = course->MaxPattern;
  if (!CSV::CSVStage::Get(course->StageID))
    r.problems.push_back(eng::Str("its stage ", course->StageID, " is not in the stage table"));
  // 0 means that no course follows.
  if (course->NextCourse != 0 && !CSV::CSVCourse::Get(course->NextCourse))
    r.problems.push_back(eng::Str("its next course ", course->NextCourse, " is not in the course table"));

  auto nodes = CSV::CSVNodesOfStage::dataMap();
  if (!nodes || nodes->empty()) {
    r.problems.push_back("its node table has no nodes");
    return;
  }
  // Row position by node id. "Later" below means further down the table, not a larger id.
  std::map<uint32_t, size_t> order;
  for (const auto& n : *nodes) order[n->id] = order.size();
  std::map<std::tuple<float, float, float>, uint32_t> at;
  for (const auto& n : *nodes) {
    auto key = std::make_tuple(n->vPosition.x, n->vPosition.y, n->vPosition.z);
    if (auto it = at.find(key); it != at.end())
      r.problems.push_back(eng::Str("nodes ", it->second, " and ", n->id, " stand at the same place"));
    // emplace keeps the first node at a place, so a third one there is reported against the first
    // as well.
    at.emplace(key, n->id);
    std::set<uint32_t> listed;
    for (uint32_t other : n->ConnectedNodes) {
      // The order of these cases matters: an entry gets at most one finding, and Find is only
      // dereferenced once the id is known to be in the table.
      if (other == n->id) {
        r.problems.push_back(eng::Str("node ", n->id, " lists a link to itself"));
      } else if (!order.count(other)) {
        r.problems.push_back(
            eng::Str("node ", n->id, " lists a link to ", other, ", which is no node of the course"));
      } else if (!listed.insert(other).second) {
        r.problems.push_back(eng::Str("node ", n->id, " lists its link to ", other, " twice"));
      } else if (order[other] > order[n->id]) {
        // A forward listing has no effect by itself. If the later node lists this one back, the
        // link is made there, and its length is measured when that row's turn comes.
        const auto* later = nodes->Find(other);
        const bool back = std::find(later->ConnectedNodes.begin(), later->ConnectedNodes.end(), n->id) !=
                          later->ConnectedNodes.end();
        if (!back)
          r.problems.push_back(eng::Str("node ", n->id, " lists a link to the later node ", other,
                                        ", which does not list it back: the board never makes that link"));
      } else {
        // One grid step is 0.05, with a little room for rounding. A diagonal over two axes is
        // about 0.0707 long and gets the note.
        const float len = glm::length(nodes->Find(other)->vPosition - n->vPosition);
        if (len > 0.0501f)
          r.notes.push_back(eng::Str("the link ", n->id, "-", other, " spans more than one grid step"));
      }
    }
  }
  const auto links = EffectiveLinks(*nodes);
  for (const auto& n : *nodes)
    if (!links.count(n->id)) r.notes.push_back(eng::Str("node ", n->id, " has no links"));

  const auto* start = nodes->Find(course->StartNodeID);
  const auto* end = nodes->Find(course->EndNode);
  if (!start)
    r.problems.push_back(eng::Str("its start node ", course->StartNodeID, " is not in its node table"));
  if (!end) r.problems.push_back(eng::Str("its end node ", course->EndNode, " is not in its node table"));
  if (start && end && start == end) r.problems.push_back("its start and end nodes are the same");
  if (start) {
    const eng::Vec3 dir = Unit(course->StartMoveDir);
    bool pointsAtNeighbour = false;
    // Both vectors have unit length, so the dot product is the cosine of the angle between them;
    // 0.999 allows about 2.6 degrees. Only links the board will really make are considered.
    if (auto it = links.find(start->id); it != links.end())
      for (uint32_t other : it->second)
        if (glm::dot(Unit(nodes->Find(other)->vPosition - start->vPosition), dir) > 0.999f)
          pointsAtNeighbour = true;
    // Tested first, since a zero direction matches no neighbour either and would otherwise get the
    // less exact message.
    if (glm::length(course->StartMoveDir) == 0.0f)
      r.problems.push_back("its StartMoveDir is zero");
    else if (!pointsAtNeighbour)
      r.problems.push_back("its StartMoveDir does not point at a neighbour of the start node");
  }

  auto tunnels = CSV::CSVTunnel::dataMap();
  int kinds = 0, pieces = 0;
  if (tunnels)
    for (const auto& t : *tunnels) {
      if (static_cast<uint32_t>(t->PieceType) > 5)
        r.problems.push_back(
            eng::Str("tunnel ", t->id, " has the unknown piece type ", static_cast<uint32_t>(t->PieceType)));
      if (t->Amount < 0) r.problems.push_back(eng::Str("tunnel ", t->id, " has a negative amount"));
      if (t->sPrefab.empty()) r.problems.push_back(eng::Str("tunnel ", t->id, " names no model"));
      if (t->IsOfferedInTray()) {
        ++kinds;
        // Clamped so that a negative row cannot cancel the pieces of another: amounts 3 and -1
        // count as 3.
        pieces += std::max(0, t->Amount);
      }
    }
  if (kinds == 0 || pieces == 0) r.problems.push_back("its tray offers no pieces");
  if (tunnels) CheckWarpTray(*tunnels, r);
  // Sizes outside the guide are notes, not problems, because such a course can still be played.
  if (nodes->size() < 6 || nodes->size() > 30)
    r.notes.push_back(eng::Str("a board of ", nodes->size(), " nodes (the guide asks 6 to 30)"));
  if (pieces < 3 || pieces > 12)
    r.notes.push_back(eng::Str("a tray of ", pieces, " pieces (the guide asks 3 to 12)"));
}

namespace {

// The board's side of the check: pieces put on nodes and turned, and the game's own answers about them.
class Board {
 public:
  // The controllers belong to the container and are only looked up here. A missing one leaves a
  // null pointer, so ready() must hold before anything else is called.
  Board()
      : nodes(CControllerContainer::Peek<CNodeController>()),
        blocks(CControllerContainer::Peek<CBaseBlockController>()),
        tunnels(CControllerContainer::Peek<CTunnelController>()) {}

  bool ready() const { return nodes && blocks && tunnels; }

  // Returns null when no piece stands on the node afterwards. The rotation is set after the
  // placing, so questions about open ways must wait until this returns.
  CTunnelEntity* Place(CBaseBlockEntity* block, CNodeEntity* node, const eng::Quat& q) {
    tunnels->PutBlock(block, node);
    CTunnelEntity* piece = tunnels->PieceOn(&node->Model);
    if (piece && piece->transform()) piece->transform()->SetLocalRotation(q);
    return piece;
  }
  // The pieces are copied to a list first, so GetBack is free to change the grid's map while they
  // are taken off.
  void Clear() {
    std::vector<CTunnelEntity*> placed;
    for (const auto& [id, p] : tunnels->TunnelsOnGrid()) placed.push_back(p);
    for (CTunnelEntity* p : placed) tunnels->GetBack(p, false);
    // Gives each kind its full table amount again, so one trial never runs short because of the
    // ones before it.
    for (const auto& [id, b] : blocks->Blocks()) b->Model.AmountLeft.SetValue(b->Model.Data->Amount);
  }
  // Whether the ball, waiting behind the start node, can roll into the start node's piece.
  bool StartOpen(CNodeEntity* start, eng::Vec3 dir) const {
    // Node positions in the table are relative to the board's root, while the line cast works in
    // world space, hence the transform. Anything hit on the Default layer between the waiting ball
    // and the start node closes the start.
    eng::GameObject* root = mossgrove::CMapController::Root.get();
    const eng::Vec3 local = start->Model.Data->vPosition - dir * kBallBehind;
    const eng::Vec3 ball = root ? root->transform()->TransformPoint(local) : local;
    const uint32_t mask = eng::Layers::GetMask({mossgrove::LayerName::Default});
    return !eng::PhysicsWorld::Linecast(ball, start->Position(), mask).has_value();
  }

  CNodeController* nodes;
  CBaseBlockController* blocks;
  CTunnelController* tunnels;
};

}  // namespace

void CourseCheck::CheckBoard(CourseResult& r) {
  Board board;
  const auto& course = mossgrove::CStageCourseModel::courseData;
  if (!board.ready() || !course) {
    r.problems.push_back("no board was built");
    return;
  }
  CNodeEntity* startNode = board.nodes->GetNode(course->StartNodeID);
  CNodeEntity* goalNode = board.nodes->GetNode(course->EndNode);
  if (!startNode || !goalNode) return;  // reported by the table checks

  // The graph as the board recorded it.
  CRouteSearch::Problem problem;
  // The position in entities is also the node's index in problem.nodes. This loop must finish
  // before neighbours are filled in, because looking up a node not yet indexed would quietly give
  // 0.
  std::map<const CNodeEntity*, int> index;
  std::vector<CNodeEntity*> entities;
  for (const auto& [id, n] : board.nodes->Nodes()) {
    index[n.get()] = int(entities.size());
    entities.push_back(n.get());
  }
  for (CNodeEntity* n : entities) {
    CRouteSearch::Node node;
    node.id = n->id();
    node.position = n->Model.Data->vPosition;
    // The order of Connected fixes the meaning of the option bits below: bit 0 stands for the
    // first neighbour, bit 1 for the second.
    for (const auto& [id, m] : n->Connected) node.neighbours.push_back(index[m]);
    problem.nodes.push_back(std::move(node));
  }
  problem.start = index[startNode];
  problem.goal = index[goalNode];
  problem.dir = course->StartMoveDir;
  std::vector<CBaseBlockEntity*> kinds;
  // kinds, amounts and warp run in parallel, and a kind's place in them is the number that options
  // and placements carry.
  for (const auto& [id, b] : board.blocks->Blocks()) {
    kinds.push_back(b.get());
    problem.amounts.push_back(std::max(0, b->Model.Data->Amount));
    problem.warp.push_back(WarpRole(b.get()));
  }

  // What every kind opens in every orientation on every node, each distinct answer kept once.
  const auto& orientations = AllOrientations();
  for (size_t ni = 0; ni < entities.size(); ++ni) {
    CNodeEntity* n = entities[ni];
    // Many orientations of a kind open the same ways. Only the first one with a given answer
    // becomes an option, which keeps the search small, and it stands for the others when the route
    // is laid out.
    std::set<std::tuple<int, uint64_t, bool>> seen;
    for (size_t k = 0; k < kinds.size(); ++k)
      for (size_t o = 0; o < orientations.size(); ++o) {
        CTunnelEntity* piece = board.Place(kinds[k], n, orientations[o].rotation);
        if (!piece) continue;
        CRouteSearch::Option opt;
        opt.kind = int(k);
        opt.orientation = int(o);
        int slot = 0;
        for (const auto& [id, m] : n->Connected) {
          // With three neighbours of which the first and third are open, the mask is 1 + 4 = 5.
          // The limit is there because shifting a 64-bit value by 64 or more is undefined.
          if (n->IsHasWayTo(m, false) && slot < 64) opt.open |= uint64_t(1) << slot;
          ++slot;
        }
        // Has to be asked while the piece is still on the board, so before Clear. It stays false
        // for each node but the start.
        opt.startOpen = n == startNode && board.StartOpen(n, course->StartMoveDir);
        board.Clear();
        if (seen.insert({opt.kind, opt.open, opt.startOpen}).second) problem.nodes[ni].options.push_back(opt);
      }
  }

  // Bounds the work on very open boards. When the limit is hit the routes found so far are still
  // checked, but the course gets a problem because their number is not the full count.
  problem.maxRoutes = 5000;
  const CRouteSearch::Result found = CRouteSearch::Solve(problem);
  r.complete = found.complete;
  if (!found.complete) r.problems.push_back("the route search stopped at its limit of 5000 routes");

  for (const auto& route : found.routes) {
    RouteReport report;
    for (int i : route.nodes) report.nodes.push_back(entities[size_t(i)]->id());
    for (const auto& p : route.placement) {
      const Orientation& o = orientations[size_t(p.orientation)];
      CBaseBlockEntity* kind = kinds[size_t(p.kind)];
      report.placement.push_back({entities[size_t(p.node)]->id(), kind->Model.Data->sPrefab,
                                  kind->Model.Data->id, int(o.euler.x), int(o.euler.y), int(o.euler.z)});
      // All pieces of the route must be on the board before the walk below, since the walk depends
      // on the whole placement.
      board.Place(kind, entities[size_t(p.node)], o.rotation);
    }
    // The game must walk exactly this route with this placement.
    std::vector<uint32_t> walked;
    for (CNodeEntity* n : board.nodes->GetPath(startNode, course->StartMoveDir)) walked.push_back(n->id());
    const bool startOpen = board.StartOpen(startNode, course->StartMoveDir);
    // The start is tested by itself as well as the walk, and both must be right for the route to
    // pass.
    if (!startOpen || walked != report.nodes) {
      std::string w, why;
      for (uint32_t id : walked) w += eng::Str(w.empty() ? "" : " ", id);
      // Finds the first place where the two differ. If the game walks 1 2 3 and the search says 1
      // 2 5 8, i becomes 2 and the way 2-5 is examined.
      size_t i = 0;
      while (i < walked.size() && i < report.nodes.size() && walked[i] == report.nodes[i]) ++i;
      // With i at 0 there is no step leading up to the difference, and with i at the end the whole
      // route was walked, so neither case has a way to examine.
      if (i > 0 && i < report.nodes.size()) {
        CNodeEntity* a = board.nodes->GetNode(report.nodes[i - 1]);
        CNodeEntity* b = board.nodes->GetNode(report.nodes[i]);
        // Casts along the first way the game did not take, to name the collider in it. Dividing by
        // 0.05 gives the hit point in grid steps: 0.15 becomes 3.
        const uint32_t mask = eng::Layers::GetMask({mossgrove::LayerName::Default});
        if (auto hit = eng::PhysicsWorld::Linecast(a->Position(), b->Position(), mask))
          why = eng::Str(
              " (the way ", a->id(), "-", b->id(), " is closed by ", hit->gameObject->name(), " of ",
              (hit->gameObject->parentObject() ? hit->gameObject->parentObject()->name() : std::string("?")),
              " at ", hit->point.x / 0.05f, " ", hit->point.y / 0.05f, " ", hit->point.z / 0.05f, ")");
      }
      r.problems.push_back(eng::Str("a found route's placement walks ", w,
                                    startOpen ? "" : " with the start closed", " on the board", why,
                                    ": the search and the board disagree"));
    }
    // Takes this route's pieces off again, otherwise they would stand in the way of the next one.
    board.Clear();
    // Counts nodes, not steps, as LongestRoad does in the comparison.
    r.longest = std::max(r.longest, int(report.nodes.size()));
    r.routeReports.push_back(std::move(report));
  }
  // Routes on which search and board disagree are counted too; the disagreement is already a
  // problem of its own.
  r.routes = int(r.routeReports.size());
  r.solvable = r.routes > 0;
}

namespace {

// Heights closer than this are one level (board units; a grid step is 0.05).
constexpr float kLevelTolerance = 0.001f;

// (0.05, 0, 0) passes, (0.05, 0.05, 0) does not, and neither does a difference of zero, which has
// no axis at all.
bool AlongOneAxis(eng::Vec3 d) {
  int axes = 0;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(d[i]) > kLevelTolerance) ++axes;
  return axes == 1;
}

}  // namespace

// Needs the routes CheckBoard has left in the result; without any, only the number of levels is
// filled in and the SameHeight note can still appear.
void CourseCheck::CheckHeights(CourseResult& r) {
  auto nodes = CSV::CSVNodesOfStage::dataMap();
  const auto& course = mossgrove::CStageCourseModel::courseData;
  if (!nodes || nodes->empty()) return;
  std::vector<float> levels;
  // A node starts a new level only if it is not within the tolerance of one already found, so
  // rounding in the table does not add levels.
  for (const auto& n : *nodes)
    if (std::none_of(levels.begin(), levels.end(),
                     [&](float y) { return std::fabs(y - n->vPosition.y) < kLevelTolerance; }))
      levels.push_back(n->vPosition.y);
  r.heights = int(levels.size());

  std::set<std::pair<uint32_t, uint32_t>> slanting;
  size_t longest = 0;
  for (const auto& route : r.routeReports) {
    int climbs = 0;
    for (size_t i = 1; i < route.nodes.size(); ++i) {
      if (IsWarpStep(route, i)) continue;  // no link: the ball goes through the warp
      const auto* a = nodes->Find(route.nodes[i - 1]);
      const auto* b = nodes->Find(route.nodes[i]);
      if (!a || !b) continue;
      const eng::Vec3 d = b->vPosition - a->vPosition;
      // The smaller id goes first, so a link that one route takes as 7-3 and another as 3-7 is
      // reported once.
      if (!AlongOneAxis(d)) slanting.insert({std::min(a->id, b->id), std::max(a->id, b->id)});
      // Steps down count as well as steps up.
      if (std::fabs(d.y) > kLevelTolerance) ++climbs;
    }
    // The figure belongs to the longest route, and among equally long ones to the one with the
    // most climbs. Routes of 8 nodes with 1 and 3 climbs and one of 6 nodes with 4 give 3.
    if (route.nodes.size() > longest || (route.nodes.size() == longest && climbs > r.climbs)) {
      longest = route.nodes.size();
      r.climbs = climbs;
    }
  }
  for (const auto& [a, b] : slanting)
    r.problems.push_back(eng::Str("a route runs along the link ", a, "-", b,
                                  ", which slants: the ball would roll through the pieces' walls"));

  // After sorting, neighbouring entries have the smallest gaps, so comparing each level with the
  // one below is enough. One example is reported and the loop ends.
  if (course && course->MoveStyle == mossgrove::eStageMoveStyle::SameHeight && levels.size() > 1) {
    std::sort(levels.begin(), levels.end());
    for (size_t i = 1; i < levels.size(); ++i)
      if (levels[i] - levels[i - 1] < mossgrove::CHighlightNode::kSameHeight - kLevelTolerance) {
        r.notes.push_back(eng::Str("SameHeight lets pieces slide between the heights ", levels[i - 1] / 0.05f,
                                   " and ", levels[i] / 0.05f, ", which are less than 2 grid steps apart"));
        break;
      }
  }
}

// The tests do not depend on each other, so one cause can produce several problems. Must run after
// CheckBoard, which sets the route figures compared here.
void CourseCheck::CompareWithTable(CourseResult& r) {
  if (!r.solvable) r.problems.push_back("no route reaches the goal: the course cannot be solved");
  if (r.tableLongestRoad != r.longest)
    r.problems.push_back(eng::Str("LongestRoad is ", r.tableLongestRoad,
                                  " in the course table; the longest route has ", r.longest, " nodes"));
  if (r.tableMaxPattern != r.routes)
    r.problems.push_back(eng::Str("MaxPattern is ", r.tableMaxPattern,
                                  " in the course table; the course has ", r.routes, " routes"));
  // Looks at the table's own figure, so it also applies when that figure matches the routes found;
  // 45 still passes.
  if (r.tableMaxPattern > kMaxCoursePatterns)
    r.problems.push_back(eng::Str("MaxPattern ", r.tableMaxPattern, " is above ", kMaxCoursePatterns,
                                  ", so the Red medal could never be earned"));
}

// The table check comes first and runs even when no board can be built. The other three depend on
// each other's results and must keep this order.
void CourseCheck::CheckSelectedCourse(uint32_t courseId, CourseResult& result) {
  CheckTables(courseId, result);
  std::string error;
  if (mossgrove::CCourseLoader::BuildBoard(&error)) {
    CheckBoard(result);
    CheckHeights(result);
    CompareWithTable(result);
  } else {
    // The loader's own reason takes the place of the board checks; the table comparison is left
    // out too, as there are no routes to compare.
    result.problems.push_back(error);
  }
  // Runs after a failed build as well, so nothing of this course is left standing for the next
  // one.
  mossgrove::CCourseLoader::DestroyBoard();
}

}  // namespace coursecheck
