#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerFunctions.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/MappedFile.h"

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>

#include <cerrno>
#define ENG_READS_FILE_RANGES 1
#endif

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

#ifdef ENG_READS_FILE_RANGES
// A reader over the clip's range of its package file, read with pread as the stream asks for it: the
// stream's decoder holds its own small buffer and nothing else of the file becomes resident. A file cut
// short meanwhile gives a short read (the stream ends early, said once), never a fault.
struct FileRange {
  int fd = -1;
  Sint64 begin = 0, size = 0, at = 0;
  std::string name;
  bool toldShort = false;
};
FileRange& RangeOf(SDL_RWops* rw) {
  return *static_cast<FileRange*>(rw->hidden.unknown.data1);
}
Sint64 RangeSize(SDL_RWops* rw) {
  return RangeOf(rw).size;
}
Sint64 RangeSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  FileRange& r = RangeOf(rw);
  const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? r.at : r.size;
  if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END)
    return SDL_SetError("unknown seek origin");
  if (base + offset < 0) return SDL_SetError("seek before the start");
  r.at = std::min(base + offset, r.size);
  return r.at;
}
size_t RangeRead(SDL_RWops* rw, void* into, size_t size, size_t count) {
  FileRange& r = RangeOf(rw);
  if (size == 0 || r.at >= r.size) return 0;
  const size_t want = std::min(size * count, static_cast<size_t>(r.size - r.at)) / size * size;
  size_t got = 0;
  while (got < want) {
    const ssize_t n = ::pread(r.fd, static_cast<uint8_t*>(into) + got, want - got,
                              static_cast<off_t>(r.begin + r.at) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < want && !r.toldShort) {
    r.toldShort = true;
    LogError(Str("sound ", r.name, ": its package file ends early (cut short while it played); it stops"));
  }
  const size_t whole = got / size;
  r.at += static_cast<Sint64>(whole * size);
  return whole;
}
size_t RangeWrite(SDL_RWops*, const void*, size_t, size_t) {
  SDL_SetError("a package file is read only");
  return 0;
}
int RangeClose(SDL_RWops* rw) {
  if (!rw) return 0;
  FileRange* r = &RangeOf(rw);
  ::close(r->fd);
  delete r;
  SDL_FreeRW(rw);
  return 0;
}
#endif

// A reader for the stream of `clip`. A clip whose bytes lie in a mapped package file reads them from the
// file itself, as the stream plays; other clips (bytes in memory, or a file replaced since) read memory.
// Null (logged) when the bytes cannot be read: their file was cut or rewritten since it was opened.
SDL_RWops* StreamReader(const AudioClip& clip) {
  const SharedBytes& bytes = clip.bytes();
  std::string why;
  if (!bytes.Readable(&why)) {
    LogError(Str("sound ", clip.name(), ": its package file ", why));
    return nullptr;
  }
#ifdef ENG_READS_FILE_RANGES
  if (bytes.file() && bytes.file()->mapped()) {
    const int fd = bytes.file()->OpenAgain();
    if (fd >= 0) {
      SDL_RWops* rw = SDL_AllocRW();
      if (!rw) {
        ::close(fd);
        return nullptr;
      }
      auto* range = new FileRange{
          fd,   static_cast<Sint64>(bytes.fileOffset()), static_cast<Sint64>(bytes.size()), 0, clip.name(),
          false};
      rw->type = SDL_RWOPS_UNKNOWN;
      rw->hidden.unknown.data1 = range;
      rw->size = RangeSize;
      rw->seek = RangeSeek;
      rw->read = RangeRead;
      rw->write = RangeWrite;
      rw->close = RangeClose;
      return rw;
    }
  }
#endif
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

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
  std::string why;
  if (!clip.bytes().Readable(&why)) {
    LogError(Str("sound ", clip.name(), ": its package file ", why));
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes().data(), static_cast<int>(clip.bytes().size()));
  Mix_Chunk* chunk = rw ? eng::Mix_LoadWAV_RW(rw, 1) : nullptr;
  // The file's pages go back once decoded: the samples are what plays, and a decode after the clip was
  // out of use reads them again.
  clip.bytes().ReleasePages();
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
  // The stream reads the file where it lies, through a reader it frees with itself.
  SDL_RWops* rw = StreamReader(clip);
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
