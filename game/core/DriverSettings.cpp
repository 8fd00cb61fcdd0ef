/*
 * Creates the render target and materials the driver keeps, and manages the screen quad that shows
 * a background picture. The quad's object is made on first need as a hidden child of the driver,
 * and ShowBackgroundARDevice fills it and switches it on or off.
 */
#include "game/core/DriverSettings.h"

#include "engine/render/ScreenQuad.h"

namespace mossgrove {

// The driver owns its objects; the reset only forgets a driver that outlived its own end.
const GameStatic DriverObjects::s_GameState{"DriverObjects::s_Running", [] { s_Running = nullptr; },
                                            [] { return s_Running == nullptr; }};

void DriverObjects::SetRunning(DriverObjects* driver) {
  s_Running = driver;
}

DriverObjects::DriverObjects()
    : renderTexture(std::make_shared<eng::RenderTexture>(270, 480, 0)),
      mtrlOildPainting(std::make_shared<eng::Material>(kOilPaintingShader)),
      StandardMaterial(std::make_shared<eng::Material>("Standard")) {
  renderTexture->SetName("AR camera target");
  mtrlOildPainting->SetName("OilPainting");
  mtrlOildPainting->SetFloat("_BrushSize", kBrushSize);
  StandardMaterial->SetName("StandardMaterial");
}

eng::ScreenQuad* DriverObjects::BackgroundARDevice() {
  if (eng::GameObject* go = backgroundARDevice.get()) return go->GetComponent<eng::ScreenQuad>();
  eng::GameObject* driver = DriverObject();
  // Without a driver object there is no parent to attach to; the caller gets null and shows
  // nothing.
  if (!driver) return nullptr;
  eng::GameObject* go = eng::GameObject::Create("BackgroundARDevice", driver->transform());
  // Hidden until ShowBackgroundARDevice has given the quad its picture and material.
  go->SetActive(false);
  backgroundARDevice = go;
  return go->AddComponent<eng::ScreenQuad>();
}

void DriverObjects::ShowBackgroundARDevice(std::shared_ptr<eng::Texture> picture,
                                           std::shared_ptr<eng::Material> material) {
  // Decided now because `picture` is moved away before the last test.
  const bool show = picture != nullptr;
  // Hiding must not go through BackgroundARDevice(), which would create the object only to hide
  // it.
  eng::ScreenQuad* image = show ? BackgroundARDevice() : nullptr;
  if (!show) {
    eng::GameObject* go = backgroundARDevice.get();
    if (!go) return;
    image = go->GetComponent<eng::ScreenQuad>();
    go->SetActive(false);
  }
  if (!image) return;
  // When hiding, this passes null, so the quad is no longer set to the last picture.
  image->SetTexture(std::move(picture));
  image->SetSharedMaterial(std::move(material));
  // Switched on last, once picture and material are in place.
  if (show) image->gameObject()->SetActive(true);
}

}  // namespace mossgrove
