#pragma once
// Installs the loader's readers for every package kind: templates and scenes become detached object
// trees, pictures textures, fonts their bytes, texts checked UTF-8. Called once at start, before the
// first request.
namespace mossgrove {

void InstallAssetDecoders();

}  // namespace mossgrove
