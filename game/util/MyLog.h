#pragma once
// MyLog is the game's switched-off log facade: every call discards its argument. Kept so that the places
// that report through it (the dynamic-element manager's missing templates) read as they were written; the
// engine log (engine/core/Log.h) is where anything that matters is written.
#include <string_view>

#include "engine/core/Math.h"

namespace mossgrove {

class MyLog {
 public:
  static void Log(std::string_view) {}
  static void LogWarning(std::string_view) {}
  static void LogError(std::string_view) {}
  static void DebugVector3(const eng::Vec3&) {}
};

}  // namespace mossgrove
