#pragma once
// Shared helpers for the test programs: a fresh scratch folder per test, the repository root, and a
// simulated frame loop over a clean engine state.
#include <filesystem>
#include <string>

#include "engine/time/Clock.h"
#include "engine/time/FrameLoop.h"

namespace mtest {

/// A new empty folder under the build's test-tmp directory, unique to this call.
std::filesystem::path ScratchDir(const std::string& hint);

/// The whole content of a file (empty when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);

/// The repository root (for fixtures under tests/).
std::filesystem::path SourceDir();

/// Ends every object, timer, tween and routine and sets the clocks back to zero.
void ResetEngine();

/// A frame loop on a simulated clock at 30 frames per second, over a freshly reset engine. Its
/// destructor resets the engine again so tests never leak objects into each other.
class Sim {
 public:
  Sim();
  ~Sim();
  eng::FrameLoop& loop() { return m_loop; }
  eng::SimulatedClock& clock() { return m_clock; }
  void RunFrames(int n);
  /// Runs frames until game time has advanced by at least `seconds`.
  void RunSeconds(double seconds);

 private:
  eng::SimulatedClock m_clock;
  eng::FrameLoop m_loop;
};

}  // namespace mtest
