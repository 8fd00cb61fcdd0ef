/*
 * Passes an address to the installed opener if there is one, else to SDL_OpenURL; an empty address
 * is refused before either sees it.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng::platform {

bool UrlOpener::Open(const std::string& url) {
  if (url.empty()) {
    LogWarning("No address to open");
    return false;
  }
  if (s_opener) return s_opener(url);
  if (SDL_OpenURL(url.c_str()) != 0) {
    LogWarning(Str("The system could not open ", url, ": ", SDL_GetError()));
    return false;
  }
  LogInfo(Str("Opened ", url));
  return true;
}

}  // namespace eng::platform
