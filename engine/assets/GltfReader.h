#pragma once
// GltfReader reads a template (glTF 2.0 binary) from memory into a TemplateModel. It trusts nothing: the
// container is checked before tinygltf sees it, tinygltf gets no file access at all (a template that names
// an external file or any URI is refused), the JSON's size and nesting are capped, and afterwards every
// buffer view, accessor, index, node link, material and picture reference is checked against what exists,
// pictures going through the one checked decoder. A fault is one error line "template <label>: <what>" and
// no model. Stateless and thread-safe.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TemplateModel.h"

namespace eng {

class GltfReader {
 public:
  static std::optional<TemplateModel> Read(const uint8_t* data, size_t size, std::string_view label);
  static std::optional<TemplateModel> Read(const std::vector<uint8_t>& bytes, std::string_view label) {
    return Read(bytes.data(), bytes.size(), label);
  }
  /// Same checks, reporting the reason instead of logging it.
  static std::optional<TemplateModel> TryRead(const uint8_t* data, size_t size, std::string* error);
};

}  // namespace eng
