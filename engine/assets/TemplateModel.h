#pragma once
// TemplateModel is a glTF template read and checked by GltfReader, as plain data: nodes with their
// hierarchy, placement and extras, meshes, materials and decoded pictures. Everything is already in the
// engine's frame (left-handed, y up, +z forward; glTF's x is mirrored on the way in, triangles re-wound)
// and texture coordinates have (0, 0) at the bottom left. Every index in it is known to be in range, so
// whoever turns it into scene objects can use it without further checks. Owned by whoever read it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/TemplateExtras.h"
#include "engine/core/Math.h"

namespace eng {

struct MeshPrimitive {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;      // empty, or one per position
  std::vector<Vec2> uvs;          // empty, or one per position
  std::vector<Vec4> colors;       // empty, or one per position
  std::vector<uint32_t> indices;  // triangles, clockwise seen from the front; each < positions.size()
  int material = -1;              // index into TemplateModel::materials, or -1
};

struct TemplateMesh {
  std::string name;
  std::vector<MeshPrimitive> primitives;
};

struct TemplateMaterial {
  std::string name;
  Color baseColor{1, 1, 1, 1};  // glTF's factor (linear)
  float metallic = 0.0f;
  float roughness = 1.0f;
  Vec3 emissive{0, 0, 0};
  int baseColorImage = -1;  // index into TemplateModel::images, or -1
  bool doubleSided = false;
  bool alphaBlend = false;
  MaterialExtras extras;
};

struct TemplateNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  int mesh = -1;  // index into TemplateModel::meshes, or -1
  NodeExtras extras;
};

struct TemplateModel {
  std::vector<TemplateNode> nodes;
  std::vector<int> roots;  // nodes of the scene, in order; each has parent -1
  std::vector<TemplateMesh> meshes;
  std::vector<TemplateMaterial> materials;
  std::vector<Image> images;

  /// The first root node named `name`, or -1.
  int FindRoot(const std::string& name) const {
    for (int r : roots)
      if (nodes[static_cast<size_t>(r)].name == name) return r;
    return -1;
  }
};

}  // namespace eng
