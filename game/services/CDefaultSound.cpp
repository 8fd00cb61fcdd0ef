/*
 * Plays effects on a pool of audio sources that grows on demand, with clips fetched through
 * CSoundManager. PlaySound takes a source only once the clip has arrived, so a slow load ties none
 * up.
 */
#include "game/services/CDefaultSound.h"

#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"

namespace mossgrove {

void CDefaultSound::Init(eng::GameObject* root) {
  m_Root = root;
  m_AudioSources.clear();
}

void CDefaultSound::LoadAndCache() {
  // No callback is given: the call serves only to fill the manager's clip pool.
  for (const char* id : Sound_Name::Effects) CSoundManager::Instance()->GetClip(id, nullptr);
}

eng::AudioSource* CDefaultSound::FreeSource() {
  // References whose source has been destroyed give null and are passed over.
  for (auto& ref : m_AudioSources)
    if (eng::AudioSource* s = ref.get(); s && !s->isPlaying()) return s;
  eng::GameObject* root = m_Root.get();
  eng::GameObject* go = eng::GameObject::Create("AudioSoure", root ? root->transform() : nullptr);
  auto* s = go->AddComponent<eng::AudioSource>();
  m_AudioSources.emplace_back(s);
  return s;
}

void CDefaultSound::PlaySound(const std::string& name) {
  CSoundManager::Instance()->GetClip(name, [this](std::shared_ptr<eng::AudioClip> clip) {
    // A sound that could not be loaded plays silence: no source is taken for it.
    if (!clip) return;
    eng::AudioSource* s = FreeSource();
    s->SetClip(std::move(clip));
    s->SetLoop(false);
    s->Play();
  });
}

// Stopped sources stay in the list for FreeSource to hand out again.
void CDefaultSound::StopAll() {
  for (auto& ref : m_AudioSources)
    if (eng::AudioSource* s = ref.get()) s->Stop();
}

}  // namespace mossgrove
