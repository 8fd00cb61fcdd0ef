#pragma once
// TextureManager holds the atlas pictures of screen panels and cuts sprites out of them by rectangle.
// The driver creates it at start and disposes it at the end; panels fill it as their atlases load.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace mossgrove {

struct TextureData {
  std::shared_ptr<eng::Texture> texture;
  bool bLoaded = false;
};

class TextureManager {
 public:
  /// Registers the atlas, without a picture yet, unless it is registered already.
  void AddTexture(const std::string& atlasPath);
  /// Stores the atlas's picture (the atlas must be registered; an unregistered one is logged).
  void SetTexture(const std::string& atlasPath, std::shared_ptr<eng::Texture> tex);
  std::shared_ptr<eng::Texture> GetTexture(const std::string& atlasPath) const;
  /// The sprite cut from the atlas (cached by atlas + "/" + name): `rect` in pixels from the bottom left,
  /// pivot 0..1, 100 pixels per unit, `border` (left, bottom, right, top). None, and nothing cached, while
  /// the atlas's picture is not there.
  std::shared_ptr<eng::Sprite> GetSprite(const std::string& atlasPath, const std::string& spriteName,
                                         eng::Vec2 pivot, eng::Rect rect, eng::Vec4 border);
  void Dispose();

 private:
  std::map<std::string, TextureData> m_TextureDict;
  std::map<std::string, std::shared_ptr<eng::Sprite>> m_SpriteDict;
};

}  // namespace mossgrove
