#include "game/services/CBGM.h"

#include "game/services/CSoundManager.h"

namespace mossgrove {

void CBGM::Init(eng::GameObject* root) {
  m_Root = root;
  eng::GameObject* go = eng::GameObject::Create("BGM", root ? root->transform() : nullptr);
  m_BGMSource = go->AddComponent<eng::AudioSource>();
  m_BGMSource->SetLoop(true);
}

void CBGM::PlaySound(const std::string& name) {
  unsigned request = ++m_request;
  eng::ObjectRef<eng::AudioSource> source = m_BGMSource;
  CSoundManager::Instance()->GetClip(name, [this, source, request](std::shared_ptr<eng::AudioClip> clip) {
    eng::AudioSource* s = source.get();
    if (!s || request != m_request) return;
    // Asking for the track that plays leaves it playing from where it is.
    if (s->clip() != clip || !s->isPlaying()) {
      s->SetClip(clip);
      s->Play();
    }
  });
}

void CBGM::StopAll() {
  ++m_request;  // a track still loading must not start after the stop
  if (eng::AudioSource* s = m_BGMSource.get()) s->Stop();
}

}  // namespace mossgrove
