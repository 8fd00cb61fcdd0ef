#pragma once
// SimpleAnimation is the small looping motion decorations play: a steady spin about a local axis, a bob
// up and down, and a gentle sway, all around the pose the object had when it woke. Disabling it holds the
// object where it is; enabling it again goes on from there. Made by code or by a template's component
// entry {"type": "animation", "spin": [x, y, z] degrees/s, "bob": metres, "sway": degrees, "period": s}.
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

class SimpleAnimation : public Copyable<SimpleAnimation, Behaviour> {
 public:
  Vec3 spinDegreesPerSecond{0.0f};
  float bobHeight = 0.0f;    // metres, peak to rest
  float swayDegrees = 0.0f;  // about the local z axis
  float period = 2.0f;       // seconds for one bob or sway

  /// Fills the settings from a template's component entry; false (nothing changed) when a field has the
  /// wrong shape.
  bool ReadSettings(const nlohmann::json& entry);

  void Awake() override;
  void Update() override;
  /// Seconds of motion played so far.
  double playedSeconds() const { return m_played; }

 private:
  Vec3 m_restPosition{0.0f};
  Quat m_restRotation{1, 0, 0, 0};
  double m_played = 0;
};

}  // namespace eng
