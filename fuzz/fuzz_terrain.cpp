// A terrain definition file (.ehm) as a mission start reads it (the first byte is the count the
// mission asks for), then asked for heights and kinds all over a map that uses every definition.
#include <algorithm>
#include <memory>

#include "platform/Errors.h"
#include "world/Terrain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  if (size < 1) return 0;
  static const std::unique_ptr<TerrainState> terrain = std::make_unique<TerrainState>();
  TerrainState& t = *terrain;
  t.MapSizeX = 16;
  t.MapSizeY = 16;
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) t.SetCell(x, y, 0, static_cast<uint8_t>(x * 16 + y));
  try {
    ParseTileDefs(data + 1, size - 1, data[0], t, "fuzz.ehm");
    const std::vector<TileDef> defs(t.TileDefs.begin() + 1, t.TileDefs.begin() + 1 + t.TileDefCount);
    const std::vector<uint8_t> again = EncodeTileDefs(defs);
    if (again.size() > size - 1 || !std::equal(again.begin(), again.end(), data + 1)) std::abort();
  } catch (const GameError&) {
  }
  // Steps prime to the cell size reach every cell position over the tiles; a denser grid only
  // made each input slower. Tiles past the definitions read all hold the empty definition 0, so
  // only the first of them is asked, beside the map's edges.
  const int lastAsked = t.TileDefCount + 1;
  for (int32_t x = -60; x < 16 * kTileSize + 60; x += 97)
    for (int32_t y = -60; y < 16 * kTileSize + 60; y += 89) {
      const bool onMap = x >= 0 && y >= 0 && x < 16 * kTileSize && y < 16 * kTileSize;
      if (onMap && (x / kTileSize) * 16 + y / kTileSize > lastAsked) continue;
      (void)TerrainHeightAt(t, x, y);
      (void)TerrainClassAt(t, x, y);
    }
  (void)HeightDifference(t, -1, -1, 100000, 100000);
  return 0;
}
