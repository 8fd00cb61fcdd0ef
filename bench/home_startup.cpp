// Start-up figures of the real program: the wall time from process start to the home HUD open (the log
// line "Home HUD open"), and the process's peak resident memory at that moment. Two ways: headless on the
// simulated clock (pure compute: the splash's two seconds and every wait are simulated), and windowed on
// the real clock (SDL's offscreen driver when there is no display; the splash waits two real seconds).
// Each repetition is a fresh process on a preference folder that already holds a player record, so the
// start goes to home. Figures only: nothing here asserts a time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

namespace {

fs::path Game() {
  return fs::path(eng::platform::ExecutableDir()) / "mossgrove";
}

fs::path PrefDir() {
  static fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("mossgrove-bench-home-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// The child's peak resident set (VmHWM) in kibibytes, or -1.
long PeakRssKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

struct Start {
  bool reached = false;
  double seconds = 0;
  long peakKb = -1;
  std::string tail;  // the last output, for an error message
};

// Starts the program and reads its log from stderr until `marker` (or its end, or `limit` seconds); then
// ends it with SIGTERM (a normal end: the record is saved) and waits for it.
Start Run(const std::vector<std::string>& args, const std::string& marker, double limit) {
  Start out;
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return out;
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFd[1], 2);
    int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) ::dup2(devnull, 1);
    ::close(pipeFd[0]);
    ::close(pipeFd[1]);
    std::vector<char*> argv;
    std::string game = Game().string();
    argv.push_back(game.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(game.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFd[1]);
  std::string buffer;
  for (;;) {
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (elapsed > limit) break;
    pollfd p{pipeFd[0], POLLIN, 0};
    if (::poll(&p, 1, 5) <= 0) continue;
    char chunk[4096];
    ssize_t n = ::read(pipeFd[0], chunk, sizeof chunk);
    if (n <= 0) break;  // the program ended
    buffer.append(chunk, static_cast<size_t>(n));
    if (buffer.find(marker) != std::string::npos) {
      out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      out.peakKb = PeakRssKb(pid);
      out.reached = true;
      break;
    }
  }
  ::kill(pid, SIGTERM);
  // Drain what it still writes so it never blocks on a full pipe while ending.
  for (;;) {
    char chunk[4096];
    pollfd p{pipeFd[0], POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) break;
    ssize_t n = ::read(pipeFd[0], chunk, sizeof chunk);
    if (n <= 0) break;
    buffer.append(chunk, static_cast<size_t>(n));
  }
  ::close(pipeFd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  out.tail = buffer.size() > 600 ? buffer.substr(buffer.size() - 600) : buffer;
  return out;
}

// A player record in the preference folder: the first start goes to the first tutorial course and marks
// the folder, so every later start goes home.
bool PrepareRecord() {
  static bool ready = [] {
    std::vector<std::string> args = {"--headless", "--pref-dir", PrefDir().string(), "--lang", "en",
                                     "--seconds",  "12"};
    Run(args, "Scene state GameScene", 120);
    return fs::exists(PrefDir() / "preferences.json");
  }();
  return ready;
}

void StartToHome(benchmark::State& state, bool headless) {
  if (!fs::exists(Game())) {
    state.SkipWithError(("the program is not built: " + Game().string()).c_str());
    return;
  }
  if (!PrepareRecord()) {
    state.SkipWithError("no player record could be made");
    return;
  }
  if (!headless) ::setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") ? "x11" : "offscreen", 0);
  // The marker is an info line of the log on stderr, so the program runs at its normal log level.
  std::vector<std::string> args = {headless ? "--headless" : "--windowed", "--pref-dir", PrefDir().string()};
  long peak = 0;
  for (auto _ : state) {
    Start s = Run(args, "Home HUD open", 60);
    if (!s.reached) {
      state.SkipWithError(("home was not reached: " + s.tail).c_str());
      return;
    }
    state.SetIterationTime(s.seconds);
    peak = std::max(peak, s.peakKb);
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
}

void BM_StartToHomeHeadless(benchmark::State& state) {
  StartToHome(state, true);
}
void BM_StartToHomeWindowed(benchmark::State& state) {
  StartToHome(state, false);
}

BENCHMARK(BM_StartToHomeHeadless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_StartToHomeWindowed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
