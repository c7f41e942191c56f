#pragma once
// Which key a gamepad button also presses, for the game's state at this moment.
#include "platform/Gamepad.h"

namespace orbane {

class Game;

// In a mission: Start pauses, Back suspends, Y switches the radio, the shoulders step the bands and
// the D-pad's sides zoom the radar, each through the key bound to it. In the menus Start shows the
// awards and Back goes back, except while a binding waits for its key: then every button is only
// itself, so that it can be bound.
GamepadActionKeys GamepadKeysFor(const Game& game);

}  // namespace orbane
