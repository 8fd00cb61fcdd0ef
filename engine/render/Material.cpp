/*
 * Keeps a material's properties in one map per type and answers for unset names with fixed
 * defaults, so a getter cannot fail. The setters here raise the version, which is how caches learn
 * of a change. Lookups take a string_view directly, since the maps compare transparently.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace eng {
namespace {
// What the getters give for a property the material never set (the lit shader's defaults).
float DefaultFloat(std::string_view name) {
  if (name == "_SrcBlend" || name == "_ZWrite") return 1.0f;
  if (name == "_DstBlend" || name == "_Mode" || name == "_Metallic") return 0.0f;
  if (name == "_Cutoff" || name == "_Glossiness") return 0.5f;
  return 0.0f;
}
Color DefaultColor(std::string_view name) {
  if (name == "_EmissionColor") return Color{0, 0, 0, 1};
  if (name == "_TintColor") return Color{0.5f, 0.5f, 0.5f, 0.5f};
  return Color{1, 1, 1, 1};
}
Vec4 DefaultVector(std::string_view name) {
  // "_MainTex_ST" gives (1, 1, 0, 0); the size test keeps a bare "_ST" out, which gives zeros like
  // other names.
  if (name.size() > 3 && name.substr(name.size() - 3) == "_ST") return Vec4(1, 1, 0, 0);
  return Vec4(0.0f);
}
}  // namespace

Material::Material(std::string shaderName) : m_shader(&Shader::Find(shaderName)) {}

void Material::SetShader(std::string_view shaderName) {
  // Only the address is kept, so the ShaderInfo that Find returns has to outlive the material.
  m_shader = &Shader::Find(shaderName);
  ++m_version;
}

bool Material::IsSet(std::string_view name) const {
  return m_floats.count(name) || m_colors.count(name) || m_vectors.count(name) || m_textures.count(name);
}

bool Material::HasProperty(std::string_view name) const {
  if (IsSet(name)) return true;
  const auto* props = m_shader->properties;
  // A shader may have no property list; then only values set on the material count.
  return props && std::find(props->begin(), props->end(), name) != props->end();
}

float Material::GetFloat(std::string_view name) const {
  auto it = m_floats.find(name);
  return it != m_floats.end() ? it->second : DefaultFloat(name);
}

void Material::SetFloat(std::string_view name, float value) {
  // Finding first saves building a std::string when an existing value is overwritten, as a tween
  // does each frame.
  auto it = m_floats.find(name);
  if (it == m_floats.end())
    m_floats.emplace(std::string(name), value);
  else
    it->second = value;
  ++m_version;
}

Color Material::GetColor(std::string_view name) const {
  auto it = m_colors.find(name);
  return it != m_colors.end() ? it->second : DefaultColor(name);
}

void Material::SetColor(std::string_view name, Color value) {
  auto it = m_colors.find(name);
  if (it == m_colors.end())
    m_colors.emplace(std::string(name), value);
  else
    it->second = value;
  ++m_version;
}

Vec4 Material::GetVector(std::string_view name) const {
  auto it = m_vectors.find(name);
  return it != m_vectors.end() ? it->second : DefaultVector(name);
}

void Material::SetVector(std::string_view name, Vec4 value) {
  m_vectors[std::string(name)] = value;
  ++m_version;
}

const std::shared_ptr<Texture>& Material::GetTexture(std::string_view name) const {
  // The getter returns a reference, so an unset name needs an empty pointer that outlives the
  // call.
  static const std::shared_ptr<Texture> none;
  auto it = m_textures.find(name);
  return it != m_textures.end() ? it->second : none;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
  // A null texture is stored as an entry too, so IsSet is true for it afterwards.
  m_textures[std::string(name)] = std::move(texture);
  ++m_version;
}

void Material::EnableKeyword(std::string_view keyword) {
  // The version moves only when the keyword was not there yet, so enabling it twice does not
  // disturb caches; DisableKeyword likewise returns early.
  if (m_keywords.emplace(keyword).second) ++m_version;
}

void Material::DisableKeyword(std::string_view keyword) {
  auto it = m_keywords.find(keyword);
  if (it == m_keywords.end()) return;
  m_keywords.erase(it);
  ++m_version;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return m_keywords.count(keyword) != 0;
}

}  // namespace eng
