#pragma once
// To the nearest integer, ties to even: how the game turns every position, angle and height into
// a whole number. Thousands of times a frame, so it stays inline; on x86-64 it is the one
// instruction the library's lrint is made of (the same result for every value, NaN included).
#include <cmath>
#include <cstdint>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace orbane {

inline int32_t RoundToInt(double v) {
#if defined(__x86_64__)
  return static_cast<int32_t>(_mm_cvtsd_si64(_mm_set_sd(v)));
#else
  return static_cast<int32_t>(std::lrint(v));
#endif
}

// The same to 64 bits.
inline int64_t RoundToInt64(double v) {
#if defined(__x86_64__)
  return _mm_cvtsd_si64(_mm_set_sd(v));
#else
  return std::llrint(v);
#endif
}

}  // namespace orbane
