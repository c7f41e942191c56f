#pragma once
// Turns the map section of a mission source into the mission file's tile map: which picture and
// which tile definition every tile of the map uses, for the mission's terrain set.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orbane {

struct TileMapData {
  int sizeX = 0;  // tiles, 1..255
  int sizeY = 0;
  // cells[tx * sizeY + ty] = {picture number, tile definition number}; 0 = nothing drawn / flat land.
  std::vector<std::array<uint8_t, 2>> cells;
  std::array<uint8_t, 2>& At(int tx, int ty) { return cells[static_cast<size_t>(tx * sizeY + ty)]; }
  const std::array<uint8_t, 2>& At(int tx, int ty) const { return cells[static_cast<size_t>(tx * sizeY + ty)]; }
};

// Throws GameError naming sourceName and what is wrong.
TileMapData BuildTileMap(const nlohmann::json& mapSource, int terrainSet, const std::string& sourceName);

}  // namespace orbane
