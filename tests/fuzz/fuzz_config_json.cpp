// Fuzzes the readers of the configuration files delivered as data packages: the scene configuration, a
// decoration's dependencies and a screen's configuration. Each input goes to all three; each either
// refuses it or gives a holder, never more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/content/DynamicDependenciesHolder.h"
#include "game/content/SceneConfigHolder.h"
#include "game/ui/UIConfigHolder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogLevel(eng::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  mossgrove::SceneConfigHolder::FromJson(text, "fuzz");
  mossgrove::DynamicDependenciesHolder::FromJson(text, "fuzz");
  mossgrove::UIConfigHolder::FromJson(text, "fuzz");
  return 0;
}
