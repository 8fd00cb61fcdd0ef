#pragma once
// The language the desktop asks programs to speak, read from the environment the way gettext reads it:
// LANGUAGE (a colon list; its first entry that is not empty), then LC_ALL, LC_MESSAGES and LANG; the first
// that is set and not empty decides. The answer is the language part in lower case ("ja" for "ja_JP.UTF-8",
// "en" for "en_GB"), or empty for the C and POSIX locales and when nothing is set.
#include <functional>
#include <string>

namespace eng::platform {

/// Reads one environment variable (null when unset); std::getenv by default.
using EnvironmentReader = std::function<const char*(const char* name)>;

std::string SystemLanguage(const EnvironmentReader& env = {});

}  // namespace eng::platform
