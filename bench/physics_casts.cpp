// Figures for the collision world: line casts across a board of walls (the link test between nodes),
// ray casts from the camera (picking), the trigger pass of the fixed step, and the sync that runs before
// every query.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

using namespace eng;

namespace {

constexpr int kGrid = 10;  // 10 × 10 nodes, one unit apart

// A deterministic scatter, so every run measures the same board.
uint32_t Next(uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return s >> 8;
}

// 100 thin walls on the edges between neighbouring nodes, like the walls of pieces standing on a board,
// plus one pick box per node on another layer (which the line casts must skip).
std::vector<std::pair<Vec3, Vec3>> BuildBoard(int walls) {
  uint32_t seed = 12345;
  for (int i = 0; i < walls; ++i) {
    int x = static_cast<int>(Next(seed) % kGrid), z = static_cast<int>(Next(seed) % (kGrid - 1));
    bool alongX = Next(seed) & 1;
    GameObject* g = GameObject::Create("wall");
    if (alongX) {
      g->transform()->SetPosition({static_cast<float>(x), 0, z + 0.5f});
      g->AddComponent<BoxCollider>(Vec3(0.9f, 0.5f, 0.05f));
    } else {
      g->transform()->SetPosition({z + 0.5f, 0, static_cast<float>(x)});
      g->AddComponent<BoxCollider>(Vec3(0.05f, 0.5f, 0.9f));
    }
  }
  for (int x = 0; x < kGrid; ++x)
    for (int z = 0; z < kGrid; ++z) {
      GameObject* n = GameObject::Create("node");
      n->SetLayer(9);
      n->transform()->SetPosition({static_cast<float>(x), -0.3f, static_cast<float>(z)});
      n->AddComponent<BoxCollider>(Vec3(0.8f, 0.1f, 0.8f))->SetTrigger(true);
    }
  // The segments between every pair of neighbouring nodes, repeated up to 1,000.
  std::vector<std::pair<Vec3, Vec3>> segments;
  while (segments.size() < 1000)
    for (int x = 0; x < kGrid && segments.size() < 1000; ++x)
      for (int z = 0; z < kGrid && segments.size() < 1000; ++z) {
        Vec3 a(static_cast<float>(x), 0, static_cast<float>(z));
        if (x + 1 < kGrid) segments.push_back({a, a + Vec3(1, 0, 0)});
        if (z + 1 < kGrid) segments.push_back({a, a + Vec3(0, 0, 1)});
      }
  segments.resize(1000);
  return segments;
}

void TearDown() {
  World::Shutdown();
  PhysicsWorld::Shutdown();
}

}  // namespace

// 1,000 line casts between neighbouring nodes against 100 box walls, layer "Default" only.
static void BM_LineCasts1000Against100Walls(benchmark::State& state) {
  auto segments = BuildBoard(100);
  const uint32_t mask = Layers::GetMask({"Default"});
  PhysicsWorld::SyncTransforms();
  int blocked = 0;
  for (auto _ : state) {
    blocked = 0;
    for (const auto& [a, b] : segments) blocked += PhysicsWorld::Linecast(a, b, mask).has_value();
    benchmark::DoNotOptimize(blocked);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["blocked"] = blocked;
  state.counters["colliders"] = static_cast<double>(PhysicsWorld::activeCount());
  TearDown();
}
BENCHMARK(BM_LineCasts1000Against100Walls)->Unit(benchmark::kMicrosecond);

// Picking: 1,000 unlimited rays from above the board onto it, on the node layer.
static void BM_PickRays1000OnTheBoard(benchmark::State& state) {
  BuildBoard(100);
  const uint32_t mask = 1u << 9;
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    uint32_t seed = 7;
    for (int i = 0; i < 1000; ++i) {
      Vec3 target((Next(seed) % 1000) / 100.0f - 0.5f, -0.3f, (Next(seed) % 1000) / 100.0f - 0.5f);
      Vec3 origin(4.5f, 12.0f, -6.0f);
      hits += PhysicsWorld::Raycast(origin, target - origin, PhysicsWorld::kInfinity, mask).has_value();
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["hits"] = hits;
  TearDown();
}
BENCHMARK(BM_PickRays1000OnTheBoard)->Unit(benchmark::kMicrosecond);

// One fixed step's trigger pass over 200 colliders: the board's 100 walls and 100 node triggers, and a
// ball (kinematic) moved each step along the rows, entering and leaving triggers as it goes.
static void BM_TriggerPass200Colliders(benchmark::State& state) {
  BuildBoard(100);
  GameObject* ball = GameObject::Create("ball");
  ball->AddComponent<SphereCollider>(0.2f);
  auto* body = ball->AddComponent<KinematicBody>();
  int entries = 0;
  struct Count : Behaviour {
    int* n;
    explicit Count(int* c) : n(c) {}
    void OnTriggerEnter(Collider&) override { ++*n; }
  };
  ball->AddComponent<Count>(&entries);
  int step = 0;
  for (auto _ : state) {
    const float t = (step++ % 400) * 0.25f;  // a quarter unit per step over the 10 × 10 board
    body->MovePosition({std::fmod(t, 10.0f), -0.25f, std::floor(t / 10.0f)});
    PhysicsWorld::Step();
  }
  state.counters["colliders"] = static_cast<double>(PhysicsWorld::activeCount());
  state.counters["entries/step"] = benchmark::Counter(entries, benchmark::Counter::kAvgIterations);
  TearDown();
}
BENCHMARK(BM_TriggerPass200Colliders)->Unit(benchmark::kMicrosecond);

// The same pass when nothing moved (a board waiting for the player).
static void BM_TriggerPass200CollidersAtRest(benchmark::State& state) {
  BuildBoard(100);
  for (auto _ : state) PhysicsWorld::Step();
  state.counters["colliders"] = static_cast<double>(PhysicsWorld::activeCount());
  TearDown();
}
BENCHMARK(BM_TriggerPass200CollidersAtRest)->Unit(benchmark::kMicrosecond);

// The sync every query starts with, when nothing changed: a pass over 200 colliders comparing stamps.
static void BM_SyncWith200CollidersUnchanged(benchmark::State& state) {
  BuildBoard(100);
  PhysicsWorld::SyncTransforms();
  for (auto _ : state) PhysicsWorld::SyncTransforms();
  TearDown();
}
BENCHMARK(BM_SyncWith200CollidersUnchanged)->Unit(benchmark::kMicrosecond);
