#pragma once
// CFontManager holds the fonts that panel texts are given by name: the nine built-in faces, packaged by
// the content builder and registered with the canvas's font registry at program start.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Singleton.h"

namespace eng::ui {
class Font;
}

namespace mossgrove {

class CFontManager : public Singleton<CFontManager> {
 public:
  static constexpr const char* FONT_UZURA = "uzura";
  static constexpr const char* FONT_MAXWELL = "MAXWELL BOLD";
  /// The nine faces, in their order.
  static const std::vector<std::string>& m_DynamicFonts();

  /// A new map of the nine faces. A face that is not available is logged and left out.
  void Init();
  /// The face registered under `s` (loaded now if no text has used it yet); none (logged "Not found
  /// font " + s) when there is none.
  std::shared_ptr<eng::ui::Font> GetFont(const std::string& s) const;

 private:
  mutable std::map<std::string, std::shared_ptr<eng::ui::Font>> m_FontDict;  // null until first asked for
};

/// DynamicShader holds the shader names the content uses and the hooks loaded objects pass through; the
/// hooks change nothing (every name maps to one of the renderer's programs).
class DynamicShader {
 public:
  static const std::vector<std::string>& shaderNames();
  /// True when the renderer draws the name with a program of its own (not the lit fallback).
  static bool GetShader(const std::string& shaderName);
  template <class T>
  static void ReplaceUnSupportShader(T*) {}
  static void ReplaceUnSupportShaderSkybox() {}
  template <class T>
  static void ReplaceUnSupportImageUIShader(T*) {}
  template <class T>
  static void ReplaceUnSupportShaderProjector(T*) {}
};

}  // namespace mossgrove
