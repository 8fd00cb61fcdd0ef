/*
 * Builds the content paths of UI packages from bare names and turns a delivered asset into a live
 * object. The loader's decoder, installed here, normally leaves a prefab on the asset;
 * InstantiateTemplate parses the asset's text itself when there is none, then copies the prefab
 * into the scene.
 */
#include "game/ui/UITool.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/ui/UiTreeReader.h"
#include "game/content/LoadHelper.h"
#include "game/content/URLConstants.h"
#include "game/ui/BuiltinResources.h"
#include "game/ui/UiTreeDecoder.h"

namespace mossgrove {

std::string UITool::GetPanelRelativePath(const std::string& name) {
  // The name is lower-cased along with the rest, so "BagPanel" gives
  // "resources/uiresources/panel/bagpanel.x".
  return ToLowerAscii("resources/uiresources/panel/" + name + ".x");
}
std::string UITool::GetConfigRelativePath(const std::string& name) {
  return ToLowerAscii("resources/uiresources/config/" + name + ".config");
}
std::string UITool::GetTextureUIRelativePath(const std::string& name) {
  return ToLowerAscii("resources/uiresources/texture/" + name + ".x");
}
std::string UITool::GetComponentRelativePath(const std::string& name) {
  return ToLowerAscii("resources/uiresources/component/" + name + ".x");
}

eng::ui::Text* UITool::GetUIText(eng::GameObject* go) {
  return go ? go->GetComponentInChildren<eng::ui::Text>(true) : nullptr;
}

eng::GameObject* UITool::InstantiateTemplate(const AssetPtr& asset) {
  if (asset && !asset->prefab && asset->kind == eng::PackageKind::Ui && !asset->text.empty()) {
    // A tree delivered as text (the plain reader) is built once and kept with the asset.
    eng::ui::UiTreeOptions options;
    options.label = asset->path;
    options.sprites = [](std::string_view name) { return BuiltinResources::Sprite(name); };
    // Stored on the shared asset, so later calls skip the parse and only copy. If parsing gives
    // nothing, the prefab stays null and the check below reports it.
    asset->prefab = eng::ui::UiTreeReader::Parse(asset->text, options);
  }
  if (!asset || !asset->prefab) {
    eng::LogError(eng::Str("UITool: ", asset ? asset->path : std::string("(nothing)"), " holds no template"));
    return nullptr;
  }
  return eng::Instantiate(*asset->prefab);
}

void UITool::InstallUiDecoder() {
  LoadHelper::SetDecoder(eng::PackageKind::Ui, &UiTreeDecoder::Decode);
}

}  // namespace mossgrove
