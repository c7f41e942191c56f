#pragma once
// Turning the chosen mission into a running one.
namespace orbane {

class Game;

// Resets the mission's state, reads its objectives, mission file, terrain set and entity files,
// places the player and switches the game to the mission, paused (missions 8 and 17 run at once).
// `missionRow` is the selected row of the mission list; its low byte is the mission number.
// A missing or malformed file throws GameError naming it; GameState is then unchanged.
void StartMise(Game& game, int missionRow);
// The music of the mission by its number, from a fresh piece and playing (the decision of a mission
// stops the player, which then moves on only when asked to play). Also run when a suspended
// mission is continued.
void MissionMusic(Game& game);
// Mission 20's graphite bombs: four, or three, two or one for the marksman awards 3, 4 and 5 (the
// last of them held decides); the count also goes to ScriptStep for the talk, and an objectives line
// tells it.
void LoadGraphiteBombs(Game& game);

}  // namespace orbane
