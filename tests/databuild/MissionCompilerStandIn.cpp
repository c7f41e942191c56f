// Until the terrain code joins this tree, the mission compiler's two terrain calls get a minimal
// stand-in here: every painted character is one tile with picture and definition 1, and the map
// block is laid out as the game reads it. With the terrain code present this file is empty.
#if !__has_include("world/Terrain.h")
#include <nlohmann/json.hpp>

#include "databuild/MapBuilder.h"
#include "platform/Errors.h"

namespace orbane {

TileMapData BuildTileMap(const nlohmann::json& mapSource, int terrainSet, const std::string& sourceName) {
  if (!mapSource.is_object() || !mapSource.contains("rows") || !mapSource["rows"].is_array() ||
      mapSource["rows"].empty())
    throw GameError(sourceName + ": map: \"rows\" must be a list of strings");
  const int margin = mapSource.value("margin", 3);
  TileMapData map;
  const auto& rows = mapSource["rows"];
  map.sizeX = static_cast<int>(rows[0].get<std::string>().size()) + 2 * margin;
  map.sizeY = static_cast<int>(rows.size()) + 2 * margin;
  map.cells.assign(static_cast<size_t>(map.sizeX * map.sizeY), {1, 1});
  (void)terrainSet;
  return map;
}

std::vector<uint8_t> EncodeMapBlock(const TileMapData& map) {
  std::vector<uint8_t> out = {static_cast<uint8_t>(map.sizeX), static_cast<uint8_t>(map.sizeY)};
  for (int tx = 0; tx < map.sizeX; ++tx)
    for (int ty = 0; ty < map.sizeY; ++ty) {
      out.push_back(map.At(tx, ty)[0]);
      out.push_back(map.At(tx, ty)[1]);
    }
  return out;
}

}  // namespace orbane
#endif
