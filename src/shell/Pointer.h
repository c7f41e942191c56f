#pragma once
// The software mouse pointer of the menus and the awards screen.
#include <cstdint>

#include "platform/Graphics.h"

namespace orbane {

struct PointerState {
  int x = 0;
  int y = 0;
  int tx = 0;  // the trail that follows the pointer
  int ty = 0;
  float r = 20.0f;  // click animation radius, 20 at rest
  bool clicking = false;
};

// Menus: the mouse movement scaled by the game speed (x 1.2); the trail closes in by a fifth of
// the distance per 20 ms.
void MovePointerMenus(PointerState& p, int dx, int dy, float speedFactor, float frameFactor, int width, int height);
// Awards screen: raw movement, and a trail that closes in by an eighth.
void MovePointerAwards(PointerState& p, int dx, int dy, float frameFactor, int width, int height);
void DrawPointer(DrawSurface& surface, const PointerState& p, uint32_t tick);

}  // namespace orbane
