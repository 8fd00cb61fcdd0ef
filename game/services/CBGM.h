#pragma once
// CBGM is the music player: one looping audio source on a child "BGM" of the sound root. Asking for the
// track that is already playing leaves it playing where it is. Owned by CSoundManager.
#include "engine/audio/AudioSource.h"
#include "game/services/ISound.h"

namespace mossgrove {

class CBGM : public ISound {
 public:
  void Init(eng::GameObject* root) override;
  void LoadAndCache() override {}
  void PlaySound(const std::string& name) override;
  void StopAll() override;
  void Dispose() override {}

  eng::AudioSource* source() const { return m_BGMSource.get(); }

 private:
  eng::ObjectRef<eng::GameObject> m_Root;
  eng::ObjectRef<eng::AudioSource> m_BGMSource;
  // Every request gets a number; a clip that arrives after a later request is not played.
  unsigned m_request = 0;
};

}  // namespace mossgrove
