#pragma once
// ArCameraBackground is the camera-picture component of an AR rig (on the tracked camera, on a layer only
// that camera draws): while enabled, the camera's view is the device camera's picture, brought up to date
// by the AR tracking service before each drawn frame for the camera's aspect, drawn behind everything else
// the camera draws (a ScreenQuad). Nothing is drawn while the device does not track. Templates name it
// {"type": "ArCameraBackground"}. Owned by its game object.
#include "engine/render/ScreenQuad.h"

namespace eng::services {

class ArCameraBackground : public Copyable<ArCameraBackground, ScreenQuad> {
 public:
  void PrepareFrame(float deltaTime) override;
};

}  // namespace eng::services
