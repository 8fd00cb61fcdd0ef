#pragma once
// CTextureDynamic is the cache of whole pictures loaded by name: the course pictures of the home list
// ("Courses/" + a course's BackgroundImage or HomeImage), the stages' apple pictures and icons, and the
// pictures the content server sends. Each picture becomes one sprite over the whole texture, pivot at the
// centre, kept for the process. A picture is asked for once however many screens want it before it
// arrives; a picture that cannot be delivered leaves the cache as it was and calls nobody back, so an
// image keeps whatever it showed before. A Singleton; main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/content/Asset.h"
#include "game/core/Singleton.h"

namespace mossgrove {

class CTextureDynamic : public Singleton<CTextureDynamic> {
 public:
  static constexpr const char* TEXTUREPATH = "resources/textures/{0}.tex";
  using SpriteCallback = std::function<void(std::shared_ptr<eng::Sprite>)>;

  /// "resources/textures/<name>.tex".
  static std::string TexturePath(const std::string& name);

  /// Calls back at once with a cached sprite; otherwise asks the loader for the picture (kept in memory)
  /// and calls back when it has arrived. Empty or "0" names nothing and calls nobody.
  void LoadTexture(const std::string& s, SpriteCallback callback);
  /// Stores a whole-picture sprite of `texture` under `s`, replacing any (the content-server update).
  void AddSprite(const std::string& s, std::shared_ptr<eng::Texture> texture);
  /// The cached sprite, or null.
  std::shared_ptr<eng::Sprite> GetSprite(const std::string& s) const;
  /// Forgets every picture (a new data folder, tests).
  void Clear();

  size_t size() const { return m_textures.size(); }

 private:
  void Arrived(const std::string& s, const AssetPtr& asset);
  static std::shared_ptr<eng::Sprite> WholeSprite(const std::string& name,
                                                  std::shared_ptr<eng::Texture> texture);

  std::map<std::string, std::shared_ptr<eng::Sprite>> m_textures;
  // Callers waiting for a picture that is on its way; one request per name.
  std::map<std::string, std::vector<SpriteCallback>> m_waiting;
  // Replaced by Clear, so an answer to a request made before it finds it dead.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mossgrove
