#pragma once
// The radar in the bottom-left corner: a round face with a rotating sweep (mode 1) or a square map
// with two scanning lines (mode 2), centred on the helicopter with north up. Its geometry comes
// from the size of the face picture, so any face art works.
#include <cstdint>

#include "platform/Graphics.h"

namespace orbane {

class Game;

// Everything the mapping of world points onto the radar depends on.
struct RadarView {
  uint8_t mode = 1;
  int faceWidth = 0;   // PW: pattern width of the face of the mode
  int faceHeight = 0;  // PH
  int screenHeight = 0;
  int range = 20;  // world units per radar pixel, already scaled for mode 2, at least 1
  float playerX = 0, playerY = 0;
  // The size unit of the marks; they grow as the radar zooms in.
  int MarkUnit() const { return 140 - range; }
  Point Centre() const { return {faceWidth / 2, screenHeight - faceHeight / 2}; }
};

// The view for the current frame. Mode 2 shows two and a half times the stored range.
RadarView MakeRadarView(const Game& game);

struct RadarMark {
  Point at;
  bool visible = false;
};
// The screen point of world point (x, y) and whether it lies inside the face: the inner rectangle
// in mode 2, the inner circle in mode 1.
RadarMark RadarPoint(const RadarView& view, float x, float y);

// Whether the radar shows anything but its face and rim this frame (destroyed helicopter and a few
// scripted mission moments blank it).
bool RadarContentsShown(const Game& game);

// The face, sweep, checkpoints, projectiles, entities, the helicopter and the rim.
void DrawRadar(Game& game);

}  // namespace orbane
