#pragma once
// The mission's own logic, once per frame: the rules of the running mission, the talk queue, the
// checkpoint arrow, the outcome, the clock.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "entities/Records.h"

namespace orbane {

class Game;
struct SVehicle;

// Part of the mission start, before the mission file is read. MissionNumber must already hold the
// mission chosen; the objectives of that mission are loaded here.
void ResetMissionScript(Game& game);
// After the world and the weather are drawn, before the instruments.
void MissionFrame(Game& game);

// --- What the rules do. Texts are bilingual "English|Czech" in UTF-8, as written in the rules.

void Win(Game& game);
void Lose(Game& game);
// A message of the given kind in the language in use, with the message beep (SayQuiet: without).
void Say(Game& game, std::string_view text, uint8_t kind);
void SayQuiet(Game& game, std::string_view text, uint8_t kind);
// Award k (1..50) goes into the current pilot's record, and the pilot is told, once the mission
// is won: a rule after the granting one, or a later frame, may still lose it and the award with it.
void GrantAward(Game& game, int award);
// Line i (0-based) of the objectives becomes done; a line already done, or past the end, stays.
void MarkObjectiveDone(Game& game, size_t line);
// Appends every line of "MISSIONS\Mission" + name + ".tlk" to the talk queue. A missing file
// throws GameError, as any missing data file does; a line without its time and kind codes is
// queued as it stands and named (file and line) on the error stream.
void LoadTalk(Game& game, std::string_view name);
// Shows the first queued talk line once its time code x unit is below elapsed; one line a frame.
void TalkStep(Game& game, uint32_t unit, int64_t elapsed);
// Loads "MISSIONS\Mission" + MissionNumber + ".ebj" into the objectives, every line open, and
// measures the widest. No file, no objectives.
void LoadObjectives(Game& game);
// The mission's checkpoint route is complete: its last checkpoint has been reached.
bool RouteComplete(const Game& game);
// Each frame, the duel opponent now and then hunts the player and now and then flies off to a
// random point of its wander area.
void WanderStep(Game& game, SVehicle& entity);
// The window [from, to) ms after ScriptTimer (which must be set): when inside it, ScriptTimer is
// moved 100 ms back so the window cannot fire twice, and the answer is true.
bool ScriptWindow(Game& game, uint32_t from, uint32_t to);
// One swell of the drifting fog: a x sin(q degrees), q = (ms since the mark div period) mod cycle.
struct FogTerm {
  float amplitude;
  uint32_t period;
  uint32_t cycle;
};
// The fog thickens and thins in overlapping swells: FogDensity := base + the sum of the terms,
// measured from ScriptTimer (FrameTick itself while the mission has not set it).
void FogWave(Game& game, float base, std::span<const FogTerm> terms);
// A spawn point moved onto the map, inside its outer ring of tiles, where a rule would put it beyond
// (no map loaded: as it is). Entities born off the map never find the ground under them.
TPoint InsideMap(const Game& game, int32_t x, int32_t y);
// Puts a newcomer far out at a random bearing from the helicopter, heading straight at it, so it
// flies in from beyond the screen: (PlayerX + sin(a) D, PlayerY + cos(a) D), heading a + 180.
// Kept on the map (InsideMap) when the helicopter is near an edge.
void ArriveAtRandomBearing(Game& game, TVehicle& vehicle, double distance);

}  // namespace orbane
