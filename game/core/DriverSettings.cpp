#include "game/core/DriverSettings.h"

namespace mossgrove {

// The driver owns its objects; the reset only forgets a driver that outlived its own end.
const GameStatic DriverObjects::s_GameState{"DriverObjects::s_Running", [] { s_Running = nullptr; },
                                            [] { return s_Running == nullptr; }};

void DriverObjects::SetRunning(DriverObjects* driver) {
  s_Running = driver;
}

}  // namespace mossgrove
