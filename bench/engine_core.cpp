// Figures for the engine core: re-parenting and world matrices, tweens, stream notifications, and a
// picture halved for a screen that shows it at half size (what a UI atlas costs once, on its first draw).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/assets/ImageCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/rx/Subject.h"
#include "engine/tween/Tween.h"

using namespace eng;

// Times hot paths of the engine, with set-up built before each timed loop so that only the loop
// body counts. The scene benchmarks work on the shared World and the tween one on the global tween
// list, so each clears that state after its loop, before the next benchmark runs. The other two
// use only locals. Results go through DoNotOptimize so the compiler can't drop the work, and
// throughput is the iterations times the items handled in one.
static void BM_Reparent10kAndUpdateWorldMatrices(benchmark::State& state) {
  std::vector<GameObject*> objects;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->transform()->SetPosition({1, 2, 3});
  b->transform()->SetEulerAngles({0, 45, 0});
  for (int i = 0; i < 10000; ++i) {
    GameObject* g = GameObject::Create("n", a->transform());
    // Spreads the children over a 100 by 100 grid: i = 1234 sits at x 34, z 12.
    g->transform()->SetLocalPosition({float(i % 100), 0, float(i / 100)});
    objects.push_back(g);
  }
  // The children start under a, so the first pass must go to b to be a real move; the flip after
  // each pass keeps it so.
  bool toB = true;
  for (auto _ : state) {
    Transform* target = toB ? b->transform() : a->transform();
    for (GameObject* g : objects) g->transform()->SetParent(target, true);
    float sum = 0;
    for (GameObject* g : objects) sum += g->transform()->position().x;
    benchmark::DoNotOptimize(sum);
    toB = !toB;
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  World::Shutdown();
}
BENCHMARK(BM_Reparent10kAndUpdateWorldMatrices)->Unit(benchmark::kMillisecond);

// The usual shape: 10,000 objects spread over 100 parents, each moved to another parent.
static void BM_Reparent10kAcross100Parents(benchmark::State& state) {
  std::vector<GameObject*> parents, objects;
  for (int p = 0; p < 100; ++p) {
    parents.push_back(GameObject::Create("p"));
    parents.back()->transform()->SetPosition({float(p), 0, 0});
  }
  for (int i = 0; i < 10000; ++i) objects.push_back(GameObject::Create("n", parents[i % 100]->transform()));
  // Starts at 1 because object i already sits under parent i % 100: object 205 goes from parent 5
  // to 6, then to 7.
  int shift = 1;
  for (auto _ : state) {
    for (size_t i = 0; i < objects.size(); ++i)
      objects[i]->transform()->SetParent(parents[(i + shift) % 100]->transform(), true);
    float sum = 0;
    for (GameObject* g : objects) sum += g->transform()->position().x;
    benchmark::DoNotOptimize(sum);
    ++shift;
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  World::Shutdown();
}
BENCHMARK(BM_Reparent10kAcross100Parents)->Unit(benchmark::kMillisecond);

// One write to the root against 10,000 reads: the children aren't touched, yet each world position
// has to follow the root.
static void BM_MoveParentAndReadChildren(benchmark::State& state) {
  GameObject* root = GameObject::Create("root");
  std::vector<GameObject*> objects;
  for (int i = 0; i < 10000; ++i) objects.push_back(GameObject::Create("n", root->transform()));
  float x = 0;
  for (auto _ : state) {
    root->transform()->SetPosition({x += 0.1f, 0, 0});
    float sum = 0;
    for (GameObject* g : objects) sum += g->transform()->position().x;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
  World::Shutdown();
}
BENCHMARK(BM_MoveParentAndReadChildren)->Unit(benchmark::kMillisecond);

static void BM_Step1000Tweens(benchmark::State& state) {
  std::vector<float> values(1000);
  for (int i = 0; i < 1000; ++i) {
    tween::Float([&values, i] { return values[i]; }, [&values, i](float v) { values[i] = v; }, 1.0f, 2.0f)
        .SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) tween::Step(TweenUpdate::Normal, 1.0f / 30);
  state.SetItemsProcessed(state.iterations() * 1000);
  // The tweens' lambdas refer to values, so they must go before it is destroyed.
  tween::Reset();
}
BENCHMARK(BM_Step1000Tweens)->Unit(benchmark::kMicrosecond);

static void BM_Notify10kSubscriptions(benchmark::State& state) {
  Subject<int> s;
  long sum = 0;
  // Declared last, so destroyed first, while s and sum still exist.
  DisposableGroup g;
  for (int i = 0; i < 10000; ++i) s.Subscribe([&sum](const int& v) { sum += v; }, g);
  for (auto _ : state) s.OnNext(1);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Notify10kSubscriptions)->Unit(benchmark::kMicrosecond);

static void BM_HalveA1024x512Picture(benchmark::State& state) {
  eng::Image picture;
  picture.width = 1024;
  picture.height = 512;
  picture.rgba.resize(size_t{1024} * 512 * 4);
  // A row is 4096 bytes and 4096 * 31 is a multiple of 256, so without i >> 12 all rows would be
  // equal; with it row 1 starts at 1, not 0.
  for (size_t i = 0; i < picture.rgba.size(); ++i) picture.rgba[i] = static_cast<uint8_t>(i * 31 + (i >> 12));
  for (auto _ : state) benchmark::DoNotOptimize(eng::ImageCodec::Reduce(picture, 1));
  // Counts source pixels, not those of the smaller result.
  state.SetItemsProcessed(state.iterations() * 1024 * 512);
}
BENCHMARK(BM_HalveA1024x512Picture)->Unit(benchmark::kMillisecond);
