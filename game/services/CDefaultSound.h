#pragma once
// CDefaultSound is the effect player: a growing list of audio sources, each on its own child
// "AudioSoure" of the sound root; an effect takes the first source that is not playing, or a new one when
// all play, so effects overlap freely and idle sources are reused. Owned by CSoundManager.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/services/ISound.h"

namespace mossgrove {

class CDefaultSound : public ISound {
 public:
  void Init(eng::GameObject* root) override;
  /// Caches SE_01 to SE_17, in order.
  void LoadAndCache() override;
  void PlaySound(const std::string& name) override;
  void StopAll() override;
  void Dispose() override { m_AudioSources.clear(); }

  size_t sourceCount() const { return m_AudioSources.size(); }

 private:
  eng::AudioSource* FreeSource();

  eng::ObjectRef<eng::GameObject> m_Root;
  std::vector<eng::ObjectRef<eng::AudioSource>> m_AudioSources;
};

}  // namespace mossgrove
