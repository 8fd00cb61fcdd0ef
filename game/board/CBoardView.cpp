#include "game/board/CBoardView.h"

#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "game/board/CMapController.h"
#include "game/util/GameState.h"

namespace mossgrove {
namespace {
// The content guide's palette: cream table, warm key, cool fill, no pure black.
constexpr eng::Color kBackground{0.957f, 0.933f, 0.875f, 1.0f};
constexpr eng::Color kKeyLight{1.0f, 0.945f, 0.863f, 1.0f};
constexpr eng::Color kSky{0.62f, 0.68f, 0.78f, 1.0f};
constexpr eng::Color kGround{0.42f, 0.38f, 0.34f, 1.0f};
constexpr eng::Color kShadow{0.227f, 0.2f, 0.173f, 0.09f};
constexpr float kShadowBelow = 0.03f;
// The shadow reaches this far beyond the outermost nodes.
constexpr float kShadowMargin = 0.035f;

eng::ObjectRef<eng::GameObject> g_Camera;
eng::ObjectRef<eng::GameObject> g_Shadow;
const GameStatic kViewState{"CBoardView::g_Camera",
                            [] {
                              g_Camera.reset();
                              g_Shadow.reset();
                            },
                            [] { return !g_Camera && !g_Shadow; }};
}  // namespace

eng::GameObject* CBoardView::Create() {
  eng::GameObject* view = eng::GameObject::Create("BoardView");

  eng::GameObject* camObj = eng::GameObject::Create("Main Camera", view->transform());
  camObj->SetTag("MainCamera");
  camObj->transform()->SetLocalEulerAngles(eng::Vec3(kPitch, 0.0f, 0.0f));
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->SetFieldOfView(kFieldOfView);
  cam->SetNearClipPlane(0.01f);
  cam->SetFarClipPlane(50.0f);
  cam->SetBackgroundColor(kBackground);
  // The tray's 3D copies live on "UI" and are drawn with the canvas, not by this camera.
  cam->SetCullingMask(eng::Layers::kEverything & ~eng::Layers::GetMask({"UI"}));
  g_Camera = camObj;

  eng::GameObject* key = eng::GameObject::Create("Key Light", view->transform());
  key->transform()->SetLocalEulerAngles(eng::Vec3(50.0f, 35.0f, 0.0f));
  auto* light = key->AddComponent<eng::Light>();
  light->SetColor(kKeyLight);
  light->SetIntensity(0.9f);
  eng::RenderSettings::SetAmbientSkyColor(kSky);
  eng::RenderSettings::SetAmbientGroundColor(kGround);
  eng::RenderSettings::SetAmbientIntensity(0.75f);

  eng::GameObject* gameRoot = eng::GameObject::Create("GameRoot", view->transform());
  CMapController::SetARGameRoot(gameRoot);

  // A soft dark disc under the board; it follows the zoom but not the board's turns.
  eng::GameObject* shadow = eng::GameObject::Create("Shadow", gameRoot->transform());
  shadow->AddComponent<eng::MeshFilter>(eng::Primitives::Cylinder(0.5f, 0.002f, 40));
  auto* r = shadow->AddComponent<eng::MeshRenderer>();
  auto m = std::make_shared<eng::Material>("Sprites/Default");
  m->SetName("BoardShadow");
  m->SetColor(kShadow);
  r->SetSharedMaterial(m);
  r->SetSortingOrder(-2);
  g_Shadow = shadow;
  return view;
}

eng::Vec3 CBoardView::FocusPoint() {
  eng::GameObject* cam = g_Camera.get();
  if (!cam) return eng::Vec3(0.0f);
  return cam->transform()->position() + cam->transform()->forward() * kViewDistance;
}

void CBoardView::Frame(eng::Vec3 centerOfNodes, eng::Vec2 halfSize) {
  eng::GameObject* gameRoot = CMapController::ARGameRoot.get();
  if (!gameRoot) return;
  gameRoot->transform()->SetPosition(FocusPoint() - centerOfNodes);
  if (eng::GameObject* shadow = g_Shadow.get()) {
    // The disc's mesh is one unit across; stretched, it lies under the board as a soft oval.
    const float sx = 2.0f * (halfSize.x + kShadowMargin) * 1.2f,
                sz = 2.0f * (halfSize.y + kShadowMargin) * 1.2f;
    shadow->transform()->SetLocalScale(eng::Vec3(sx, 1.0f, sz));
    shadow->transform()->SetLocalPosition(centerOfNodes - eng::Vec3(0.0f, kShadowBelow, 0.0f));
  }
}

}  // namespace mossgrove
