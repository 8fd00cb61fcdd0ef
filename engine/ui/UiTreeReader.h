#pragma once
// UiTreeReader builds a canvas object tree from a UI package's JSON tree (the format is described in
// engine/ui/README.md): one element per object, in the tree's order (which is drawing order), each with
// its rectangle and the components it names (canvas, group, image, text, button, slider, toggle). The
// result is a detached template kept by the asset cache and copied with Instantiate for each screen that
// shows it. Faults in the data (a wrong type, an unknown word, a missing sprite) are logged with the
// element's path and the field, and the element is built with the default for that field, so one typo
// does not lose the whole screen. Stateless.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace eng::ui {

struct UiTreeOptions {
  /// Names the tree in log lines (the package path).
  std::string label = "ui";
  /// Finds a sprite by the name an element gives ("sprite", "pressedSprite"...); null when unknown.
  /// Without a resolver, sprite names are ignored (the screen's binding sets sprites later).
  std::function<std::shared_ptr<Sprite>(std::string_view name)> sprites;
};

class UiTreeReader {
 public:
  /// The tree for a parsed JSON element; null (logged) when the root is not an element.
  static std::unique_ptr<GameObject> Build(const nlohmann::json& root, const UiTreeOptions& options,
                                           int* problems = nullptr);
  /// Parses JSON text (with the asset size and nesting caps) and builds it.
  static std::unique_ptr<GameObject> Parse(std::string_view json, const UiTreeOptions& options,
                                           int* problems = nullptr);
  /// Most elements one tree may hold.
  static constexpr size_t kMaxElements = 20000;
};

}  // namespace eng::ui
