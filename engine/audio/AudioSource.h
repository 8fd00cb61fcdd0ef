#pragma once
// AudioSource plays one clip at a time from a game object: play, stop, loop, volume, and whether it is
// playing now. The game's music player keeps one looping source; its effect player keeps a growing list of
// sources and reuses those that have finished. A component (copies get the settings, not the playing
// sound); a source that goes away stops its sound. A source keeps its clip and the clip it played last in
// use (AudioClipUse): a clip no source holds any more lets its decoded samples go.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Copyable<AudioSource, Component> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return m_clip.clip(); }
  /// Changing the clip does not stop what plays; the next Play plays the new one.
  void SetClip(std::shared_ptr<AudioClip> clip) { m_clip = AudioClipUse(std::move(clip)); }
  bool loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }
  float volume() const { return m_volume; }
  void SetVolume(float volume);
  bool mute() const { return m_mute; }
  void SetMute(bool mute);

  /// Plays the clip from its start (restarting it if it plays). Nothing happens without a clip.
  void Play();
  void Stop();
  /// True from Play until the clip ends (never, when looping) or Stop.
  bool isPlaying() const;
  /// The clip this source last started, while it plays.
  const AudioClip* playingClip() const { return isPlaying() ? m_playingClip.clip().get() : nullptr; }

 private:
  float EffectiveVolume() const { return m_mute ? 0.0f : m_volume; }

  AudioClipUse m_clip;
  AudioClipUse m_playingClip;
  bool m_loop = false;
  float m_volume = 1.0f;
  bool m_mute = false;
  int m_voice = 0;
  uint64_t m_backend = 0;  // which back end the voice belongs to
};

}  // namespace eng
