/*
 * Turns a JSON map drawn as rows of characters into a tile map for one terrain set. The rows are
 * checked and put in a paint grid, which is widened by a margin that repeats the edge ground. Each
 * tile corner then takes an overlay from its surrounding tiles, and a second pass leaves at most
 * one overlay on every tile. Finally each tile gets a TileKind, either a feature with a side mask
 * or an overlay with a corner mask and variant, which FindTile turns into a tile number.
 */
#include "databuild/MapBuilder.h"

#include <algorithm>
#include <string_view>

#include "databuild/TerrainArt.h"
#include "databuild/TerrainSets.h"
#include "platform/Errors.h"

namespace orbane {
namespace {

// Every character a row may contain; the first five are ground, the rest are built features.
constexpr std::string_view kKnown = ".~L^T=#XRHPC";

bool IsTerrainChar(char c) { return c == '.' || c == '~' || c == 'L' || c == '^' || c == 'T'; }

Overlay OverlayOf(char c) {
  switch (c) {
    case '~': return Overlay::Sea;
    case 'L': return Overlay::Lake;
    case '^': return Overlay::Hills;
    case 'T': return Overlay::Forest;
    default: return Overlay::None;
  }
}

// Where two overlays meet at a corner the stronger one takes it; water is strongest so that a
// painted sea or lake tile is water throughout.
int Priority(Overlay o) {
  switch (o) {
    case Overlay::Sea: return 4;
    case Overlay::Lake: return 3;
    case Overlay::Hills: return 2;
    case Overlay::Forest: return 1;
    default: return 0;
  }
}

// Mixes the seed and tile coordinates into a number used to pick variants, so the same seed and
// map always give the same tiles.
uint32_t Mix(uint32_t seed, int x, int y) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  return h;
}

// Row-major characters; At returns open land '.' for any position outside.
struct Grid {
  int w = 0, h = 0;
  std::vector<char> c;
  char At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return '.';
    return c[static_cast<size_t>(y * w + x)];
  }
  // Beyond the map's edge the edge tile goes on: a road or runway that reaches it leaves the map.
  char Near(int x, int y) const { return At(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)); }
};

}  // namespace

TileMapData BuildTileMap(const nlohmann::json& src, int terrainSet, const std::string& sourceName) {
  auto fail = [&](const std::string& what) { throw GameError(sourceName + ": map: " + what); };
  if (terrainSet < 1 || terrainSet > kTerrainSetCount)
    fail("terrain set " + std::to_string(terrainSet) + " does not exist (sets are 1.." + std::to_string(kTerrainSetCount) + ")");
  if (!src.is_object()) fail("must be an object with \"rows\"");
  if (!src.contains("rows") || !src["rows"].is_array() || src["rows"].empty()) fail("\"rows\" must be a list of strings");
  // Defaults when the source omits them.
  int margin = 3;
  uint32_t seed = 1;
  if (src.contains("margin")) {
    if (!src["margin"].is_number_integer() || src["margin"].get<int>() < 0 || src["margin"].get<int>() > 100)
      fail("\"margin\" must be a whole number 0..100");
    margin = src["margin"].get<int>();
  }
  if (src.contains("seed")) {
    if (!src["seed"].is_number_integer()) fail("\"seed\" must be a whole number");
    // Read as 64 bits and cut to 32, so negative or large values wrap rather than fail.
    seed = static_cast<uint32_t>(src["seed"].get<int64_t>());
  }

  Grid paint;
  for (size_t r = 0; r < src["rows"].size(); ++r) {
    const auto& row = src["rows"][r];
    if (!row.is_string()) fail("row " + std::to_string(r + 1) + " is not a string");
    std::string s = row.get<std::string>();
    // Row 1 sets the width that every later row must match.
    if (r == 0) paint.w = static_cast<int>(s.size());
    if (s.empty() || static_cast<int>(s.size()) != paint.w)
      fail("row " + std::to_string(r + 1) + " has " + std::to_string(s.size()) + " tiles, row 1 has " +
           std::to_string(paint.w));
    for (size_t col = 0; col < s.size(); ++col)
      if (kKnown.find(s[col]) == std::string_view::npos)
        fail("unknown tile '" + std::string(1, s[col]) + "' at row " + std::to_string(r + 1) + " column " +
             std::to_string(col + 1) + " (known: " + std::string(kKnown) + ")");
    paint.c.insert(paint.c.end(), s.begin(), s.end());
  }
  paint.h = static_cast<int>(src["rows"].size());

  Grid g;
  g.w = paint.w + 2 * margin;
  g.h = paint.h + 2 * margin;
  if (g.w > kMaxMapSize || g.h > kMaxMapSize)
    fail("the map with its margin is " + std::to_string(g.w) + " x " + std::to_string(g.h) + " tiles, at most 255 x 255");
  g.c.resize(static_cast<size_t>(g.w * g.h));
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      int px = x - margin, py = y - margin;
      // Margin tiles copy the nearest painted tile.
      int cx = std::clamp(px, 0, paint.w - 1), cy = std::clamp(py, 0, paint.h - 1);
      char e = paint.At(cx, cy);
      char m = e;
      if (px != cx || py != cy) {
        // The margin repeats the ground at the edge; a road or railway that meets the edge head on
        // runs on out of the map, everything else built stays inside.
        m = IsTerrainChar(e) ? e : '.';
        // True only beside an edge, where exactly one coordinate was clamped; the corner blocks of
        // the margin never continue a road.
        bool straightOut = (px == cx) != (py == cy);
        if (straightOut && (e == '=' || e == '#')) {
          bool alongX = py != cy;  // leaving up or down: the road runs along Y
          // The tiles beside the edge tile along the edge: if either matches it, the road runs
          // along the edge rather than meeting it head on, and stops. A '=' on the top row with
          // '.' on both sides fills the margin above with '='.
          char s1 = alongX ? paint.At(cx - 1, cy) : paint.At(cx, cy - 1);
          char s2 = alongX ? paint.At(cx + 1, cy) : paint.At(cx, cy + 1);
          if (s1 != e && s2 != e) m = e;
        }
      }
      g.c[static_cast<size_t>(y * g.w + x)] = m;
    }

  auto isFeature = [](char c) { return !IsTerrainChar(c); };

  // Corners: (w + 1) x (h + 1), corner (x, y) at the top-left of tile (x, y).
  int cw = g.w + 1, ch = g.h + 1;
  // A corner looks at up to four tiles around it; any built feature among them keeps the corner
  // open land, otherwise the strongest overlay wins.
  std::vector<Overlay> corner(static_cast<size_t>(cw * ch), Overlay::None);
  auto C = [&](int x, int y) -> Overlay& { return corner[static_cast<size_t>(y * cw + x)]; };
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      Overlay best = Overlay::None;
      bool flat = false;
      for (int dy = -1; dy <= 0; ++dy)
        for (int dx = -1; dx <= 0; ++dx) {
          int tx = x + dx, ty = y + dy;
          if (tx < 0 || ty < 0 || tx >= g.w || ty >= g.h) continue;
          char c = g.At(tx, ty);
          if (isFeature(c)) flat = true;
          if (Priority(OverlayOf(c)) > Priority(best)) best = OverlayOf(c);
        }
      C(x, y) = flat ? Overlay::None : best;
    }
  // A tile shows one overlay: where two meet on one tile the weaker gives way to open land, at
  // the corner itself so that its other tiles agree.
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      // Corner order top-left, top-right, bottom-right, bottom-left; bits 0..3 of the corner mask
      // follow it below.
      Overlay* cs[4] = {&C(x, y), &C(x + 1, y), &C(x + 1, y + 1), &C(x, y + 1)};
      Overlay top = Overlay::None;
      for (Overlay* o : cs)
        if (Priority(*o) > Priority(top)) top = *o;
      // Corners are shared with neighbouring tiles, so clearing one here also changes what those
      // tiles see.
      for (Overlay* o : cs)
        if (*o != top) *o = Overlay::None;
    }

  // Returns the sides the road uses at a crossing: across a railway if one touches it on one axis
  // only, otherwise along any road found above or below, else east-west.
  auto roadAxisOfCrossing = [&](int x, int y) -> uint8_t {
    bool railNS = g.Near(x, y - 1) == '#' || g.Near(x, y + 1) == '#';
    bool railEW = g.Near(x - 1, y) == '#' || g.Near(x + 1, y) == '#';
    if (railNS && !railEW) return kSideE | kSideW;
    if (railEW && !railNS) return kSideN | kSideS;
    bool roadNS = g.Near(x, y - 1) == '=' || g.Near(x, y + 1) == '=';
    return roadNS ? static_cast<uint8_t>(kSideN | kSideS) : static_cast<uint8_t>(kSideE | kSideW);
  };
  const int dxs[4] = {0, 1, 0, -1}, dys[4] = {-1, 0, 1, 0};
  const uint8_t sides[4] = {kSideN, kSideE, kSideS, kSideW};
  // Rotates a 4-bit side mask by two places: 1 becomes 4, 2 becomes 8, 4 becomes 1.
  auto opposite = [](uint8_t s) { return static_cast<uint8_t>(((s << 2) | (s >> 2)) & 15); };

  TileMapData out;
  out.sizeX = g.w;
  out.sizeY = g.h;
  out.cells.resize(static_cast<size_t>(g.w * g.h));
  for (int y = 0; y < g.h; ++y)
    for (int x = 0; x < g.w; ++x) {
      char c = g.At(x, y);
      TileKind k;
      auto where = [&] {
        return " at row " + std::to_string(y - margin + 1) + " column " + std::to_string(x - margin + 1);
      };
      if (c == '=') {
        k.feature = Feature::Road;
        for (int i = 0; i < 4; ++i) {
          char n = g.Near(x + dxs[i], y + dys[i]);
          // A road joins roads, towns and a crossing whose road axis includes the side facing
          // back.
          bool links = n == '=' || n == 'C' || (n == 'X' && (roadAxisOfCrossing(x + dxs[i], y + dys[i]) & opposite(sides[i])));
          if (links) k.mask |= sides[i];
        }
        // A road with no neighbours still draws as an east-west piece.
        if (k.mask == 0) k.mask = kSideE | kSideW;
      } else if (c == '#') {
        k.feature = Feature::Rail;
        for (int i = 0; i < 4; ++i) {
          char n = g.Near(x + dxs[i], y + dys[i]);
          // A railway joins a crossing only on the axis the road does not use.
          bool links = n == '#' || (n == 'X' && !(roadAxisOfCrossing(x + dxs[i], y + dys[i]) & opposite(sides[i])));
          if (links) k.mask |= sides[i];
        }
        int n = __builtin_popcount(k.mask);
        if (n == 0) k.mask = kSideE | kSideW;
        // A dead end becomes a straight line along its single link, since 5 and 10 are each a pair
        // of opposite sides under the rotation above.
        if (n == 1) k.mask = (k.mask & 5) ? 5 : 10;
        if (n > 2) fail("railway junction" + where() + ": railways only run straight or bend");
      } else if (c == 'X') {
        k.feature = Feature::Crossing;
        k.mask = roadAxisOfCrossing(x, y);
      } else if (c == 'R') {
        k.feature = Feature::Runway;
        bool w = g.Near(x - 1, y) == 'R', e = g.Near(x + 1, y) == 'R', n = g.Near(x, y - 1) == 'R', s = g.Near(x, y + 1) == 'R';
        // Horizontal unless the only runway neighbours are above or below.
        if (w || e || !(n || s)) {
          k.mask = static_cast<uint8_t>((w ? kSideW : 0) | (e ? kSideE : 0));
          if (!k.mask) k.mask = kSideE | kSideW;
        } else {
          k.mask = static_cast<uint8_t>((n ? kSideN : 0) | (s ? kSideS : 0));
        }
      } else if (c == 'H') {
        k.feature = Feature::Helipad;
      } else if (c == 'P') {
        k.feature = Feature::Apron;
      } else if (c == 'C') {
        k.feature = Feature::Town;
        k.mask = 15;
        k.variant = static_cast<int>(Mix(seed, x, y) % static_cast<uint32_t>(VariantCount(Overlay::None, Feature::Town)));
      } else {
        Overlay top = Overlay::None;
        const Overlay cs[4] = {C(x, y), C(x + 1, y), C(x + 1, y + 1), C(x, y + 1)};
        // After the clearing pass at most one overlay remains, so any non-None corner names it.
        for (Overlay o : cs)
          if (o != Overlay::None) top = o;
        if (top != Overlay::None) {
          k.overlay = top;
          for (int i = 0; i < 4; ++i)
            if (cs[i] == top) k.corners |= static_cast<uint8_t>(1 << i);
        }
        // Variants are chosen only for open land or tiles fully covered by their overlay; partly
        // covered tiles keep the default variant.
        if (k.overlay == Overlay::None || k.corners == 15)
          k.variant = static_cast<int>(Mix(seed, x, y) % static_cast<uint32_t>(VariantCount(k.overlay, Feature::None)));
      }
      int n = FindTile(k);
      if (n == 0) fail("no tile for " + k.Name() + where());  // the catalogue covers every case above
      // The picture number and tile definition number are the same value.
      out.At(x, y) = {static_cast<uint8_t>(n), static_cast<uint8_t>(n)};
    }
  return out;
}

}  // namespace orbane
