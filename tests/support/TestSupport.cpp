/*
 * Gives each test a folder of its own and a clean engine to run frames on. The engine's state is
 * global, so a Sim clears it through ResetEngine both when it starts and when it ends, and Sims
 * must follow one another rather than overlap. Its run methods step the loop one frame at a time.
 */
#include "tests/support/TestSupport.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "engine/time/Application.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

namespace mtest {

std::filesystem::path ScratchDir(const std::string& hint) {
  static std::atomic<int> counter{0};
  const char* env = std::getenv("MOSSGROVE_TEST_TMP");
  std::filesystem::path base = env ? env : std::filesystem::temp_directory_path() / "mossgrove-tests";
  // The process id keeps test programs running side by side apart, and the counter keeps calls
  // within one program apart.
  auto dir = base / (hint + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // Process ids are reused, so a folder left by an earlier run may have this name.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path SourceDir() {
  return MOSSGROVE_SOURCE_DIR;
}

void ResetEngine() {
  eng::Routines::Reset();
  eng::tween::Reset();
  eng::rx::Scheduler::Reset();
  eng::World::Shutdown();
  eng::DestroyQueue::Flush(1e18);
  eng::Time::Reset();
  eng::Application::Reset();
  eng::Application::SetTargetFrameRate(30);
}

Sim::Sim() : m_loop(m_clock) {
  ResetEngine();
}
Sim::~Sim() {
  ResetEngine();
}

void Sim::RunFrames(int n) {
  for (int i = 0; i < n; ++i) m_loop.RunFrame();
}

void Sim::RunSeconds(double seconds) {
  // The small slack keeps rounding in the summed frame times from costing an extra frame.
  double end = eng::Time::time() + seconds - 1e-9;
  // The guard ends the loop when game time stands still.
  for (int guard = 0; eng::Time::time() < end && guard < 1000000; ++guard) m_loop.RunFrame();
}

}  // namespace mtest
