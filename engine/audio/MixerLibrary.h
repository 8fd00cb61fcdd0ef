#pragma once
// SDL_mixer is not linked: it is opened when sound first starts, after the window is up. Linked, it and
// the libraries it pulls in (some two dozen decoders and sound servers) would be loaded and bound before
// the window could open. MixerFunctions.h has the functions the back end calls.
#include <string>

namespace eng {
namespace mixer {
/// Opens SDL_mixer and finds its functions; false (and the reason in LoadError) when it cannot. Once loaded
/// it stays; a file that failed is not tried again.
bool Load();
/// The library file Load opens ("libSDL2_mixer-2.0.so.0"); tests name one that does not exist. No effect once
/// loaded.
void UseFile(const char* file);
const std::string& LoadError();
}  // namespace mixer
}  // namespace eng
