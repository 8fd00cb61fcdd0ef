/*
 * Goes through four environment variables in order and cuts the first one with any text down to a
 * lower-case language code.
 */
#include "engine/platform/SystemLocale.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace eng::platform {

std::string SystemLanguage(const EnvironmentReader& env) {
  auto read = [&env](const char* name) -> std::string {
    const char* value = env ? env(name) : std::getenv(name);  // NOLINT(concurrency-mt-unsafe): read at start
    return value ? value : "";
  };
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string value = read(name);
    if (std::string_view(name) == "LANGUAGE") {
      // Its first entry that is not empty: ":en" reads as "en".
      const size_t start = value.find_first_not_of(':');
      // For a last entry find gives npos, and npos - start still covers the rest, so ":en" gives
      // "en" and "de:en" gives "de".
      value = start == std::string::npos ? "" : value.substr(start, value.find(':', start) - start);
    }
    if (value.empty()) continue;
    // "ja_JP.UTF-8@mod" -> "ja"
    const size_t end = value.find_first_of("_.@-");
    std::string language = value.substr(0, end);
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // C ends the search too: LC_ALL=C answers empty even when LANG is ja_JP.
    if (language == "c" || language == "posix") return "";
    return language;
  }
  return "";
}

}  // namespace eng::platform
