// Frame time of the renderer on the render tests' scenes at 540 × 960, and of a canvas of 200 texts in
// English and Japanese over the lit scene. Each frame is one Graphics::RenderFrame (cull, sort, draw,
// canvases, swap). Printed per scene: the median and 99th percentile of the main thread's CPU time in
// RenderFrame, and of the whole frame's wall time until the GPU is done (on Mesa's llvmpipe the raster
// work runs on its own threads after RenderFrame returns, so this is what a frame really costs there).
//
// Runs on SDL's offscreen driver with llvmpipe unless the environment says otherwise:
//   build/bin/bench_render_frame
// With MOSSGROVE_BENCH_FRAMES=<folder> it also writes each scene's last frame there as a PNG.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/BenchFigures.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/render/TestScenes.h"

namespace {

bool StartRenderer() {
  static const bool ok = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    eng::WindowSettings ws;
    ws.hidden = true;
    ws.title = "Mossgrove frame benchmark";
    eng::Window* w = eng::Window::Open(ws);
    const bool started = w && eng::Graphics::Init(w);
    if (started) eng::ui::UiSystem::Install();
    return started;
  }();
  return ok;
}

using bench::Percentile;
using bench::ThreadCpuSeconds;

// Draws frames of whatever scene is built, with the frame's wall time as the iteration time.
void MeasureFrames(benchmark::State& state, const char* label) {
  std::vector<double> cpu, wall;
  // The scene stands still: without this the renderer would show its first picture and draw no more.
  eng::Graphics::SetRedrawEveryFrame(true);
  for (int i = 0; i < 3; ++i) eng::Graphics::RenderFrame();  // first uploads and atlas fills
  if (const char* dir = std::getenv("MOSSGROVE_BENCH_FRAMES")) {
    eng::Graphics::RequestCapture();
    eng::Graphics::RenderFrame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (eng::Graphics::TakeCapture(px, w, h))
      eng::PngCodec::WriteFile(std::string(dir) + "/" + label + ".png", w, h, px.data());
  }
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuSeconds();
    eng::Graphics::RenderFrame();
    const double c1 = ThreadCpuSeconds();
    eng::Graphics::WaitForGpu();
    const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(w);
    cpu.push_back((c1 - c0) * 1e3);
    wall.push_back(w * 1e3);
  }
  const double cpuMed = Percentile(cpu, 0.5), cpuP99 = Percentile(cpu, 0.99);
  const double wallMed = Percentile(wall, 0.5), wallP99 = Percentile(wall, 0.99);
  state.counters["cpu_median_ms"] = cpuMed;
  state.counters["cpu_p99_ms"] = cpuP99;
  state.counters["wall_median_ms"] = wallMed;
  state.counters["wall_p99_ms"] = wallP99;
  state.counters["draw_calls"] = eng::Graphics::lastFrameStats().drawCalls;
  std::printf(
      "%-24s frame CPU median %.2f ms, p99 %.2f ms | wall median %.2f ms, p99 %.2f ms | %u draw calls\n",
      label, cpuMed, cpuP99, wallMed, wallP99, eng::Graphics::lastFrameStats().drawCalls);
}

void Clean() {
  eng::World::Shutdown();
  eng::DestroyQueue::Flush(1e18);
}

template <void (*Build)()>
void BM_Scene(benchmark::State& state, const char* label) {
  if (!StartRenderer()) {
    state.SkipWithError("no GL context");
    return;
  }
  Build();
  MeasureFrames(state, label);
  Clean();
}

void LineTrailScene() {
  eng::GameObject* ball = mtest::scenes::LineAndTrail();
  for (int i = 0; i <= 24; ++i) {
    mtest::scenes::StepTrail(ball, i);
    eng::Graphics::RenderFrame();
  }
}

// All three mesh scenes' contents in one view: what a busy game frame draws.
void AllMeshScenes() {
  mtest::scenes::Transparent();
  eng::GameObject* ball = mtest::scenes::LineAndTrail(false);
  for (int i = 0; i <= 24; ++i) {
    mtest::scenes::StepTrail(ball, i);
    eng::Graphics::RenderFrame();
  }
}

// 200 texts, alternating English and Japanese, in a 4 × 50 grid over the lit scene.
void TextCanvas() {
  mtest::scenes::LitOpaque();
  auto& reg = eng::ui::FontRegistry::Instance();
  if (!reg.Find("M PLUS 1")) {
    reg.AddFile("M PLUS 1", "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf");
    reg.AddFile("M PLUS 2", "/usr/share/fonts/opentype/mplus/Mplus2-Medium.otf");
  }
  eng::GameObject* canvasGo = eng::GameObject::Create("Canvas");
  canvasGo->UseTransform<eng::ui::RectTransform>();
  canvasGo->AddComponent<eng::ui::Canvas>();
  const char* lines[] = {"Course 12 cleared!", "コース１２クリア！", "Tap to continue", "タップしてつづける",
                         "Apples 45 / 90",     "りんご 45 / 90",     "Settings",        "せってい"};
  for (int i = 0; i < 200; ++i) {
    eng::GameObject* go = eng::GameObject::Create("(Text)" + std::to_string(i), canvasGo->transform());
    auto* rt = go->UseTransform<eng::ui::RectTransform>();
    rt->SetSizeDelta(eng::Vec2(260, 44));
    rt->SetAnchoredPosition(eng::Vec2(-405.0f + (i % 4) * 270.0f, 930.0f - (i / 4) * 37.0f));
    auto* t = go->AddComponent<eng::ui::Text>();
    t->SetText(lines[i % 8]);
    t->SetFontSize(36);
    t->SetColor(mtest::scenes::Hex(0x3A332C));
  }
}

void BM_LitOpaque(benchmark::State& s) {
  BM_Scene<mtest::scenes::LitOpaque>(s, "lit opaque");
}
void BM_Transparent(benchmark::State& s) {
  BM_Scene<mtest::scenes::Transparent>(s, "transparent");
}
void BM_LineTrail(benchmark::State& s) {
  BM_Scene<LineTrailScene>(s, "line and trail");
}
void BM_AllMeshScenes(benchmark::State& s) {
  BM_Scene<AllMeshScenes>(s, "all mesh scenes");
}
void BM_Texts200(benchmark::State& s) {
  BM_Scene<TextCanvas>(s, "200 texts EN+JP");
}

BENCHMARK(BM_LitOpaque)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Transparent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_LineTrail)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_AllMeshScenes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_Texts200)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
