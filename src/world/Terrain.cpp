#include "world/Terrain.h"

#include <cmath>

#include "platform/Errors.h"

namespace orbane {
namespace {

// The definition under a map cell, or the all-zero entry 0 (flat land) for a cell off the map or
// one that names a definition this mission did not load.
const TileDef& DefAt(const TerrainState& t, int tileX, int tileY) {
  if (tileX < 0 || tileY < 0 || tileX >= t.MapSizeX || tileY >= t.MapSizeY) return t.TileDefs[0];
  int d = t.TileDefAt(tileX, tileY);
  if (d > t.TileDefCount) return t.TileDefs[0];
  return t.TileDefs[static_cast<size_t>(d)];
}

int ClampVertex(int i) { return i < 8 ? i : 8; }

bool ValidParts(int vx, int vy) { return vx >= 0 && vy >= 0 && vx <= 8 && vy <= 8; }

// Splits a world coordinate; negative coordinates land on tile -1, which is off the map.
void Split(int32_t c, int& tile, int& vertex, int& fraction) {
  if (c < 0) {
    tile = -1;
    vertex = 0;
    fraction = 0;
    return;
  }
  tile = c / kTileSize;
  int r = c % kTileSize;
  vertex = r / kCellSize;
  fraction = r % kCellSize;
}

}  // namespace

uint16_t TerrainHeight(const TerrainState& t, int tileX, int tileY, int vx, int vy, int fx, int fy) {
  if (!ValidParts(vx, vy)) return 0;
  const TileDef& d = DefAt(t, tileX, tileY);
  int vx1 = ClampVertex(vx + 1), vy1 = ClampVertex(vy + 1);
  // Extended precision and the order of operations of the original arithmetic: first along Y in
  // both columns, then across.
  const uint16_t c00 = d.At(vx, vy).height, c01 = d.At(vx, vy1).height;
  const uint16_t c10 = d.At(vx1, vy).height, c11 = d.At(vx1, vy1).height;
  // A level cell (most of every map) blends to its corners' height exactly.
  if (c00 == c01 && c00 == c10 && c00 == c11) return c00;
  long double h00 = c00, h01 = c01;
  long double h10 = c10, h11 = c11;
  long double a = (h01 - h00) / 50.0L * fy + h00;
  long double b = (h11 - h10) / 50.0L * fy + h10;
  long double r = a + (b - a) / 50.0L * fx;
  // A blend of heights 0..65535 stays in that range; round half to even by hand, which is much
  // cheaper than the library call at this precision.
  if (!(r > 0)) return 0;
  if (r >= 65535) return 65535;
  auto whole = static_cast<int32_t>(r);
  long double frac = r - whole;
  if (frac > 0.5L || (frac == 0.5L && (whole & 1))) ++whole;
  return static_cast<uint16_t>(whole);
}

uint16_t TerrainHeightAt(const TerrainState& t, int32_t x, int32_t y) {
  int tx, vx, fx, ty, vy, fy;
  Split(x, tx, vx, fx);
  Split(y, ty, vy, fy);
  return TerrainHeight(t, tx, ty, vx, vy, fx, fy);
}

TerrainKind TerrainClass(const TerrainState& t, int tileX, int tileY, int vx, int vy) {
  if (!ValidParts(vx, vy)) return TerrainKind::Land;
  const TileDef& d = DefAt(t, tileX, tileY);
  int vx1 = ClampVertex(vx + 1), vy1 = ClampVertex(vy + 1);
  uint8_t k[4] = {d.At(vx, vy).kind, d.At(vx1, vy).kind, d.At(vx1, vy1).kind, d.At(vx, vy1).kind};
  // Open land or open water all round, as most cells are.
  if (k[0] == k[1] && k[0] == k[2] && k[0] == k[3])
    return k[0] == 0 ? TerrainKind::Land : k[0] == 2 ? TerrainKind::DeepWater : TerrainKind::Water;
  bool any = false, all = true, allDeep = true;
  for (uint8_t c : k) {
    any = any || c != 0;
    all = all && c != 0;
    allDeep = allDeep && c == 2;
  }
  if (allDeep) return TerrainKind::DeepWater;
  if (all) return TerrainKind::Water;
  if (any) return TerrainKind::Shore;
  return TerrainKind::Land;
}

TerrainKind TerrainClassAt(const TerrainState& t, int32_t x, int32_t y) {
  int tx, vx, fx, ty, vy, fy;
  Split(x, tx, vx, fx);
  Split(y, ty, vy, fy);
  return TerrainClass(t, tx, ty, vx, vy);
}

int16_t HeightDifference(const TerrainState& t, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  uint16_t d = static_cast<uint16_t>(TerrainHeightAt(t, x1, y1) - TerrainHeightAt(t, x2, y2));
  return static_cast<int16_t>(d);
}

double WrapAngle(float a) {
  double r = a;
  // Infinities and NaN would never leave the loops below; a heading that broke is taken as up.
  if (!std::isfinite(r)) return 0.0;
  // Stepping by whole turns is what keeps results bit for bit; far out of range, where that would
  // take thousands of steps, the exact remainder serves.
  if (std::fabs(r) > 360.0 * 64) r = std::fmod(r, 360.0);
  while (r < 0) r += 360.0;
  while (r >= 360.0) r -= 360.0;
  return r;
}

float BearingTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double base;
  if (x1 == x2) {
    base = y1 > y2 ? 270.0 : 90.0;
  } else {
    constexpr float kDegreesPerRadian = static_cast<float>(180.0 / 3.14159265358979323846);
    float q = static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1);
    base = std::atan(static_cast<double>(q)) * static_cast<double>(kDegreesPerRadian);
  }
  base += x1 > x2 ? 270.0 : 90.0;
  return static_cast<float>(WrapAngle(static_cast<float>(base)));
}

bool BearingGapAtLeast(float heading, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double gap) {
  if (x1 == x2) return false;
  // atan(q) ~ q (pi/4 + 0.273 (1 - |q|)) on [-1, 1], within 0.0039 rad (0.23 degrees); beyond, the
  // complement of the reciprocal's. The slack covers that and every rounding on the way.
  constexpr double kSlack = 0.5;
  constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
  const double q = static_cast<double>(static_cast<float>(y2 - y1) / static_cast<float>(x2 - x1));
  const auto approx = [](double v) { return v * (0.78539816339744831 + 0.273 * (1.0 - std::fabs(v))); };
  double a;
  if (std::fabs(q) <= 1.0) a = approx(q);
  else a = (q > 0 ? 1.5707963267948966 : -1.5707963267948966) - approx(1.0 / q);
  const double bearing = a * kDegreesPerRadian + (x1 > x2 ? 270.0 : 90.0);
  // Near north the exact bearing may wrap to the other end of the circle.
  if (bearing < kSlack || bearing > 360.0 - kSlack) return false;
  return std::fabs(static_cast<double>(heading) - bearing) - kSlack >= gap;
}

std::string TileDefFileName(int terrainSet) { return "DATA\\Terrain" + std::to_string(terrainSet) + ".ehm"; }
std::string TerrainDatabaseName(int terrainSet) { return "GRAPHICS\\Terrain" + std::to_string(terrainSet) + ".vtd"; }

std::vector<uint8_t> EncodeTileDefs(const std::vector<TileDef>& defs) {
  std::vector<uint8_t> out;
  out.reserve(defs.size() * kTileDefBytes);
  for (const TileDef& d : defs)
    for (const TerrainVertex& v : d.vertices) {
      out.push_back(static_cast<uint8_t>(v.height & 0xFF));
      out.push_back(static_cast<uint8_t>(v.height >> 8));
      out.push_back(v.kind);
      out.push_back(v.reserved);
    }
  return out;
}

void ParseTileDefs(const uint8_t* data, size_t size, int count, TerrainState& out, const std::string& fileName) {
  if (count < 0 || count > kMaxTileDefs)
    throw GameError(fileName + ": " + std::to_string(count) + " tile definitions asked for, at most 255 fit");
  size_t need = static_cast<size_t>(count) * kTileDefBytes;
  if (size < need)
    throw GameError(fileName + ": holds " + std::to_string(size / kTileDefBytes) + " whole tile definitions, " +
                    std::to_string(count) + " needed");
  for (int k = 0; k < count; ++k) {
    const uint8_t* p = data + static_cast<size_t>(k) * kTileDefBytes;
    TileDef& d = out.TileDefs[static_cast<size_t>(k + 1)];
    for (TerrainVertex& v : d.vertices) {
      v.height = static_cast<uint16_t>(p[0] | (p[1] << 8));
      v.kind = p[2];
      v.reserved = p[3];
      p += 4;
    }
  }
  out.TileDefCount = static_cast<uint16_t>(count);
}

void LoadTileDefs(const GamePaths& paths, int terrainSet, int count, TerrainState& out) {
  std::string name = TileDefFileName(terrainSet);
  std::vector<uint8_t> bytes = ReadBinaryFile(paths.Resolve(name));
  ParseTileDefs(bytes.data(), bytes.size(), count, out, name);
}

std::vector<uint8_t> EncodeMapBlock(const TileMapData& map) {
  if (map.sizeX < 1 || map.sizeX > kMaxMapSize || map.sizeY < 1 || map.sizeY > kMaxMapSize)
    throw GameError("map of " + std::to_string(map.sizeX) + " x " + std::to_string(map.sizeY) +
                    " tiles: each side must be 1..255");
  if (map.cells.size() != static_cast<size_t>(map.sizeX * map.sizeY))
    throw GameError("map cells do not match its size");
  std::vector<uint8_t> out;
  out.reserve(2 + map.cells.size() * 2);
  out.push_back(static_cast<uint8_t>(map.sizeX));
  out.push_back(static_cast<uint8_t>(map.sizeY));
  for (int tx = 0; tx < map.sizeX; ++tx)
    for (int ty = 0; ty < map.sizeY; ++ty) {
      out.push_back(map.At(tx, ty)[0]);
      out.push_back(map.At(tx, ty)[1]);
    }
  return out;
}

size_t ReadMapBlock(const uint8_t* data, size_t size, TerrainState& out, const std::string& fileName) {
  if (size < 2) throw GameError(fileName + ": ends before the map size");
  int sx = data[0], sy = data[1];
  size_t need = 2 + static_cast<size_t>(sx) * static_cast<size_t>(sy) * 2;
  if (size < need)
    throw GameError(fileName + ": ends inside the " + std::to_string(sx) + " x " + std::to_string(sy) + " tile map");
  out.TileMap.fill(0);
  out.MapSizeX = static_cast<uint8_t>(sx);
  out.MapSizeY = static_cast<uint8_t>(sy);
  const uint8_t* p = data + 2;
  for (int tx = 0; tx < sx; ++tx)
    for (int ty = 0; ty < sy; ++ty, p += 2) out.SetCell(tx, ty, p[0], p[1]);
  return need;
}

}  // namespace orbane
