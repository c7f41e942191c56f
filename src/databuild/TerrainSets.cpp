/*
 * Builds the game's terrain sets from content/terrain/terrains.json. Each set's look is parsed and
 * checked, and every catalogue tile is drawn with it in parallel. The results are written as one
 * picture archive (GRAPHICS\Terrain<t>.vtd) and one definitions file (DATA\Terrain<t>.ehm) per
 * set. RenderMapPreview reuses the built pictures to paste map tiles side by side.
 */
#include "databuild/TerrainSets.h"

#include <fstream>

#include "databuild/BuildPool.h"
#include "databuild/DataFiles.h"
#include "databuild/VtdWriter.h"
#include "platform/Errors.h"

namespace orbane {
namespace fs = std::filesystem;

std::vector<TerrainLook> LoadTerrainLooks(const fs::path& content) {
  fs::path file = content / "terrain" / "terrains.json";
  std::ifstream in(file);
  if (!in) throw GameError("cannot open " + file.string());
  nlohmann::json j;
  try {
    // Comments in the JSON are allowed; any parse error is rethrown as a GameError that names the
    // file.
    j = nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    throw GameError(file.string() + ": " + e.what());
  }
  if (!j.contains("sets") || !j["sets"].is_array()) throw GameError(file.string() + ": no \"sets\" list");
  std::vector<TerrainLook> looks;
  for (const auto& s : j["sets"]) looks.push_back(ParseTerrainLook(s, file.string()));
  // The count is checked only after every set has parsed, so a bad entry reports its own error
  // first; set i must then carry number i + 1.
  if (looks.size() != kTerrainSetCount) throw GameError(file.string() + ": expected " + std::to_string(kTerrainSetCount) + " sets");
  for (size_t i = 0; i < looks.size(); ++i)
    if (looks[i].number != static_cast<int>(i + 1))
      throw GameError(file.string() + ": sets must be numbered 1.." + std::to_string(kTerrainSetCount) + " in order");
  return looks;
}

TerrainSetData BuildTerrainSet(const TerrainLook& look) {
  const auto& cat = TileCatalogue();
  TerrainSetData set;
  set.look = look;
  // Both vectors are sized before ParallelFor so each worker writes only its own slot and nothing
  // reallocates while the tiles are built.
  set.defs.resize(cat.size());
  set.pictures.resize(cat.size());
  // Tiles are independent of each other.
  ParallelFor(cat.size(), [&](size_t i) {
    BuiltTile t = BuildTile(look, cat[i]);
    set.defs[i] = t.def;
    set.pictures[i] = std::move(t.picture);
  });
  return set;
}

void BuildTerrainSets(const fs::path& content, const fs::path& out) {
  MakeDataDirectory(out / "DATA");
  MakeDataDirectory(out / "GRAPHICS");
  for (const TerrainLook& look : LoadTerrainLooks(content)) {
    TerrainSetData set = BuildTerrainSet(look);
    VtdWriter vtd;
    // Names are 1-based, so Deska<k> is picture k, matching definition k and catalogue entry k -
    // 1.
    for (size_t i = 0; i < set.pictures.size(); ++i) vtd.AddImage("Deska" + std::to_string(i + 1), set.pictures[i]);
    std::string t = std::to_string(look.number);
    vtd.WriteFile(out / "GRAPHICS" / ("Terrain" + t + ".vtd"));
    WriteDataFile(out / "DATA" / ("Terrain" + t + ".ehm"), EncodeTileDefs(set.defs));
  }
}

std::vector<uint32_t> RenderMapPreview(const TerrainSetData& set, const TileMapData& map, int tx0, int ty0,
                                       int tilesX, int tilesY) {
  int w = tilesX * 128, h = tilesY * 128;
  // Every pixel starts opaque black; it stays so for cells off the map or whose picture number is
  // 0 or past the set's pictures.
  std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h), 0xFF000000u);
  for (int tx = 0; tx < tilesX; ++tx)
    for (int ty = 0; ty < tilesY; ++ty) {
      int mx = tx0 + tx, my = ty0 + ty;
      if (mx < 0 || my < 0 || mx >= map.sizeX || my >= map.sizeY) continue;
      // The cell's first value is taken as a 1-based picture number.
      int p = map.At(mx, my)[0];
      if (p < 1 || p > static_cast<int>(set.pictures.size())) continue;
      const AgfPixels& pic = set.pictures[static_cast<size_t>(p - 1)];
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
          px[static_cast<size_t>((ty * 128 + y) * w + tx * 128 + x)] = pic.argb[static_cast<size_t>(y * 128 + x)];
    }
  return px;
}

}  // namespace orbane
