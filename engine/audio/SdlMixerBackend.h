#pragma once
// SdlMixerBackend plays through the device with SDL2_mixer: a short clip decoded once into a mixer chunk,
// each voice on a mixer channel of its own (more channels are made when all are busy), looping voices
// looping without a gap. A long clip (AudioClip::streams) plays as SDL_mixer's music instead: streamed
// from the clip's file in memory, decoded a little at a time as it plays. The mixer has one music stream,
// so a long clip played while another streams is decoded whole like a short one. Made by Audio::Init; Open
// fails (and Audio falls back to the null back end) when the machine has no usable sound device.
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

  /// The volume the mixer gives its music stream now, 0..128, as the mixer reports it.
  int streamMixVolume() const;

  static constexpr int kMaxChannels = 256;

 private:
  struct Voice {
    int channel = -1;
    const void* chunk = nullptr;
  };
  const void* ChunkFor(const AudioClip& clip);
  const void* StreamFor(const AudioClip& clip);
  int PlayStream(const AudioClip& clip, bool loop, float volume);
  void ApplyStreamVolume();
  int FreeChannel();

  bool m_open = false;
  bool m_startedAudio = false;
  int m_channels = 0;
  std::map<int, Voice> m_voices;
  std::map<int, int> m_channelVoice;  // channel -> the voice that last started on it
  int m_next = 1;
  int m_streamVoice = 0;  // the voice playing as the music stream, if it still plays
  float m_streamVolume = 1.0f;
  float m_master = 1.0f;  // the mixer's master volume leaves its music alone: applied to it here
};

}  // namespace eng
