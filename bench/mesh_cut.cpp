// Cutting meshes in two: the time of one cut of a smooth mesh of about 500 triangles (the size of a
// breakable piece) through its middle at a slant, with the cap; the same for a ring (outline and hole in
// the cap) and a larger mesh to show how it grows; and the scene side, a breakable object cut into two
// new objects with their components.
#include <benchmark/benchmark.h>

#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/cut/Breakable.h"
#include "engine/cut/MeshSlicer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace {

using eng::cut::MeshSlicer;
using eng::cut::SlicePlane;

const SlicePlane kSlant = SlicePlane::Through({0.02f, 0.05f, -0.01f}, {0.35f, 1.0f, -0.2f});

void Report(benchmark::State& state, const eng::Mesh& mesh) {
  state.counters["triangles"] = double(mesh.indices().size() / 3);
  state.counters["triangles/s"] = benchmark::Counter(
      double(mesh.indices().size() / 3) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CutSphere(benchmark::State& state) {
  const int n = int(state.range(0));
  auto mesh = eng::Primitives::Sphere(0.5f, n, n);  // 2·n·n triangles
  for (auto _ : state) {
    auto result = MeshSlicer::Slice(*mesh, kSlant);
    benchmark::DoNotOptimize(result);
  }
  Report(state, *mesh);
}
BENCHMARK(BM_CutSphere)->Arg(16)->Arg(50)->Unit(benchmark::kMicrosecond);

// A thick-walled tube of about 500 triangles cut across: the cap is a ring.
void BM_CutTube(benchmark::State& state) {
  const int seg = 62;
  std::vector<eng::Vec3> p;
  std::vector<uint32_t> idx;
  auto ring = [&](float r, float y) {
    for (int i = 0; i < seg; ++i) {
      const float a = 2 * eng::math::kPi * float(i) / seg;
      p.emplace_back(r * std::cos(a), y, r * std::sin(a));
    }
  };
  ring(0.5f, -0.5f), ring(0.5f, 0.5f), ring(0.3f, -0.5f), ring(0.3f, 0.5f);
  auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    idx.insert(idx.end(), {a, b, c, a, c, d});
  };
  for (uint32_t i = 0; i < uint32_t(seg); ++i) {
    const uint32_t j = (i + 1) % seg, s = uint32_t(seg);
    quad(i, s + i, s + j, j);                          // outside wall
    quad(2 * s + j, 3 * s + j, 3 * s + i, 2 * s + i);  // inside wall
    quad(s + i, 3 * s + i, 3 * s + j, s + j);          // top rim
    quad(j, 2 * s + j, 2 * s + i, i);                  // bottom rim
  }
  eng::Mesh mesh;
  mesh.SetPositions(p);
  mesh.SetIndices(idx);
  mesh.RecalculateNormals();
  const SlicePlane across = SlicePlane::Through({0, 0.02f, 0}, {1.0f, 0.15f, 0.05f});
  for (auto _ : state) {
    auto result = MeshSlicer::Slice(mesh, across);
    benchmark::DoNotOptimize(result);
  }
  Report(state, mesh);
}
BENCHMARK(BM_CutTube)->Unit(benchmark::kMicrosecond);

// The whole scene cut: the slice plus two new objects with filter, renderer, collider, marker and drift.
void BM_CutBreakableObject(benchmark::State& state) {
  auto mesh = eng::Primitives::Sphere(0.5f, 16, 16);
  auto material = std::make_shared<eng::Material>();
  for (auto _ : state) {
    state.PauseTiming();
    eng::GameObject* g = eng::GameObject::Create("Piece");
    g->AddComponent<eng::MeshFilter>(mesh);
    g->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(material);
    g->AddComponent<eng::BoxCollider>();
    auto* breakable = g->AddComponent<eng::cut::Breakable>();
    state.ResumeTiming();
    auto pieces = breakable->Cut(kSlant);
    benchmark::DoNotOptimize(pieces);
    state.PauseTiming();
    eng::World::ActiveScene().Clear();
    eng::DestroyQueue::Flush(1e18);
    state.ResumeTiming();
  }
  Report(state, *mesh);
}
BENCHMARK(BM_CutBreakableObject)->Unit(benchmark::kMicrosecond);

}  // namespace
