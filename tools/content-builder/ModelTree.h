#pragma once
// ModelTree is a model recipe after reading: objects with placement, mesh parts (each with its material)
// and engine extras, plus the materials. ModelConverter makes it from the recipe; GltfWriter writes it.
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/TemplateExtras.h"
#include "tools/content-builder/MeshBuilder.h"

namespace content {

struct ModelMaterial {
  std::string name;
  eng::Color color{1, 1, 1, 1};     // display colour, also written as "_Color"
  eng::Color emission{0, 0, 0, 1};  // also written as "_EmissionColor"
  float roughness = 0.8f;
  bool doubleSided = false;
  bool blend = false;  // alpha blended
  eng::MaterialExtras extras;
};

struct ModelNode {
  std::string name;
  eng::Vec3 position{0, 0, 0};
  eng::Quat rotation{1, 0, 0, 0};
  eng::Vec3 scale{1, 1, 1};
  std::vector<std::pair<int, MeshData>> parts;  // material index, mesh
  eng::NodeExtras extras;
  std::vector<int> children;
};

struct ModelTree {
  std::vector<ModelNode> nodes;  // nodes[0] is the root
  std::vector<ModelMaterial> materials;
};

}  // namespace content
