#pragma once
// The terrain tile catalogue and the code that draws a tile and computes its height field.
//
// Every tile is described by the material at its four corners (land, or one overlay: sea, lake,
// hills or forest) and by an optional man-made feature (road, railway, runway, pad, town). All the
// noise is periodic with the tile, and corner blends are smooth, so that any two tiles whose
// shared corners agree meet without a seam, in the picture and in the heights alike.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/GraphicsDb.h"
#include "world/Terrain.h"

namespace orbane {

enum class Overlay : uint8_t { None, Sea, Lake, Hills, Forest };
enum class Feature : uint8_t { None, Road, Rail, Crossing, Runway, Helipad, Apron, Town };

// Corner bits: 1 top-left, 2 top-right, 4 bottom-right, 8 bottom-left.
// Side bits (feature masks): 1 up, 2 right, 4 down, 8 left.
constexpr uint8_t kSideN = 1, kSideE = 2, kSideS = 4, kSideW = 8;

struct TileKind {
  Overlay overlay = Overlay::None;
  uint8_t corners = 0;  // which corners carry the overlay
  Feature feature = Feature::None;
  // Road: the sides it leaves by. Rail: its two sides. Crossing: the road's two sides (the railway
  // takes the other two). Runway: the sides where the runway goes on (an end piece has one).
  uint8_t mask = 0;
  int variant = 0;
  std::string Name() const;
  bool operator==(const TileKind&) const = default;
};

// The same list, in the same order, for every terrain set: entry i is picture and definition i + 1.
const std::vector<TileKind>& TileCatalogue();
// 1-based number of a kind in the catalogue, 0 when it has none.
int FindTile(const TileKind& kind);
// How many full-overlay, plain-land and town variants the catalogue holds.
int VariantCount(Overlay overlay, Feature feature);

struct Rgb {
  float r = 0, g = 0, b = 0;
};

// One terrain set's look, read from content/terrain/terrains.json.
struct TerrainLook {
  int number = 0;
  std::string name;
  uint32_t seed = 1;
  std::array<Rgb, 3> land{};  // base, light patches, dark patches
  Rgb beach{}, bank{};        // beside the sea, beside lakes
  int landHeight = 30, waterHeight = 12;
  float relief = 6;  // height noise of open land
  std::array<Rgb, 3> forestFloor{}, crowns{};
  std::string crownShape = "round";  // round, conifer, palm
  float snowOnCrowns = 0;
  Rgb hillLow{}, hillHigh{}, rock{}, peak{};
  int hillHeight = 260;
  bool peakCaps = false;
  Rgb lakeShallow{}, lakeDeep{}, seaShallow{}, seaDeep{}, foam{};
  bool frozenLakes = false;
  Rgb ice{};
  Rgb road{}, roadEdge{}, roadLine{}, ballast{}, sleeper{}, rail{}, concrete{}, marking{}, padMark{};
  std::vector<Rgb> roofs;
  Rgb yard{};
};

TerrainLook ParseTerrainLook(const nlohmann::json& j, const std::string& source);

struct BuiltTile {
  TileDef def;
  AgfPixels picture;  // 128 x 128
};

BuiltTile BuildTile(const TerrainLook& look, const TileKind& kind);

}  // namespace orbane
