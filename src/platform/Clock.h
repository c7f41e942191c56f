#pragma once
#include <cstdint>

namespace orbane {

// A 32-bit millisecond tick that wraps around, as every time stamp in the game is compared
// with unsigned differences against it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t Tick() = 0;
};

// Milliseconds of the monotonic system clock, truncated to 32 bits.
class SystemClock final : public Clock {
 public:
  uint32_t Tick() override;
};

// Headless runs and tests move time by hand. It starts above 0 because 0 means "timer not running".
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(uint32_t start = 1000) : now_(start) {}
  uint32_t Tick() override { return now_; }
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t tick) { now_ = tick; }

 private:
  uint32_t now_;
};

}  // namespace orbane
