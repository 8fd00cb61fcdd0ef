#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerFunctions.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
constexpr int kFirstChannels = 16;
int ToMixVolume(float v) {
  return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// What the mixer keeps for a clip: its chunk decoded whole, its stream open on the file's bytes, or both.
// Freeing either halts what plays it, so a clip may be dropped at any time.
struct Held {
  SharedBytes file;  // what the stream reads from, kept as long as the stream is
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (music) eng::Mix_FreeMusic(music);
    if (chunk) eng::Mix_FreeChunk(chunk);
  }
};

Held& HeldFor(const AudioClip& clip, uint64_t backend) {
  AudioClip::Decoded& d = clip.decoded();
  if (d.backend != backend || !d.data) d = AudioClip::Decoded{backend, std::make_shared<Held>(), 0};
  return *static_cast<Held*>(d.data.get());
}
}  // namespace

SdlMixerBackend::SdlMixerBackend() = default;

SdlMixerBackend::~SdlMixerBackend() {
  if (m_open) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (m_startedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::Open() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      LogWarning(Str("sound: no audio device (", SDL_GetError(), ")"));
      return false;
    }
    m_startedAudio = true;
  }
  if (!mixer::Load()) {
    LogWarning(Str("sound: SDL_mixer cannot be loaded (", mixer::LoadError(), "); the game plays silently"));
    return false;
  }
  if ((eng::Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    LogWarning(Str("sound: OGG decoding unavailable (", Mix_GetError(), "); WAV still plays"));
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    LogWarning(Str("sound: cannot open the mixer (", Mix_GetError(), ")"));
    return false;
  }
  m_open = true;
  m_channels = Mix_AllocateChannels(kFirstChannels);
  return true;
}

const void* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
  Held& held = HeldFor(clip, id());
  if (held.chunk) return held.chunk;
  SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
  Mix_Chunk* chunk = rw ? eng::Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    LogError(Str("sound ", clip.name(), ": cannot decode (", Mix_GetError(), ")"));
    return nullptr;
  }
  // SDL converts into a buffer sized for its worst case and keeps all of it: a mono track made stereo
  // holds twice what it plays. The chunk keeps only its samples.
  if (chunk->allocated && chunk->alen > 0) {
    if (void* fit = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fit);
  }
  held.chunk = chunk;
  clip.decoded().sampleBytes = chunk->alen;
  return chunk;
}

const void* SdlMixerBackend::StreamFor(const AudioClip& clip) {
  Held& held = HeldFor(clip, id());
  if (held.music) return held.music;
  // The stream reads the file where it lies, through a memory reader it frees with itself.
  SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
  Mix_Music* music = rw ? eng::Mix_LoadMUS_RW(rw, 1) : nullptr;
  if (!music) {
    LogError(Str("sound ", clip.name(), ": cannot decode (", Mix_GetError(), ")"));
    return nullptr;
  }
  held.file = clip.bytes();
  held.music = music;
  return music;
}

int SdlMixerBackend::streamMixVolume() const {
  return m_open ? Mix_VolumeMusic(-1) : 0;
}

void SdlMixerBackend::ApplyStreamVolume() {
  Mix_VolumeMusic(ToMixVolume(m_streamVolume * m_master));
}

int SdlMixerBackend::PlayStream(const AudioClip& clip, bool loop, float volume) {
  auto* music = static_cast<Mix_Music*>(const_cast<void*>(StreamFor(clip)));
  if (!music) return 0;
  m_streamVolume = volume;
  ApplyStreamVolume();
  if (eng::Mix_PlayMusic(music, loop ? -1 : 0) < 0) {
    LogError(Str("sound ", clip.name(), ": cannot play (", Mix_GetError(), ")"));
    return 0;
  }
  m_streamVoice = m_next++;
  return m_streamVoice;
}

int SdlMixerBackend::FreeChannel() {
  for (int ch = 0; ch < m_channels; ++ch)
    if (!Mix_Playing(ch)) return ch;
  if (m_channels >= kMaxChannels) return -1;
  const int before = m_channels;
  m_channels = Mix_AllocateChannels(std::min(m_channels * 2, kMaxChannels));
  return m_channels > before ? before : -1;
}

int SdlMixerBackend::Play(const AudioClip& clip, bool loop, float volume, const std::string& source) {
  if (!m_open) return 0;
  if (clip.streams() && !IsPlaying(m_streamVoice)) return PlayStream(clip, loop, volume);
  auto* chunk = static_cast<Mix_Chunk*>(const_cast<void*>(ChunkFor(clip)));
  if (!chunk) return 0;
  const int ch = FreeChannel();
  if (ch < 0) {
    LogWarning(Str("sound ", clip.name(), " from ", source, ": all ", kMaxChannels, " channels busy"));
    return 0;
  }
  Mix_Volume(ch, ToMixVolume(volume));
  if (eng::Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    LogError(Str("sound ", clip.name(), ": cannot play (", Mix_GetError(), ")"));
    return 0;
  }
  const int v = m_next++;
  m_voices[v] = Voice{ch, chunk};
  if (auto it = m_channelVoice.find(ch); it != m_channelVoice.end()) m_voices.erase(it->second);
  m_channelVoice[ch] = v;
  return v;
}

void SdlMixerBackend::Stop(int voice) {
  if (!IsPlaying(voice)) return;
  if (voice == m_streamVoice)
    Mix_HaltMusic();
  else
    Mix_HaltChannel(m_voices[voice].channel);
}

bool SdlMixerBackend::IsPlaying(int voice) {
  // The stream plays until it ends, is halted, or its clip's stream is freed (which halts it).
  if (voice > 0 && voice == m_streamVoice) return m_open && Mix_PlayingMusic() != 0;
  auto it = m_voices.find(voice);
  if (it == m_voices.end() || !m_open) return false;
  const int ch = it->second.channel;
  auto owner = m_channelVoice.find(ch);
  return owner != m_channelVoice.end() && owner->second == voice && Mix_Playing(ch) &&
         Mix_GetChunk(ch) == it->second.chunk;
}

void SdlMixerBackend::SetVolume(int voice, float volume) {
  if (!IsPlaying(voice)) return;
  if (voice == m_streamVoice) {
    m_streamVolume = volume;
    ApplyStreamVolume();
  } else {
    Mix_Volume(m_voices[voice].channel, ToMixVolume(volume));
  }
}

void SdlMixerBackend::SetMasterVolume(float volume) {
  m_master = volume;
  if (!m_open) return;
  Mix_MasterVolume(ToMixVolume(volume));
  ApplyStreamVolume();
}

void SdlMixerBackend::StopAll() {
  if (!m_open) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
}

}  // namespace eng
