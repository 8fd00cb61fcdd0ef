#pragma once
// TemplateExtras is what a template carries for the engine beyond plain glTF, in the `extras` of its nodes
// and materials: layer, tag and active flag, colliders, kinematic body, 3D text label, camera, extra
// components, and a material's shader, named colours, floats and textures, keywords and render queue.
// The content builder writes these with ToJson and the glTF reader reads them back with FromJson, so the
// two sides cannot drift apart. All values are in the engine's own frame (left-handed, y up, degrees);
// colours are display colours (0 to 1 per channel), as the game's tables give them.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class ColliderType { Box, Sphere, Capsule, Mesh };

struct ColliderInfo {
  ColliderType shape = ColliderType::Box;
  bool isTrigger = false;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};   // box
  float radius = 0.5f;  // sphere, capsule
  float height = 2.0f;  // capsule, end to end along `direction`
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
  bool convex = false;  // mesh: the node's own mesh
  friend bool operator==(const ColliderInfo&, const ColliderInfo&) = default;
};

struct TextLabelInfo {
  std::string text;
  std::string font;   // one of the built-in font names; empty for the default font
  float size = 1.0f;  // height of a line in local units
  Color color{1, 1, 1, 1};
  std::string alignment = "center";  // "left", "center" or "right"
  friend bool operator==(const TextLabelInfo&, const TextLabelInfo&) = default;
};

struct CameraInfo {
  bool orthographic = false;
  float fieldOfView = 60.0f;  // vertical, degrees
  float orthographicSize = 5.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  float depth = 0.0f;
  std::string clearFlags = "color";  // "color", "depth", "skybox" or "nothing"
  Color background{0.19f, 0.3f, 0.47f, 1};
  std::vector<std::string> cullingMask;  // layer names; empty means every layer
  friend bool operator==(const CameraInfo&, const CameraInfo&) = default;
};

struct NodeExtras {
  std::string layer = "Default";
  std::string tag = "Untagged";
  bool active = true;
  std::vector<ColliderInfo> colliders;
  bool kinematic = false;
  std::optional<TextLabelInfo> text;
  std::optional<CameraInfo> camera;
  /// Further components by type name ({"type": "...", ...}), handed on unread to whoever builds the
  /// object; each is a JSON object with a text "type".
  std::vector<nlohmann::json> components;
  friend bool operator==(const NodeExtras&, const NodeExtras&) = default;
};

struct MaterialExtras {
  std::string shader = "Standard";
  std::map<std::string, Color> colors;          // "_Color", "_EmissionColor", ...
  std::map<std::string, float> floats;          // "_Glossiness", "_SrcBlend", ...
  std::map<std::string, std::string> textures;  // "_MainTex" -> resource path of a texture package
  std::vector<std::string> keywords;
  int renderQueue = -1;  // -1: the shader's own queue
  friend bool operator==(const MaterialExtras&, const MaterialExtras&) = default;
};

class TemplateExtras {
 public:
  static nlohmann::json ToJson(const NodeExtras& extras);
  static nlohmann::json ToJson(const MaterialExtras& extras);
  /// Reads extras back. Missing keys keep their defaults and unknown keys are ignored (newer content may
  /// carry more); a known key of the wrong shape is an error, reported in `error` ("colliders[1].radius:
  /// expected a number").
  static bool FromJson(const nlohmann::json& json, NodeExtras& out, std::string* error);
  static bool FromJson(const nlohmann::json& json, MaterialExtras& out, std::string* error);
};

}  // namespace eng
