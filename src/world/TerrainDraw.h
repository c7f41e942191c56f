#pragma once
// The ground layers of the mission picture (terrain tiles and craters) and the player's helicopter.
#include <cstdint>

namespace orbane {

class Game;

// A shadow colour dimmed by the night: base less round(darkness) steps, not below 0. Under the
// darkening blend a dimmer mask darkens less, so shadows fade as the night deepens.
uint32_t DarkenedColor(int32_t base, float darkness, int32_t step);

// The frame pass's ground layers and the player's draw entry.
void DrawTerrain(Game& game);
void DrawCraters(Game& game);
void DrawPlayerHelicopter(Game& game);

// Picks the helicopter's type and pictures for mission-list row `missionRow` (255: the cheat's).
void SelectPlayerHelicopter(Game& game, int missionRow);

// Where the terrain pass starts and ends: tile columns tx0..tx1 and rows ty0..ty1.
struct TileRange {
  int tx0 = 0, tx1 = 0, ty0 = 0, ty1 = 0;
};
TileRange TerrainTileRange(int32_t camX, int32_t camY, int screenWidth, int screenHeight, int mapSizeX, int mapSizeY);
// Whether the terrain-gaps cheat leaves tile (tx, ty) out.
constexpr bool TerrainGapSkips(int tx, int ty) { return (ty * (tx + 1)) % 3 == 0; }

}  // namespace orbane
