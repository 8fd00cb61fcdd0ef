#pragma once
// GltfWriter writes a ModelTree as a glTF 2.0 binary with tinygltf: one buffer in the BIN chunk, meshes
// with positions, normals, texture coordinates and indices, PBR materials for ordinary viewers and the
// engine's own material and object data in `extras`. The engine's left-handed frame is mirrored in x into
// glTF's right-handed one (the reader mirrors it back), so other glTF tools show the model the right way
// round. The same tree always gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content-builder/ModelTree.h"

namespace content {

class GltfWriter {
 public:
  /// Throws std::runtime_error when tinygltf cannot write.
  static std::vector<uint8_t> Write(const ModelTree& tree);
};

}  // namespace content
