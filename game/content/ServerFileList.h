#pragma once
// ServerFileList reads the pictures a content server lists: each line "Textures/NAME.png" (CR LF or LF)
// names the picture NAME. Names are letters, digits, "_" and "-", at most kMaxName long; a name twice
// counts once; at most kMaxNames are read. Other lines are not picture lines and are passed over; a
// picture line with a name that is not plain is refused (logged). Pure function of the text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mossgrove {

class ServerFileList {
 public:
  static constexpr std::size_t kMaxName = 64;
  static constexpr std::size_t kMaxNames = 64;

  static std::vector<std::string> TextureNames(std::string_view text);
  static bool IsTextureName(std::string_view name);
};

}  // namespace mossgrove
