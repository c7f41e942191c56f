#pragma once
// What the windowed game reads and decodes on another thread while its window opens: the sound
// effects and the start-up pictures. Handing them to the devices stays with the main thread.
#include "audio/WaveList.h"
#include "shell/Game.h"
#include "world/PictureReadAhead.h"

namespace orbane {

struct ReadAhead {
  DecodedWaveList sounds;
  DecodedPictures pictures;
};

ReadAhead ReadAheadForStartUp(const GamePaths& paths);

// StartUp, taking the start-up pictures from those read ahead (null: reads them itself).
void StartUp(Game& game, const DecodedPictures* pictures);

}  // namespace orbane
