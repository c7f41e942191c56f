#pragma once
// The ground under everything: the tile map of the running mission, the tile definitions that give
// every tile its height field and water marks, their files, and the small queries that every
// moving thing asks each frame.
//
// A tile is 400 x 400 world units, cut into 8 x 8 cells of 50; its height field has 9 x 9 vertices,
// vertex 8 being the tile's own copy of its right (bottom) edge.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "databuild/MapBuilder.h"
#include "platform/Files.h"

namespace orbane {

constexpr int kTileSize = 400;
constexpr int kCellSize = 50;
constexpr int kTileVertices = 9;  // per side
constexpr int kTileDefBytes = kTileVertices * kTileVertices * 4;
constexpr int kMaxTileDefs = 255;
constexpr int kMaxMapSize = 255;

struct TerrainVertex {
  uint16_t height = 0;
  uint8_t kind = 0;  // 0 ground, 1 shallow water, 2 deep water
  uint8_t reserved = 0;
};

enum class VertexKind : uint8_t { Ground = 0, Shallow = 1, Deep = 2 };

struct TileDef {
  // Column-major like the map: vertex (vx, vy) at vx * 9 + vy.
  std::array<TerrainVertex, kTileVertices * kTileVertices> vertices{};
  TerrainVertex& At(int vx, int vy) { return vertices[static_cast<size_t>(vx * kTileVertices + vy)]; }
  const TerrainVertex& At(int vx, int vy) const { return vertices[static_cast<size_t>(vx * kTileVertices + vy)]; }
};

// What a 50-unit cell is, from the kinds of its four corners.
enum class TerrainKind : uint8_t { Land = 0, Water = 1, DeepWater = 2, Shore = 3 };

struct TerrainState {
  uint8_t MapSizeX = 0;
  uint8_t MapSizeY = 0;
  // 256 x 256 cells of {picture number, tile definition number}; cell (tx, ty) at tx * 512 + ty * 2.
  std::array<uint8_t, 256 * 256 * 2> TileMap{};
  // 1..255; entry 0 stays all zero and stands for flat land.
  std::array<TileDef, kMaxTileDefs + 1> TileDefs{};
  uint16_t TileDefCount = 0;
  uint16_t TerrainPictureCount = 0;  // the pictures themselves are GraphicsState::terrain

  uint8_t PictureAt(int tx, int ty) const { return TileMap[static_cast<size_t>(tx * 512 + ty * 2)]; }
  uint8_t TileDefAt(int tx, int ty) const { return TileMap[static_cast<size_t>(tx * 512 + ty * 2 + 1)]; }
  void SetCell(int tx, int ty, uint8_t picture, uint8_t tileDef) {
    TileMap[static_cast<size_t>(tx * 512 + ty * 2)] = picture;
    TileMap[static_cast<size_t>(tx * 512 + ty * 2 + 1)] = tileDef;
  }
};

// --- Queries. Points outside the map, and map cells naming a definition the mission did not load,
// read as flat land of height 0: nothing ever reads outside the tables.

// Height at the point given by its parts: tile column and row, vertex column and row (0..8) and the
// fractions 0..49 inside the cell. Bilinear inside the cell, exact at the vertices.
uint16_t TerrainHeight(const TerrainState& t, int tileX, int tileY, int vx, int vy, int fx, int fy);
// The same for an integer world point.
uint16_t TerrainHeightAt(const TerrainState& t, int32_t x, int32_t y);
TerrainKind TerrainClass(const TerrainState& t, int tileX, int tileY, int vx, int vy);
TerrainKind TerrainClassAt(const TerrainState& t, int32_t x, int32_t y);
// Height at point 1 minus height at point 2, in 16 bits.
int16_t HeightDifference(const TerrainState& t, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Degrees into [0, 360).
double WrapAngle(float a);
// Heading in degrees from point 1 towards point 2 (0 up the screen, clockwise); equal points give 180.
float BearingTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// True only when |heading - BearingTo(x1, y1, x2, y2)| is surely at least gap, decided without the
// arc tangent; false when it may be less (then the exact bearing decides). Targeting asks this of
// every entity in sight each frame, and the answer is nearly always "not closer".
bool BearingGapAtLeast(float heading, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double gap);

// --- Files.

// "DATA\Terrain" + t + ".ehm"
std::string TileDefFileName(int terrainSet);
// "GRAPHICS\Terrain" + t + ".vtd"
std::string TerrainDatabaseName(int terrainSet);

std::vector<uint8_t> EncodeTileDefs(const std::vector<TileDef>& defs);
// Fills definitions 1..count from the first count records and sets TileDefCount; bytes after them
// are ignored. A count above 255 or fewer bytes than the records need throws GameError naming
// fileName, leaving out as it was.
void ParseTileDefs(const uint8_t* data, size_t size, int count, TerrainState& out, const std::string& fileName);
// Reads "DATA\Terrain<t>.ehm" from the game tree.
void LoadTileDefs(const GamePaths& paths, int terrainSet, int count, TerrainState& out);

// The map block of the mission file: the two sizes, then the cells column by column.
std::vector<uint8_t> EncodeMapBlock(const TileMapData& map);
// Reads the block into MapSizeX, MapSizeY and TileMap (the rest of the table is cleared) and
// returns the bytes it took. Throws GameError naming fileName when the data ends inside the block,
// leaving out as it was.
size_t ReadMapBlock(const uint8_t* data, size_t size, TerrainState& out, const std::string& fileName);

}  // namespace orbane
