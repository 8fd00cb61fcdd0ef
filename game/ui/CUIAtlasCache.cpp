/*
 * Cuts named sprites out of packed atlases and shares them between callers. Find splits a name
 * into atlas and sprite, and Load fills the atlas's entry on the first request, so later ones are
 * plain map lookups. Load also asks ExactReduction how far the picture may be halved, and
 * FollowScreen later applies the smaller of that limit and what the screen size calls for. All of
 * them work on the one map behind Atlases.
 */
#include "game/ui/CUIAtlasCache.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/PackageReader.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/content/CTextureDynamic.h"
#include "game/content/URLConstants.h"
#include "game/ui/UITool.h"

namespace mossgrove {

const GameStatic CUIAtlasCache::s_GameState{"CUIAtlasCache::atlases", &CUIAtlasCache::Clear,
                                            [] { return Atlases().empty(); }};

std::map<std::string, CUIAtlasCache::Atlas, std::less<>>& CUIAtlasCache::Atlases() {
  // Built on first use, so the map exists even if another static object reaches it during
  // start-up.
  static std::map<std::string, Atlas, std::less<>> atlases;
  return atlases;
}

void CUIAtlasCache::Clear() {
  Atlases().clear();
}

void CUIAtlasCache::Forget(std::string_view atlas) {
  // The transparent comparator allows a lookup by string_view without building a string, and the
  // entry is then erased by iterator.
  auto it = Atlases().find(atlas);
  if (it != Atlases().end()) Atlases().erase(it);
}

CUIAtlasCache::Atlas& CUIAtlasCache::Load(const std::string& atlasName) {
  Atlas& atlas = Atlases()[atlasName];
  if (atlas.loaded) return atlas;
  // Set before anything is read, so an atlas that fails stays as an empty entry: its error is
  // logged once and Find returns null for it until Clear or Forget removes the entry.
  atlas.loaded = true;
  const std::string relative = UITool::GetTextureUIRelativePath(atlasName);
  auto open = [](const std::string& rel, eng::PackageKind kind) -> std::optional<eng::Package> {
    std::string file = URLConstants::GetResourceFullPath(rel);
    auto mapped = eng::PackageReader::MapFile(file);
    if (!mapped) return std::nullopt;
    return eng::PackageReader::OpenMapped(mapped, file, kind);
  };
  auto picture = open(relative, eng::PackageKind::Texture);
  auto list = open(relative + ".sprites", eng::PackageKind::Data);
  if (!picture || !list) {
    eng::LogError(eng::Str("UI atlas ", atlasName, " is not in the data folder"));
    return atlas;
  }
  std::string error;
  // Trees name sprites of screens that may never show: an atlas is decoded when first drawn.
  auto texture = eng::Texture::DecodeLater(std::move(picture->payload), &error);
  auto doc = eng::AssetDecoder::ReadData(*list, relative + ".sprites");
  if (!texture || !doc || !doc->contains("sprites") || !(*doc)["sprites"].is_object()) {
    eng::LogError(eng::Str("UI atlas ", atlasName, " does not read: ", error));
    return atlas;
  }
  texture->SetName(atlasName);
  std::vector<eng::Rect> rects;
  std::vector<eng::Vec4> borders;
  for (auto& item : (*doc)["sprites"].items()) {
    // A plain reference, not a structured binding: lambdas may capture it on every compiler.
    const std::string& name = item.key();
    const nlohmann::json& r = item.value();
    if (!r.is_object()) continue;
    auto num = [&](const char* k) { return r.contains(k) && r[k].is_number() ? r[k].get<float>() : 0.0f; };
    eng::Rect rect{num("x"), num("y"), num("width"), num("height")};
    eng::Vec2 pivot(0.5f);
    eng::Vec4 border(0.0f);
    // Reads one array item, or the fallback when the field is missing, too short or not numeric. A
    // sprite without these fields gets a centred pivot and no border.
    auto at = [&](const char* k, size_t i, float fallback) {
      return r.contains(k) && r[k].is_array() && r[k].size() > i && r[k][i].is_number() ? r[k][i].get<float>()
                                                                                        : fallback;
    };
    pivot = eng::Vec2(at("pivot", 0, 0.5f), at("pivot", 1, 0.5f));
    for (size_t i = 0; i < 4; ++i) border[static_cast<int>(i)] = at("border", i, 0.0f);
    atlas.sprites[name] = std::make_shared<eng::Sprite>(texture, rect, pivot, 100.0f, border);
    rects.push_back(rect);
    borders.push_back(border);
  }
  atlas.texture = texture;
  // Two halvings at most are tried, which is a quarter of each side.
  atlas.exactReduction = ExactReduction(texture->width(), texture->height(), rects, borders, 2);
  texture->SetStoredReduction(std::min(
      atlas.exactReduction, CTextureDynamic::ReductionFor(eng::Screen::width(), eng::Screen::height())));
  return atlas;
}

int CUIAtlasCache::ExactReduction(int width, int height, const std::vector<eng::Rect>& rects,
                                  const std::vector<eng::Vec4>& borders, int most) {
  auto whole = [](float v, int step) { return std::fmod(v, static_cast<float>(step)) == 0.0f; };
  // Goes from the strongest reduction down, so the first that passes is the largest. One stored
  // pixel covers step original pixels: 4 for n = 2, 2 for n = 1.
  for (int n = most; n > 0; --n) {
    const int step = 1 << n;
    bool exact = width % step == 0 && height % step == 0;
    for (const eng::Rect& r : rects)
      exact = exact && whole(r.x, step) && whole(r.y, step) && whole(r.width, step) && whole(r.height, step);
    for (const eng::Vec4& b : borders)
      exact = exact && whole(b.x, step) && whole(b.y, step) && whole(b.z, step) && whole(b.w, step);
    // Each sprite grown by one stored pixel (its padding) must stay clear of every other one so grown.
    for (size_t i = 0; exact && i < rects.size(); ++i) {
      for (size_t j = i + 1; exact && j < rects.size(); ++j) {
        const eng::Rect& a = rects[i];
        const eng::Rect& b = rects[j];
        const auto g = static_cast<float>(step);
        // Being clear on one side is enough. With step 2, a sprite ending at x 10 and another
        // starting at 14 pass, since 12 <= 12; a start at 12 fails on this axis, since 12 <= 10 is
        // false.
        const bool apart = a.xMax() + g <= b.x - g || b.xMax() + g <= a.x - g || a.yMax() + g <= b.y - g ||
                           b.yMax() + g <= a.y - g;
        exact = apart;
      }
    }
    if (exact) return n;
  }
  // Zero keeps the atlas at full size.
  return 0;
}

void CUIAtlasCache::FollowScreen() {
  const int wanted = CTextureDynamic::ReductionFor(eng::Screen::width(), eng::Screen::height());
  for (auto& [name, atlas] : Atlases())
    if (atlas.texture) atlas.texture->SetStoredReduction(std::min(wanted, atlas.exactReduction));
}

std::shared_ptr<eng::Sprite> CUIAtlasCache::Find(std::string_view name) {
  // Only the first slash separates: "A/B/C" is sprite "B/C" of atlas "A". A name with no slash
  // loads nothing.
  size_t slash = name.find('/');
  if (slash == std::string_view::npos) return nullptr;
  Atlas& atlas = Load(std::string(name.substr(0, slash)));
  auto it = atlas.sprites.find(name.substr(slash + 1));
  return it == atlas.sprites.end() ? nullptr : it->second;
}

}  // namespace mossgrove
