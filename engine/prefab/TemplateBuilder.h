#pragma once
// TemplateBuilder turns a checked glTF template (TemplateModel) into a detached tree of scene objects:
// names, hierarchy, placement, active flags, layers by name, tags, meshes with their materials, colliders,
// kinematic bodies and cameras. The tree is a template: it is kept by its owner and copied with
// Instantiate, never changed in place. Components the engine does not know by itself (text labels and
// the "components" list of a node) are handed to hooks, so modules above the engine add their own.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/TemplateModel.h"
#include "engine/core/GameObject.h"

namespace eng {

class Texture;

struct TemplateHooks {
  /// A texture by resource path, for a material's named textures; null when unknown.
  std::function<std::shared_ptr<Texture>(const std::string& path)> textureByPath;
  /// Adds a 3D text label to the object.
  std::function<void(GameObject&, const TextLabelInfo&)> textLabel;
  /// Adds one entry of a node's "components" list ({"type": ...}).
  std::function<void(GameObject&, const nlohmann::json&)> component;
};

class TemplateBuilder {
 public:
  /// The tree of the template's root; several roots are gathered under one object named `name`.
  /// Unknown layer names are logged once per template and leave the object on "Default".
  static std::unique_ptr<GameObject> Build(const TemplateModel& model, const std::string& name,
                                           const TemplateHooks& hooks = {});
};

}  // namespace eng
