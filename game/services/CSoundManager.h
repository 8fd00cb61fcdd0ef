#pragma once
// CSoundManager is how every part of the game makes sound: one music track at a time (CBGM) and any number
// of overlapping effects (CDefaultSound), named by the ids of Sound_Name and loaded on demand from sound
// packages into a clip cache that lasts for the process. The player's sound setting gates every start of
// music or an effect; stopping is never gated. Its "Sound" object lives under the driver, so the players
// survive scene changes. A Singleton; main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "game/content/ResourceInfo.h"
#include "game/core/Singleton.h"
#include "game/services/ISound.h"

namespace mossgrove {

class CSoundManager : public Singleton<CSoundManager> {
 public:
  static constexpr const char* SOUNDPATH = "resources/sound/{0}.x";
  using ClipCallback = std::function<void(std::shared_ptr<eng::AudioClip>)>;

  CSoundManager();
  ~CSoundManager();

  /// New empty cache; "Sound" under `parent` (the driver's object; the top of the scene without one); both
  /// players.
  void Init(eng::Transform* parent = nullptr);
  void PlayMusic(const std::string& name);
  void PlaySound(const std::string& name);
  void StopAllMusic();
  void StopAllSound();
  /// Caches the seventeen effects (the init scene calls it).
  void LoadAndCache();
  void Preload(const std::string& name) { GetClip(name, nullptr); }
  /// The cached clip at once, or after its package has loaded; a sound that could not be loaded is cached
  /// as none and answers none.
  void GetClip(const std::string& name, ClipCallback callback);
  /// Asks the loader for the sound's package, kept in memory.
  void LoadSound(const std::string& s, AssetCallback completed);
  /// Empties and drops the cache and the players.
  void Dispose();

  /// "resources/sound/<name>.x".
  static std::string SoundPath(const std::string& name);
  bool IsCached(const std::string& name) const { return m_ClipPool.count(name) > 0; }
  ISound* music() const { return m_BGM.get(); }
  ISound* effects() const { return m_Sound.get(); }
  eng::GameObject* root() const { return m_Root.get(); }

 private:
  bool SoundOn() const;

  std::map<std::string, std::shared_ptr<eng::AudioClip>> m_ClipPool;
  // Callbacks waiting for a clip that is loading; one package request per sound.
  std::map<std::string, std::vector<ClipCallback>> m_pending;
  eng::ObjectRef<eng::GameObject> m_Root;
  std::unique_ptr<ISound> m_BGM;
  std::unique_ptr<ISound> m_Sound;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mossgrove
