/*
 * Turns shader names into drawing settings through a fixed table and remembers each answer for the
 * life of the program. Find looks in its cache first, then in the table; PropsFor adds the
 * property list for the chosen program. Results are handed out by reference and their property
 * pointers aim at the constant lists here, so neither may be dropped or rebuilt while the program
 * runs.
 */
#include "engine/render/Shader.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace eng {
namespace {

const std::vector<std::string> kLitProps = {"_Color",    "_MainTex",  "_EmissionColor", "_Cutoff",
                                            "_SrcBlend", "_DstBlend", "_ZWrite",        "_Glossiness",
                                            "_Metallic", "_Mode",     "_EmissionMap",   "_MainTex_ST"};
const std::vector<std::string> kUnlitProps = {"_Color",    "_MainTex", "_MainTex_ST", "_SrcBlend",
                                              "_DstBlend", "_ZWrite",  "_Cutoff"};
const std::vector<std::string> kSpriteProps = {"_Color", "_MainTex", "_MainTex_ST"};
const std::vector<std::string> kScreenProps = {"_Color", "_MainTex", "_BrushSize"};
const std::vector<std::string> kParticleProps = {"_Color", "_TintColor", "_MainTex", "_MainTex_ST"};

// One row of the table. The name is matched exactly, case and spelling included, so each variant
// needs its own row; fromMaterial is true on the Lit and Unlit rows only.
struct Entry {
  const char* name;
  ShaderProgram program;
  int queue;
  bool fromMaterial;
};

// The content's shader names and what draws them. Names absent here fall back to the lit program.
constexpr Entry kEntries[] = {
    {"Standard", ShaderProgram::Lit, RenderQueue::Geometry, true},
    {"Standard (Specular setup)", ShaderProgram::Lit, RenderQueue::Geometry, true},
    {"Mobile/Diffuse", ShaderProgram::Lit, RenderQueue::Geometry, true},
    {"Legacy Shaders/Diffuse", ShaderProgram::Lit, RenderQueue::Geometry, true},
    {"Diffuse", ShaderProgram::Lit, RenderQueue::Geometry, true},
    {"Custom/VertexLit with Z", ShaderProgram::Lit, RenderQueue::Geometry, true},
    {"NPR/Cartoon/Antialiased Cel Shading", ShaderProgram::Lit, RenderQueue::Geometry, true},
    {"Unlit/Color", ShaderProgram::Unlit, RenderQueue::Geometry, true},
    {"Unlit/Texture", ShaderProgram::Unlit, RenderQueue::Geometry, true},
    {"Mobile/Unlit (Supports Lightmap)", ShaderProgram::Unlit, RenderQueue::Geometry, true},
    {"Unlit/Transparent", ShaderProgram::Sprite, RenderQueue::Transparent, false},
    {"Sprites/Default", ShaderProgram::Sprite, RenderQueue::Transparent, false},
    {"UI/Default", ShaderProgram::Sprite, RenderQueue::Transparent, false},
    {"Custom/Mask", ShaderProgram::Sprite, RenderQueue::Transparent, false},
    {"Custom/Masked", ShaderProgram::Sprite, RenderQueue::Transparent, false},
    {"Particles/Alpha Blended", ShaderProgram::Particle, RenderQueue::Transparent, false},
    {"Legacy Shaders/Particles/Alpha Blended", ShaderProgram::Particle, RenderQueue::Transparent, false},
    {"FORGE3D/Alpha Blended", ShaderProgram::Particle, RenderQueue::Transparent, false},
    {"Particles/Alpha Blended Premultiply", ShaderProgram::Particle, RenderQueue::Transparent, false},
    {"Particles/Additive", ShaderProgram::Additive, RenderQueue::Transparent, false},
    {"Particles/Addtive", ShaderProgram::Additive, RenderQueue::Transparent, false},
    {"Legacy Shaders/Particles/Additive", ShaderProgram::Additive, RenderQueue::Transparent, false},
    {"FORGE3D/Additive", ShaderProgram::Additive, RenderQueue::Transparent, false},
    {"GUI/Text Shader", ShaderProgram::Text, RenderQueue::Transparent, false},
    {"Screen/Copy", ShaderProgram::ScreenCopy, RenderQueue::Background, false},
    {"Screen/OilPainting", ShaderProgram::OilPainting, RenderQueue::Background, false},
};

// Some programs share a list, so adding a name for Text also adds it for Sprite. The switch has no
// default, which lets a compiler warn about an unlisted program; the last return serves values
// outside the enum.
const std::vector<std::string>* PropsFor(ShaderProgram p) {
  switch (p) {
    case ShaderProgram::Lit:
      return &kLitProps;
    case ShaderProgram::Unlit:
      return &kUnlitProps;
    case ShaderProgram::Sprite:
    case ShaderProgram::Text:
      return &kSpriteProps;
    case ShaderProgram::Particle:
    case ShaderProgram::Additive:
      return &kParticleProps;
    case ShaderProgram::ScreenCopy:
    case ShaderProgram::OilPainting:
      return &kScreenProps;
  }
  return &kLitProps;
}

const Entry* FindEntry(std::string_view name) {
  for (const Entry& e : kEntries)
    if (name == e.name) return &e;
  return nullptr;
}

}  // namespace

bool Shader::IsKnown(std::string_view name) {
  return FindEntry(name) != nullptr;
}

const ShaderInfo& Shader::Find(std::string_view name) {
  static std::mutex mutex;
  // std::map nodes do not move on insertion, so references returned earlier stay valid as the
  // cache grows. std::less<> lets a string_view be looked up without building a string.
  static std::map<std::string, ShaderInfo, std::less<>> cache;
  // Held through the whole lookup and insert, so two threads asking for the same new name make one
  // entry and one warning.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  ShaderInfo info;
  info.name = std::string(name);
  if (const Entry* e = FindEntry(name)) {
    info.program = e->program;
    info.renderQueue = e->queue;
    info.blendFromMaterial = e->fromMaterial;
  } else {
    // The other fields keep ShaderInfo's defaults: Lit, the Geometry queue and blending from the
    // material. The fallback is cached too, which keeps the warning to one per name.
    info.known = false;
    LogWarning(Str("Shader: unknown shader '", name, "', drawing with the lit shader"));
  }
  info.properties = PropsFor(info.program);
  // The pair builds its key from info.name before info is moved into the value, so the key is
  // intact.
  return cache.emplace(info.name, std::move(info)).first->second;
}

}  // namespace eng
