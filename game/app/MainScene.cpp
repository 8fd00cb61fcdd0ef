#include "game/app/MainScene.h"

#include <memory>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/app/Driver.h"

namespace mossgrove {

const GameStatic MainScene::s_GameState{"MainScene::s_settings", [] { s_settings = DriverSettings{}; },
                                        [] {
                                          const DriverSettings fresh;
                                          return s_settings.bLock == fresh.bLock &&
                                                 s_settings.bUseServerStorage == fresh.bUseServerStorage;
                                        }};

Driver* MainScene::Load() {
  eng::World::ReplaceScene(std::make_unique<eng::Scene>("Main"));
  eng::GameObject* go = eng::GameObject::Create("Driver");
  // The canvases come first: the driver's creation looks them up by name.
  const char* names[] = {"CanvasUI", "CanvasLayer1", "CanvasLayer2"};
  for (int i = 0; i < 3; ++i) {
    eng::GameObject* canvas = eng::GameObject::Create(names[i], go->transform());
    canvas->SetLayer(eng::ui::UiFactory::UiLayer());
    canvas->UseTransform<eng::ui::RectTransform>();
    canvas->AddComponent<eng::ui::Canvas>()->SetSortingOrder(10 + i);
  }
  // The settings are in place before the driver wakes, as the values of an object in a scene are.
  go->SetActive(false);
  Driver* driver = go->AddComponent<Driver>();
  driver->bLock = s_settings.bLock;
  driver->bUseServerStorage = s_settings.bUseServerStorage;
  go->SetActive(true);
  return driver;
}

}  // namespace mossgrove
