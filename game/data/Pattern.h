#pragma once
// One route the ball ran on a course, as the node ids in running order (start first, apple's node last).
// Kept in the player's per-course record.
#include <cstdint>
#include <vector>

namespace mossgrove {

class Pattern {
 public:
  std::vector<uint32_t> Path;

  /// Same length and the same id at every position; a route and its reverse differ.
  bool ContainsPattern(const std::vector<uint32_t>& path) const { return Path == path; }
  friend bool operator==(const Pattern&, const Pattern&) = default;
};

}  // namespace mossgrove
