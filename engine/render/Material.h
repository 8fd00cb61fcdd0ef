#pragma once
// Material is how a surface is drawn: a shader name, named float, colour, vector and texture properties,
// shader keywords and a render queue. The lit shader reads "_Color", "_MainTex", "_EmissionColor",
// "_Cutoff", and the blend state from "_SrcBlend", "_DstBlend", "_ZWrite" with the keywords
// "_ALPHATEST_ON", "_ALPHABLEND_ON" and "_ALPHAPREMULTIPLY_ON" (what SetupMaterialWithBlendMode writes).
// Materials are shared (std::shared_ptr): templates and their copies draw with the same material until
// a renderer's material() makes the renderer its own copy. GL-free.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/ContentId.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {

class Material {
 public:
  explicit Material(std::string shaderName = "Standard");
  Material(const Material& other) = default;  // a new material with the same values
  Material& operator=(const Material&) = default;

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  const std::string& shaderName() const { return m_shader->name; }
  /// Changes the shader (and with it the default render queue); properties are kept.
  void SetShader(std::string_view shaderName);
  const ShaderInfo& shader() const { return *m_shader; }

  /// True when the property was set or the shader reads it (then the getters give its default).
  bool HasProperty(std::string_view name) const;
  /// True only when the material itself holds a value for the property.
  bool IsSet(std::string_view name) const;

  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  Vec4 GetVector(std::string_view name) const;
  void SetVector(std::string_view name, Vec4 value);
  const std::shared_ptr<Texture>& GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  /// Every texture property the material holds, by name.
  const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return m_textures; }

  /// Shortcuts for "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  const std::shared_ptr<Texture>& mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::set<std::string, std::less<>>& keywords() const { return m_keywords; }

  /// The queue set on the material, or -1 for the shader's own.
  int renderQueueSetting() const { return m_renderQueue; }
  /// The queue the material draws in (the shader's own when the setting is -1).
  int renderQueue() const { return m_renderQueue >= 0 ? m_renderQueue : m_shader->renderQueue; }
  void SetRenderQueue(int queue) { m_renderQueue = queue < 0 ? -1 : queue; }

  /// Counts changes (a tween or a transparency switch); caches compare it.
  uint64_t version() const { return m_version; }
  /// This object's name for the process's life (a copy has its own).
  const ContentId& contentId() const { return m_contentId; }

 private:
  std::string m_name;
  const ShaderInfo* m_shader;
  std::map<std::string, float, std::less<>> m_floats;
  std::map<std::string, Color, std::less<>> m_colors;
  std::map<std::string, Vec4, std::less<>> m_vectors;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
  std::set<std::string, std::less<>> m_keywords;
  int m_renderQueue = -1;
  uint64_t m_version = 1;
  ContentId m_contentId;
};

}  // namespace eng
