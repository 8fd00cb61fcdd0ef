#pragma once
// Asset is what the loader hands back for a package: an object template (kept detached, copied by
// Instantiate, never handed out to be changed), a picture, a sound, a text (tables, data and UI JSON),
// or the root object of an opened scene. Shared: the loader's memory and every holder keep it alive.
#include <memory>
#include <string>

#include "engine/assets/PackageKind.h"
#include "engine/core/GameObject.h"

namespace eng {
class Texture;
class AudioClip;
}  // namespace eng

namespace mossgrove {

struct Asset {
  eng::PackageKind kind = eng::PackageKind::Text;
  std::string path;                           // the relative path it was requested by
  std::unique_ptr<eng::GameObject> prefab;    // Template: the detached template tree
  std::shared_ptr<eng::Texture> texture;      // Texture
  std::shared_ptr<eng::AudioClip> clip;       // Sound
  std::shared_ptr<std::string> fontBytes;     // Font: the font file
  std::string text;                           // Text, Data, Ui
  eng::ObjectRef<eng::GameObject> sceneRoot;  // Scene: the opened scene's root object
};

using AssetPtr = std::shared_ptr<Asset>;

}  // namespace mossgrove
