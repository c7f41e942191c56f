/*
 * Maps a settings row to a bar position, and a bar position to the squared share of volume left.
 */
#include "audio/MusicVolume.h"

#include <algorithm>
#include <cmath>

namespace orbane {

int32_t MusicBarPositionForRow(int row, int32_t barMax, int rows) {
  if (rows <= 0) return 0;
  return static_cast<int32_t>(std::nearbyint(static_cast<double>(row) * barMax / rows));
}

float MusicGainForBarPosition(int32_t position, int32_t barMax) {
  if (barMax <= 0) return 0;
  // For example, position 32768 gives a share of about 0.5 and a gain of about 0.25.
  const double share = std::clamp(static_cast<double>(barMax - position) / barMax, 0.0, 1.0);
  return static_cast<float>(share * share);
}

}  // namespace orbane
