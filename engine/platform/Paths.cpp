/*
 * Copies SDL's path strings into std::string and frees SDL's buffers; a null answer becomes an
 * empty string.
 */
#include "engine/platform/Paths.h"

#include <SDL.h>

namespace eng::platform {

std::string DefaultPrefPath(const std::string& org, const std::string& app) {
  char* p = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!p) return {};
  std::string out(p);
  SDL_free(p);
  return out;
}

std::string ExecutableDir() {
  char* p = SDL_GetBasePath();
  if (!p) return {};
  std::string out(p);
  SDL_free(p);
  return out;
}

}  // namespace eng::platform
