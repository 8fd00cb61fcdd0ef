#pragma once
// The battle's test world: the game tests' scratch world (loader, canvases, player record) with the
// collision world stepped in the fixed step, the game's layer names, and the templates a battle loads
// built in code: a ball whose body is its first child and whose collider lies on "Ball", an apple with a
// sphere trigger over two meshes, the plain display rig (a "GameRoot", the main camera and a game camera
// on its first child), a star burst and a breakable stand-in. A course record is made current; route
// stand-ins are plain objects at chosen places.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Package.h"
#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifetime.h"
#include "engine/cut/Breakable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Primitives.h"
#include "game/battle/CApplelEntity.h"
#include "game/battle/CCharacterEntity.h"
#include "game/battle/CEffectEntity.h"
#include "game/battle/CTunnelExplosionEntity.h"
#include "game/board/CBoardGate.h"
#include "game/board/CMapController.h"
#include "game/camera/CARAndroidNoSupportState.h"
#include "game/data/LayerName.h"
#include "game/util/GameState.h"
#include "tests/game/ui/GameTestSupport.h"

namespace battletest {

// The game's layer numbers for the ball and the nodes, named as the game names them at start.
constexpr int kBallLayer = 10;
constexpr int kNodeLayer = 9;

inline mossgrove::AssetPtr MakeTemplate(const eng::Package& p, const std::string& path) {
  using namespace eng;
  const std::string kind(p.payload.begin(), p.payload.end());
  auto a = std::make_shared<mossgrove::Asset>();
  a->kind = PackageKind::Template;
  a->path = path;
  if (kind == "ball") {
    a->prefab = GameObject::CreateDetached("Character1");
    a->prefab->SetLayer(kBallLayer);
    a->prefab->AddComponent<SphereCollider>()->SetRadius(0.01f);
    a->prefab->AddComponent<KinematicBody>();
    GameObject::Create("Body", a->prefab->transform())->SetLayer(kBallLayer);
  } else if (kind == "apple") {
    a->prefab = GameObject::CreateDetached("Apple");
    a->prefab->SetLayer(kNodeLayer);
    auto* trigger = a->prefab->AddComponent<SphereCollider>();
    trigger->SetRadius(0.01f);
    trigger->SetTrigger(true);
    GameObject* model = GameObject::Create("Model", a->prefab->transform());
    for (const char* part : {"Fruit", "Leaf"}) {
      GameObject* m = GameObject::Create(part, model->transform());
      m->AddComponent<MeshFilter>(Primitives::Sphere(0.01f, 8, 6));
      m->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
    }
  } else if (kind == "rig") {
    a->prefab = GameObject::CreateDetached("LumisightNoSupportRoot");
    GameObject::Create("GameRoot", a->prefab->transform());
    GameObject* ar = GameObject::Create("ARCamera", a->prefab->transform());
    ar->SetTag("MainCamera");
    ar->AddComponent<Camera>();
    GameObject* game = GameObject::Create("GameCamera", ar->transform());
    game->AddComponent<Camera>();
  } else if (kind == "stars") {
    a->prefab = GameObject::CreateDetached("FX_Stars");
    a->prefab->AddComponent<ParticleBurst>();
  } else if (kind == "breakable") {
    a->prefab = GameObject::CreateDetached("FX_ExplosionTunnel2");
    GameObject* part = GameObject::Create("Shell", a->prefab->transform());
    part->AddComponent<MeshFilter>(Primitives::Cube(0.04f));
    part->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
    part->AddComponent<BoxCollider>(Vec3(0.04f));
    part->AddComponent<cut::Breakable>();
  } else {
    a->prefab = GameObject::CreateDetached(kind);
  }
  return a;
}

class BattleWorld {
 public:
  BattleWorld() : world("battle") {
    using namespace mossgrove;
    world.sim.loop().SetPhysicsStage([] { eng::PhysicsWorld::Step(); });
    eng::Layers::SetName(kBallLayer, LayerName::Ball);
    eng::Layers::SetName(kNodeLayer, LayerName::Node);
    LoadHelper::SetDecoder(eng::PackageKind::Template, MakeTemplate);
    Template(CCharacterEntity::PathFor(0), "ball");
    Template(CApplelEntity::PATH, "apple");
    Template(CARAndroidNoSupportState::AROBJECTPATH, "rig");
    Template(CEffectEntity::PathFor("FX_Stars"), "stars");
    Template(CTunnelExplosionEntity::PATH, "breakable");
    world.Player();
    auto course = std::make_shared<CSV::CSVCourse>();
    course->id = 23;
    course->StageID = 2;
    course->StartNodeID = 1;
    course->EndNode = 3;
    course->StartMoveDir = {1, 0, 0};
    course->Time = 120;
    course->NextCourse = 24;
    CStageCourseModel::CourseID = 23;
    CStageCourseModel::courseData = course;
    CStageCourseModel::stageData = std::make_shared<CSV::CSVStage>();
  }
  ~BattleWorld() {
    // The battle and the board go (with the stand-in readers) before the collision world does.
    mossgrove::ResetGameState();
    eng::PhysicsWorld::Shutdown();
  }

  void Template(const std::string& path, const std::string& kind) {
    world.Write(path, eng::PackageKind::Template, "t.glb", kind);
  }

  /// Plain objects standing in for the route's nodes, at these world places.
  std::vector<eng::ObjectRef<eng::Transform>> Route(const std::vector<eng::Vec3>& places) {
    std::vector<eng::ObjectRef<eng::Transform>> out;
    for (size_t i = 0; i < places.size(); ++i) {
      eng::GameObject* n = eng::GameObject::Create("Node_" + std::to_string(i + 1));
      n->transform()->SetPosition(places[i]);
      out.emplace_back(n->transform());
    }
    return out;
  }

  /// Runs frames until `seconds` of game time have passed (the loader ticking as the driver does).
  void Wait(double seconds) {
    const double until = eng::Time::time() + seconds - 1e-6;
    while (eng::Time::time() < until) world.Tick();
  }

  gtest_game::GameWorld world;
};

}  // namespace battletest
