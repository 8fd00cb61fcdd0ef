#pragma once
// Audio is the process's sound output: it owns the back end every source plays through (the device's
// mixer, or the null back end that headless runs and tests read), the master volume and the mute that the
// window applies while the game has no focus. The program calls Init once at start and Shutdown at its end;
// sources reach the back end through here.
#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudioBackend;

class Audio {
 public:
  enum class Output { Device, Null };
  /// Starts the sound output; a device that cannot open falls back to the null back end (logged).
  /// Returns whether the requested output is running.
  static bool Init(Output output);
  static void Shutdown();
  /// The back end in use; Init(Null) happens on first use when nothing was started.
  static AudioBackend& backend();
  /// The back end in use, or null before Init / after Shutdown (never starts one).
  static AudioBackend* current();
  /// The null back end when it is the one in use (headless runs, tests), else null.
  static NullAudioBackend* nullBackend();

  static float masterVolume();
  static void SetMasterVolume(float volume);
  /// Silences everything without stopping it (focus lost); unmuting restores the master volume.
  static void SetMuted(bool muted);
  static bool isMuted();
};

}  // namespace eng
