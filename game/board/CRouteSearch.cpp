#include "game/board/CRouteSearch.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <set>

namespace mossgrove {
namespace {

using Problem = CRouteSearch::Problem;
using Option = CRouteSearch::Option;

class Search {
 public:
  explicit Search(const Problem& p) : m_p(p), m_onPath(p.nodes.size(), 0), m_used(p.amounts.size(), 0) {
    const size_t n = p.nodes.size();
    m_slot.assign(n, std::vector<int>(n, -1));
    for (size_t u = 0; u < n; ++u)
      for (size_t s = 0; s < p.nodes[u].neighbours.size(); ++s) {
        const int v = p.nodes[u].neighbours[s];
        if (v >= 0 && size_t(v) < n && m_slot[u][size_t(v)] < 0) m_slot[u][size_t(v)] = int(s);
      }
    m_maxLen = size_t(std::max(0, std::accumulate(p.amounts.begin(), p.amounts.end(), 0)));
    InitWarps();
  }

  CRouteSearch::Result Run() {
    const int n = int(m_p.nodes.size());
    if (m_p.start < 0 || m_p.start >= n || m_p.goal < 0 || m_p.goal >= n || m_p.start == m_p.goal)
      return m_result;
    m_path.push_back(m_p.start);
    m_onPath[size_t(m_p.start)] = 1;
    Paths(m_p.start);
    return std::move(m_result);
  }

 private:
  bool Stopped() const { return m_result.routes.size() >= m_p.maxRoutes; }

  void Paths(int u) {
    if (Stopped()) {
      m_result.complete = false;
      return;
    }
    if (u == m_p.goal) {
      ++m_result.pathsTried;
      Check();
      return;
    }
    if (m_path.size() >= m_maxLen) return;  // every node of a route needs a piece of the tray
    if (m_warps && !CanStillReach(u)) return;
    m_hop.resize(m_path.size(), 0);
    for (int v : m_p.nodes[size_t(u)].neighbours) {
      if (m_onPath[size_t(v)]) continue;
      m_hop[m_path.size() - 1] = 0;
      m_path.push_back(v);
      m_onPath[size_t(v)] = 1;
      Paths(v);
      m_onPath[size_t(v)] = 0;
      m_path.pop_back();
    }
    if (m_warps) Hops(u);
  }

  // Warp steps from u: to any node off the path, while the tray has a pair left.
  void Hops(int u) {
    if (m_hopsUsed >= m_pairs) return;
    ++m_hopsUsed;
    for (int v = 0; v < int(m_p.nodes.size()); ++v) {
      if (m_onPath[size_t(v)]) continue;
      m_hop.resize(m_path.size(), 0);
      m_hop[m_path.size() - 1] = 1;
      m_path.push_back(v);
      m_onPath[size_t(v)] = 1;
      Paths(v);
      m_onPath[size_t(v)] = 0;
      m_path.pop_back();
      m_hop.resize(m_path.size(), 0);
      m_hop[m_path.size() - 1] = 0;
    }
    --m_hopsUsed;
  }

  // With no warp pair left the goal must be within the pieces left, along links.
  bool CanStillReach(int u) const {
    if (m_hopsUsed < m_pairs) return true;
    const int d = m_distToGoal[size_t(u)];
    return d >= 0 && m_path.size() + size_t(d) <= m_maxLen;
  }

  void InitWarps() {
    m_warps = false;
    int ins = 0, outs = 0;
    for (size_t k = 0; k < m_p.warp.size() && k < m_p.amounts.size(); ++k) {
      if (m_p.warp[k] == CRouteSearch::kWarpIn) ins += std::max(0, m_p.amounts[k]);
      if (m_p.warp[k] == CRouteSearch::kWarpOut) outs += std::max(0, m_p.amounts[k]);
      m_warps = m_warps || m_p.warp[k] != CRouteSearch::kWarpNone;
    }
    m_pairs = std::min(ins, outs);
    const size_t n = m_p.nodes.size();
    m_distToGoal.assign(n, -1);
    if (m_p.goal < 0 || size_t(m_p.goal) >= n) return;
    std::deque<int> queue{m_p.goal};
    m_distToGoal[size_t(m_p.goal)] = 0;
    while (!queue.empty()) {
      const int u = queue.front();
      queue.pop_front();
      for (int v : m_p.nodes[size_t(u)].neighbours)
        if (v >= 0 && size_t(v) < n && m_distToGoal[size_t(v)] < 0) {
          m_distToGoal[size_t(v)] = m_distToGoal[size_t(u)] + 1;
          queue.push_back(v);
        }
    }
  }

  int WarpOf(const Option& o) const {
    return size_t(o.kind) < m_p.warp.size() ? m_p.warp[size_t(o.kind)] : CRouteSearch::kWarpNone;
  }
  bool HopAfter(size_t i) const { return m_warps && i < m_hop.size() && m_hop[i]; }

  // The start's first step, exactly as the route rule measures it.
  float StartDot(int v) const {
    const eng::Vec3 d = m_p.nodes[size_t(v)].position - m_p.nodes[size_t(m_p.start)].position;
    const float len = glm::length(d);
    return len > 0.0f ? glm::dot(d / len, m_p.dir) : -2.0f;
  }

  bool Opens(int node, const Option& o, int toward) const {
    const int s = m_slot[size_t(node)][size_t(toward)];
    return s >= 0 && s < 64 && ((o.open >> s) & 1u);
  }

  void Check() {
    if (m_path.size() < 2 || (!HopAfter(0) && StartDot(m_path[1]) <= -1.0f)) return;
    m_hop.resize(m_path.size(), 0);
    m_hop[m_path.size() - 1] = 0;
    // A warp between linked nodes walks the same nodes as the link: one route.
    if (m_warps && m_seen.count(m_path)) return;
    m_choice.assign(m_path.size(), nullptr);
    if (Assign(0)) {
      if (m_warps) m_seen.insert(m_path);
      CRouteSearch::Route route;
      route.nodes = m_path;
      for (size_t i = 0; i < m_path.size(); ++i) {
        const CRouteSearch::Placement own{m_path[i], m_choice[i]->kind, m_choice[i]->orientation};
        const auto partner = std::find_if(m_partners.begin(), m_partners.end(),
                                          [i](const PartnerPlace& p) { return p.forStep == i; });
        // An exit's entrance goes down just before it, an entrance's exit just after it.
        const bool before = partner != m_partners.end() && WarpOf(*m_choice[i]) == CRouteSearch::kWarpOut;
        if (before) route.placement.push_back(partner->placement);
        route.placement.push_back(own);
        if (partner != m_partners.end() && !before) route.placement.push_back(partner->placement);
      }
      m_result.routes.push_back(std::move(route));
    }
  }

  // Would an open way from route position m to the off-route node w take the ball off the route there?
  bool DivertsAt(size_t m, int w) const {
    if (m + 1 >= m_path.size() || HopAfter(m)) return false;  // the goal ends the run; a warp ignores links
    const int pm = m_path[m];
    if (m == 0) {
      const float dw = StartDot(w), d1 = StartDot(m_path[1]);
      return dw > d1 || (dw == d1 && m_slot[size_t(pm)][size_t(w)] < m_slot[size_t(pm)][size_t(m_path[1])]);
    }
    return m_slot[size_t(pm)][size_t(w)] < m_slot[size_t(pm)][size_t(m_path[m + 1])];
  }

  // A partner for every warp piece of the route that is not in a warp step: an off-route node where some
  // option of the partner kind opens no way that takes the ball off the route.
  bool PlacePartners() {
    m_partners.clear();
    if (!m_warps) return true;
    std::vector<int> left(m_p.amounts.size(), 0);
    for (size_t k = 0; k < left.size(); ++k) left[k] = m_p.amounts[k] - m_used[k];
    std::vector<char> taken(m_p.nodes.size(), 0);
    for (size_t i = 0; i < m_path.size(); ++i) {
      const int role = WarpOf(*m_choice[i]);
      if (role == CRouteSearch::kWarpNone || HopAfter(i) || (i > 0 && HopAfter(i - 1))) continue;
      const int want = role == CRouteSearch::kWarpIn ? CRouteSearch::kWarpOut : CRouteSearch::kWarpIn;
      bool placed = false;
      for (size_t u = 0; u < m_p.nodes.size() && !placed; ++u) {
        if (m_onPath[u] || taken[u]) continue;
        for (const Option& o : m_p.nodes[u].options) {
          if (WarpOf(o) != want || left[size_t(o.kind)] <= 0) continue;
          bool diverts = false;
          for (size_t m = 0; m < m_path.size() && !diverts; ++m)
            if (m_slot[u][size_t(m_path[m])] >= 0 && Opens(int(u), o, m_path[m]) &&
                Opens(m_path[m], *m_choice[m], int(u)))
              diverts = DivertsAt(m, int(u));
          if (diverts) continue;
          --left[size_t(o.kind)];
          taken[u] = 1;
          m_partners.push_back({i, {int(u), o.kind, o.orientation}});
          placed = true;
          break;
        }
      }
      if (!placed) return false;
    }
    return true;
  }

  // Does an open link between path nodes m and i (m < i - 1) break the rule at m?
  bool Breaks(size_t m, size_t i) const {
    if (HopAfter(m)) return false;  // a paired entrance sends the ball to its exit whatever its links
    const int pm = m_path[m], w = m_path[i];
    if (m == 0) {
      const float dw = StartDot(w), d1 = StartDot(m_path[1]);
      if (dw > d1) return true;
      return dw == d1 && m_slot[size_t(pm)][size_t(w)] < m_slot[size_t(pm)][size_t(m_path[1])];
    }
    return m_slot[size_t(pm)][size_t(w)] < m_slot[size_t(pm)][size_t(m_path[m + 1])];
  }

  // Which warp kind, if any, the piece at route position i must be.
  bool FitsWarpRole(size_t i, const Option& o) const {
    const int role = WarpOf(o);
    // An exit is no entrance: the ball never warps twice in a row.
    if (HopAfter(i) && i > 0 && HopAfter(i - 1)) return false;
    if (HopAfter(i)) return role == CRouteSearch::kWarpIn;
    if (i > 0 && HopAfter(i - 1)) return role == CRouteSearch::kWarpOut;
    // An entrance off a warp step holds the ball until it explodes, unless it is the goal.
    return role != CRouteSearch::kWarpIn || i == m_path.size() - 1;
  }

  bool Assign(size_t i) {
    if (i == m_path.size()) return PlacePartners();
    const int node = m_path[i];
    const size_t last = m_path.size() - 1;
    for (const Option& o : m_p.nodes[size_t(node)].options) {
      if (o.kind < 0 || size_t(o.kind) >= m_used.size() ||
          m_used[size_t(o.kind)] >= m_p.amounts[size_t(o.kind)])
        continue;
      if (m_warps && !FitsWarpRole(i, o)) continue;
      if (i == 0 && !o.startOpen) continue;
      if (i > 0 && !HopAfter(i - 1) && !Opens(node, o, m_path[i - 1])) continue;
      if (i < last && !HopAfter(i) && !Opens(node, o, m_path[i + 1])) continue;
      bool ok = true;
      for (size_t m = 0; ok && m + 1 < i; ++m) {
        const int pm = m_path[m];
        if (m_slot[size_t(pm)][size_t(node)] < 0) continue;
        const bool open = Opens(pm, *m_choice[m], node) && Opens(node, o, pm);
        if (open && Breaks(m, i)) ok = false;
      }
      if (!ok) continue;
      m_choice[i] = &o;
      ++m_used[size_t(o.kind)];
      const bool done = Assign(i + 1);
      --m_used[size_t(o.kind)];
      if (done) return true;
    }
    return false;
  }

  const Problem& m_p;
  CRouteSearch::Result m_result;
  std::vector<std::vector<int>> m_slot;
  std::vector<int> m_path;
  std::vector<char> m_onPath;
  std::vector<int> m_used;
  std::vector<const Option*> m_choice;
  size_t m_maxLen = 0;

  struct PartnerPlace {
    size_t forStep = 0;
    CRouteSearch::Placement placement;
  };
  bool m_warps = false;
  int m_pairs = 0;
  int m_hopsUsed = 0;
  std::vector<char> m_hop;  // m_hop[i]: the step from path position i to i + 1 is a warp
  std::vector<int> m_distToGoal;
  std::vector<PartnerPlace> m_partners;
  std::set<std::vector<int>> m_seen;
};

}  // namespace

CRouteSearch::Result CRouteSearch::Solve(const Problem& problem) {
  return Search(problem).Run();
}

}  // namespace mossgrove
