/*
 * Holds one process-wide state, built on first use, whose volume and mute outlive the back end.
 * Setting either goes through ApplyVolume, which hands the back end a single number, 0 while muted
 * and the master volume otherwise. Init applies it again, so settings made before the start or
 * kept across a restart reach the new back end.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <memory>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
struct State {
  std::unique_ptr<AudioBackend> backend;
  float master = 1.0f;
  bool muted = false;
};
State& S() {
  static State s;
  return s;
}
void ApplyVolume() {
  if (S().backend) S().backend->SetMasterVolume(S().muted ? 0.0f : S().master);
}
}  // namespace

bool Audio::Init(Output output) {
  // The old back end is stopped and destroyed before another opens, so two never run side by side.
  Shutdown();
  if (output == Output::Device) {
    auto mixer = std::make_unique<SdlMixerBackend>();
    if (mixer->Open()) {
      S().backend = std::move(mixer);
      ApplyVolume();
      return true;
    }
    LogWarning("sound: playing silently (null output)");
  }
  S().backend = std::make_unique<NullAudioBackend>();
  ApplyVolume();
  // A Device request that gets here failed to open, so the result is false although the null back
  // end now runs.
  return output == Output::Null;
}

void Audio::Shutdown() {
  if (S().backend) S().backend->StopAll();
  S().backend.reset();
}

AudioBackend& Audio::backend() {
  if (!S().backend) Init(Output::Null);
  return *S().backend;
}

AudioBackend* Audio::current() {
  return S().backend.get();
}

NullAudioBackend* Audio::nullBackend() {
  return dynamic_cast<NullAudioBackend*>(S().backend.get());
}

float Audio::masterVolume() {
  return S().master;
}

void Audio::SetMasterVolume(float volume) {
  S().master = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void Audio::SetMuted(bool muted) {
  S().muted = muted;
  ApplyVolume();
}

bool Audio::isMuted() {
  return S().muted;
}

}  // namespace eng
