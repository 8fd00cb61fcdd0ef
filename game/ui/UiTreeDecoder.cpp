#include "game/ui/UiTreeDecoder.h"

#include "engine/assets/AssetDecoder.h"
#include "engine/ui/UiTreeReader.h"
#include "game/ui/BuiltinResources.h"

namespace mossgrove {

AssetPtr UiTreeDecoder::Decode(const eng::Package& package, const std::string& originPath) {
  auto tree = eng::AssetDecoder::ReadUiTree(package, originPath);
  if (!tree) return nullptr;
  eng::ui::UiTreeOptions options;
  options.label = originPath;
  // The built-in shapes (rounded cards and bars) are the one kind of sprite a tree may name itself.
  options.sprites = [](std::string_view name) { return BuiltinResources::Sprite(name); };
  auto prefab = eng::ui::UiTreeReader::Build(*tree, options);
  if (!prefab) return nullptr;
  auto asset = std::make_shared<Asset>();
  asset->kind = eng::PackageKind::Ui;
  asset->path = originPath;
  asset->prefab = std::move(prefab);
  asset->text.assign(package.payload.begin(), package.payload.end());
  return asset;
}

}  // namespace mossgrove
