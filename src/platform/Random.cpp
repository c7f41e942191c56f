#include "platform/Random.h"

namespace orbane {

uint32_t Random::NextRaw() {
  // A plain 32-bit linear congruential step: cheap, and identical on every machine.
  state_ = state_ * 134775813u + 1u;
  return state_;
}

int32_t Random::Next(int32_t n) {
  if (n <= 0) return 0;
  return static_cast<int32_t>((static_cast<uint64_t>(NextRaw()) * static_cast<uint32_t>(n)) >> 32);
}

double Random::NextDouble() { return NextRaw() / 4294967296.0; }

}  // namespace orbane
