/*
 * Imitates the mixer's bookkeeping without making sound. Play stores a Voice and logs an event;
 * whether the voice still plays is worked out from the clock when asked, so nothing has to be
 * updated each frame. A voice that runs out therefore leaves no Stop event.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace eng {

void NullAudioBackend::Record(AudioEvent::Kind kind, const Voice& v, int voice) {
  AudioEvent e;
  e.kind = kind;
  e.clip = v.clip;
  e.source = v.source;
  e.loop = v.loop;
  e.streamed = v.streamed;
  e.volume = v.volume;
  e.time = Time::unscaledTime();
  e.gameTime = Time::time();
  e.frame = Time::frameCount();
  e.voice = voice;
  m_events.push_back(std::move(e));
}

int NullAudioBackend::Play(const AudioClip& clip, bool loop, float volume, const std::string& source) {
  // Finished voices are forgotten so a long headless run does not keep every effect ever played.
  for (auto it = m_voices.begin(); it != m_voices.end();)
    it = IsPlaying(it->first) ? std::next(it) : m_voices.erase(it);
  AudioClip::Decoded& d = clip.decoded();
  // The decoded form lives in the clip, so one left by another back end is discarded before its
  // sampleBytes could hide a needed decode.
  if (d.backend != this->id()) d = AudioClip::Decoded{this->id(), nullptr, 0};
  // There is one stream slot. It starts at 0, which no voice has because numbering begins at 1.
  const bool stream = clip.streams() && !IsPlaying(m_streamVoice);
  if (!d.data) d.data = std::make_shared<int>(0);  // what the mixer keeps for the clip: a chunk or a stream
  if (stream) {
    ++m_streams;
  } else if (d.sampleBytes == 0) {
    // The mixer's whole decode: 16-bit stereo at 44.1 kHz.
    d.sampleBytes = std::max<size_t>(1, static_cast<size_t>(clip.length() * 44100) * 4);
    // A 2-second clip counts as 88200 * 4 = 352800 bytes. The minimum of 1 keeps a clip of length
    // 0 from looking undecoded at its next play.
    ++m_decodes;
  }
  const int id = m_next++;
  if (stream) m_streamVoice = id;
  Voice v{clip.name(), Time::unscaledTime(), clip.length(), loop, stream, false, volume, source};
  // Recorded before the move below, which takes the strings out of v.
  Record(AudioEvent::Kind::Play, v, id);
  m_voices[id] = std::move(v);
  return id;
}

void NullAudioBackend::Stop(int voice) {
  auto it = m_voices.find(voice);
  // A voice already stopped or run out logs nothing, so repeated stops give one event.
  if (it == m_voices.end() || !IsPlaying(voice)) return;
  it->second.stopped = true;
  Record(AudioEvent::Kind::Stop, it->second, voice);
}

bool NullAudioBackend::IsPlaying(int voice) {
  auto it = m_voices.find(voice);
  if (it == m_voices.end()) return false;
  const Voice& v = it->second;
  if (v.stopped) return false;
  // A 2-second clip started at 10.0 plays until the clock reaches 12.0.
  return v.loop || Time::unscaledTime() < v.start + v.length;
}

void NullAudioBackend::SetVolume(int voice, float volume) {
  if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.volume = volume;
}

void NullAudioBackend::StopAll() {
  // Stop marks the entry without erasing it, so the iteration stays valid.
  for (auto& [id, v] : m_voices) Stop(id);
}

std::vector<AudioEvent> NullAudioBackend::PlaysOf(const std::string& clip) const {
  std::vector<AudioEvent> out;
  for (auto& e : m_events)
    if (e.kind == AudioEvent::Kind::Play && e.clip == clip) out.push_back(e);
  return out;
}

std::vector<std::string> NullAudioBackend::Playing() {
  std::vector<std::string> out;
  for (auto& [id, v] : m_voices)
    if (IsPlaying(id)) out.push_back(v.clip);
  return out;
}

}  // namespace eng
