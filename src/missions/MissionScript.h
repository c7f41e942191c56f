#pragma once
// The mission's own logic, once per frame: the rules of the running mission, the talk queue, the
// checkpoint arrow, the outcome, the clock.
namespace orbane {

class Game;

// Part of the mission start, before the mission file is read.
void ResetMissionScript(Game& game);
// After the world and the weather are drawn, before the instruments.
void MissionFrame(Game& game);

}  // namespace orbane
