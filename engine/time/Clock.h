#pragma once
// Where the frame loop reads the time. RealClock follows the machine's monotonic clock and sleeps for the
// frame cap; SimulatedClock advances exactly one frame per step and never sleeps (headless runs, tests).
#include <memory>

namespace eng {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds since the clock was made.
  virtual double Now() const = 0;
  /// Called once at the start of every frame; the simulated clock moves on by one frame here.
  virtual void BeginFrame(double frameSeconds) = 0;
  /// Waits until Now() reaches t (the real clock only).
  virtual void SleepUntil(double t) = 0;
  virtual bool IsSimulated() const = 0;
};

class RealClock final : public Clock {
 public:
  RealClock();
  double Now() const override;
  void BeginFrame(double) override {}
  void SleepUntil(double t) override;
  bool IsSimulated() const override { return false; }

 private:
  long long m_startNs;
};

class SimulatedClock final : public Clock {
 public:
  double Now() const override { return m_now; }
  void BeginFrame(double frameSeconds) override { m_now += frameSeconds; }
  void SleepUntil(double) override {}
  bool IsSimulated() const override { return true; }
  /// Moves the clock without a frame (tests of real-time waits that must not depend on frames).
  void Advance(double seconds) { m_now += seconds; }

 private:
  double m_now = 0;
};

}  // namespace eng
