/*
 * Turns a package's JSON text into a holder: FromAsset takes the text out of the asset and
 * FromJson reads the fields.
 */
#include "game/content/DynamicDependenciesHolder.h"

#include "game/content/ConfigJson.h"

namespace mossgrove {

using namespace configjson;

std::optional<DynamicDependenciesHolder> DynamicDependenciesHolder::FromJson(const std::string& text,
                                                                             const std::string& label) {
  // Text that is too large or not a JSON object gives nullopt; a missing or mistyped field stays 0
  // or empty.
  auto j = Parse(text, label);
  if (!j) return std::nullopt;
  DynamicDependenciesHolder h;
  h.nID = Int(*j, "nID");
  h.sName = Text(*j, "sName");
  h.textureList = Names(*j, "textureList");
  h.shaderList = Names(*j, "shaderList");
  h.materialList = Names(*j, "materialList");
  return h;
}

std::optional<DynamicDependenciesHolder> DynamicDependenciesHolder::FromAsset(const AssetPtr& asset) {
  auto text = DataText(asset);
  return text ? FromJson(*text, asset->path) : std::nullopt;
}

}  // namespace mossgrove
