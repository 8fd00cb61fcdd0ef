#pragma once
// UITool holds the path rules of screen content (panels, their configurations and atlases, UI element
// templates; every path lower-cased as a whole) and small helpers for panel trees: the first text below an
// object, and turning a delivered panel asset into a scene copy.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/content/Asset.h"

namespace mossgrove {

class UITool {
 public:
  static std::string GetPanelRelativePath(const std::string& name);
  static std::string GetConfigRelativePath(const std::string& name);
  static std::string GetTextureUIRelativePath(const std::string& name);
  static std::string GetComponentRelativePath(const std::string& name);
  /// The first text among the descendants of `go` (inactive ones included), or null.
  static eng::ui::Text* GetUIText(eng::GameObject* go);

  /// A new copy of a delivered panel or element template at the top of the active scene, or null for
  /// an asset without a template (logged).
  static eng::GameObject* InstantiateTemplate(const AssetPtr& asset);
  /// Makes the loader turn "ui" packages into detached templates (idempotent).
  static void InstallUiDecoder();
};

}  // namespace mossgrove
