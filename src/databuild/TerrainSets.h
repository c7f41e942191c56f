#pragma once
// The terrain sets of the game: for every set t, the pictures "GRAPHICS\Terrain<t>.vtd" (Deska1..N)
// and the matching tile definitions "DATA\Terrain<t>.ehm", drawn from content/terrain/terrains.json.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "databuild/MapBuilder.h"
#include "databuild/TerrainArt.h"

namespace orbane {

// The sets every mission may name; BuildTileMap accepts these numbers.
constexpr int kTerrainSetCount = 4;

struct TerrainSetData {
  TerrainLook look;
  std::vector<TileDef> defs;         // definition k + 1 = catalogue entry k
  std::vector<AgfPixels> pictures;   // picture k + 1 likewise
};

// Reads content/terrain/terrains.json; throws GameError naming the file on anything amiss, and when
// its sets are not exactly 1..kTerrainSetCount.
std::vector<TerrainLook> LoadTerrainLooks(const std::filesystem::path& content);
TerrainSetData BuildTerrainSet(const TerrainLook& look);
void BuildTerrainSets(const std::filesystem::path& content, const std::filesystem::path& out);

// A picture of part of a map as the game would draw it, 128 pixels a tile, 0xAARRGGBB.
std::vector<uint32_t> RenderMapPreview(const TerrainSetData& set, const TileMapData& map, int tx0, int ty0,
                                       int tilesX, int tilesY);

}  // namespace orbane
