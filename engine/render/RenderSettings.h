#pragma once
// RenderSettings are the scene-wide lighting values: the ambient light as a sky colour (lighting surfaces
// that face up) blending to a ground colour (surfaces that face down), which gives the soft cool fill the
// look asks for, and the ambient intensity. Scenes set them when they load; the renderer reads them.
#include "engine/core/Math.h"

namespace eng {

class RenderSettings {
 public:
  static Color ambientSkyColor() { return s_sky; }
  static void SetAmbientSkyColor(Color c) { s_sky = c; }
  static Color ambientGroundColor() { return s_ground; }
  static void SetAmbientGroundColor(Color c) { s_ground = c; }
  /// One flat ambient colour (sky and ground alike).
  static void SetAmbientLight(Color c) { s_sky = s_ground = c; }
  static float ambientIntensity() { return s_intensity; }
  static void SetAmbientIntensity(float i) { s_intensity = i < 0 ? 0 : i; }
  /// Back to the defaults (a new scene, tests).
  static void Reset() {
    s_sky = kDefaultSky;
    s_ground = kDefaultGround;
    s_intensity = 1.0f;
  }

  static constexpr Color kDefaultSky{0.48f, 0.52f, 0.60f, 1.0f};
  static constexpr Color kDefaultGround{0.32f, 0.29f, 0.27f, 1.0f};

 private:
  static inline Color s_sky = kDefaultSky;
  static inline Color s_ground = kDefaultGround;
  static inline float s_intensity = 1.0f;
};

}  // namespace eng
