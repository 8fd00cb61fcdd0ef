#pragma once
// ISound is a sound player of the sound manager: the music player (CBGM) and the effect player
// (CDefaultSound) both offer it. Owned by CSoundManager.
#include <string>

#include "engine/core/GameObject.h"

namespace mossgrove {

class ISound {
 public:
  virtual ~ISound() = default;
  /// Makes the player's objects under `root`.
  virtual void Init(eng::GameObject* root) = 0;
  virtual void LoadAndCache() = 0;
  virtual void PlaySound(const std::string& name) = 0;
  virtual void StopAll() = 0;
  virtual void Dispose() = 0;
};

}  // namespace mossgrove
