/*
 * Starts a clip on the current back end and keeps the voice number together with the id of the
 * back end that gave it. Later calls go through Live, which yields null once that back end is
 * gone, so an old number cannot stop or change an unrelated voice of a newer one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"

namespace eng {
namespace {
// The back end a voice was started on, if it is still the one running.
AudioBackend* Live(uint64_t id) {
  AudioBackend* b = Audio::current();
  return b && b->id() == id ? b : nullptr;
}
}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : Copyable<AudioSource, Component>(other),
      m_clip(other.m_clip),
      m_loop(other.m_loop),
      m_volume(other.m_volume),
      m_mute(other.m_mute) {}

AudioSource::~AudioSource() {
  Stop();
}

void AudioSource::SetVolume(float volume) {
  m_volume = std::clamp(volume, 0.0f, 1.0f);
  if (AudioBackend* b = Live(m_backend); b && m_voice > 0) b->SetVolume(m_voice, EffectiveVolume());
}

void AudioSource::SetMute(bool mute) {
  m_mute = mute;
  if (AudioBackend* b = Live(m_backend); b && m_voice > 0) b->SetVolume(m_voice, EffectiveVolume());
}

void AudioSource::Play() {
  if (!m_clip.clip()) return;
  Stop();
  AudioBackend& b = Audio::backend();
  const std::string source = gameObject() ? gameObject()->name() : std::string();
  m_voice = b.Play(*m_clip.clip(), m_loop, EffectiveVolume(), source);
  m_backend = b.id();
  // Replaced only after Stop has ended the old voice: dropping the last share of the previous clip
  // frees its decoded samples.
  m_playingClip = m_clip;
}

void AudioSource::Stop() {
  if (AudioBackend* b = Live(m_backend); b && m_voice > 0) b->Stop(m_voice);
  m_voice = 0;
}

bool AudioSource::isPlaying() const {
  AudioBackend* b = Live(m_backend);
  return b && m_voice > 0 && b->IsPlaying(m_voice);
}

}  // namespace eng
