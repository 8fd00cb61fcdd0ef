// Frame time of the game scene in AR mode against the normal view, in one run, drawn on Mesa's llvmpipe at
// 540 × 960 (SDL's offscreen driver): the game booted as the program does with the simulated AR phone
// (`--ar sim`), course 11 entered from home and its AR note closed, then the board left standing. Each
// sample is one frame of the frame loop until the GPU is done; the views alternate in blocks of frames
// (AR on, AR off through the game controller as the HUD's switches do), so both see the same machine
// load. Printed: for each view the median and 99th percentile of the main thread's CPU time and of the
// wall time per frame. In AR mode the frame also films the room (on the CPU, a new picture every 1/30 s
// of the phone's time), draws it into the render texture and paints it in oil over the screen.
//
//   MOSSGROVE_DATA=build/data build/bin/bench_ar_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/BenchFigures.h"
#include "game/battle/CGameController.h"
#include "tests/e2e/GameSceneRun.h"

namespace {

using gamerun::GameSceneRun;
using namespace mossgrove;

using bench::Percentile;
using bench::ThreadCpuSeconds;

void BM_ArAgainstNormal_Llvmpipe540x960(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  GameSceneRun::Options options;
  options.draw = true;
  options.ar = "sim";
  GameSceneRun run(std::filesystem::temp_directory_path() / "mossgrove-bench-ar", options);
  if (!run.drawing) {
    state.SkipWithError("no window with a GL context could be opened");
    return;
  }
  if (!run.BootToHome() || !run.PlayCourse(11)) {
    state.SkipWithError("the game did not reach the course (is MOSSGROVE_DATA the built data folder?)");
    return;
  }
  auto* game = CControllerContainer::Peek<CGameController>();
  if (UIManager* ui = UIManager::Instance())
    if (BaseMediator* note = ui->GetMediator<BaseMediator>(Panel_Name::NoteAR)) note->Close();
  run.Frames(30);
  constexpr int kBlock = 30;
  std::vector<double> cpu[2], wall[2];
  int frame = 0;
  bool ar = true;
  for (auto _ : state) {
    if (frame++ % kBlock == 0) {
      state.PauseTiming();
      ar = (frame / kBlock) % 2 == 0;
      GameSceneRun::player().ARMode = ar;
      game->ChangeGameMode();
      run.Frames(3);  // the switch itself and the placement 0.05 s later are not measured
      state.ResumeTiming();
    }
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuSeconds();
    run.Frame();
    const double c1 = ThreadCpuSeconds();
    eng::Graphics::WaitForGpu();
    const auto w1 = std::chrono::steady_clock::now();
    cpu[ar].push_back((c1 - c0) * 1e3);
    wall[ar].push_back(std::chrono::duration<double, std::milli>(w1 - w0).count());
  }
  const char* names[2] = {"normal", "ar"};
  for (int i = 0; i < 2; ++i) {
    state.counters[std::string(names[i]) + "_cpu_median_ms"] = Percentile(cpu[i], 0.5);
    state.counters[std::string(names[i]) + "_cpu_p99_ms"] = Percentile(cpu[i], 0.99);
    state.counters[std::string(names[i]) + "_wall_median_ms"] = Percentile(wall[i], 0.5);
    state.counters[std::string(names[i]) + "_wall_p99_ms"] = Percentile(wall[i], 0.99);
  }
}

BENCHMARK(BM_ArAgainstNormal_Llvmpipe540x960)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace
