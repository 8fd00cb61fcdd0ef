/*
 * Turns a panel's configuration text into a list of entries, reading field by field so that
 * FromAsset only has to extract the text and hand it on with the asset's path as label.
 */
#include "game/ui/UIConfigHolder.h"

#include "game/content/ConfigJson.h"

namespace mossgrove {

using namespace configjson;

std::optional<UIConfigHolder> UIConfigHolder::FromJson(const std::string& text, const std::string& label) {
  auto j = Parse(text, label);
  if (!j) return std::nullopt;
  UIConfigHolder holder;
  auto it = j->find("content");
  // A parsed document without a content array still gives a holder, just an empty one.
  if (it == j->end() || !it->is_array()) return holder;
  for (const json& e : *it) {
    if (!e.is_object()) continue;
    UIConfigElement el;
    el.sName = Text(e, "sName");
    el.atlasName = Text(e, "atlasName");
    el.spriteName = Text(e, "spriteName");
    el.border = Floats<4>(e, "border", eng::Vec4(0.0f));
    el.pivot = Floats<2>(e, "pivot", eng::Vec2(0.5f));
    el.rect = Floats<4>(e, "rect", eng::Vec4(0.0f));
    // Read only when present, so an entry without it keeps the struct's default of 1.
    if (e.contains("trans")) el.trans = Int(e, "trans");
    el.fontName = Text(e, "fontName");
    holder.Add(std::move(el));
  }
  return holder;
}

std::optional<UIConfigHolder> UIConfigHolder::FromAsset(const AssetPtr& asset) {
  auto text = DataText(asset);
  return text ? FromJson(*text, asset->path) : std::nullopt;
}

}  // namespace mossgrove
