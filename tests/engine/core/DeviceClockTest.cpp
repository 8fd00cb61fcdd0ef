// The device clock: the system's, or on a simulated run a start plus the game's unscaled seconds.
#include <gtest/gtest.h>

#include "engine/core/DeviceClock.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(DeviceClock, FromAStartItMovesWithTheUnscaledGameSecondsOnly) {
  mtest::Sim sim;
  eng::DeviceClock::StartAt(1000);
  EXPECT_EQ(eng::DeviceClock::Now(), 1000);
  eng::Time::SetTimeScale(2.5f);  // the replay speed-up does not run the device clock faster
  sim.RunFrames(61);              // 2.03 s
  EXPECT_EQ(eng::DeviceClock::Now(), 1002);
  eng::DeviceClock::UseSystem();
  const std::time_t system = std::time(nullptr);
  EXPECT_LE(std::abs(eng::DeviceClock::Now() - system), 1);
  EXPECT_FALSE(eng::DeviceClock::start().has_value());
}

}  // namespace
