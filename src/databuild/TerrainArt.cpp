/*
 * Builds the catalogue of terrain tile kinds and renders each kind, for one terrain look, into a
 * 128 x 128 opaque ARGB picture plus a 9 x 9 grid of vertex heights and water marks.
 * ParseTerrainLook turns a JSON set into a TerrainLook. BuildTile wraps that look and a catalogue
 * kind in a Tile, whose OverlayField and Height drive everything else: first the vertices, then a
 * height grid used for shading, then the per-texel ground, overlay and water colours, then roads,
 * rails and other features drawn on a Canvas, then scattered trees and rocks. All noise comes from
 * a hash of wrapped lattice coordinates, so it repeats with the tile and is identical on every
 * run.
 */
#include "databuild/TerrainArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/Errors.h"

namespace orbane {
namespace {

// Vertices sit every 16 texels, so there are 128 / 16 + 1 = 9 per side; the 9 x 9 grids in
// VertexOf and BuildTile depend on this.
constexpr int kTexels = 128;  // a tile picture is 128 x 128 and covers 400 x 400 units
constexpr float kPi = 3.14159265358979f;
// VertexOf uses this only for sea vertices; a lake vertex is marked 1 whatever its weight.
constexpr float kDeepLevel = 0.7f;  // overlay weight above which the sea is deep

// --- Catalogue.

std::vector<TileKind> MakeCatalogue() {
  // The order fixes the tile numbers FindTile returns, so reordering renumbers every tile. The
  // total is 4 + 4 x (14 + 3) + 15 + 6 + 2 + 6 + 1 + 1 + 4 = 107 kinds.
  std::vector<TileKind> c;
  for (int v = 0; v < 4; ++v) c.push_back({Overlay::None, 0, Feature::None, 0, v});
  for (Overlay o : {Overlay::Sea, Overlay::Lake, Overlay::Hills, Overlay::Forest}) {
    // Corner masks 1..14 are the partial tiles. Mask 0 would be plain land and mask 15 is the full
    // tile, which alone gets variants on the next line.
    for (uint8_t corners = 1; corners < 15; ++corners) c.push_back({o, corners, Feature::None, 0, 0});
    for (int v = 0; v < 3; ++v) c.push_back({o, 15, Feature::None, 0, v});
  }
  for (uint8_t m = 1; m < 16; ++m) c.push_back({Overlay::None, 0, Feature::Road, m, 0});
  // 5 and 10 are the opposite-side pairs that PathDistance draws straight. The other four masks
  // have two adjacent bits set, so PathDistance draws them as bends.
  for (uint8_t m : {5, 10, 3, 6, 12, 9}) c.push_back({Overlay::None, 0, Feature::Rail, m, 0});
  // The road takes this mask and the rail takes the remaining two sides (15 & ~mask in BuildTile),
  // so 5 gives a road one way and a rail across it.
  for (uint8_t m : {5, 10}) c.push_back({Overlay::None, 0, Feature::Crossing, m, 0});
  // Masks with one side bit make DrawRunway cut the runway short on the missing side and paint
  // threshold bars there.
  for (uint8_t m : {10, 2, 8, 5, 4, 1}) c.push_back({Overlay::None, 0, Feature::Runway, m, 0});
  c.push_back({Overlay::None, 0, Feature::Helipad, 0, 0});
  c.push_back({Overlay::None, 0, Feature::Apron, 0, 0});
  // Town tiles carry mask 15 because DrawTown always paints a full crossroads first; Name turns
  // them into "town.15", "town.15#1" and so on.
  for (int v = 0; v < 4; ++v) c.push_back({Overlay::None, 0, Feature::Town, 15, v});
  return c;
}

// --- Noise, all of it periodic with the tile.

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // Operator precedence makes this the XOR of four products, one per input, followed by
  // xorshift-multiply rounds. Equal inputs always give equal outputs, which is what keeps every
  // tile reproducible.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du ^ d * 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}
// Keeps the low 24 bits, which a float holds exactly, and maps them onto [0, 1] with both ends
// included.
float Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF); }
// Gives a non-negative remainder: for example Wrap(-1, 16) is 15, where -1 % 16 would be -1.
int Wrap(int i, int p) { return ((i % p) + p) % p; }

// Clamps first, so callers may pass unbounded ramps such as (f - 0.3) / 0.3 and still get exactly
// 0 or 1 outside the ramp.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
// Quintic fade without clamping. It is only fed fractional parts in [0, 1).
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Rgb Mix(const Rgb& a, const Rgb& b, float t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)}; }
Rgb Scale(const Rgb& a, float s) { return {a.r * s, a.g * s, a.b * s}; }

// Value noise with `period` lattice cells across the tile; u, v in texels.
float ValueNoise(float u, float v, int period, uint32_t seed) {
  // Maps texels onto `period` lattice cells. Corner indices are wrapped modulo `period`, so u = 0
  // and u = 128 read the same lattice values and the tile joins itself. Example: period 4, u = 40
  // gives x = 1.25, ix = 1, fx = Fade(0.25) ≈ 0.104.
  float x = u * static_cast<float>(period) / kTexels, y = v * static_cast<float>(period) / kTexels;
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = Fade(x - static_cast<float>(ix)), fy = Fade(y - static_cast<float>(iy));
  auto L = [&](int a, int b) {
    // The period goes into the hash, so each octave of Fbm reads its own lattice even at the same
    // seed.
    return Unit(Hash(static_cast<uint32_t>(Wrap(a, period)), static_cast<uint32_t>(Wrap(b, period)),
                     static_cast<uint32_t>(period), seed));
  };
  return Lerp(Lerp(L(ix, iy), L(ix + 1, iy), fx), Lerp(L(ix, iy + 1), L(ix + 1, iy + 1), fx), fy);
}

// Octaves from `period` upwards, normalised to [0, 1].
float Fbm(float u, float v, int period, int octaves, uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Each octave doubles the period, so every octave still repeats with the tile. With 4 octaves
    // the weights sum to 1 + 0.5 + 0.25 + 0.125 = 1.875, which keeps the sum in [0, 1]. `octaves`
    // must be at least 1, or `norm` stays 0.
    sum += amp * ValueNoise(u, v, period << o, seed + static_cast<uint32_t>(o) * 101u);
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

// 1 inside the tile, falling smoothly to 0 at its edges: details that must not reach a neighbour.
float Window(float u, float v) {
  // This is sin² along each axis: 0 on every side, 1 at the centre (64, 64), and 0.5 along an axis
  // at u = 32. The clamp pins samples taken just outside the tile, such as the -0.5 row of the
  // shading grid, to 0.
  float a = std::sin(kPi * std::clamp(u, 0.0f, 128.0f) / kTexels), b = std::sin(kPi * std::clamp(v, 0.0f, 128.0f) / kTexels);
  return a * a * b * b;
}
// Zero within 6 texels of any side and 1 from 24 texels inward. Height uses it to level a feature
// tile at land height in the middle, while its rim follows the ordinary relief that plain
// neighbours share.
float FlatWindow(float u, float v) {
  return Smooth((u - 6) / 18) * Smooth((122 - u) / 18) * Smooth((v - 6) / 18) * Smooth((122 - v) / 18);
}

// --- Fields of one tile.

struct Tile {
  // Held by reference: the look and kind must outlive the Tile, as they do inside BuildTile.
  const TerrainLook& look;
  const TileKind& kind;
  uint32_t seed;

  // Mixing in the overlay gives sea, lake, hills and forest tiles with the same corners different
  // coast noise.
  uint32_t OverlaySeed() const { return seed * 31u + static_cast<uint32_t>(kind.overlay) * 7919u; }

  // The overlay's weight: a smooth blend of the corners plus periodic noise; above 0.5 the
  // overlay is there (water, hills, trees).
  float OverlayField(float u, float v) const {
    if (kind.overlay == Overlay::None) return 0;
    // Corner weights are blended with a smoothstep, so each corner gets exactly its own bit. Bit 1
    // is at (0, 0), 2 at (128, 0), 4 at (128, 128) and 8 at (0, 128). Example: corners 3 at v = 64
    // gives bil = 0.5 all along that line.
    float a = Smooth(u / kTexels), b = Smooth(v / kTexels);
    auto c = [&](int bit) { return (kind.corners & bit) ? 1.0f : 0.0f; };
    float bil = c(1) * (1 - a) * (1 - b) + c(2) * a * (1 - b) + c(4) * a * b + c(8) * (1 - a) * b;
    float n = Fbm(u, v, 2, 4, OverlaySeed()) - 0.5f;
    // The noise stays within +-0.25: a full water tile never drops below 0.75, so it is deep
    // everywhere, and a land corner never reaches water.
    return bil + 0.5f * n;
  }

  float Height(float u, float v) const {
    const TerrainLook& L = look;
    // The seed ignores the kind, so every tile of a look has the same base relief and heights
    // agree across any edge the overlays leave alone. Fbm in [0, 1] gives landHeight ± relief,
    // which is 24..36 with the defaults.
    float base = static_cast<float>(L.landHeight) + L.relief * (Fbm(u, v, 2, 3, seed * 13u + 5u) - 0.5f) * 2;
    // Feature tiles ignore their overlay entirely.
    if (kind.feature != Feature::None) return Lerp(base, static_cast<float>(L.landHeight), FlatWindow(u, v));
    float f = OverlayField(u, v);
    switch (kind.overlay) {
      case Overlay::Sea:
      case Overlay::Lake:
        // Weights up to 0.3 keep land relief and weights from 0.6 up sit at waterHeight, so a full
        // water tile, whose weight is at least 0.75, is flat everywhere.
        return Lerp(base, static_cast<float>(L.waterHeight), Smooth((f - 0.3f) / 0.3f));
      case Overlay::Hills: {
        // Zero wherever no hill corner reaches (the noise keeps such points below 0.25), so a
        // hill tile meets open land at the land's own height.
        float w = Smooth((f - 0.25f) / 0.75f);
        // `shape` spans 0.45..1.55. `v2` varies by up to ±0.2, only towards the centre because of
        // Window, and its seed uses variant + 1, so variants change the inner hills but never the
        // edges.
        float shape = 0.45f + 1.1f * Fbm(u, v, 2, 4, seed * 17u + 9u);
        float v2 = 1.0f + 0.4f * Window(u, v) * (Fbm(u, v, 4, 2, seed + 77u * static_cast<uint32_t>(kind.variant + 1)) - 0.5f);
        // At most hillHeight x 1.55 x 1.2 ≈ 1.86 x hillHeight above base. This is why
        // ParseTerrainLook limits landHeight + 2 x hillHeight to 60000, under the 16-bit range.
        return base + static_cast<float>(L.hillHeight) * w * shape * v2;
      }
      default:
        return base;
    }
  }
};

TerrainVertex VertexOf(const Tile& t, int vx, int vy, float f) {
  TerrainVertex out;
  // vx = 0..8 samples texels 0..128, so both sides of the tile carry a vertex row that the
  // neighbour shares.
  float h = t.Height(16.0f * static_cast<float>(vx), 16.0f * static_cast<float>(vy));
  // Rounded, then clamped into the 16-bit height field.
  out.height = static_cast<uint16_t>(std::clamp(std::nearbyint(h), 0.0f, 65535.0f));
  // Frozen lakes get no water mark; their vertices keep the kind TerrainVertex is constructed
  // with.
  bool water = (t.kind.overlay == Overlay::Sea || (t.kind.overlay == Overlay::Lake && !t.look.frozenLakes)) && f > 0.5f;
  // Example: a sea vertex with weight 0.8 gets 2 (deep); a lake vertex with weight 0.9 gets 1.
  if (water) out.kind = (t.kind.overlay == Overlay::Sea && f > kDeepLevel) ? 2 : 1;
  return out;
}

// --- Drawing helpers.

struct Canvas {
  // Row-major, y x 128 + x. At does no range check, so callers keep x and y in 0..127.
  std::vector<Rgb> px = std::vector<Rgb>(kTexels * kTexels);
  Rgb& At(int x, int y) { return px[static_cast<size_t>(y * kTexels + x)]; }
  // Blends c over every texel whose centre lies within the shape, with a soft one-texel rim.
  void Blend(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& cover,
             const std::function<Rgb(float, float, const Rgb&)>& colour) {
    // The box is widened with floor and ceil to take in the soft rim, then clipped to the canvas,
    // so shapes running off the tile are simply cut.
    int ax = std::max(0, static_cast<int>(std::floor(x0))), bx = std::min(kTexels - 1, static_cast<int>(std::ceil(x1)));
    int ay = std::max(0, static_cast<int>(std::floor(y0))), by = std::min(kTexels - 1, static_cast<int>(std::ceil(y1)));
    for (int y = ay; y <= by; ++y)
      for (int x = ax; x <= bx; ++x) {
        float u = static_cast<float>(x) + 0.5f, v = static_cast<float>(y) + 0.5f;
        float c = cover(u, v);
        // Texels with no coverage keep their colour, and coverage above 1 is capped.
        if (c <= 0) continue;
        Rgb& p = At(x, y);
        // The colour callback receives the colour already underneath, which lets Darken shade
        // whatever was drawn before. The order of Blend calls therefore decides the layering.
        p = Mix(p, colour(u, v, p), std::min(c, 1.0f));
      }
  }
  void Disc(float cx, float cy, float r, const std::function<Rgb(float, float, const Rgb&)>& colour, float alpha = 1) {
    Blend(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
          [&](float u, float v) { return alpha * std::clamp(r - std::hypot(u - cx, v - cy) + 0.5f, 0.0f, 1.0f); },
          colour);
  }
  void Rect(float x0, float y0, float x1, float y1, const std::function<Rgb(float, float, const Rgb&)>& colour,
            float alpha = 1) {
    Blend(x0 - 1, y0 - 1, x1 + 1, y1 + 1,
          [&](float u, float v) {
            // Each axis ramps over one texel around its nearer edge, and the two ramps are
            // multiplied, so corners come out soft.
            float cx = std::clamp(std::min(u - x0, x1 - u) + 0.5f, 0.0f, 1.0f);
            float cy = std::clamp(std::min(v - y0, y1 - v) + 0.5f, 0.0f, 1.0f);
            return alpha * cx * cy;
          },
          colour);
  }
};

// Captures the colour by value, so the returned callback stays valid after the call.
auto Solid(const Rgb& c) {
  return [c](float, float, const Rgb&) { return c; };
}
// Scales whatever is underneath, which makes it suitable for shadows and worn verges.
auto Darken(float s) {
  return [s](float, float, const Rgb& p) { return Scale(p, s); };
}

// A path across the tile: the distance of a point from its centre line and how far along it is.
struct PathPoint {
  float dist;
  float along;
};

// The centre lines of roads and railways: straight from side to side, quarter circles round a
// corner, or stubs from a side to the middle. Lengths from every side start at 0 there, so dashes
// and sleepers line up with the neighbour.
PathPoint PathDistance(uint8_t mask, float u, float v) {
  // Any candidate beats the starting distance. A mask with no side bits therefore returns 1e9,
  // which every caller treats as outside.
  PathPoint best{1e9f, 0};
  auto take = [&](float d, float a) {
    if (d < best.dist) best = {d, a};
  };
  // __builtin_popcount is a GCC/Clang builtin that counts set bits.
  int n = __builtin_popcount(mask);
  // Two sides that are not an opposite pair (5 or 10) form a bend.
  bool bend = n == 2 && mask != 5 && mask != 10;
  if (bend) {
    // The arc is centred on the tile corner the two sides share, with radius 64, so it meets each
    // side at its midpoint. Example: with the E and S sides, the centre is (128, 128), and the S
    // midpoint (64, 128) lies on it with d = 0.
    float cx = (mask & kSideE) ? 128 : 0, cy = (mask & kSideS) ? 128 : 0;
    float d = std::fabs(std::hypot(u - cx, v - cy) - 64);
    float ang = std::atan2(std::fabs(v - cy), std::fabs(u - cx));  // 0..pi/2
    // A quarter circle of radius 64 is about 100.5 texels long; stretching it to 96 makes 96 mod
    // 16 and 96 mod 4 both 0. Dashes and sleepers therefore leave the bend on phase 0, as the
    // neighbour's own length starts there.
    take(d, ang / (kPi / 2) * 96.0f);  // six 16-texel periods round the bend
    return best;
  }
  // The straight N-S line lies at u = 64, with its length running from 0 at the north side.
  if ((mask & 5) == 5) take(std::fabs(u - 64), v);
  if ((mask & 10) == 10) take(std::fabs(v - 64), u);
  auto stub = [&](uint8_t side, float d, float along, float perp) {
    // A stub is drawn only for a side that no through line already covers. For mask 7, the N-S
    // line covers bits 1 and 4, so only bit 2 gets a stub.
    if ((mask & side) && !((mask & 5) == 5 && (side & 5)) && !((mask & 10) == 10 && (side & 10))) {
      // Up to the centre the distance is measured across the stub. Beyond it the distance is taken
      // to the centre point, which gives the stub's end a round cap.
      if (along <= 64) take(perp, along);
      else take(std::hypot(perp, along - 64), along);
    }
    (void)d;
  };
  stub(kSideN, 0, v, std::fabs(u - 64));
  stub(kSideS, 0, 128 - v, std::fabs(u - 64));
  stub(kSideW, 0, u, std::fabs(v - 64));
  stub(kSideE, 0, 128 - u, std::fabs(v - 64));
  return best;
}

void DrawRoad(Canvas& c, const TerrainLook& L, uint8_t mask) {
  // Three nested bands, each drawn over the last: a half-strength darkened verge out to 10.5
  // texels, the edge colour to 8.5, and the surface to 7.
  c.Blend(0, 0, 128, 128, [&](float u, float v) { return std::clamp(10.5f - PathDistance(mask, u, v).dist, 0.0f, 1.0f) * 0.5f; },
          Darken(0.8f));  // worn verge
  c.Blend(0, 0, 128, 128, [&](float u, float v) { return std::clamp(8.5f - PathDistance(mask, u, v).dist, 0.0f, 1.0f); },
          Solid(L.roadEdge));
  c.Blend(0, 0, 128, 128, [&](float u, float v) { return std::clamp(7.0f - PathDistance(mask, u, v).dist, 0.0f, 1.0f); },
          [&](float u, float v, const Rgb&) {
            // The hash uses the integer texel, so this is a per-texel speckle of 0.9..1.1.
            float n = 0.9f + 0.2f * Unit(Hash(static_cast<uint32_t>(u), static_cast<uint32_t>(v), 3, L.seed));
            return Scale(L.road, n);
          });
  // Centre dashes appear only on straights, bends and dead ends; junctions with three or four
  // sides have none.
  if (__builtin_popcount(mask) <= 2)
    c.Blend(0, 0, 128, 128,
            [&](float u, float v) {
              PathPoint p = PathDistance(mask, u, v);
              float phase = std::fmod(p.along, 16.0f);
              bool mid = std::hypot(u - 64, v - 64) > 9 || __builtin_popcount(mask) == 2;
              // A dash is 8 texels on and 8 off, with phase 3..11 of each 16. On a single stub,
              // `mid` leaves out the last 9 texels around the centre. The line is full within 0.2
              // of the centre line and gone at 1.2.
              return mid && phase > 3 && phase < 11 ? std::clamp(1.2f - p.dist, 0.0f, 1.0f) : 0.0f;
            },
            Solid(L.roadLine));
}

void DrawRail(Canvas& c, const TerrainLook& L, uint8_t mask) {
  c.Blend(0, 0, 128, 128, [&](float u, float v) { return std::clamp(7.5f - PathDistance(mask, u, v).dist, 0.0f, 1.0f); },
          [&](float u, float v, const Rgb&) {
            // The ballast gets per-texel brightness of 0.8..1.15.
            float n = 0.8f + 0.35f * Unit(Hash(static_cast<uint32_t>(u), static_cast<uint32_t>(v), 5, L.seed));
            return Scale(L.ballast, n);
          });
  c.Blend(0, 0, 128, 128,
          [&](float u, float v) {
            PathPoint p = PathDistance(mask, u, v);
            float ph = std::fmod(p.along, 4.0f);
            // A sleeper is 1.6 texels long along the track in every 4, spanning 5.5 each side of
            // the centre with hard edges.
            return p.dist < 5.5f && ph > 1.0f && ph < 2.6f ? 1.0f : 0.0f;
          },
          Solid(L.sleeper));
  c.Blend(0, 0, 128, 128,
          [&](float u, float v) { return std::clamp(1.0f - std::fabs(PathDistance(mask, u, v).dist - 3.0f), 0.0f, 1.0f); },
          Solid(L.rail));
}

void DrawRunway(Canvas& c, const TerrainLook& L, uint8_t mask) {
  // Catalogue masks 10, 2 and 8 have E-W bits and run along u; masks 5, 4 and 1 run along v.
  bool ew = (mask & 10) != 0;
  // Work in runway coordinates: s along, t across (0 at the centre line).
  auto st = [&](float u, float v) { return ew ? std::pair{u, v - 64} : std::pair{v, u - 64}; };
  bool startCut = ew ? !(mask & kSideW) : !(mask & kSideN);  // the runway ends on the low side
  bool endCut = ew ? !(mask & kSideE) : !(mask & kSideS);
  // A closed side pulls the runway end in to 22 or 106. An open side runs it to -2 or 130, past
  // the edge, so it continues seamlessly into the neighbour.
  float s0 = startCut ? 22 : -2, s1 = endCut ? 106 : 130;
  c.Blend(0, 0, 128, 128,
          [&](float u, float v) {
            auto [s, t] = st(u, v);
            // The runway is 77 texels wide (38.5 each side of the centre line), with a one-texel
            // ramp at its ends.
            return std::clamp(std::min({38.5f - std::fabs(t), s - s0, s1 - s}), 0.0f, 1.0f);
          },
          [&](float u, float v, const Rgb&) {
            // Halving u and v makes the concrete noise vary in 2 x 2 texel blocks.
            float n = 0.92f + 0.12f * Unit(Hash(static_cast<uint32_t>(u) / 2, static_cast<uint32_t>(v) / 2, 9, L.seed));
            auto [s, t] = st(u, v);
            (void)t;
            // Slabs repeat every 32 texels, which divides 128, so seams line up across tiles; the
            // added 128 keeps the fmod argument positive.
            float seam = std::fmod(s + 128.0f, 32.0f) < 1.0f ? 0.9f : 1.0f;  // concrete slabs
            return Scale(L.concrete, n * seam);
          });
  auto mark = [&](const std::function<bool(float, float)>& in) {
    c.Blend(0, 0, 128, 128,
            [&](float u, float v) {
              auto [s, t] = st(u, v);
              return in(s, t) ? 1.0f : 0.0f;
            },
            Solid(L.marking));
  };
  // Side stripes run at |t| 33..35, set in one texel from the runway ends.
  mark([&](float s, float t) { return std::fabs(t) > 33 && std::fabs(t) < 35 && s > s0 + 1 && s < s1 - 1; });
  mark([&](float s, float t) {
    float ph = std::fmod(s + 128.0f, 32.0f);
    bool nearEnd = (startCut && s < s0 + 26) || (endCut && s > s1 - 26);
    // Centre-line dashes are 16 texels of every 32 and 2.4 texels wide. They stop 26 texels short
    // of a cut end, leaving room for the threshold bars.
    return !nearEnd && std::fabs(t) < 1.2f && ph > 4 && ph < 20;
  });
  auto keys = [&](float s, float t) {
    float a = std::fabs(t);
    // Bars are 3.5 texels wide every 7 texels across, mirrored about the centre line: |t| in
    // 2..5.5, 9..12.5, 16..19.5 and 23..26.5 gives four bars per side.
    return a < 30 && std::fmod(a, 7.0f) > 2.0f && std::fmod(a, 7.0f) < 5.5f;
  };
  // Threshold bars sit 4..20 texels in from each cut end.
  if (startCut) mark([&](float s, float t) { return s > s0 + 4 && s < s0 + 20 && keys(s, t); });
  if (endCut) mark([&](float s, float t) { return s < s1 - 4 && s > s1 - 20 && keys(s, t); });
}

void DrawHelipad(Canvas& c, const TerrainLook& L) {
  // A darkened two-texel rim is drawn first, then the concrete square over it, so only the rim
  // stays dark.
  c.Rect(30, 30, 98, 98, Darken(0.75f));
  c.Rect(32, 32, 96, 96, [&](float u, float v, const Rgb&) {
    return Scale(L.concrete, 0.95f + 0.1f * Unit(Hash(static_cast<uint32_t>(u), static_cast<uint32_t>(v), 11, L.seed)));
  });
  // A ring of radius 26 that fades out 1.6 texels either side.
  c.Blend(32, 32, 96, 96, [&](float u, float v) { return std::clamp(1.6f - std::fabs(std::hypot(u - 64, v - 64) - 26), 0.0f, 1.0f); },
          Solid(L.padMark));
  // Two uprights and a crossbar form the H marking.
  c.Rect(52, 48, 57, 80, Solid(L.marking));
  c.Rect(71, 48, 76, 80, Solid(L.marking));
  c.Rect(57, 62, 71, 66, Solid(L.marking));
}

void DrawApron(Canvas& c, const TerrainLook& L) {
  // The apron is a 96-texel concrete square with a darkened two-texel rim; its seams fall every 24
  // texels.
  c.Rect(14, 14, 114, 114, Darken(0.75f));
  c.Rect(16, 16, 112, 112, [&](float u, float v, const Rgb&) {
    float seam = (std::fmod(u, 24.0f) < 0.8f || std::fmod(v, 24.0f) < 0.8f) ? 0.88f : 1.0f;
    return Scale(L.concrete, seam * (0.94f + 0.1f * Unit(Hash(static_cast<uint32_t>(u), static_cast<uint32_t>(v), 13, L.seed))));
  });
  // Two parking lines, each crossed by a short perpendicular stroke at the tile's middle.
  for (float y : {40.0f, 88.0f}) {
    c.Rect(30, y - 1, 98, y + 1, Solid(L.padMark));
    c.Rect(63, y - 14, 65, y + 14, Solid(L.padMark));
  }
}

// Buildings of a town tile, inside the four blocks the two streets leave.
void DrawTown(Canvas& c, const TerrainLook& L, int variant) {
  // The seed depends on both look and variant, so the four town variants lay out their blocks
  // differently.
  uint32_t seed = L.seed * 101u + static_cast<uint32_t>(variant) * 7u;
  // The streets come first so buildings draw over them. The blocks end at 53 and start at 75, just
  // outside the 10.5-texel verge on either side of the streets at 64.
  DrawRoad(c, L, 15);
  struct Box {
    float x0, y0, x1, y1;
  };
  std::vector<Box> houses;
  for (int q = 0; q < 4; ++q) {
    // Bit 0 of q picks the right column and bit 1 picks the lower row; each block is 41 texels
    // square.
    float bx0 = (q & 1) ? 75 : 12, by0 = (q & 2) ? 75 : 12, bx1 = bx0 + 41, by1 = by0 + 41;
    c.Rect(bx0, by0, bx1, by1, [&](float u, float v, const Rgb& p) {
      return Mix(p, L.yard, 0.6f + 0.15f * Unit(Hash(static_cast<uint32_t>(u), static_cast<uint32_t>(v), 17, seed)));
    });
    uint32_t h = Hash(static_cast<uint32_t>(q), seed, 3, 1);
    // Layout 0 is three houses in an L, layout 1 one large house, and layout 2 a 2 x 2 grid of
    // 14-texel squares.
    int layout = static_cast<int>(h % 3);
    if (layout == 0) {
      houses.push_back({bx0 + 3, by0 + 3, bx1 - 3, by0 + 18});
      houses.push_back({bx0 + 3, by0 + 23, bx0 + 18, by1 - 3});
      houses.push_back({bx0 + 23, by0 + 25, bx1 - 4, by1 - 4});
    } else if (layout == 1) {
      houses.push_back({bx0 + 4, by0 + 4, bx1 - 4, by1 - 12});
    } else {
      for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 2; ++k)
          houses.push_back({bx0 + 3 + 19.0f * static_cast<float>(i), by0 + 3 + 19.0f * static_cast<float>(k),
                            bx0 + 17 + 19.0f * static_cast<float>(i), by0 + 17 + 19.0f * static_cast<float>(k)});
    }
  }
  // Every shadow is drawn before any roof, so a shadow never lands on top of a neighbouring roof.
  // Shadows are offset 3 texels down and right.
  for (const Box& b : houses) c.Rect(b.x0 + 3, b.y0 + 3, b.x1 + 3, b.y1 + 3, Darken(0.55f));
  int i = 0;
  for (const Box& b : houses) {
    // ParseTerrainLook rejects an empty roof list, which keeps this modulo defined.
    const Rgb& roof = L.roofs[Hash(static_cast<uint32_t>(i++), seed, 5, 2) % L.roofs.size()];
    // The ridge runs along the longer side; a square box counts as running along x.
    bool alongX = (b.x1 - b.x0) >= (b.y1 - b.y0);
    c.Rect(b.x0, b.y0, b.x1, b.y1, [&, alongX](float u, float v, const Rgb&) {
      // A gable roof lit from the top left: the upper or left slope bright, the other dark.
      bool lit = alongX ? v < (b.y0 + b.y1) / 2 : u < (b.x0 + b.x1) / 2;
      // Roof tiles show as a 0.6-texel darker stripe in every 2 texels, running across the slope.
      float tile = (alongX ? std::fmod(u, 2.0f) : std::fmod(v, 2.0f)) < 0.6f ? 0.93f : 1.0f;
      return Scale(roof, (lit ? 1.12f : 0.78f) * tile);
    });
  }
}

// Things scattered over the tile (trees, rocks, bushes) on a periodic jittered lattice of
// 8-texel cells. Near an edge, whether one stands is decided from the field on the edge itself,
// which both neighbours share, so every thing crossing an edge is drawn whole by both tiles.
struct Scatter {
  // Holds the centre, radius and cell hash; the hash is reused to pick the crown colour and
  // per-thing randomness.
  float u, v, r;
  uint32_t h;
};

std::vector<Scatter> ScatterPoints(uint32_t seed, float margin, bool interiorOnly,
                                   const std::function<float(float, float, uint32_t)>& keep, float rMin, float rMax) {
  std::vector<Scatter> out;
  // Cells -2..17 cover the tile plus two cells beyond each side, so things centred outside still
  // draw their overhang, which Blend clips to the canvas. Cell indices are wrapped to 16 and seeds
  // depend only on the look, so cell -1 here is cell 15 of the neighbour moved 128 texels.
  for (int ky = -2; ky < 18; ++ky)
    for (int kx = -2; kx < 18; ++kx) {
      uint32_t h = Hash(static_cast<uint32_t>(Wrap(kx, 16)), static_cast<uint32_t>(Wrap(ky, 16)), 23, seed);
      // Each point is jittered to 1.5..6.5 texels into its 8-texel cell.
      float u = 8.0f * static_cast<float>(kx) + 1.5f + 5.0f * Unit(h);
      float v = 8.0f * static_cast<float>(ky) + 1.5f + 5.0f * Unit(Hash(h, 1, 2, 3));
      bool edge = u < margin || u > 128 - margin || v < margin || v > 128 - margin;
      if (interiorOnly && edge) continue;
      float pu = u < margin ? 0 : (u > 128 - margin ? 128 : u);
      float pv = v < margin ? 0 : (v > 128 - margin ? 128 : v);
      // Example with margin 12: u = 5 tests pu = 0, and the neighbour's u = 123 tests pu = 128.
      // Both are the same shared side, and v is kept, so both tiles make the same choice.
      if (!edge) pu = u, pv = v;
      // Only a positive keep value places a thing.
      if (keep(pu, pv, h) <= 0) continue;
      // The radius comes from a separate hash of the cell, giving rMin..rMax.
      float r = rMin + (rMax - rMin) * Unit(Hash(h, 7, 7, 7));
      out.push_back({u, v, r, h});
    }
  return out;
}

void DrawTrees(Canvas& c, const TerrainLook& L, const std::vector<Scatter>& trees) {
  // All shadows go down before any crown, offset 2.5 down and right at 85 % strength.
  for (const Scatter& t : trees) c.Disc(t.u + 2.5f, t.v + 2.5f, t.r + 0.5f, Darken(0.5f), 0.85f);
  for (const Scatter& t : trees) {
    const Rgb& base = L.crowns[t.h % 3];
    c.Disc(t.u, t.v, t.r, [&](float u, float v, const Rgb&) {
      float dx = (u - t.u) / t.r, dy = (v - t.v) / t.r;
      // Brighter towards the top left, where dx + dy is negative; the light factor ranges
      // 0.7..1.15.
      float light = 1.15f - 0.45f * std::clamp((dx + dy) * 0.5f + 0.35f, 0.0f, 1.0f);
      float speck = 0.85f + 0.3f * Unit(Hash(static_cast<uint32_t>(u * 2), static_cast<uint32_t>(v * 2), t.h, 1));
      Rgb col = Scale(base, light * speck);
      // "conifer" darkens outside an eight-pointed star and at a small core; "palm" darkens
      // between fronds beyond radius 0.35. Any other shape stays a plain round crown.
      if (L.crownShape == "conifer") {
        float ang = std::atan2(dy, dx);
        float star = 0.75f + 0.25f * std::cos(ang * 8);
        if (std::hypot(dx, dy) > star) col = Scale(base, 0.7f);
        if (std::hypot(dx, dy) < 0.22f) col = Scale(base, 0.6f);
      } else if (L.crownShape == "palm") {
        float ang = std::atan2(dy, dx);
        float frond = std::fabs(std::sin(ang * 3.5f));
        if (std::hypot(dx, dy) > 0.35f && frond < 0.55f) col = Scale(base, 0.55f);
      }
      // Snow lands only on the upper-left part of the crown and on speckles brighter than 1.0.
      if (L.snowOnCrowns > 0 && dx + dy < -0.2f && speck > 1.0f)
        col = Mix(col, Rgb{0.93f, 0.95f, 0.97f}, L.snowOnCrowns);
      return col;
    });
  }
}

void DrawRocks(Canvas& c, const TerrainLook& L, const std::vector<Scatter>& rocks) {
  for (const Scatter& t : rocks) c.Disc(t.u + 1.5f, t.v + 1.5f, t.r, Darken(0.6f), 0.8f);
  for (const Scatter& t : rocks)
    c.Disc(t.u, t.v, t.r, [&](float u, float v, const Rgb&) {
      // Rocks use the same top-left lighting, spanning 0.7..1.2.
      float light = 1.2f - 0.5f * std::clamp(((u - t.u) + (v - t.v)) / t.r * 0.5f + 0.5f, 0.0f, 1.0f);
      return Scale(L.rock, light);
    });
}

// Clamping matters because shading and lighting can push channels above 1, for example shade up to
// 1.3.
uint8_t ToByte(float x) { return static_cast<uint8_t>(std::clamp(std::lround(x * 255.0f), 0L, 255L)); }

}  // namespace

// The name arrays are indexed by enum value, so their order must match the enums. Examples: hills
// with corners 5 give "hills.5", town variant 2 gives "town.15#2", and plain land variant 0 gives
// "land".
std::string TileKind::Name() const {
  static const char* kOverlay[] = {"land", "sea", "lake", "hills", "forest"};
  static const char* kFeature[] = {"", "road", "rail", "crossing", "runway", "helipad", "apron", "town"};
  std::string s = feature == Feature::None ? kOverlay[static_cast<int>(overlay)] : kFeature[static_cast<int>(feature)];
  if (overlay != Overlay::None) s += "." + std::to_string(corners);
  if (feature != Feature::None && mask) s += "." + std::to_string(mask);
  if (variant) s += "#" + std::to_string(variant);
  return s;
}

const std::vector<TileKind>& TileCatalogue() {
  // The catalogue is built once, on the first call, as a function-local static.
  static const std::vector<TileKind> kCatalogue = MakeCatalogue();
  return kCatalogue;
}

// Returns a 1-based tile number, with 0 meaning the kind is not in the catalogue; equality is
// TileKind's ==.
int FindTile(const TileKind& kind) {
  const auto& c = TileCatalogue();
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i] == kind) return static_cast<int>(i + 1);
  return 0;
}

// Mirrors MakeCatalogue for full tiles. Partial-corner overlay tiles exist only as variant 0,
// which this function cannot see because it is not given corners.
int VariantCount(Overlay overlay, Feature feature) {
  if (feature == Feature::Town) return 4;
  if (feature != Feature::None) return 1;
  return overlay == Overlay::None ? 4 : 3;
}

namespace {

Rgb ParseColour(const nlohmann::json& j, const std::string& key, const std::string& source) {
  // The colour must be a "#rrggbb" string of 7 characters. Each channel is divided by 255; for
  // example "#ff8000" gives (1, 0.502, 0).
  if (!j.contains(key) || !j[key].is_string()) throw GameError(source + ": colour \"" + key + "\" missing");
  std::string s = j[key].get<std::string>();
  if (s.size() != 7 || s[0] != '#') throw GameError(source + ": colour \"" + key + "\" is not #rrggbb: " + s);
  unsigned v = 0;
  try {
    v = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
  } catch (const std::exception&) {
    throw GameError(source + ": colour \"" + key + "\" is not #rrggbb: " + s);
  }
  return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
          static_cast<float>(v & 255) / 255.0f};
}

std::array<Rgb, 3> ParseTriple(const nlohmann::json& j, const std::string& key, const std::string& source) {
  if (!j.contains(key) || !j[key].is_array() || j[key].size() != 3)
    throw GameError(source + ": \"" + key + "\" must list three colours");
  std::array<Rgb, 3> out;
  // Each entry is wrapped in a one-key object so ParseColour's checks and messages apply to it,
  // naming the key in the source.
  for (size_t i = 0; i < 3; ++i) out[i] = ParseColour(nlohmann::json{{"c", j[key][i]}}, "c", source + " " + key);
  return out;
}

}  // namespace

TerrainLook ParseTerrainLook(const nlohmann::json& j, const std::string& source) {
  TerrainLook L;
  // JSON errors such as a missing "number" or a wrong type become GameErrors carrying `source`.
  // GameErrors from ParseColour are not JSON exceptions and pass through as they are.
  try {
    L.number = j.at("number").get<int>();
    L.name = j.at("name").get<std::string>();
    std::string src = source + " set " + std::to_string(L.number);
    // Keys read with value() are optional with these defaults; every colour is required.
    L.seed = j.value("seed", 1u);
    L.land = ParseTriple(j, "land", src);
    L.beach = ParseColour(j, "beach", src);
    L.bank = ParseColour(j, "bank", src);
    L.landHeight = j.value("landHeight", 30);
    L.waterHeight = j.value("waterHeight", 12);
    L.relief = j.value("relief", 6.0f);
    L.forestFloor = ParseTriple(j, "forestFloor", src);
    L.crowns = ParseTriple(j, "crowns", src);
    L.crownShape = j.value("crownShape", std::string("round"));
    L.snowOnCrowns = j.value("snowOnCrowns", 0.0f);
    L.hillLow = ParseColour(j, "hillLow", src);
    L.hillHigh = ParseColour(j, "hillHigh", src);
    L.rock = ParseColour(j, "rock", src);
    L.peak = ParseColour(j, "peak", src);
    L.peakCaps = j.value("peakCaps", false);
    L.hillHeight = j.value("hillHeight", 260);
    L.lakeShallow = ParseColour(j, "lakeShallow", src);
    L.lakeDeep = ParseColour(j, "lakeDeep", src);
    L.seaShallow = ParseColour(j, "seaShallow", src);
    L.seaDeep = ParseColour(j, "seaDeep", src);
    L.foam = ParseColour(j, "foam", src);
    L.frozenLakes = j.value("frozenLakes", false);
    L.ice = ParseColour(j, "ice", src);
    L.road = ParseColour(j, "road", src);
    L.roadEdge = ParseColour(j, "roadEdge", src);
    L.roadLine = ParseColour(j, "roadLine", src);
    L.ballast = ParseColour(j, "ballast", src);
    L.sleeper = ParseColour(j, "sleeper", src);
    L.rail = ParseColour(j, "rail", src);
    L.concrete = ParseColour(j, "concrete", src);
    L.marking = ParseColour(j, "marking", src);
    L.padMark = ParseColour(j, "padMark", src);
    L.yard = ParseColour(j, "yard", src);
    // "roofs" is required; at() throws if it is missing, and that error is converted below.
    for (const auto& r : j.at("roofs")) L.roofs.push_back(ParseColour(nlohmann::json{{"c", r}}, "c", src + " roofs"));
    if (L.roofs.empty()) throw GameError(src + ": \"roofs\" is empty");
    if (L.number < 1 || L.number > 65535) throw GameError(src + ": set number out of range");
    // With the hill factor at most about 1.86, this limit keeps every vertex height within 16
    // bits.
    if (L.landHeight < 0 || L.waterHeight < 0 || L.hillHeight < 0 || L.landHeight + L.hillHeight * 2 > 60000)
      throw GameError(src + ": heights out of range");
  } catch (const nlohmann::json::exception& e) {
    throw GameError(source + ": " + e.what());
  }
  return L;
}

BuiltTile BuildTile(const TerrainLook& L, const TileKind& kind) {
  // The Tile's seed is the look's seed, so height and overlay noise depend only on look and kind.
  Tile t{L, kind, L.seed};
  BuiltTile out;
  bool water = kind.overlay == Overlay::Sea || kind.overlay == Overlay::Lake;
  bool sea = kind.overlay == Overlay::Sea;

  // Vertices first: the picture's water is drawn from the very values that set the water marks.
  float fv[9][9];
  for (int vx = 0; vx < 9; ++vx)
    for (int vy = 0; vy < 9; ++vy) {
      // fv is indexed [vx][vy], and the water drawing below reads it back.
      fv[vx][vy] = t.OverlayField(16.0f * static_cast<float>(vx), 16.0f * static_cast<float>(vy));
      out.def.At(vx, vy) = VertexOf(t, vx, vy, fv[vx][vy]);
    }

  // Heights on a grid one texel wider than the picture, for the shading from the top left.
  std::vector<float> hg(130 * 130);
  for (int y = 0; y < 130; ++y)
    for (int x = 0; x < 130; ++x)
      hg[static_cast<size_t>(y * 130 + x)] = t.Height(static_cast<float>(x) - 0.5f, static_cast<float>(y) - 0.5f);
  auto H = [&](int x, int y) { return hg[static_cast<size_t>((y + 1) * 130 + (x + 1))]; };

  Canvas c;
  uint32_t varSeed = L.seed * 977u + static_cast<uint32_t>(kind.variant) * 131u + static_cast<uint32_t>(kind.overlay);
  for (int y = 0; y < kTexels; ++y)
    for (int x = 0; x < kTexels; ++x) {
      float u = static_cast<float>(x) + 0.5f, v = static_cast<float>(y) + 0.5f;
      float h = H(x, y);
      // These are central differences, in height units per texel.
      float dhx = (H(x + 1, y) - H(x - 1, y)) * 0.5f, dhy = (H(x, y + 1) - H(x, y - 1)) * 0.5f;
      // Lit from the top left and above.
      float k = 0.12f;
      float nx = -dhx * k, ny = -dhy * k, nz = 1;
      float len = std::sqrt(nx * nx + ny * ny + nz * nz);
      // The light direction (-0.5, -0.5, 0.7071) has length 1. Dividing by 0.7071 makes flat
      // ground shade exactly 1. Example: dhx = 5 gives nx = -0.6 and shade ≈ 1.22; dhx = -5 gives
      // ≈ 0.49, clamped to 0.6.
      float shade = ((nx * -0.5f + ny * -0.5f + nz * 0.7071f) / len) / 0.7071f;
      shade = std::clamp(shade, 0.6f, 1.3f);

      float f = t.OverlayField(u, v);
      float nMid = Fbm(u, v, 4, 3, L.seed * 3u + 1u);
      float nPatch = Fbm(u, v, 8, 2, L.seed * 5u + 2u);
      float nTuft = Fbm(u, v, 32, 2, L.seed * 7u + 4u);
      float grain = Unit(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1, L.seed));
      float win = Window(u, v);
      // Only variants get this, and Window keeps it at zero on the sides, so variant tiles meet
      // variant 0 neighbours unchanged.
      float var = kind.variant ? win * (Fbm(u, v, 4, 2, varSeed) - 0.5f) * 2 : 0;
      // Broad tones stay soft, as every plain tile repeats them; the variants add the bolder
      // patches, inside the tile only.
      Rgb ground = Mix(L.land[0], L.land[1], 0.55f * Smooth((nMid - 0.45f) / 0.25f) + std::max(0.0f, var) * 0.6f);
      ground = Mix(ground, L.land[2], 0.35f * Smooth((nPatch - 0.55f) / 0.15f) + std::max(0.0f, -var) * 0.7f);
      ground = Scale(ground, 0.9f + 0.12f * nTuft + 0.1f * grain);

      if (kind.overlay == Overlay::Forest) {
        // The forest floor fades in as the weight goes from 0.3 to 0.65.
        float w = Smooth((f - 0.3f) / 0.35f);
        Rgb floor = Mix(L.forestFloor[0], L.forestFloor[1], Smooth((nMid - 0.4f) / 0.2f));
        floor = Mix(floor, L.forestFloor[2], grain * 0.5f);
        ground = Mix(ground, floor, w);
      } else if (kind.overlay == Overlay::Hills) {
        float w = Smooth((f - 0.2f) / 0.5f);
        // `rise` is the height above land as a fraction of hillHeight; the max avoids dividing by
        // zero when hillHeight is 0.
        float rise = std::clamp((h - static_cast<float>(L.landHeight)) / static_cast<float>(std::max(1, L.hillHeight)), 0.0f, 1.5f);
        Rgb hill = Mix(L.hillLow, L.hillHigh, Smooth(rise * 1.1f));
        float steep = std::hypot(dhx, dhy);
        // Rock shows on slopes steeper than about 7, a threshold that moves by up to ±2 with
        // noise, and covers at most 70 %.
        hill = Mix(hill, L.rock, Smooth((steep - 7.0f + 4.0f * (nMid - 0.5f)) / 6.0f) * 0.7f);
        // Peak caps fade in around 75 % of hillHeight, with a noisy edge.
        if (L.peakCaps) hill = Mix(hill, L.peak, Smooth((rise - 0.75f + 0.3f * (nPatch - 0.5f)) / 0.12f));
        hill = Scale(hill, 0.93f + 0.14f * grain);
        ground = Mix(ground, hill, w);
      }
      Rgb col = Scale(ground, shade);

      if (water) {
        int cx = std::min(x / 16, 7), cy = std::min(y / 16, 7);
        float a = (u - 16.0f * static_cast<float>(cx)) / 16, b = (v - 16.0f * static_cast<float>(cy)) / 16;
        float q00 = fv[cx][cy], q10 = fv[cx + 1][cy], q01 = fv[cx][cy + 1], q11 = fv[cx + 1][cy + 1];
        // Water texels use the bilinear blend of the four vertex weights of their 16-texel cell,
        // so the painted coast agrees with the vertex water marks.
        float fc = Lerp(Lerp(q00, q10, a), Lerp(q01, q11, a), b);
        int wet = (q00 > 0.5f) + (q10 > 0.5f) + (q01 > 0.5f) + (q11 > 0.5f);
        // Only where the coast crosses the cell may the line wander off the straight blend; at the
        // cell's sides it keeps the blend, so land and water cells stay what their marks say.
        if (wet > 0 && wet < 4) fc += 0.16f * (Fbm(u, v, 16, 2, L.seed + 99u) - 0.5f) * 16 * a * (1 - a) * b * (1 - b);
        bool frozen = kind.overlay == Overlay::Lake && L.frozenLakes;
        if (fc > 0.5f) {
          if (frozen) {
            float crack = std::fabs(Fbm(u, v, 8, 2, L.seed + 55u) - 0.5f);
            Rgb ice = Scale(L.ice, 0.95f + 0.08f * grain);
            // Cracks are where the noise passes close to 0.5.
            col = crack < 0.015f ? Scale(L.ice, 0.82f) : ice;
            // The bank tint fades across the ice as fc rises from 0.5 to 0.56.
            col = Mix(col, L.bank, Smooth((0.56f - fc) / 0.06f) * 0.5f);
          } else {
            // Depth ramps over 0.3 of weight above the coast for sea and 0.4 for lakes.
            float depth = Smooth((fc - 0.5f) / (sea ? 0.3f : 0.4f));
            Rgb shallow = sea ? L.seaShallow : L.lakeShallow, deep = sea ? L.seaDeep : L.lakeDeep;
            Rgb w = Mix(shallow, deep, depth);
            w = Scale(w, 0.95f + 0.1f * nMid);
            // Ripples: crests along a slowly bending direction, broken up so they do not line up
            // tile after tile.
            float wave = std::sin(2 * kPi * (2 * u + 5 * v) / kTexels + 10 * Fbm(u, v, 4, 2, L.seed + 7u));
            float broken = Fbm(u, v, 16, 2, L.seed + 8u);
            if (wave > 0.9f && broken > 0.5f) w = Mix(w, L.foam, (0.12f + depth * 0.08f) * Smooth((broken - 0.5f) / 0.1f));
            // Foam lines the coast where fc is 0.5..0.54.
            if (fc < 0.54f) w = Mix(w, L.foam, Smooth((0.54f - fc) / 0.03f) * 0.8f);
            col = w;
          }
        } else {
          // The land side blends into beach (sea) or bank (lake) as fc rises from 0.36 to 0.49.
          float bw = Smooth((fc - 0.36f) / 0.13f);
          Rgb shore = frozen ? L.bank : (sea ? L.beach : L.bank);
          col = Mix(col, Scale(shore, 0.93f + 0.14f * grain), bw);
        }
      }
      c.At(x, y) = col;
    }

  switch (kind.feature) {
    case Feature::Road: DrawRoad(c, L, kind.mask); break;
    case Feature::Rail: DrawRail(c, L, kind.mask); break;
    case Feature::Crossing:
      // The rail takes the complement and the road is drawn over it: road mask 5 gives rail mask
      // 10.
      DrawRail(c, L, static_cast<uint8_t>(15 & ~kind.mask));
      DrawRoad(c, L, kind.mask);
      break;
    case Feature::Runway: DrawRunway(c, L, kind.mask); break;
    case Feature::Helipad: DrawHelipad(c, L); break;
    case Feature::Apron: DrawApron(c, L); break;
    case Feature::Town: DrawTown(c, L, kind.variant); break;
    case Feature::None: break;
  }

  if (kind.overlay == Overlay::Forest) {
    // Trees stand where the forest weight exceeds 0.5 give or take up to 0.15. Palms get smaller
    // crowns of 3..5 texels.
    auto trees = ScatterPoints(L.seed * 7u + 3u, 12, false,
                               [&](float pu, float pv, uint32_t h) { return t.OverlayField(pu, pv) - 0.5f - 0.3f * (Unit(h) - 0.5f); },
                               L.crownShape == "palm" ? 3.0f : 3.5f, L.crownShape == "palm" ? 5.0f : 6.0f);
    DrawTrees(c, L, trees);
  } else if (kind.overlay == Overlay::Hills) {
    auto rocks = ScatterPoints(L.seed * 11u + 5u, 8, false,
                               [&](float pu, float pv, uint32_t h) { return Unit(Hash(h, 9, 9, 9)) < 0.22f ? t.OverlayField(pu, pv) - 0.55f : -1.0f; },
                               1.5f, 3.0f);
    DrawRocks(c, L, rocks);
  } else if (kind.overlay == Overlay::None && kind.feature == Feature::None && kind.variant > 0) {
    uint32_t vs = L.seed * 13u + static_cast<uint32_t>(kind.variant);
    if (kind.variant == 1 || kind.variant == 3) {
      auto bushes = ScatterPoints(vs, 14, true,
                                  [&](float pu, float pv, uint32_t h) {
                                    // Window fades bushes out towards the sides; the hash term
                                    // raises each point's threshold by up to 0.3.
                                    return Window(pu, pv) * Fbm(pu, pv, 2, 2, vs) - 0.28f - 0.3f * Unit(h);
                                  },
                                  2.5f, kind.variant == 3 ? 5.5f : 4.0f);
      DrawTrees(c, L, bushes);
    }
    if (kind.variant == 2) {
      // A field: furrows inside a soft-edged patch, away from the tile's sides.
      c.Blend(20, 24, 108, 100,
              [&](float u, float v) { return Smooth((u - 22) / 4) * Smooth((106 - u) / 4) * Smooth((v - 26) / 4) * Smooth((98 - v) / 4); },
              [&](float u, float, const Rgb& p) {
                float furrow = std::fmod(u, 4.0f) < 1.6f ? 0.82f : 1.04f;
                return Scale(Mix(p, L.land[2], 0.35f), furrow);
              });
    }
    if (kind.variant == 3) {
      auto stones = ScatterPoints(vs + 5u, 16, true,
                                  [&](float, float, uint32_t h) { return Unit(Hash(h, 4, 4, 4)) < 0.12f ? 1.0f : -1.0f; },
                                  1.2f, 2.2f);
      DrawRocks(c, L, stones);
    }
  }

  out.picture.width = kTexels;
  out.picture.height = kTexels;
  out.picture.argb.resize(static_cast<size_t>(kTexels * kTexels));
  for (size_t i = 0; i < out.picture.argb.size(); ++i) {
    const Rgb& p = c.px[i];
    // Pixels are packed as 0xAARRGGBB with alpha always 0xFF, in the canvas's row-major order.
    out.picture.argb[i] = 0xFF000000u | (static_cast<uint32_t>(ToByte(p.r)) << 16) |
                          (static_cast<uint32_t>(ToByte(p.g)) << 8) | ToByte(p.b);
  }
  return out;
}

}  // namespace orbane
