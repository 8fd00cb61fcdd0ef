/*
 * Forwards SDL_mixer calls to function pointers found in a library opened at run time. Load fills
 * the Functions table inside one shared LateLibrary, and each Mix_ wrapper reads its pointer
 * through Fn and tests it before calling. While a pointer is null the wrapper returns a fallback
 * value or does nothing, so callers can use the wrappers without first asking whether the library
 * is loaded.
 */
#include "engine/audio/MixerLibrary.h"

#include "engine/audio/MixerFunctions.h"
#include "engine/core/SharedLibrary.h"

namespace eng {
namespace {
// Taking each type from SDL_mixer's header makes the compiler check the wrappers' arguments
// against the real signatures. decltype does not evaluate its operand, so naming these functions
// creates no link dependency on the library. The leading :: is needed because a plain Mix_ name
// here would mean the eng wrapper.
struct Functions {
  decltype(&::Mix_Init) init = nullptr;
  decltype(&::Mix_Quit) quit = nullptr;
  decltype(&::Mix_OpenAudio) openAudio = nullptr;
  decltype(&::Mix_CloseAudio) closeAudio = nullptr;
  decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&::Mix_LoadWAV_RW) loadWav = nullptr;
  decltype(&::Mix_FreeChunk) freeChunk = nullptr;
  decltype(&::Mix_PlayChannel) playChannel = nullptr;
  decltype(&::Mix_HaltChannel) haltChannel = nullptr;
  decltype(&::Mix_Playing) playing = nullptr;
  decltype(&::Mix_GetChunk) getChunk = nullptr;
  decltype(&::Mix_Volume) volume = nullptr;
  decltype(&::Mix_MasterVolume) masterVolume = nullptr;
  decltype(&::Mix_LoadMUS_RW) loadMusic = nullptr;
  decltype(&::Mix_FreeMusic) freeMusic = nullptr;
  decltype(&::Mix_PlayMusic) playMusic = nullptr;
  decltype(&::Mix_HaltMusic) haltMusic = nullptr;
  decltype(&::Mix_PlayingMusic) playingMusic = nullptr;
  decltype(&::Mix_VolumeMusic) volumeMusic = nullptr;
};

// A function-local static is built on the first call, so UseFile and Load work whatever the order
// in which other static objects are set up.
LateLibrary<Functions>& Library() {
  static LateLibrary<Functions> library("libSDL2_mixer-2.0.so.0");
  return library;
}

const Functions& Fn() {
  return Library().fn();
}
}  // namespace

namespace mixer {
void UseFile(const char* file) {
  Library().UseFile(file);
}

bool Load() {
  return Library().Load([](SharedLibrary& lib, Functions& f) {
    // The chain stops at the first name that is not found, so a library lacking even one of these
    // functions makes the lookup return false.
    return lib.Find("Mix_Init", f.init) && lib.Find("Mix_Quit", f.quit) &&
           lib.Find("Mix_OpenAudio", f.openAudio) && lib.Find("Mix_CloseAudio", f.closeAudio) &&
           lib.Find("Mix_AllocateChannels", f.allocateChannels) && lib.Find("Mix_LoadWAV_RW", f.loadWav) &&
           lib.Find("Mix_FreeChunk", f.freeChunk) && lib.Find("Mix_PlayChannel", f.playChannel) &&
           lib.Find("Mix_HaltChannel", f.haltChannel) && lib.Find("Mix_Playing", f.playing) &&
           lib.Find("Mix_GetChunk", f.getChunk) && lib.Find("Mix_Volume", f.volume) &&
           lib.Find("Mix_MasterVolume", f.masterVolume) && lib.Find("Mix_LoadMUS_RW", f.loadMusic) &&
           lib.Find("Mix_FreeMusic", f.freeMusic) && lib.Find("Mix_PlayMusic", f.playMusic) &&
           lib.Find("Mix_HaltMusic", f.haltMusic) && lib.Find("Mix_PlayingMusic", f.playingMusic) &&
           lib.Find("Mix_VolumeMusic", f.volumeMusic);
  });
}

const std::string& LoadError() {
  return Library().error();
}
}  // namespace mixer

int Mix_Init(int flags) {
  // The result is a set of flags for the decoders that are ready, so 0 says that none is.
  return Fn().init ? Fn().init(flags) : 0;
}
void Mix_Quit() {
  if (Fn().quit) Fn().quit();
}
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  return Fn().openAudio ? Fn().openAudio(frequency, format, channels, chunksize) : -1;
}
void Mix_CloseAudio() {
  if (Fn().closeAudio) Fn().closeAudio();
}
int Mix_AllocateChannels(int numchans) {
  return Fn().allocateChannels ? Fn().allocateChannels(numchans) : 0;
}
Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
  if (Fn().loadWav) return Fn().loadWav(src, freesrc);
  // A nonzero freesrc hands the stream over even when loading fails, so it is closed here;
  // otherwise the caller's stream would leak.
  if (src && freesrc) SDL_RWclose(src);
  return nullptr;
}
void Mix_FreeChunk(Mix_Chunk* chunk) {
  if (Fn().freeChunk) Fn().freeChunk(chunk);
}
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  // Failure has to be -1, since 0 is a valid channel number.
  return Fn().playChannel ? Fn().playChannel(channel, chunk, loops) : -1;
}
int Mix_HaltChannel(int channel) {
  return Fn().haltChannel ? Fn().haltChannel(channel) : 0;
}
int Mix_Playing(int channel) {
  return Fn().playing ? Fn().playing(channel) : 0;
}
Mix_Chunk* Mix_GetChunk(int channel) {
  return Fn().getChunk ? Fn().getChunk(channel) : nullptr;
}
int Mix_Volume(int channel, int volume) {
  return Fn().volume ? Fn().volume(channel, volume) : 0;
}
int Mix_MasterVolume(int volume) {
  return Fn().masterVolume ? Fn().masterVolume(volume) : 0;
}
Mix_Music* Mix_LoadMUS_RW(SDL_RWops* src, int freesrc) {
  if (Fn().loadMusic) return Fn().loadMusic(src, freesrc);
  // Ownership follows the same rule as in Mix_LoadWAV_RW: with freesrc set, the caller no longer
  // closes the stream.
  if (src && freesrc) SDL_RWclose(src);
  return nullptr;
}
void Mix_FreeMusic(Mix_Music* music) {
  if (Fn().freeMusic) Fn().freeMusic(music);
}
int Mix_PlayMusic(Mix_Music* music, int loops) {
  return Fn().playMusic ? Fn().playMusic(music, loops) : -1;
}
int Mix_HaltMusic() {
  return Fn().haltMusic ? Fn().haltMusic() : 0;
}
int Mix_PlayingMusic() {
  return Fn().playingMusic ? Fn().playingMusic() : 0;
}
int Mix_VolumeMusic(int volume) {
  return Fn().volumeMusic ? Fn().volumeMusic(volume) : 0;
}

}  // namespace eng
