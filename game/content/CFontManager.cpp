/*
 * Resolves font names to loaded faces and lists the shader names the content uses. Init has to run
 * before GetFont: it enters a null placeholder for each listed face the font registry knows, and
 * the first GetFont for that name puts the loaded face in its place. The shader half keeps no
 * state of its own.
 */
#include "game/content/CFontManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "engine/ui/FontRegistry.h"

namespace mossgrove {

const std::vector<std::string>& CFontManager::m_DynamicFonts() {
  static const std::vector<std::string> names = {"MAXWELL BOLD",
                                                 "Ink Free",
                                                 "A-OTF-UDShinGoPro-Bold",
                                                 "A-OTF-UDShinGoPro-Heavy",
                                                 "A-OTF-UDShinGoPro-Light",
                                                 "A-OTF-UDShinGoPro-Medium",
                                                 "A-OTF-UDShinGoPro-Regular",
                                                 "A-OTF-ShinMGoPro-Heavy",
                                                 "A-OTF-ShinMGoPro-Bold"};
  return names;
}

void CFontManager::Init() {
  // Dropping the old entries also drops this map's hold on faces already loaded, so after a second
  // Init each face is fetched from the registry again on first use.
  m_FontDict.clear();
  // The faces stand in for the originals under the names the content uses; their own family names
  // ("M PLUS 1", "M PLUS 2") are shared by several weights, so the content names are the keys. A face is
  // loaded when a text first asks for it.
  const std::vector<std::string> registered = eng::ui::FontRegistry::Instance().names();
  for (const std::string& name : m_DynamicFonts()) {
    if (std::find(registered.begin(), registered.end(), name) != registered.end()) {
      // A null value means "available, not loaded yet". GetFont tells it apart from a missing key,
      // which means there is no such face.
      m_FontDict[name] = nullptr;
    } else {
      eng::LogWarning("font " + name + " is not in the data folder");
    }
  }
}

std::shared_ptr<eng::ui::Font> CFontManager::GetFont(const std::string& s) const {
  auto it = m_FontDict.find(s);
  // The registry is not consulted for a missing key, so a face registered there but absent from
  // m_DynamicFonts, or registered after Init, still gives null.
  if (it == m_FontDict.end()) {
    eng::LogWarning("Not found font " + s);
    return nullptr;
  }
  // This write from a const method is why the map is mutable. If Find returns null the slot stays
  // null, and the next call tries again.
  if (!it->second) it->second = eng::ui::FontRegistry::Instance().Find(s);
  return it->second;
}

const std::vector<std::string>& DynamicShader::shaderNames() {
  // "Custom/Mask" and "Custom/Masked" stand at both ends of the list, so its 23 entries hold 21
  // distinct names; code that counts or walks them must allow for repeats.
  static const std::vector<std::string> names = {"Custom/Mask",
                                                 "Custom/Masked",
                                                 "Custom/Gradient",
                                                 "Custom/Blur",
                                                 "Standard",
                                                 "Custom/VertexLit with Z",
                                                 "FORGE3D/Additive",
                                                 "FORGE3D/Alpha Blended",
                                                 "Particles/Addtive",
                                                 "Mobile/Diffuse",
                                                 "Custom/Projector",
                                                 "Custom/BallFade",
                                                 "Unlit/ARCameraShader",
                                                 "Particles/Alpha Blended Premultiply",
                                                 "Text/Mobile/Distance Field",
                                                 "Custom/Outline and ScreenSpace texture",
                                                 "NPR/Cartoon/Antialiased Cel Shading",
                                                 "Unlit/ARCameraShader2",
                                                 "Unlit/ARCameraShaderTaka",
                                                 "Text/Distance Field",
                                                 "Unlit/HomeLockShader",
                                                 "Custom/Mask",
                                                 "Custom/Masked"};
  return names;
}

bool DynamicShader::GetShader(const std::string& shaderName) {
  // The renderer alone decides; being listed in shaderNames plays no part in the answer.
  return eng::Shader::IsKnown(shaderName);
}

}  // namespace mossgrove
