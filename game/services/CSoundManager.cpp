/*
 * Loads sound clips by name, caches them and routes play requests to the music and effect players.
 * Both players call back into GetClip, which answers from the pool or joins the request to a load
 * already running. Init must come before playing, since it registers the sound decoder and creates
 * the players; until then the play and stop calls do nothing. Dispose empties the cache and cuts
 * off loads still under way.
 */
#include "game/services/CSoundManager.h"

#include "engine/assets/AssetDecoder.h"
#include "engine/core/Log.h"
#include "game/content/LoadHelper.h"
#include "game/data/CPlayerData.h"
#include "game/services/CBGM.h"
#include "game/services/CDefaultSound.h"

namespace mossgrove {
namespace {

// "resources/sound/SE_01.x" -> "SE_01"
std::string ClipName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // Cuts at the first dot of the file name, so "SE_01.a.x" would also give "SE_01".
  size_t dot = file.find('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// The clip shares the payload's bytes: each sound file is held once, by the package and its clip.
AssetPtr DecodeSound(const eng::Package& package, const std::string& path) {
  auto sound = eng::AssetDecoder::ReadSound(package, path);
  if (!sound) return nullptr;
  auto asset = std::make_shared<Asset>();
  asset->kind = eng::PackageKind::Sound;
  asset->path = path;
  asset->clip = eng::AudioClip::FromAsset(*sound, ClipName(path));
  // An unusable clip gives a null asset, just like a failed read.
  return asset->clip ? asset : nullptr;
}

}  // namespace

CSoundManager::CSoundManager() = default;
CSoundManager::~CSoundManager() {
  Dispose();
  *m_alive = false;
}

std::string CSoundManager::SoundPath(const std::string& name) {
  return "resources/sound/" + name + ".x";
}

void CSoundManager::Init(eng::Transform* parent) {
  LoadHelper::SetDecoder(eng::PackageKind::Sound, &DecodeSound);
  m_ClipPool.clear();
  m_pending.clear();
  eng::GameObject* root = eng::GameObject::Create("Sound", parent);
  m_Root = root;
  m_BGM = std::make_unique<CBGM>();
  m_Sound = std::make_unique<CDefaultSound>();
  m_BGM->Init(root);
  m_Sound->Init(root);
}

// Without player data the answer is no, so nothing plays before the data exists.
bool CSoundManager::SoundOn() const {
  const Data* data = CPlayerData::Instance()->data.get();
  return data && data->Sound;
}

void CSoundManager::PlayMusic(const std::string& name) {
  if (SoundOn() && m_BGM) m_BGM->PlaySound(name);
}

void CSoundManager::PlaySound(const std::string& name) {
  if (SoundOn() && m_Sound) m_Sound->PlaySound(name);
}

// Does not ask SoundOn, so music can still be stopped after the setting is turned off.
void CSoundManager::StopAllMusic() {
  if (m_BGM) m_BGM->StopAll();
}

void CSoundManager::StopAllSound() {
  if (m_Sound) m_Sound->StopAll();
}

void CSoundManager::LoadAndCache() {
  if (m_Sound) m_Sound->LoadAndCache();
}

void CSoundManager::GetClip(const std::string& name, ClipCallback callback) {
  auto it = m_ClipPool.find(name);
  if (it != m_ClipPool.end()) {
    // Runs before GetClip returns. The pooled clip may be null: a failed load is remembered too
    // and is not tried again until the pool is cleared.
    if (callback) callback(it->second);
    return;
  }
  auto& waiting = m_pending[name];
  // An empty callback is queued as well, because the length of the list is what shows that a load
  // is running.
  waiting.push_back(std::move(callback));
  if (waiting.size() > 1) return;  // its package is already on the way
  std::weak_ptr<bool> alive = m_alive;
  LoadSound(name, [this, alive](const std::string& id, AssetPtr asset) {
    if (auto a = alive.lock(); !a || !*a) return;
    std::shared_ptr<eng::AudioClip> clip = asset ? asset->clip : nullptr;
    m_ClipPool[id] = clip;
    // The clip is pooled and the list taken out before any callback runs, so a callback may call
    // GetClip again, even for the same name.
    auto callbacks = std::move(m_pending[id]);
    m_pending.erase(id);
    for (auto& cb : callbacks)
      if (cb) cb(clip);
  });
}

void CSoundManager::LoadSound(const std::string& s, AssetCallback completed) {
  LoadHelper::LoadObject(s, SoundPath(s), eLoadPriority::Normal, std::move(completed), false, true);
}

void CSoundManager::Dispose() {
  if (m_BGM) m_BGM->Dispose();
  if (m_Sound) m_Sound->Dispose();
  m_ClipPool.clear();
  m_pending.clear();
  // Clips still loading arrive into a fresh cache, not into the players that went.
  *m_alive = false;
  // Loads started earlier hold a weak pointer to the old flag and drop their result; loads started
  // from now on use the new one.
  m_alive = std::make_shared<bool>(true);
}

}  // namespace mossgrove
