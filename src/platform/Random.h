#pragma once
#include <cstdint>

namespace orbane {

// One generator for the whole game: seeded from the clock at start-up, or with a fixed seed in
// headless runs so that they repeat exactly.
class Random {
 public:
  explicit Random(uint32_t seed = 1) : state_(seed) {}
  void Seed(uint32_t seed) { state_ = seed; }
  uint32_t Seed() const { return state_; }
  // An integer in [0, n); 0 for n <= 0.
  int32_t Next(int32_t n);
  // A float in [0, 1).
  double NextDouble();

 private:
  uint32_t NextRaw();
  uint32_t state_;
};

}  // namespace orbane
