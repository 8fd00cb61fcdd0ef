/*
 * Keeps two maps, one of atlas pictures by path and one of the sprites cut from them. An atlas
 * passes through AddTexture and then SetTexture before GetSprite can cut from it; each sprite is
 * made on first request and shared afterwards.
 */
#include "game/content/TextureManager.h"

#include "engine/core/Log.h"

namespace mossgrove {

void TextureManager::AddTexture(const std::string& atlasPath) {
  // try_emplace leaves an existing entry untouched, so registering an atlas again keeps its
  // picture.
  m_TextureDict.try_emplace(atlasPath);
}

void TextureManager::SetTexture(const std::string& atlasPath, std::shared_ptr<eng::Texture> tex) {
  auto it = m_TextureDict.find(atlasPath);
  if (it == m_TextureDict.end()) {
    eng::LogWarning("TextureManager: atlas " + atlasPath + " was not registered");
    return;
  }
  it->second.texture = std::move(tex);
  it->second.bLoaded = true;
}

std::shared_ptr<eng::Texture> TextureManager::GetTexture(const std::string& atlasPath) const {
  auto it = m_TextureDict.find(atlasPath);
  // Null stands both for an unregistered atlas and for one still without a picture.
  return it == m_TextureDict.end() ? nullptr : it->second.texture;
}

std::shared_ptr<eng::Sprite> TextureManager::GetSprite(const std::string& atlasPath,
                                                       const std::string& spriteName, eng::Vec2 pivot,
                                                       eng::Rect rect, eng::Vec4 border) {
  const std::string key = atlasPath + "/" + spriteName;
  // A hit returns the sprite as first cut; the pivot, rect and border of this call are not looked
  // at.
  if (auto it = m_SpriteDict.find(key); it != m_SpriteDict.end()) return it->second;
  std::shared_ptr<eng::Texture> atlas = GetTexture(atlasPath);
  if (!atlas) return nullptr;
  auto sprite = std::make_shared<eng::Sprite>(atlas, rect, pivot, 100.0f, border);
  sprite->SetName(spriteName);
  m_SpriteDict[key] = sprite;
  return sprite;
}

void TextureManager::Dispose() {
  // Pictures and sprites are shared, so those still held elsewhere outlive the maps.
  m_TextureDict.clear();
  m_SpriteDict.clear();
}

}  // namespace mossgrove
