// Frame time of the whole game while the ball runs on a stage-2 course (course 21 of the built content),
// headless (null renderer and sound, as the tests and servers run) and drawn on Mesa's llvmpipe at
// 540 × 960 (SDL's offscreen driver). The game is booted as the program does, the course entered from
// home, a piece put on every node along a long walk of the board's links, and the ball sent along that
// walk again and again; each sample is one frame of the frame loop (input, fixed steps with the ball's
// move and the trigger pass, update, timers, tweens, late update, render, destroys). Printed: the median
// and 99th percentile of the main thread's CPU time per frame, and of the frame's wall time until the GPU
// is done (llvmpipe rasterises on its own threads).
//
//   MOSSGROVE_DATA=build/data build/bin/bench_battle_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <set>
#include <vector>

#include "bench/BenchFigures.h"
#include "game/board/CNodeEntity.h"
#include "tests/e2e/GameSceneRun.h"

namespace {

using gamerun::GameSceneRun;
using namespace mossgrove;

constexpr uint32_t kCourse = 21;

using bench::Percentile;
using bench::ThreadCpuSeconds;

// The longest walk along the board's links from the start node (depth first, links in their order).
std::vector<CNodeEntity*> LongWalk() {
  CNodeController* nodes = GameSceneRun::nodes();
  CNodeEntity* start = nodes->GetNode(CStageCourseModel::courseData->StartNodeID);
  std::vector<CNodeEntity*> best, cur;
  std::set<uint32_t> seen;
  std::function<void(CNodeEntity*)> walk = [&](CNodeEntity* n) {
    cur.push_back(n);
    seen.insert(n->id());
    if (cur.size() > best.size()) best = cur;
    for (auto& [id, next] : n->Connected)
      if (!seen.count(id) && best.size() < 12) walk(next);
    seen.erase(n->id());
    cur.pop_back();
  };
  if (start) walk(start);
  return best;
}

void BallRunFrame(benchmark::State& state, bool draw) {
  if (draw) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  }
  GameSceneRun::Options options;
  options.draw = draw;
  GameSceneRun run(std::filesystem::temp_directory_path() / "mossgrove-bench-battle", options);
  if (draw && !run.drawing) {
    state.SkipWithError("no window with a GL context could be opened");
    return;
  }
  if (!run.BootToHome() || !run.PlayCourse(kCourse)) {
    state.SkipWithError("the game did not reach the course (is MOSSGROVE_DATA the built data folder?)");
    return;
  }
  // A piece on every node of the walk while the tray has any, so the run is over a full board.
  const std::vector<CNodeEntity*> walk = LongWalk();
  auto* blocks = CControllerContainer::Peek<CBaseBlockController>();
  for (CNodeEntity* node : walk)
    for (const auto& [id, block] : blocks->Blocks())
      if (block->Model.Take(1)) {
        GameSceneRun::pieces()->PutBlock(block.get(), node);
        break;
      }
  run.Frames(10);
  std::vector<eng::ObjectRef<eng::Transform>> route;
  for (CNodeEntity* node : walk) route.emplace_back(node->transform());
  CCharacterEntity* ball = GameSceneRun::ball();

  std::vector<double> cpu, wall;
  for (auto _ : state) {
    if (ball->CurState() != eCharacterState::Move) {
      state.PauseTiming();
      ball->Retry();
      ball->RunAlong(route);
      state.ResumeTiming();
    }
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = ThreadCpuSeconds();
    run.Frame();
    const double c1 = ThreadCpuSeconds();
    if (run.drawing) eng::Graphics::WaitForGpu();
    const auto w1 = std::chrono::steady_clock::now();
    cpu.push_back((c1 - c0) * 1e3);
    wall.push_back(std::chrono::duration<double, std::milli>(w1 - w0).count());
  }
  state.counters["nodes"] = static_cast<double>(walk.size());
  state.counters["cpu_median_ms"] = Percentile(cpu, 0.5);
  state.counters["cpu_p99_ms"] = Percentile(cpu, 0.99);
  state.counters["wall_median_ms"] = Percentile(wall, 0.5);
  state.counters["wall_p99_ms"] = Percentile(wall, 0.99);
}

void BM_BallRunFrame_Headless(benchmark::State& state) {
  BallRunFrame(state, false);
}
void BM_BallRunFrame_Llvmpipe540x960(benchmark::State& state) {
  BallRunFrame(state, true);
}

BENCHMARK(BM_BallRunFrame_Headless)->Iterations(900)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BallRunFrame_Llvmpipe540x960)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
