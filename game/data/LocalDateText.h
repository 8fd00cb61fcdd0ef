#pragma once
// LocalDateText writes and reads the player record's date texts in one fixed, culture-independent local
// form, "yyyy-MM-dd HH:mm:ss", so that a written text always reads back whatever the device's language.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace mossgrove {

class LocalDateText {
 public:
  /// The local date and time of t.
  static std::string Format(std::time_t t);
  /// The time of a text in exactly that form (local time); none for any other text or an impossible date.
  static std::optional<std::time_t> Parse(std::string_view text);
};

}  // namespace mossgrove
