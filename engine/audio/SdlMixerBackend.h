#pragma once
// SdlMixerBackend plays through the device with SDL2_mixer: each clip decoded once into a mixer chunk,
// each voice on a mixer channel of its own (more channels are made when all are busy), looping voices
// looping without a gap. Made by Audio::Init; Open fails (and Audio falls back to the null back end) when
// the machine has no usable sound device.
#include <map>
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace eng {

class SdlMixerBackend final : public AudioBackend {
 public:
  SdlMixerBackend();
  ~SdlMixerBackend() override;
  /// Opens the device (44.1 kHz stereo). False, with the reason logged, when it cannot.
  bool Open();

  bool isNull() const override { return false; }
  int Play(const AudioClip& clip, bool loop, float volume, const std::string& sourceName) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override;
  void StopAll() override;

  static constexpr int kMaxChannels = 256;

 private:
  struct Voice {
    int channel = -1;
    const void* chunk = nullptr;
  };
  const void* ChunkFor(const AudioClip& clip);
  int FreeChannel();

  bool m_open = false;
  bool m_startedAudio = false;
  int m_channels = 0;
  std::map<int, Voice> m_voices;
  std::map<int, int> m_channelVoice;  // channel -> the voice that last started on it
  int m_next = 1;
};

}  // namespace eng
