#pragma once
// While no mission time may pass (paused, in the menus, or the game not in front), every mission
// time stamp is moved forward by the length of the frame. Code that keeps a time stamp measured
// against FrameTick registers it here once.
#include <cstdint>
#include <functional>
#include <vector>

namespace orbane {

class FrozenClock {
 public:
  // Stamps that are always running (message age, key-repeat stamps, ...): always shifted.
  void RegisterAlways(uint32_t* stamp) { always_.push_back(stamp); }
  // Stamps where 0 means "not running": shifted only while nonzero.
  void RegisterIfRunning(uint32_t* stamp) { ifRunning_.push_back(stamp); }
  // Whole lists (the entities' stamps): called with the shift.
  void RegisterShifter(std::function<void(uint32_t)> shifter) { shifters_.push_back(std::move(shifter)); }

  void Shift(uint32_t delta) const {
    for (uint32_t* s : always_) *s += delta;
    for (uint32_t* s : ifRunning_)
      if (*s != 0) *s += delta;
    for (const auto& f : shifters_) f(delta);
  }

 private:
  std::vector<uint32_t*> always_;
  std::vector<uint32_t*> ifRunning_;
  std::vector<std::function<void(uint32_t)>> shifters_;
};

}  // namespace orbane
