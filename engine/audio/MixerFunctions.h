#pragma once
// SDL_mixer's functions the back end calls, of the same names and signatures, for the library opened
// late (MixerLibrary.h). Declared in eng, they hide the header's in engine code, so the back end reads as
// plain SDL_mixer calls; a call with an argument of SDL_mixer's or SDL's own types is written eng::Mix_...
// (argument-dependent lookup would find the header's function too). Each forwards to the library's
// function, or, while the library is not loaded, fails as SDL_mixer fails (-1, 0 or null).
#include <SDL.h>
#include <SDL_mixer.h>

namespace eng {

int Mix_Init(int flags);
void Mix_Quit();
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize);
void Mix_CloseAudio();
int Mix_AllocateChannels(int numchans);
Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc);
void Mix_FreeChunk(Mix_Chunk* chunk);
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops);
int Mix_HaltChannel(int channel);
int Mix_Playing(int channel);
Mix_Chunk* Mix_GetChunk(int channel);
int Mix_Volume(int channel, int volume);
int Mix_MasterVolume(int volume);
Mix_Music* Mix_LoadMUS_RW(SDL_RWops* src, int freesrc);
void Mix_FreeMusic(Mix_Music* music);
int Mix_PlayMusic(Mix_Music* music, int loops);
int Mix_HaltMusic();
int Mix_PlayingMusic();
int Mix_VolumeMusic(int volume);

}  // namespace eng
