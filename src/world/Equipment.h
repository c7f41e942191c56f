#pragma once
// The player's weapons and special equipment (pivots on a cable, beacons, bombs, slow motion),
// and the pivots' own life on the cable.
namespace orbane {

class Game;

// Inside the player step, between the movement and the vertical control.
void PlayerEquipmentStep(Game& game);
// In the frame pass, after the craters and before the draw list: moves, lands and draws the
// pivots and the cable between them.
void UpdatePivots(Game& game);
// The special move is asked for: its key or joystick button held, or forced by a malfunction.
bool SpecialActionRequested(const Game& game);

}  // namespace orbane
