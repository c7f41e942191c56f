#pragma once
#include "shell/Game.h"

namespace orbane {

// The branches of the frame step, one per GameState.
void TitleFrame(Game& game);
void MenusFrame(Game& game);
void AwardsFrame(Game& game);
void RunningMissionFrame(Game& game);

// The iris value of the title screen at t ms after start-up: rises from 0 to 1200 and falls back
// to 0 every 3.6 s.
int TitleIris(uint32_t t);
// Which title picture shows at t: 0 the first picture, 1 the logo, 2 none.
int TitlePhase(uint32_t t);
// The award row under the pointer on the awards screen (rows 16 pixels apart from y = 63).
int AwardsPointerRow(int pointerY);

}  // namespace orbane
