#include "game/board/CRouteSearch.h"

#include <numeric>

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
    for (int v : m_p.nodes[size_t(u)].neighbours) {
      if (m_onPath[size_t(v)]) continue;
      m_path.push_back(v);
      m_onPath[size_t(v)] = 1;
      Paths(v);
      m_onPath[size_t(v)] = 0;
      m_path.pop_back();
    }
  }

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
    if (m_path.size() < 2 || StartDot(m_path[1]) <= -1.0f) return;
    m_choice.assign(m_path.size(), nullptr);
    if (Assign(0)) {
      CRouteSearch::Route route;
      route.nodes = m_path;
      for (size_t i = 0; i < m_path.size(); ++i)
        route.placement.push_back({m_path[i], m_choice[i]->kind, m_choice[i]->orientation});
      m_result.routes.push_back(std::move(route));
    }
  }

  // Does an open link between path nodes m and i (m < i - 1) break the rule at m?
  bool Breaks(size_t m, size_t i) const {
    const int pm = m_path[m], w = m_path[i];
    if (m == 0) {
      const float dw = StartDot(w), d1 = StartDot(m_path[1]);
      if (dw > d1) return true;
      return dw == d1 && m_slot[size_t(pm)][size_t(w)] < m_slot[size_t(pm)][size_t(m_path[1])];
    }
    return m_slot[size_t(pm)][size_t(w)] < m_slot[size_t(pm)][size_t(m_path[m + 1])];
  }

  bool Assign(size_t i) {
    if (i == m_path.size()) return true;
    const int node = m_path[i];
    const size_t last = m_path.size() - 1;
    for (const Option& o : m_p.nodes[size_t(node)].options) {
      if (o.kind < 0 || size_t(o.kind) >= m_used.size() ||
          m_used[size_t(o.kind)] >= m_p.amounts[size_t(o.kind)])
        continue;
      if (i == 0 && !o.startOpen) continue;
      if (i > 0 && !Opens(node, o, m_path[i - 1])) continue;
      if (i < last && !Opens(node, o, m_path[i + 1])) continue;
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
};

}  // namespace

CRouteSearch::Result CRouteSearch::Solve(const Problem& problem) {
  return Search(problem).Run();
}

}  // namespace mossgrove
