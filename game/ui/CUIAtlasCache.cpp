#include "game/ui/CUIAtlasCache.h"

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/PackageReader.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/content/URLConstants.h"
#include "game/ui/UITool.h"

namespace mossgrove {

const GameStatic CUIAtlasCache::s_GameState{"CUIAtlasCache::atlases", &CUIAtlasCache::Clear,
                                            [] { return Atlases().empty(); }};

std::map<std::string, CUIAtlasCache::Atlas, std::less<>>& CUIAtlasCache::Atlases() {
  static std::map<std::string, Atlas, std::less<>> atlases;
  return atlases;
}

void CUIAtlasCache::Clear() {
  Atlases().clear();
}

void CUIAtlasCache::Forget(std::string_view atlas) {
  auto it = Atlases().find(atlas);
  if (it != Atlases().end()) Atlases().erase(it);
}

CUIAtlasCache::Atlas& CUIAtlasCache::Load(const std::string& atlasName) {
  Atlas& atlas = Atlases()[atlasName];
  if (atlas.loaded) return atlas;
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
  for (auto& item : (*doc)["sprites"].items()) {
    // A plain reference, not a structured binding: lambdas may capture it on every compiler.
    const std::string& name = item.key();
    const nlohmann::json& r = item.value();
    if (!r.is_object()) continue;
    auto num = [&](const char* k) { return r.contains(k) && r[k].is_number() ? r[k].get<float>() : 0.0f; };
    eng::Rect rect{num("x"), num("y"), num("width"), num("height")};
    eng::Vec2 pivot(0.5f);
    eng::Vec4 border(0.0f);
    auto at = [&](const char* k, size_t i, float fallback) {
      return r.contains(k) && r[k].is_array() && r[k].size() > i && r[k][i].is_number() ? r[k][i].get<float>()
                                                                                        : fallback;
    };
    pivot = eng::Vec2(at("pivot", 0, 0.5f), at("pivot", 1, 0.5f));
    for (size_t i = 0; i < 4; ++i) border[static_cast<int>(i)] = at("border", i, 0.0f);
    atlas.sprites[name] = std::make_shared<eng::Sprite>(texture, rect, pivot, 100.0f, border);
  }
  return atlas;
}

std::shared_ptr<eng::Sprite> CUIAtlasCache::Find(std::string_view name) {
  size_t slash = name.find('/');
  if (slash == std::string_view::npos) return nullptr;
  Atlas& atlas = Load(std::string(name.substr(0, slash)));
  auto it = atlas.sprites.find(name.substr(slash + 1));
  return it == atlas.sprites.end() ? nullptr : it->second;
}

}  // namespace mossgrove
