#pragma once
// The render tests' fixture: one hidden 540 × 960 window on SDL's offscreen driver for the whole program,
// the GL renderer on it, a simulated frame loop per test, and the comparison of a drawn frame with a
// reference picture in tests/render/ref/. Canvas scenes (engine/ui) use the same fixture: build the scene,
// call Draw() or run frames with Capture(), then ExpectMatchesReference.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace mtest {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
  bool empty() const { return rgba.empty(); }
  /// The pixel at x, y (top-left origin) as 0xRRGGBBAA.
  uint32_t At(int x, int y) const;
};

/// How far a frame may stray from its reference: a pixel differs when a channel is off by more than
/// `channel`; the test fails when more than `fraction` of the pixels differ.
struct Tolerance {
  int channel = 24;
  double fraction = 0.004;
};

class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  /// True when the window and the GL renderer are running (otherwise the test is skipped).
  static bool haveGl();
  Sim& sim() { return *m_sim; }

  /// Runs one frame of the loop (input, update, render) and returns what the window shows.
  Picture Draw();
  /// Runs `frames` frames and returns the last one.
  Picture DrawAfter(int frames);
  /// Closes the window and the renderer and opens both again: a new GL context. False when that fails.
  static bool ReopenWindow();

  /// Compares with tests/render/ref/<name>.png. On a mismatch (or a missing reference) the actual
  /// picture and a difference picture are written to the output folder and the test fails.
  void ExpectMatchesReference(const Picture& actual, const std::string& name, Tolerance tol = {});

 private:
  std::unique_ptr<Sim> m_sim;
};

}  // namespace mtest
