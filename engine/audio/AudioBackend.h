#pragma once
// AudioBackend is what sources play through: the mixer of the device, or the null back end of headless
// runs. A play gives a voice number that the source keeps to stop it or ask whether it still plays; a voice
// that has finished (or whose channel went to another sound) simply reads as not playing. Owned by Audio.
#include <cstdint>
#include <string>

namespace eng {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool isNull() const = 0;
  /// Starts the clip; returns a voice number above 0, or 0 when nothing could play (logged).
  virtual int Play(const AudioClip& clip, bool loop, float volume, const std::string& sourceName) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) = 0;
  /// 0..1 for one voice.
  virtual void SetVolume(int voice, float volume) = 0;
  /// Everything at once (0..1); 0 while muted.
  virtual void SetMasterVolume(float volume) = 0;
  /// Stops every voice (application end, tests).
  virtual void StopAll() = 0;
  /// Distinguishes back ends, so a clip decoded by one is not handed to another.
  uint64_t id() const { return m_id; }

 protected:
  AudioBackend();

 private:
  uint64_t m_id;
};

}  // namespace eng
