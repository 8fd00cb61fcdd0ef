#include "engine/services/ArCameraBackground.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/services/ArTrackingService.h"

namespace eng::services {

void ArCameraBackground::PrepareFrame(float) {
  // Nothing is drawn without a GL device (headless runs): the phone films nothing then.
  if (Graphics::isNull()) return;
  const Camera* camera = gameObject() ? gameObject()->GetComponent<Camera>() : nullptr;
  const float aspect = camera ? camera->aspect() : 1.0f;
  SetTexture(ArTrackingService::Current().UpdateCameraPicture(aspect));
}

}  // namespace eng::services
