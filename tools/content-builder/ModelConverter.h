#pragma once
// ModelConverter turns a model recipe (JSON: a tree of named objects with shapes, materials, layers,
// colliders, bodies, text labels and cameras; see assets/README.md) into a template or scene package
// holding a glTF binary written with tinygltf. The package is read back with the game's own reader
// before it is accepted, so the builder never ships a template the game would refuse.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

class ModelConverter {
 public:
  /// `defaultRootName` names the root object when the recipe does not; for a scene the root must be named
  /// `defaultRootName` (the file name). Throws BuildError naming `source`.
  static std::vector<uint8_t> Build(const std::string& source, const std::vector<uint8_t>& recipe,
                                    const std::string& defaultRootName, bool isScene,
                                    const std::string& payloadName);
};

}  // namespace content
