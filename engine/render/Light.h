#pragma once
// Light is a directional light: it shines along its object's forward axis with a colour and intensity.
// The renderer uses the brightest active directional light as the scene's one key light; the fill comes
// from RenderSettings' ambient. Owned by its game object.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class LightType : uint8_t { Directional, Point, Spot };

class Light : public Copyable<Light> {
 public:
  Light();
  Light(const Light& other);
  ~Light() override;

  LightType type() const { return m_type; }
  /// Only directional lights light the scene; other kinds are kept for content and ignored.
  void SetType(LightType t) { m_type = t; }
  Color color() const { return m_color; }
  void SetColor(Color c) { m_color = c; }
  float intensity() const { return m_intensity; }
  void SetIntensity(float i) { m_intensity = i < 0 ? 0 : i; }
  bool enabled() const { return m_enabled; }
  void SetEnabled(bool e) { m_enabled = e; }
  bool isActiveAndEnabled() const;
  /// Layers it lights (bit i = layer i).
  uint32_t cullingMask() const { return m_cullingMask; }
  void SetCullingMask(uint32_t mask) { m_cullingMask = mask; }

  /// The brightest enabled directional light on a live object, or null.
  static Light* MainDirectional();

 private:
  LightType m_type = LightType::Directional;
  Color m_color{1.0f, 0.96f, 0.88f, 1.0f};
  float m_intensity = 1.0f;
  bool m_enabled = true;
  uint32_t m_cullingMask = 0xFFFFFFFFu;
};

}  // namespace eng
