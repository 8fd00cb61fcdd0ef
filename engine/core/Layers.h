#pragma once
// The 32 named layers. Layer 0 is "Default"; the game names the others it uses at start.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class Layers {
 public:
  static constexpr int kCount = 32;
  /// The layer's index by name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// The layer's name; empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  static void SetName(int layer, std::string name);
  /// Bit mask of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t kEverything = 0xFFFFFFFFu;
};

}  // namespace eng
