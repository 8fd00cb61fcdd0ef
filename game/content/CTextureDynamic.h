#pragma once
// CTextureDynamic is the cache of whole pictures loaded by name: the course pictures of the home list
// ("Courses/" + a course's BackgroundImage or HomeImage), the stages' apple pictures and icons, and the
// pictures the content server sends. Each picture becomes one sprite over the whole texture, pivot at the
// centre, kept for the process. A picture is asked for once however many screens want it before it
// arrives; a picture that cannot be delivered leaves the cache as it was and calls nobody back, so an
// image keeps whatever it showed before. A Singleton; main thread only.
// The pictures are drawn for a 1080 × 1920 screen. Where the canvas shows them at half that size or less,
// a picture shown only on the canvas is kept at half size (or a quarter), which looks the same on that
// screen and costs a quarter of the memory; its sprite keeps the picture's own size, so layout never
// changes. When the window grows past that, the pictures go back to full size at once (decoded again from
// the package bytes they keep), so a larger window never shows soft pictures; when it shrinks, they shrink.
// A picture also drawn in the world (the board's apple) keeps its full size.
#include <functional>
#include <map>
#include <memory>
#include <set>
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
  /// Where a caller shows the picture: on the canvas (its size follows the canvas's scale) or in the world.
  enum class eShownOn { Canvas, World };

  /// "resources/textures/<name>.tex".
  static std::string TexturePath(const std::string& name);

  /// Calls back at once with a cached sprite; otherwise asks the loader for the picture (kept in memory)
  /// and calls back when it has arrived. Empty or "0" names nothing and calls nobody.
  void LoadTexture(const std::string& s, SpriteCallback callback, eShownOn where = eShownOn::Canvas);
  /// Stores a whole-picture sprite of `texture` under `s`, replacing any (the content-server update).
  void AddSprite(const std::string& s, std::shared_ptr<eng::Texture> texture);
  /// The cached sprite, or null.
  std::shared_ptr<eng::Sprite> GetSprite(const std::string& s) const;
  /// Forgets every picture (a new data folder, tests).
  void Clear();

  size_t size() const { return m_textures.size(); }

  /// How many times a canvas picture is halved a side for a window of this size: the largest n (up to 2)
  /// with the canvas's scale × 2^n at most 1.
  static int ReductionFor(int screenWidth, int screenHeight);
  /// Matches the canvas pictures to the current screen size; cheap when it has not changed (every frame).
  void FollowScreen();

 private:
  void Arrived(const std::string& s, const AssetPtr& asset);
  static std::shared_ptr<eng::Sprite> WholeSprite(const std::string& name,
                                                  std::shared_ptr<eng::Texture> texture);
  /// Gives a picture the reduction its uses allow: the screen's for a canvas picture, none otherwise.
  void Fit(const std::string& s, eng::Texture& texture) const;

  std::map<std::string, std::shared_ptr<eng::Sprite>> m_textures;
  // Callers waiting for a picture that is on its way; one request per name.
  std::map<std::string, std::vector<SpriteCallback>> m_waiting;
  // Pictures some caller shows in the world: always kept at full size.
  std::set<std::string> m_world;
  int m_reduction = 0;
  int m_screenWidth = 0, m_screenHeight = 0;
  // Replaced by Clear, so an answer to a request made before it finds it dead.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mossgrove
