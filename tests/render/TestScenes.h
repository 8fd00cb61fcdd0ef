#pragma once
// The engine's own test scenes, built in code so the render tests and the frame benchmark draw exactly
// the same thing: a small table-top of lit shapes under a warm key light, see-through shapes in every
// blend mode, and a line with a trail. Header-only so bench/ can include it without linking the tests.
#include <cmath>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"

namespace mtest::scenes {

inline eng::Color Hex(unsigned rgb, float a = 1.0f) {
  return eng::Color{((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

/// The four blend modes the game switches lit materials between (opaque, cut-out, fade, transparent),
/// written the way the game's material helper writes them.
inline void ApplyBlendMode(eng::Material& m, int mode) {
  struct Row {
    float src, dst, zwrite;
    bool test, blend, premul;
    int queue;
  };
  static constexpr Row rows[] = {{1, 0, 1, false, false, false, -1},
                                 {1, 0, 1, true, false, false, 2450},
                                 {5, 10, 0, false, true, false, 3000},
                                 {1, 10, 0, false, false, true, 3000}};
  if (mode < 0 || mode > 3) return;
  const Row& r = rows[mode];
  m.SetFloat("_SrcBlend", r.src);
  m.SetFloat("_DstBlend", r.dst);
  m.SetFloat("_ZWrite", r.zwrite);
  r.test ? m.EnableKeyword("_ALPHATEST_ON") : m.DisableKeyword("_ALPHATEST_ON");
  r.blend ? m.EnableKeyword("_ALPHABLEND_ON") : m.DisableKeyword("_ALPHABLEND_ON");
  r.premul ? m.EnableKeyword("_ALPHAPREMULTIPLY_ON") : m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
  m.SetRenderQueue(r.queue);
}

inline std::shared_ptr<eng::Material> Lit(eng::Color c, int mode = 0) {
  auto m = std::make_shared<eng::Material>("Standard");
  m->SetColor(c);
  ApplyBlendMode(*m, mode);
  return m;
}

inline eng::GameObject* Shape(const char* name, std::shared_ptr<eng::Mesh> mesh,
                              std::shared_ptr<eng::Material> mat, eng::Vec3 pos,
                              eng::Vec3 euler = eng::Vec3(0.0f), eng::Vec3 scale = eng::Vec3(1.0f)) {
  eng::GameObject* go = eng::GameObject::Create(name);
  go->AddComponent<eng::MeshFilter>(std::move(mesh));
  go->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(std::move(mat));
  go->transform()->SetPosition(pos);
  go->transform()->SetEulerAngles(euler);
  go->transform()->SetLocalScale(scale);
  return go;
}

/// A main camera looking down at the table from the front, and the warm key light from the upper left.
inline eng::Camera* CameraAndLight() {
  eng::GameObject* camGo = eng::GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  auto* cam = camGo->AddComponent<eng::Camera>();
  cam->SetFieldOfView(40.0f);
  cam->SetNearClipPlane(0.1f);
  cam->SetFarClipPlane(50.0f);
  cam->SetBackgroundColor(Hex(0xFFF8EC));
  camGo->transform()->SetPosition(eng::Vec3(0.0f, 6.5f, -9.5f));
  camGo->transform()->LookAt(eng::Vec3(0.0f, 0.5f, 0.0f));

  eng::GameObject* lightGo = eng::GameObject::Create("Key Light");
  auto* light = lightGo->AddComponent<eng::Light>();
  light->SetColor(Hex(0xFFF1DC));
  light->SetIntensity(0.85f);
  lightGo->transform()->SetEulerAngles(eng::Vec3(50.0f, 30.0f, 0.0f));
  eng::RenderSettings::Reset();
  return cam;
}

/// Lit opaque shapes on a ground plane, one of them glowing.
inline void LitOpaque() {
  CameraAndLight();
  Shape("Ground", eng::Primitives::Plane(7.0f), Lit(Hex(0xD9C9AE)), eng::Vec3(0.0f));
  Shape("Cube", eng::Primitives::Cube(1.0f), Lit(Hex(0xB4DD43)), eng::Vec3(-1.4f, 0.5f, 0.3f),
        eng::Vec3(0, 30, 0));
  Shape("Sphere", eng::Primitives::Sphere(0.6f, 32, 20), Lit(Hex(0xF99D30)), eng::Vec3(0.2f, 0.6f, -0.4f));
  Shape("Cylinder", eng::Primitives::Cylinder(0.4f, 1.4f, 28), Lit(Hex(0xFA6E35)),
        eng::Vec3(1.5f, 0.7f, 0.6f));
  auto glow = Lit(Hex(0x6B6258));
  glow->SetColor("_EmissionColor", Hex(0x20AFEA));
  Shape("Glow", eng::Primitives::Cube(0.5f), glow, eng::Vec3(0.3f, 0.25f, 1.5f), eng::Vec3(0, -20, 0));
}

/// See-through shapes over an opaque back wall: fade and transparent spheres overlapping each other
/// (so the back-to-front order shows) and a cut-out shape.
inline void Transparent() {
  CameraAndLight();
  Shape("Ground", eng::Primitives::Plane(7.0f), Lit(Hex(0xD9C9AE)), eng::Vec3(0.0f));
  Shape("Wall", eng::Primitives::Cube(1.0f), Lit(Hex(0x3A332C)), eng::Vec3(0.0f, 1.0f, 2.2f), eng::Vec3(0.0f),
        eng::Vec3(5.0f, 2.0f, 0.2f));
  Shape("Stripe", eng::Primitives::Cube(1.0f), Lit(Hex(0xF4CF19)), eng::Vec3(0.0f, 0.9f, 2.0f),
        eng::Vec3(0, 0, 20), eng::Vec3(5.0f, 0.3f, 0.2f));
  // Listed front first, so drawing in the listed order would be wrong.
  Shape("Fade front", eng::Primitives::Sphere(0.7f, 32, 20), Lit(Hex(0x20AFEA, 0.45f), 2),
        eng::Vec3(-0.5f, 0.8f, -0.6f));
  Shape("Fade back", eng::Primitives::Sphere(0.7f, 32, 20), Lit(Hex(0xFC4F32, 0.6f), 2),
        eng::Vec3(0.1f, 0.9f, 0.5f));
  Shape("Glass", eng::Primitives::Sphere(0.6f, 32, 20), Lit(Hex(0xF3AAA1, 0.3f), 3),
        eng::Vec3(1.5f, 0.7f, 0.0f));
  Shape("Opaque", eng::Primitives::Cube(0.8f), Lit(Hex(0xB4DD43)), eng::Vec3(-1.7f, 0.4f, 0.6f),
        eng::Vec3(0, 25, 0));
  auto cut = Lit(Hex(0xF99D30), 1);
  auto tex = std::make_shared<eng::Texture>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      tex->SetPixel(x, y, ((x + y) % 2) ? eng::Color{1, 1, 1, 1} : eng::Color{1, 1, 1, 0});
  tex->SetFilterMode(eng::FilterMode::Point);
  cut->SetMainTexture(tex);
  cut->SetFloat("_Cutoff", 0.5f);
  Shape("Cut-out", eng::Primitives::Quad(1.0f), cut, eng::Vec3(0.9f, 0.6f, -1.6f), eng::Vec3(0, 10, 0));
}

/// (With the camera, light and ground unless `withStage` is false.) A zig-zag line over the ground (world
/// points, green to blue) and a second line in the object's own space that turns with it; a trail object that
/// `StepTrail` moves along a curve.
inline eng::GameObject* LineAndTrail(bool withStage = true) {
  if (withStage) {
    CameraAndLight();
    Shape("Ground", eng::Primitives::Plane(7.0f), Lit(Hex(0xD9C9AE)), eng::Vec3(0.0f));
  }
  eng::GameObject* lineGo = eng::GameObject::Create("Line");
  auto* line = lineGo->AddComponent<eng::LineRenderer>();
  line->SetPositions({{-2.2f, 0.3f, 1.2f},
                      {-1.2f, 1.2f, 1.4f},
                      {-0.2f, 0.3f, 1.2f},
                      {0.8f, 1.3f, 1.5f},
                      {2.0f, 0.4f, 1.1f}});
  line->SetWidth(0.12f);
  line->SetColors(Hex(0xB4DD43), Hex(0x20AFEA));
  eng::GameObject* ringGo = eng::GameObject::Create("Ring");
  ringGo->transform()->SetPosition(eng::Vec3(1.2f, 0.05f, -1.0f));
  ringGo->transform()->SetEulerAngles(eng::Vec3(0, 45, 0));
  auto* ring = ringGo->AddComponent<eng::LineRenderer>();
  ring->SetUseWorldSpace(false);
  ring->SetLoop(true);
  ring->SetPositions({{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}});
  ring->SetWidth(0.06f);
  ring->SetColors(Hex(0x3A332C), Hex(0x3A332C));
  ring->SetSortingOrder(-1);

  eng::GameObject* ball = Shape("Ball", eng::Primitives::Sphere(0.18f, 20, 14), Lit(Hex(0xF93838)),
                                eng::Vec3(-1.8f, 0.4f, -1.2f));
  auto* trail = ball->AddComponent<eng::TrailRenderer>();
  trail->SetTime(0.8f);
  trail->SetStartWidth(0.3f);
  trail->SetEndWidth(0.02f);
  trail->SetColorGradient(eng::Gradient({{eng::Color{1, 1, 1, 1}, 0.0f},
                                         {eng::Color{0.9764706f, 0.4f, 0.10980392f, 1}, 0.5f},
                                         {eng::Color{1, 1, 1, 1}, 1.0f}},
                                        {{1.0f, 0.0f}, {0.2f, 1.0f}}));
  trail->SetSortingOrder(-1);
  return ball;
}

/// Moves the trail's ball one step along its curve (step 0 is the start).
inline void StepTrail(eng::GameObject* ball, int step) {
  const float t = step / 24.0f;
  ball->transform()->SetPosition(
      eng::Vec3(-1.8f + 3.2f * t, 0.4f + 0.3f * std::sin(t * 6.0f), -1.2f - 0.6f * std::sin(t * 3.1f)));
}

}  // namespace mtest::scenes
