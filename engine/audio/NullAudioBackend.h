#pragma once
// NullAudioBackend is the sound of headless runs: nothing is heard, but every play and stop is recorded
// with its time, so tests can read which sound played when and from which source. A voice plays for its
// clip's length in real time (the frame loop's unscaled clock), or until stopped when it loops. Made by
// Audio::Init in headless mode (or by a test); lives as long as Audio keeps it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

struct AudioEvent {
  enum class Kind { Play, Stop };
  Kind kind = Kind::Play;
  std::string clip;
  std::string source;  // the name of the source's game object
  bool loop = false;
  bool streamed = false;  // played as the stream (a long clip), not from samples decoded whole
  float volume = 1.0f;
  double time = 0;      // unscaled seconds since start (Time::unscaledTime)
  double gameTime = 0;  // scaled game seconds (Time::time)
  long frame = 0;
  int voice = 0;
};

class NullAudioBackend final : public AudioBackend {
 public:
  bool isNull() const override { return true; }
  int Play(const AudioClip& clip, bool loop, float volume, const std::string& sourceName) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override { m_master = volume; }
  void StopAll() override;

  /// Every play and stop so far, in order.
  const std::vector<AudioEvent>& events() const { return m_events; }
  /// The plays of one clip.
  std::vector<AudioEvent> PlaysOf(const std::string& clip) const;
  /// Clips of the voices playing now.
  std::vector<std::string> Playing();
  float masterVolume() const { return m_master; }
  void ClearEvents() { m_events.clear(); }
  /// Times a clip was "decoded" whole: played with no samples held. Like the mixer, this back end marks a
  /// played clip as holding samples until the clip goes out of use, so tests see when sound would be
  /// decoded and freed. A long clip streams instead, as on the mixer: one stream at a time, and a long
  /// clip played while another streams is decoded whole.
  int decodes() const { return m_decodes; }
  /// Times a stream was started.
  int streams() const { return m_streams; }

 private:
  struct Voice {
    std::string clip;
    double start = 0;
    double length = 0;
    bool loop = false;
    bool streamed = false;
    bool stopped = false;
    float volume = 1;
    std::string source;
  };
  void Record(AudioEvent::Kind kind, const Voice& v, int voice);

  std::map<int, Voice> m_voices;
  std::vector<AudioEvent> m_events;
  int m_next = 1;
  int m_decodes = 0;
  int m_streams = 0;
  int m_streamVoice = 0;
  float m_master = 1.0f;
};

}  // namespace eng
