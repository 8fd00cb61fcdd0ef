// Writes the input of a clear of one course as a replay script for bench/desktop_ratio: the game is booted
// in process as `--course ID` starts it (headless, simulated clock), the course checker's first route is
// put down by touches from a fixed game time on, and Finish is pressed; the game's own recorder writes
// every input event. Prints the game times at which Finish was pressed and the clear screen opened, and
// two headless figures of the game alone: the median and 99th percentile of one frame's CPU time while
// the ball runs, and the CPU time from the start of the program's set-up until the home screen is open
// (on the simulated clock, so only compute counts).
//
//   MOSSGROVE_DATA=build/data record_replay COURSE OUT.replay
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/input/InputTape.h"
#include "engine/time/Application.h"
#include "game/app/CQuickCourse.h"
#include "game/screens/game/CClearVM.h"
#include "tests/e2e/CourseRoute.h"
#include "tests/e2e/GameSceneRun.h"

using namespace mossgrove;
using gamerun::GameSceneRun;
namespace fs = std::filesystem;

namespace {
double ThreadCpuMillis() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

// The set-up and the splash, init and home scenes, as a returning player starts.
double StartToHomeMillis(const fs::path& dir) {
  const double c0 = ThreadCpuMillis();
  GameSceneRun run(dir, {});
  if (!run.BootToHome()) return -1;
  return ThreadCpuMillis() - c0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: record_replay COURSE OUT.replay\n");
    return 2;
  }
  const auto course = static_cast<uint32_t>(std::strtoul(argv[1], nullptr, 10));
  const std::string out = argv[2];
  constexpr double kPlayFrom = 10.0;  // well after the quick way in has reached Puzzle
  const std::vector<gamerun::Piece> route = gamerun::FirstRoute(course);
  if (route.empty()) {
    std::fprintf(stderr, "record_replay: the checker found no route of course %u\n", course);
    return 1;
  }
  const fs::path dir = fs::temp_directory_path() / "mossgrove-record-replay";
  fs::remove_all(dir);
  const double startToHome = StartToHomeMillis(dir / "home");
  int status = 0;
  std::vector<double> ballFrames;
  double finishAt = 0, clearAt = 0;
  {
    GameSceneRun run(dir, {});
    CQuickCourse::Request(course);
    eng::InputTape tape;
    if (!tape.Open("", out, true)) {
      std::fprintf(stderr, "record_replay: %s cannot be written\n", out.c_str());
      return 1;
    }
    eng::DeviceClock::StartAt(tape.deviceClockStart());
    CSplashScreen::LoadFirstScene();
    std::string error;
    if (!run.Until([] { return GameSceneRun::InPuzzle() && GameSceneRun::TrayReady(); }, 3000))
      error = "the course did not reach Puzzle";
    if (error.empty()) {
      run.Wait(kPlayFrom - eng::Time::time());
      error = run.Place(route);
    }
    finishAt = eng::Time::time();
    if (error.empty() && !run.PressFinish()) error = "Finish could not be pressed";
    auto cleared = [] {
      CClearVM* clear = GameSceneRun::Screen<CClearVM>(Panel_Name::GameClear);
      return clear && clear->IsOpen();
    };
    for (int i = 0; error.empty() && !cleared(); ++i) {
      if (i == 1800) error = "the clear screen did not open";
      const double c0 = ThreadCpuMillis();
      run.Frame();
      ballFrames.push_back(ThreadCpuMillis() - c0);
    }
    clearAt = eng::Time::time();
    if (!error.empty()) {
      std::fprintf(stderr, "record_replay: course %u: %s\n", course, error.c_str());
      status = 1;
    }
  }
  CQuickCourse::Reset();
  eng::DeviceClock::UseSystem();
  std::printf("finish_at %.2f\nclear_at %.2f\n", finishAt, clearAt);
  std::printf("course %u run, one frame: median %.3f ms, p99 %.3f ms (%zu frames)\n", course,
              Percentile(ballFrames, 0.5), Percentile(ballFrames, 0.99), ballFrames.size());
  std::printf("start to the home screen: %.1f ms of compute\n", startToHome);
  return status;
}
