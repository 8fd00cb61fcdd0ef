/*
 * Turns a scene's configuration text into placement elements. FromAsset takes the text out of the
 * asset and hands it to FromJson, which keeps the order of the "content" array.
 */
#include "game/content/SceneConfigHolder.h"

#include "game/content/ConfigJson.h"

namespace mossgrove {

using namespace configjson;

std::optional<SceneConfigHolder> SceneConfigHolder::FromJson(const std::string& text,
                                                             const std::string& label) {
  auto j = Parse(text, label);
  if (!j) return std::nullopt;
  SceneConfigHolder holder;
  auto it = j->find("content");
  // A parsed text without a "content" array gives an empty holder, not nullopt, which is kept for
  // text that Parse rejects.
  if (it == j->end() || !it->is_array()) return holder;
  for (const json& e : *it) {
    // Entries that are not objects are dropped, so an element's index can be lower than its index
    // in the text.
    if (!e.is_object()) continue;
    SceneConfigElement el;
    el.nID = Int(e, "nID");
    el.sName = Text(e, "sName");
    el.sRealName = Text(e, "sRealName");
    el.sParentName = Text(e, "sParentName");
    el.position = Floats<3>(e, "position", eng::Vec3(0.0f));
    el.rotation = Floats<3>(e, "rotation", eng::Vec3(0.0f));
    el.scale = Floats<3>(e, "scale", eng::Vec3(1.0f));
    // A value that is not a number becomes -1 instead of being skipped, so later entries stay
    // matched to their renderers: [3, "x", 5] gives 3, -1, 5.
    if (auto li = e.find("lightmapIndex"); li != e.end() && li->is_array())
      for (auto& v : *li) el.lightmapIndex.push_back(v.is_number() ? v.get<int>() : -1);
    if (auto lo = e.find("lightmapOffset"); lo != e.end() && lo->is_array())
      for (auto& v : *lo) el.lightmapOffset.push_back(Floats<4>(v, eng::Vec4(1, 1, 0, 0)));
    holder.content.push_back(std::move(el));
  }
  return holder;
}

std::optional<SceneConfigHolder> SceneConfigHolder::FromAsset(const AssetPtr& asset) {
  auto text = DataText(asset);
  return text ? FromJson(*text, asset->path) : std::nullopt;
}

}  // namespace mossgrove
