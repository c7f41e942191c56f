/*
 * Reads the monotonic clock in milliseconds and keeps only the low 32 bits.
 */
#include "platform/Clock.h"

#include <chrono>

namespace orbane {

uint32_t SystemClock::Tick() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace orbane
