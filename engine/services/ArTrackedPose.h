#pragma once
// ArTrackedPose is the tracked-pose component of an AR rig (on the tracked camera): while enabled it puts
// its object, in its parent's space, where the AR tracking service says the device camera is, late in
// every frame (after the updates in which the device moved), and it gives its camera and the cameras of
// its object's children the device camera's field of view, so that what they draw lines up with the
// camera picture. Disabling it puts the object and the fields of view back as they were when it was
// enabled. Templates name it {"type": "ArTrackedPose"}. Owned by its game object.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Camera;
}

namespace eng::services {

class ArTrackedPose : public Copyable<ArTrackedPose, Behaviour> {
 public:
  ArTrackedPose() = default;
  ArTrackedPose(const ArTrackedPose& other);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  /// Applies the service's pose now (false, nothing moved, while the device is not tracking).
  bool ApplyPose();

 private:
  struct Kept {
    ObjectRef<Camera> camera;
    float fieldOfView = 60.0f;
  };
  std::vector<Kept> m_kept;
  Vec3 m_homePosition{0.0f};
  Quat m_homeRotation{1, 0, 0, 0};
};

}  // namespace eng::services
