/*
 * Loads pictures by name, shares one sprite per name among all who ask, and stores textures at a
 * reduction suited to the window size. LoadTexture answers from the cache or joins the list of
 * callers waiting for that name; Arrived then fills the cache and answers them together. Pictures
 * once asked for in the world are kept at full size.
 */
#include "game/content/CTextureDynamic.h"

#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "game/content/LoadHelper.h"

namespace mossgrove {

std::string CTextureDynamic::TexturePath(const std::string& name) {
  return "resources/textures/" + name + ".tex";
}

std::shared_ptr<eng::Sprite> CTextureDynamic::WholeSprite(const std::string& name,
                                                          std::shared_ptr<eng::Texture> texture) {
  auto sprite = std::make_shared<eng::Sprite>(std::move(texture));
  sprite->SetName(name);
  return sprite;
}

namespace {
// The layout every canvas of the game is made for, and how its scale follows the window.
constexpr float kReferenceWidth = 1080.0f, kReferenceHeight = 1920.0f, kMatch = 0.5f;
constexpr int kMostReduction = 2;
}  // namespace

// Raises n while the canvas scale times 2^(n+1) stays within 1, up to kMostReduction. At 270 × 480
// the scale is 0.25: 0.25 × 2 and 0.25 × 4 both pass, giving 2. At 1080 × 1920 the first test is
// already 2, giving 0.
int CTextureDynamic::ReductionFor(int screenWidth, int screenHeight) {
  const float scale =
      eng::ui::Canvas::ScaleFor(eng::Vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)),
                                eng::Vec2(kReferenceWidth, kReferenceHeight), kMatch);
  int n = 0;
  // A little slack: 540 × 960 is exactly half, whatever the rounding of the scale.
  while (n < kMostReduction && scale * static_cast<float>(2 << n) <= 1.001f) ++n;
  return n;
}

void CTextureDynamic::Fit(const std::string& s, eng::Texture& texture) const {
  texture.SetStoredReduction(m_world.count(s) ? 0 : m_reduction);
}

void CTextureDynamic::FollowScreen() {
  const int w = eng::Screen::width(), h = eng::Screen::height();
  if (w == m_screenWidth && h == m_screenHeight) return;
  m_screenWidth = w;
  m_screenHeight = h;
  const int reduction = ReductionFor(w, h);
  if (reduction == m_reduction) return;
  m_reduction = reduction;
  for (auto& [name, sprite] : m_textures)
    if (sprite && sprite->texture()) Fit(name, *sprite->texture());
}

void CTextureDynamic::LoadTexture(const std::string& s, SpriteCallback callback, eShownOn where) {
  // Both values mean no picture; the callback is not called.
  if (s.empty() || s == "0") return;
  FollowScreen();
  // Recorded before the cache lookup, so a cached picture that was reduced for a canvas goes back
  // to reduction 0 in the Fit below. The mark lasts until Clear, even if later requests are for a
  // canvas.
  if (where == eShownOn::World) m_world.insert(s);
  if (auto it = m_textures.find(s); it != m_textures.end()) {
    if (it->second && it->second->texture()) Fit(s, *it->second->texture());
    if (callback) callback(it->second);
    return;
  }
  // The entry is made even without a callback, as its presence is what stops a second request for
  // the same name.
  auto [waiting, first] = m_waiting.try_emplace(s);
  if (callback) waiting->second.push_back(std::move(callback));
  if (!first) return;  // already asked for; this caller is answered with the others
  // Clear sets the old flag to false, so answers to requests made before it are ignored rather
  // than refilling the cache.
  std::weak_ptr<bool> alive = m_alive;
  LoadHelper::LoadObject(s, TexturePath(s), eLoadPriority::Normal,
                         [this, alive](const std::string& tag, AssetPtr asset) {
                           if (auto a = alive.lock(); a && *a) Arrived(tag, asset);
                         });
}

void CTextureDynamic::Arrived(const std::string& s, const AssetPtr& asset) {
  std::vector<SpriteCallback> callers;
  if (auto it = m_waiting.find(s); it != m_waiting.end()) {
    callers = std::move(it->second);
    // Removed before any callback runs, so a callback may call LoadTexture freely, and a picture
    // that failed can be asked for again.
    m_waiting.erase(it);
  }
  if (!asset || !asset->texture) {
    eng::LogWarning(eng::Str("picture ", s, " is not available"));
    // The waiting callers are dropped without being called.
    return;
  }
  std::shared_ptr<eng::Sprite>& slot = m_textures[s];
  // A picture that was already made into a sprite stays that sprite, so every holder shows the same one.
  if (!slot || slot->texture() != asset->texture) slot = WholeSprite(asset->texture->name(), asset->texture);
  Fit(s, *asset->texture);
  // A copy of its own, because a callback that calls Clear would leave the slot reference
  // dangling.
  std::shared_ptr<eng::Sprite> sprite = slot;
  for (auto& cb : callers) cb(sprite);
}

void CTextureDynamic::AddSprite(const std::string& s, std::shared_ptr<eng::Texture> texture) {
  if (!texture) return;
  std::string name = texture->name();
  // No Fit here: the reduction is applied when LoadTexture next finds the entry or the window's
  // reduction changes. A different texture arriving later for the same name replaces this sprite.
  m_textures[s] = WholeSprite(name, std::move(texture));
}

std::shared_ptr<eng::Sprite> CTextureDynamic::GetSprite(const std::string& s) const {
  auto it = m_textures.find(s);
  return it == m_textures.end() ? nullptr : it->second;
}

void CTextureDynamic::Clear() {
  m_textures.clear();
  m_waiting.clear();
  m_world.clear();
  *m_alive = false;
  // A fresh flag lets requests made from now on be answered, while the old ones stay cancelled.
  m_alive = std::make_shared<bool>(true);
}

}  // namespace mossgrove
