#pragma once
// The music volume. The settings keep it as a slider row, 1 (loudest) to 10 (silent); the game
// holds it as the position of a hidden bar of 0..65535 where 0 is loudest and the maximum silent
// (a mission reads and moves that bar). The bar's position becomes the gain of the music stream:
// the game never changes the desktop's own volumes.
#include <cstdint>

namespace orbane {

constexpr int32_t kMusicBarMax = 65535;
constexpr int kMusicVolumeRows = 10;

// round(row x maximum / rows), halves to even: row 1 gives 10 % of the bar, row 10 the maximum.
int32_t MusicBarPositionForRow(int row, int32_t barMax = kMusicBarMax, int rows = kMusicVolumeRows);
// The linear gain for a bar position: the remaining volume (maximum - position) as a share of the
// bar, squared, so that equal steps of the slider sound like equal steps in loudness. 0 at the
// maximum, 1 at 0.
float MusicGainForBarPosition(int32_t position, int32_t barMax = kMusicBarMax);

}  // namespace orbane
