/*
 * Draws the game's interface pictures procedurally on Canvas objects and stores them in the game's
 * picture databases. The art namespace holds shared helpers used by the drawing functions below
 * it: grey masks from colour, additive conversion, alpha hardening, polygon builders, gradients
 * and metal shading. BuildInterfacePictures calls each drawing function and tags every result with
 * its database file and record name. BuildInterfaceArt groups the pictures per file into
 * VtdWriters, and WriteInterfaceArtPreviews writes them as PNGs plus an enlarged contact sheet.
 * Animations and sets are drawn as separate frames, then packed into grids with PackPatterns.
 */
#include "databuild/InterfaceArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "databuild/InterfaceArtParts.h"
#include "databuild/VtdWriter.h"
#include "platform/Files.h"

namespace orbane {
namespace fs = std::filesystem;

namespace art {

constexpr float kPi = std::numbers::pi_v<float>;

// The grey is luminance (weights 0.3, 0.59, 0.11) times alpha, written to all four channels. A
// transparent pixel becomes 0, an opaque white one 1, and opaque pure red 0.3.
AgfPixels MaskToAgf(const Canvas& mask) {
  Canvas c(mask.Width(), mask.Height());
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) {
      const Rgba& p = mask.At(x, y);
      const float g = Clamp01((0.3f * p.r + 0.59f * p.g + 0.11f * p.b) * p.a);
      c.At(x, y) = {g, g, g, g};
    }
  }
  return c.ToAgf();
}

// Applies the same conversion to each pattern, but keeps Canvases so the caller can still pack
// them.
std::vector<Canvas> MasksOf(const std::vector<Canvas>& patterns) {
  std::vector<Canvas> out;
  for (const Canvas& p : patterns) {
    Canvas c(p.Width(), p.Height());
    for (int y = 0; y < p.Height(); ++y) {
      for (int x = 0; x < p.Width(); ++x) {
        const Rgba& s = p.At(x, y);
        const float g = Clamp01((0.3f * s.r + 0.59f * s.g + 0.11f * s.b) * s.a);
        c.At(x, y) = {g, g, g, g};
      }
    }
    out.push_back(std::move(c));
  }
  return out;
}

// Premultiplies the colour by alpha and makes the brightest channel the new alpha, so black turns
// fully transparent. For example, (1, 0.5, 0) at alpha 0.8 becomes (0.8, 0.4, 0) with alpha 0.8.
Canvas AdditiveFromBlack(const Canvas& src) {
  Canvas c(src.Width(), src.Height());
  for (int y = 0; y < src.Height(); ++y) {
    for (int x = 0; x < src.Width(); ++x) {
      const Rgba& s = src.At(x, y);
      const float r = s.r * s.a, g = s.g * s.a, b = s.b * s.a;
      c.At(x, y) = {r, g, b, Clamp01(std::max({r, g, b}))};
    }
  }
  return c;
}

void HardenAlpha(Canvas& c) {
  // Alpha of 0.5 or more becomes 1. Below that, the whole pixel is cleared to zero, so no partial
  // edges remain.
  c.Shade([](int, int, const Rgba& p) { return p.a >= 0.5f ? Rgba{p.r, p.g, p.b, 1} : Rgba{}; });
}

// The 2 × points vertices alternate between outer and inner radius at even angles. The first sits
// at turnDeg − 90 degrees, so with turnDeg 0 it lies at (cx, cy − rOuter).
std::vector<Vec2> Star(float cx, float cy, float rOuter, float rInner, int points, float turnDeg) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float a = (turnDeg - 90) * kPi / 180 + i * kPi / points;
    const float r = i % 2 == 0 ? rOuter : rInner;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

std::vector<Vec2> RegularPolygon(float cx, float cy, float r, int sides, float turnDeg) {
  std::vector<Vec2> pts;
  for (int i = 0; i < sides; ++i) {
    const float a = (turnDeg - 90) * kPi / 180 + i * 2 * kPi / sides;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return pts;
}

std::vector<Vec2> Translate(std::vector<Vec2> pts, float dx, float dy) {
  for (Vec2& p : pts) {
    p.x += dx;
    p.y += dy;
  }
  return pts;
}

// Stops must be non-empty and in rising order of at; t outside them clamps to the end colours. For
// example, stops at 0.3 and 0.6 with t = 0.45 give u = 0.5, an even mix. The 1e-6 floor keeps two
// stops at the same position from dividing by zero.
Rgba Gradient(const std::vector<Stop>& stops, float t) {
  if (t <= stops.front().at) return stops.front().colour;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const float u = (t - stops[i - 1].at) / std::max(1e-6f, stops[i].at - stops[i - 1].at);
      return Mix(stops[i - 1].colour, stops[i].colour, u);
    }
  }
  return stops.back().colour;
}

Paint MetalPaint(Rgba base, float cx, float cy, float r) {
  return [=](float x, float y) {
    // Brightness falls with distance from a highlight 0.35r left of and 0.4r above the centre,
    // with the distance normalised by 1.6r. k runs from 1.35 on the highlight down to 0.6 once d
    // reaches 1, and alpha is kept.
    const float d = std::hypot(x - (cx - r * 0.35f), y - (cy - r * 0.4f)) / (r * 1.6f);
    const float k = 1.35f - 0.75f * Clamp01(d);
    return Rgba{Clamp01(base.r * k), Clamp01(base.g * k), Clamp01(base.b * k), base.a};
  };
}

}  // namespace art

namespace {
using namespace art;

// ---- Head-up display damage picture: a top-down helicopter that wears its damage ----------------

Canvas DamageStep(int step) {
  // Step 0 is the intact helicopter and step 9 the wreck. t = step / 9 drives the hull colour, and
  // step itself sets the hole count.
  const int s = 40;
  Canvas c(s, s);
  const float t = step / 9.0f;
  // Steps 0 to 8 blend from the first colour towards an inner mix, which itself moves from the
  // second colour to the third once t passes 0.5. At step 5 (t ≈ 0.56), the blend is 0.89 of the
  // way to an inner mix that sits 0.11 towards the third colour. Step 9 uses a colour of its own.
  const Rgba hull = step >= 9 ? Hex(0x701808) : Mix(Hex(0x58D060), Mix(Hex(0xE8C840), Hex(0xE04020), Clamp01(t * 2 - 1)),
                                                   Clamp01(t * 1.6f));
  const Rgba dark = Mix(hull, Hex(0x000000), 0.55f);
  // Rotor disc and blades first, so the fuselage reads clearly over them.
  c.FillRing(20, 16, 15, 17, Fade(hull, 0.9f));
  c.Line(20 - 14, 16 - 14, 20 + 14, 16 + 14, 1.6f, dark);
  c.Line(20 - 14, 16 + 14, 20 + 14, 16 - 14, 1.6f, dark);
  c.FillRect(18.5f, 20, 21.5f, 36, hull);
  c.FillRect(15, 33, 25, 35.5f, hull);
  c.FillEllipse(20, 16, 6.5f, 10, [&](float, float) { return hull; });
  c.FillEllipse(20, 11, 4, 3.5f, [&](float, float) { return Mix(hull, Hex(0xFFFFFF), 0.35f); });
  c.FillDisc(20, 16, 1.8f, dark);
  // Hits knock holes into the picture: more and more of them, in fixed places.
  const Vec2 holes[9] = {{16, 20}, {23, 12}, {20, 28}, {9, 9}, {30, 22}, {17, 13}, {25, 19}, {12, 25}, {20, 34}};
  // Step n shows the first n holes, so each hit keeps the earlier ones; their radii cycle through
  // 1.8, 2.3 and 2.8.
  for (int i = 0; i < std::min(step, 9); ++i) c.FillDisc(holes[i].x, holes[i].y, 1.8f + (i % 3) * 0.5f, Hex(0x100804));
  // Hardened last, so every pixel, holes included, ends up fully opaque or fully clear.
  HardenAlpha(c);
  return c;
}

AgfPixels Lives() {
  std::vector<Canvas> steps;
  for (int i = 0; i < 10; ++i) steps.push_back(DamageStep(i));
  // Ten steps at five per row make two rows of 40 × 40 patterns, with pattern i being step i.
  return PackPatterns(steps, 5);
}

// ---- Searchlight mask: night everywhere but the beam to +X and a glow around the helicopter ------

AgfPixels SearchLight() {
  // The white fill stands for full night. The beam, its end glow and the disc at the centre are
  // drawn darker into it, then the whole mask is blurred.
  const int s = 256;
  const float c = s / 2.0f;
  Canvas m(s, s, Hex(0xFFFFFF));
  // The beam opens 18 degrees either side of +X and reaches 112 px from the centre at 128, out to
  // x = 240.
  const float len = 112, half = 18 * kPi / 180;
  m.FillPolygon({{c + 6, c - 3}, {c + len * std::cos(half), c - len * std::sin(half)}, {c + len, c},
                 {c + len * std::cos(half), c + len * std::sin(half)}, {c + 6, c + 3}},
                Hex(0x101010));
  m.FillEllipse(c + len - 12, c, 22, 30, [](float, float) { return Hex(0x000000); });
  m.FillDisc(c, c, 13, Hex(0x303030));
  m.Blur(5);
  // The rim stays full night so the quad's edge never shows.
  m.Shade([&](int x, int y, const Rgba& p) {
    const float edge = std::min({x + 0.5f, y + 0.5f, s - x - 0.5f, s - y - 0.5f});
    // Between 4 and 14 px in from the edge, the mask eases from white to the drawn value; the
    // outer 4 px stay pure white.
    const float k = SmoothStep(4, 14, edge);
    return Mix(Hex(0xFFFFFF), p, k);
  });
  AgfPixels out = MaskToAgf(m);
  return out;
}

// ---- Pivot stake: its colour is also its shadow strength ---------------------------------------

AgfPixels Pivot() {
  Canvas c(16, 16);
  c.FillDisc(8, 8, 7, Hex(0x2A1A10));
  c.FillDisc(8, 8, 5.5f, Hex(0xE07020));
  c.FillRing(8, 8, 2.5f, 4, Hex(0xF4EEE0));
  c.FillDisc(8, 8, 1.6f, Hex(0x402010));
  return c.ToAgf();
}

// ---- Explosions ---------------------------------------------------------------------------------

constexpr int kBlast = 64;

Canvas FireFrame(int k) {
  // With t = k / 9, the radius grows with √t from 9 px at k = 0 to 30 px at k = 9, while heat
  // falls from 1 to 0.2.
  const float t = k / 9.0f, c = kBlast / 2.0f;
  const float radius = 9 + 21 * std::sqrt(t);
  const float heat = 1.0f - 0.8f * t;
  Canvas f(kBlast, kBlast);
  f.Shade([&](int x, int y, const Rgba&) {
    const float dx = x + 0.5f - c, dy = y + 0.5f - c, d = std::hypot(dx, dy) / radius;
    // The noise slides along x by 1.7 per frame, so the ragged edge changes between frames; its
    // seed is fixed.
    const float n = FractalNoise(x / 9.0f + k * 1.7f, y / 9.0f, 3, 77);
    const float body = Clamp01((1.0f - d + (n - 0.5f) * 0.9f) * 2.2f);
    // Burning out: the middle goes first, leaving a ragged ring of embers.
    const float hollow = t > 0.45f ? SmoothStep(0.0f, 0.6f, d + (n - 0.5f) * 0.5f - (t - 0.45f) * 0.6f) : 1.0f;
    const float e = Clamp01(body * hollow * heat * 1.4f);
    const Rgba col = Gradient({{0.0f, Hex(0x000000)}, {0.3f, Hex(0x801000)}, {0.6f, Hex(0xF06010)},
                               {0.85f, Hex(0xFFC040)}, {1.0f, Hex(0xFFF4D0)}},
                              e);
    // Drawn opaque, so that AdditiveFromBlack can then turn the dark parts transparent.
    return Rgba{col.r, col.g, col.b, 1};
  });
  return AdditiveFromBlack(f);
}

Canvas BlastShadowFrame(int k, float strength) {
  const float t = k / 9.0f, c = kBlast / 2.0f;
  Canvas m(kBlast, kBlast, Hex(0x000000));
  // A disc on black whose radius follows the fire's growth and whose alpha fades to 15 % of
  // strength by the last frame; MasksOf later turns it into the shadow's grey.
  m.FillDisc(c, c, 8 + 20 * std::sqrt(t), Hex(0xFFFFFF, strength * (1.0f - 0.85f * t)), 6);
  return m;
}

Canvas SmokeFrame(int k) {
  const float t = k / 9.0f, c = kBlast / 2.0f;
  Canvas m(kBlast, kBlast, Hex(0x000000));
  // dark falls from 0.75 at k = 0 to 0.075 at k = 9, and the noise drifts along y by 0.6 per
  // frame.
  const float radius = 8 + 20 * std::sqrt(t), dark = 0.75f * (1.0f - 0.9f * t);
  m.Shade([&](int x, int y, const Rgba&) {
    const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / radius;
    const float n = FractalNoise(x / 8.0f, y / 8.0f + k * 0.6f, 4, 131);
    const float v = Clamp01((1.0f - d) * 1.8f + (n - 0.5f) * 1.2f) * dark;
    return Rgba{v, v, v, 1};
  });
  return m;
}

AgfPixels WaterRing() {
  const float c = 32;
  Canvas r(64, 64);
  r.Shade([&](int x, int y, const Rgba&) {
    const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
    const float n = FractalNoise(x / 5.0f, y / 5.0f, 2, 9);
    // A crest at 27 px with foam trailing inwards.
    const float crest = std::exp(-std::pow((d - 27) / 2.2f, 2.0f));
    // Foam grows from 12 px, fades out between 27 and 30 px and is thinned by the noise; the sum
    // with the crest is clamped to alpha 1.
    const float foam = SmoothStep(12, 26, d) * (1 - SmoothStep(27, 30, d)) * 0.35f * n;
    const float a = Clamp01(crest + foam);
    return Rgba{1, 1, 1, a};
  });
  return r.ToAgf();
}

// ---- Projectiles (stored pointing down) and craters ---------------------------------------------

Canvas Tracer() {
  Canvas c(4, 14);
  c.FillPolygon({{2, 0}, {3.4f, 10}, {2, 14}, {0.6f, 10}}, [](float, float y) {
    return Mix(Hex(0xFF9020, 0.1f), Hex(0xFFF8C0), Clamp01(y / 12));
  });
  return c;
}

Canvas Rocket() {
  Canvas c(10, 26);
  // Exhaust flame at the top (behind), body and nose towards the bottom.
  c.FillEllipse(5, 5, 2.6f, 5, [](float, float y) { return Mix(Hex(0xFFF0A0, 0.2f), Hex(0xFF8020), Clamp01(y / 9)); });
  c.FillRect(3, 9, 7, 22, Hex(0xB8BCC0));
  c.FillPolygon({{3, 22}, {7, 22}, {5, 26}}, Hex(0xC03020));
  c.FillPolygon({{3, 9}, {0.5f, 12.5f}, {3, 13}}, Hex(0x707478));
  c.FillPolygon({{7, 9}, {9.5f, 12.5f}, {7, 13}}, Hex(0x707478));
  c.FillRect(3, 16, 7, 17, Hex(0x404448));
  return c;
}

Canvas Shell() {
  Canvas c(10, 16);
  c.FillPolygon({{5, 0.5f}, {9, 4}, {1, 4}}, Hex(0x3A4030));
  c.FillEllipse(5, 9, 3.4f, 6.5f, [](float x, float) { return Mix(Hex(0x6A7458), Hex(0x2E3424), Clamp01((x - 2) / 6)); });
  c.FillRect(1.5f, 4, 8.5f, 5.2f, Hex(0x2A2A20));
  return c;
}

// Produces an opaque grey canvas whose value is the shape's alpha times strength. A fully covered
// pixel at strength 0.55 gives 0.55, and an empty one gives 0.
Canvas ShadowOf(const Canvas& shape, float strength) {
  Canvas m(shape.Width(), shape.Height(), Hex(0x000000));
  for (int y = 0; y < shape.Height(); ++y)
    for (int x = 0; x < shape.Width(); ++x) {
      const float v = shape.At(x, y).a * strength;
      m.At(x, y) = {v, v, v, 1};
    }
  return m;
}

// A crater as a darkening mask (the ground shows through, only darker). Lit from the top left: the
// bowl's upper-left wall lies in its own shadow and its lower-right wall faces the light; the rim
// stands out as a thin undarkened ring with its shadow falling down-right, and scorched, streaky
// ejecta fade out round it.
Canvas Crater(int size, uint32_t seed) {
  // The value is how strongly the ground is darkened, so the rim zone's small values make it the
  // undarkened ring. The bottom of the bowl works out at 0.62 − 0.08 = 0.54.
  Canvas m(size, size, Hex(0x000000));
  const float c = size / 2.0f, r = size / 2.0f - 0.5f;
  constexpr int kSub = 4;  // samples per axis, for smooth edges at these small sizes
  m.Shade([&](int x, int y, const Rgba&) {
    float sum = 0;
    for (int sy = 0; sy < kSub; ++sy)
      for (int sx = 0; sx < kSub; ++sx) {
        // Coordinates are normalised so the crater radius is 1, and each pixel averages 16
        // sub-samples.
        const float dx = (x + (sx + 0.5f) / kSub - c) / r, dy = (y + (sy + 0.5f) / kSub - c) / r;
        const float d = std::hypot(dx, dy);
        const float angle = std::atan2(dy, dx);
        // A ragged outline, the same for every ring of the crater.
        const float wobble = FractalNoise(std::cos(angle) * 1.6f + 4, std::sin(angle) * 1.6f + 4, 2, seed) - 0.5f;
        // Subtracting 0.5 centres the noise on zero, so the outline swings in and out. Because the
        // noise depends only on the angle, every ring of the crater bends alike.
        const float q = d / (1 + 0.22f * wobble);
        const float toLight = -(dx + dy) * 0.7071f;  // +1 towards the top left
        const float bowl = 0.56f, rim = 0.7f;
        float v;
        if (q < bowl) {
          const float t = q / bowl;  // 0 at the bottom of the bowl, 1 at the rim
          // toLight / d is the cosine between the pixel's direction and the light. The wall on the
          // light's side (toLight > 0) therefore darkens more and the opposite wall less, and the
          // effect grows towards the rim.
          const float wall = toLight / std::max(d, 1e-3f) * t;  // -1 lit wall .. +1 shaded wall
          v = 0.62f + 0.3f * wall * SmoothStep(0.1f, 1.0f, t) - 0.08f * (1 - t);
        } else if (q < rim) {
          const float t = (q - bowl) / (rim - bowl);
          // The rim stays nearly undarkened, except for a shadow on its side away from the light
          // that is strongest at the rim's outer edge.
          v = 0.04f + 0.22f * Clamp01(-toLight / std::max(d, 1e-3f)) * SmoothStep(0.3f, 1.0f, t);
        } else {
          // Thrown-out earth in rays of uneven length.
          const float streak = FractalNoise(std::cos(angle) * 5 + 9, std::sin(angle) * 5 + 9, 2, seed + 1);
          const float reach = 0.75f + 0.5f * streak;
          // reach scales the 0.3 of the radius beyond the rim by the streak noise, so rays differ
          // in length.
          const float t = (q - rim) / ((1.0f - rim) * reach);
          const float grit = FractalNoise(dx * 7 + 2, dy * 7 + 2, 2, seed + 2);
          v = (0.3f + 0.3f * (streak - 0.5f) + 0.25f * (grit - 0.5f)) * (1 - SmoothStep(0.0f, 1.0f, t));
        }
        // Each sub-sample is clamped before averaging, so pixels that straddle two zones stay
        // within 0 to 1.
        sum += Clamp01(v);
      }
    const float v = sum / (kSub * kSub);
    return Rgba{v, v, v, 1};
  });
  return m;
}

// ---- Settings icons, about 30 x 30 --------------------------------------------------------------

const Rgba kIcon = Hex(0xE6D2B4);
const Rgba kIconEdge = Hex(0x201410, 0.9f);

Canvas IconBase() { return Canvas(30, 30); }

// draw is called twice with the same shape. The first call draws into a separate canvas, which is
// blurred, its alpha boosted 2.5× and recoloured into a dark halo, then composited onto c. The
// second call draws onto c in the icon colour and covers the halo's inner half.
void Outlined(Canvas& c, const std::function<void(Canvas&, const Rgba&)>& draw) {
  Canvas edge(c.Width(), c.Height());
  draw(edge, kIconEdge);
  edge.Blur(1.2f);
  edge.Shade([](int, int, const Rgba& p) { return Rgba{0.12f, 0.08f, 0.06f, Clamp01(p.a * 2.5f)}; });
  c.Composite(edge, 0, 0);
  draw(c, kIcon);
}

AgfPixels SoundIcon() {
  Canvas c = IconBase();
  // A speaker body and two arcs of radius 5.5 and 10 around (17, 15), each built from twenty
  // 4-degree segments between −40 and +40 degrees.
  Outlined(c, [](Canvas& k, const Rgba& col) {
    k.FillPolygon({{4, 11}, {9, 11}, {16, 5}, {16, 25}, {9, 19}, {4, 19}}, col);
    for (int i = 0; i < 2; ++i) {
      const float r = 5.5f + i * 4.5f;
      for (int a = -40; a < 40; a += 4) {
        const float a0 = a * kPi / 180, a1 = (a + 4) * kPi / 180;
        k.Line(17 + r * std::cos(a0), 15 + r * std::sin(a0), 17 + r * std::cos(a1), 15 + r * std::sin(a1), 1.8f, col);
      }
    }
  });
  return c.ToAgf();
}

AgfPixels MusicIcon() {
  Canvas c = IconBase();
  Outlined(c, [](Canvas& k, const Rgba& col) {
    k.FillEllipse(9, 22, 4.2f, 3.2f, [col](float, float) { return col; });
    k.FillEllipse(21, 19, 4.2f, 3.2f, [col](float, float) { return col; });
    k.FillRect(11.6f, 6, 13.4f, 22, col);
    k.FillRect(23.6f, 3, 25.4f, 19, col);
    k.FillPolygon({{11.6f, 6}, {25.4f, 3}, {25.4f, 7}, {11.6f, 10}}, col);
  });
  return c.ToAgf();
}

AgfPixels InertiaIcon() {
  Canvas c = IconBase();
  Outlined(c, [](Canvas& k, const Rgba& col) {
    // A weight sliding on, with speed lines behind it.
    k.FillPolygon({{12, 9}, {24, 9}, {27, 23}, {9, 23}}, col);
    k.FillRing(18, 8, 2, 3.6f, col);
    k.FillRect(2, 24.5f, 28, 26.5f, col);
    k.FillRect(2, 12, 7, 13.4f, col);
    k.FillRect(1, 16, 6, 17.4f, col);
    k.FillRect(3, 20, 7, 21.4f, col);
  });
  return c.ToAgf();
}

// ---- Guide arrow: the head near the rim, the middle left clear for the helicopter ---------------

AgfPixels GuideArrow() {
  // Only the head is drawn, at the top of the 96 × 96 picture. Its halo uses the blur-and-boost of
  // Outlined, at 80 % opacity.
  Canvas c(96, 96);
  const std::vector<Vec2> head = {{48, 2}, {66, 24}, {55, 20}, {48, 27}, {41, 20}, {30, 24}};
  Canvas edge(96, 96);
  edge.FillPolygon(head, Hex(0x000000));
  edge.Blur(1.5f);
  edge.Shade([](int, int, const Rgba& p) { return Rgba{0.02f, 0.06f, 0.02f, Clamp01(p.a * 2.2f) * 0.8f}; });
  c.Composite(edge, 0, 0);
  c.FillPolygon(head, [](float, float y) { return Mix(Hex(0xC8FFB0, 0.95f), Hex(0x40C040, 0.9f), Clamp01(y / 26)); });
  return c.ToAgf();
}

// ---- Awards: 23 distinct decorations, a ribbon above a medal ------------------------------------

constexpr int kAwardW = 96, kAwardH = 128, kAwardCount = 23;

Canvas Award(int k) {
  Canvas c(kAwardW, kAwardH);
  // Twelve stripe sets, picked by k % 12; decorations 12 to 22 reuse them with the five-band
  // layout.
  static const uint32_t kRibbons[][3] = {
      {0x1C3A78, 0xE8E0D0, 0x1C3A78}, {0x8A1C1C, 0xF0C040, 0x8A1C1C}, {0x1E6A3A, 0xF4F0E8, 0xB02020},
      {0x202020, 0xD8A030, 0x202020}, {0x3E7EC8, 0xFFFFFF, 0x3E7EC8}, {0x6A2A80, 0xE0C060, 0x6A2A80},
      {0xB05010, 0x2A2A2A, 0xB05010}, {0x10507A, 0xE04040, 0xF4F4F4}, {0xD8C060, 0x1A3A6A, 0xD8C060},
      {0x7A1030, 0x7A1030, 0xF0E8D8}, {0x2A6A6A, 0xF0D890, 0x2A6A6A}, {0x181830, 0x5060C0, 0x181830},
  };
  const uint32_t* rib = kRibbons[k % 12];
  const bool alt = k >= 12;
  // Ribbon: three stripes (two patterns of stripe widths), folded into a point at the bottom.
  const float rx0 = 30, rx1 = 66, ry0 = 4, ry1 = 44;
  const std::vector<Vec2> ribbon = {{rx0, ry0}, {rx1, ry0}, {rx1, ry1}, {48, ry1 + 10}, {rx0, ry1}};
  c.FillPolygon(ribbon, [&](float x, float y) {
    const float u = (x - rx0) / (rx1 - rx0);
    // Three equal bands, or with alt a symmetric 0, 1, 2, 1, 0 pattern of 20 % bands. For example,
    // u = 0.5 falls in band 1 normally and in band 2 with alt.
    int band = alt ? (u < 0.2f || u > 0.8f ? 0 : (u < 0.4f || u > 0.6f ? 1 : 2)) : (u < 0.33f ? 0 : u < 0.67f ? 1 : 2);
    const Rgba base = Hex(rib[band]);
    // 0.85 plus a faint ripple along y (±0.045), up to 0.15 brighter at the middle: between 0.805
    // and 1.045, then clamped.
    const float shade = 0.85f + 0.15f * std::sin(y * 0.7f) * 0.3f + 0.15f * (1 - std::fabs(u - 0.5f) * 2);
    return Rgba{Clamp01(base.r * shade), Clamp01(base.g * shade), Clamp01(base.b * shade), 1};
  });
  c.FillRect(rx0 - 2, ry0 - 2, rx1 + 2, ry0 + 3, MetalPaint(Hex(0xC8A040), 48, 2, 20));

  // Medal metal: bronze, silver or gold.
  static const uint32_t kMetals[3] = {0xB87333, 0xC8CCD4, 0xE8B830};
  // (k + k / 3) % 3 picks the metal. k = 0, 1, 2 give bronze, silver, gold, and k = 3 gives
  // silver, so the order shifts every three decorations.
  const Rgba metal = Hex(kMetals[(k + k / 3) % 3]);
  const Rgba deep = Mix(metal, Hex(0x000000), 0.55f);
  const float cx = 48, cy = 88, r = 30;
  c.FillRect(46, 48, 50, 62, MetalPaint(metal, 48, 52, 8));
  // The shape repeats every six decorations, while the motif ((k / 2) % 5) repeats every ten.
  // Shape, motif, metal and ribbon therefore combine differently across the 23.
  const int shape = k % 6;
  // Draws the chosen outline at radius r + grow. It is called first 1.5 px larger in the deep
  // colour as an edge, then at r with the metal shading on top.
  auto body = [&](float grow, const Paint& paint) {
    const float rr = r + grow;
    switch (shape) {
      case 0:
        c.FillDisc(cx, cy, rr * 0.92f, paint);
        break;
      case 1:
        c.FillPolygon(Star(cx, cy, rr, rr * 0.5f, 5), paint);
        break;
      case 2: {  // a cross with flared arms
        for (int i = 0; i < 4; ++i) {
          const float a = i * kPi / 2, ca = std::cos(a), sa = std::sin(a);
          auto P = [&](float u, float v) { return Vec2{cx + u * ca - v * sa, cy + u * sa + v * ca}; };
          c.FillPolygon({P(0, -rr * 0.18f), P(rr, -rr * 0.42f), P(rr * 0.88f, 0), P(rr, rr * 0.42f), P(0, rr * 0.18f)},
                        paint);
        }
        c.FillDisc(cx, cy, rr * 0.3f, paint);
        break;
      }
      case 3:  // shield
        c.FillPolygon({{cx - rr * 0.8f, cy - rr * 0.8f}, {cx + rr * 0.8f, cy - rr * 0.8f}, {cx + rr * 0.8f, cy},
                       {cx, cy + rr}, {cx - rr * 0.8f, cy}},
                      paint);
        break;
      case 4:  // winged disc
        c.FillPolygon({{cx - rr * 0.3f, cy - 6}, {cx - rr * 1.5f, cy - 14}, {cx - rr * 1.2f, cy - 4},
                       {cx - rr * 1.4f, cy - 2}, {cx - rr * 1.0f, cy + 6}, {cx - rr * 0.3f, cy + 6}},
                      paint);
        c.FillPolygon({{cx + rr * 0.3f, cy - 6}, {cx + rr * 1.5f, cy - 14}, {cx + rr * 1.2f, cy - 4},
                       {cx + rr * 1.4f, cy - 2}, {cx + rr * 1.0f, cy + 6}, {cx + rr * 0.3f, cy + 6}},
                      paint);
        c.FillDisc(cx, cy, rr * 0.62f, paint);
        break;
      default:  // sunburst
        c.FillPolygon(Star(cx, cy, rr, rr * 0.72f, 12, 15), paint);
        break;
    }
  };
  body(1.5f, [&](float, float) { return deep; });
  body(0, MetalPaint(metal, cx, cy, r));
  // Inner field and its motif.
  c.FillRing(cx, cy, 11, 12.5f, deep);
  const Rgba motif = Mix(metal, Hex(0xFFFFFF), 0.45f);
  switch ((k / 2) % 5) {
    case 0:  // rotor
      for (int i = 0; i < 3; ++i) {
        // Adding k radians turns the rotor differently on each decoration.
        const float a = i * 2 * kPi / 3 + k;
        c.Line(cx, cy, cx + 9 * std::cos(a), cy + 9 * std::sin(a), 2.4f, deep);
      }
      c.FillDisc(cx, cy, 2.2f, deep);
      break;
    case 1:
      c.FillPolygon(Star(cx, cy, 9, 4, 5), deep);
      break;
    case 2:  // waves
      for (int i = -1; i <= 1; ++i)
        for (int x = -8; x < 8; ++x)
          c.Line(cx + x, cy + i * 4 + 1.5f * std::sin(x * 0.8f), cx + x + 1, cy + i * 4 + 1.5f * std::sin((x + 1) * 0.8f),
                 1.6f, deep);
      break;
    case 3:  // anchor
      c.Line(cx, cy - 8, cx, cy + 7, 2, deep);
      c.Line(cx - 5, cy - 4, cx + 5, cy - 4, 2, deep);
      c.FillRing(cx, cy - 9, 1.2f, 2.6f, deep);
      for (int a = 20; a < 160; a += 10) {
        const float a0 = a * kPi / 180, a1 = (a + 10) * kPi / 180;
        c.Line(cx + 7 * std::cos(a0), cy + 7 * std::sin(a0) - 1, cx + 7 * std::cos(a1), cy + 7 * std::sin(a1) - 1, 1.8f,
               deep);
      }
      break;
    default:  // compass
      c.FillPolygon({{cx, cy - 10}, {cx + 3, cy}, {cx, cy + 10}, {cx - 3, cy}}, deep);
      c.FillPolygon({{cx - 10, cy}, {cx, cy - 3}, {cx + 10, cy}, {cx, cy + 3}}, deep);
      break;
  }
  // Higher decorations get gems on their rim.
  if (k >= 14) {
    // Decorations 14 to 16 carry 3 gems, 17 to 19 carry 4, and 20 to 22 carry 5. The + kPi below
    // centres the row, 0.55 rad apart, on the point 16 px from the centre towards larger y.
    const int gems = 3 + (k - 14) / 3;
    for (int i = 0; i < gems; ++i) {
      const float a = -kPi / 2 + (i - (gems - 1) / 2.0f) * 0.55f;
      c.FillDisc(cx + 16 * std::cos(a + kPi), cy + 16 * std::sin(a + kPi), 2.3f,
                 Hex(k % 2 ? 0xD02030 : 0x2060E0));
    }
  }
  c.FillDisc(cx - r * 0.3f, cy - r * 0.35f, 3, Fade(motif, 0.6f), 3);
  return c;
}

AgfPixels Awards() {
  std::vector<Canvas> all;
  for (int k = 0; k < kAwardCount; ++k) all.push_back(Award(k));
  all.emplace_back(kAwardW, kAwardH);  // the grid's last cell stays empty
  // The 24 cells at 8 per row make three full rows of 96 × 128.
  return PackPatterns(all, 8);
}

// ---- Iris mask: white square, see-through disc --------------------------------------------------

AgfPixels IrisMask() {
  Canvas m(64, 64, Hex(0xFFFFFF));
  // After MaskToAgf, the opaque outside gives full values and the disc gives zero.
  m.FillDisc(32, 32, 30.5f, Hex(0x000000), 2.5f);
  return MaskToAgf(m);
}

// ---- Radar faces and rims, 204 x 204 -----------------------------------------------------------

constexpr int kRadar = 204;

AgfPixels RoundRadarFace() {
  const float c = kRadar / 2.0f;
  Canvas f(kRadar, kRadar);
  // Radial shading out to radius 96. The ring lines below fall at 23, 46 and 69 px and are 1.2 px
  // wide.
  f.FillDisc(c, c, 96, [&](float x, float y) {
    const float d = std::hypot(x - c, y - c) / 96;
    return Mix(Hex(0x0C3A1C, 0.92f), Hex(0x03140A, 0.92f), d);
  });
  const Rgba line = Hex(0x3CB060, 0.55f);
  for (int i = 1; i <= 3; ++i) f.FillRing(c, c, 23.0f * i - 0.6f, 23.0f * i + 0.6f, line);
  f.Line(c - 92, c, c + 92, c, 1, Fade(line, 0.7f));
  f.Line(c, c - 92, c, c + 92, 1, Fade(line, 0.7f));
  for (int a = 0; a < 360; a += 10) {
    // Ticks every 10 degrees, starting 84 px out on multiples of 30 and 88 px otherwise, all
    // ending at 92.
    const float t = a * kPi / 180, in = a % 30 == 0 ? 84.0f : 88.0f;
    f.Line(c + in * std::cos(t), c + in * std::sin(t), c + 92 * std::cos(t), c + 92 * std::sin(t), 1.2f, line);
  }
  return f.ToAgf();
}

AgfPixels SquareRadarFace() {
  // Also the night-vision grain, drawn 7 times larger and added in green: keep it dark, and
  // transparent pixels black.
  Canvas f(kRadar, kRadar);
  f.Shade([&](int x, int y, const Rgba&) {
    // An 8 px border stays fully transparent, all channels zero.
    if (x < 8 || y < 8 || x >= kRadar - 8 || y >= kRadar - 8) return Rgba{};
    const float grain = ValueNoise(x * 0.9f, y * 0.9f, 5) * 0.10f + FractalNoise(x / 14.0f, y / 14.0f, 3, 6) * 0.06f;
    // Grid lines at x or y = 10, 33, 56 and so on, the same 23 px spacing as the round face's
    // rings.
    const bool grid = (x - 10) % 23 == 0 || (y - 10) % 23 == 0;
    const float g = grain + (grid ? 0.07f : 0.0f);
    return Rgba{g * 0.4f, g * 1.2f + 0.04f, g * 0.6f + 0.02f, 0.9f};
  });
  return f.ToAgf();
}

AgfPixels RoundRadarRim() {
  const float c = kRadar / 2.0f;
  Canvas f(kRadar, kRadar);
  // The distance function is zero 5.5 px either side of radius 97, giving a band from 91.5 to
  // 102.5. Its shading peaks where a + 0.75π is 0, at atan2 angle −135°.
  f.FillSdf(0, 0, kRadar, kRadar, [&](float x, float y) { return std::fabs(std::hypot(x - c, y - c) - 97) - 5.5f; },
            [&](float x, float y) {
              const float a = std::atan2(y - c, x - c);
              const float k = 0.55f + 0.35f * std::cos(a + kPi * 0.75f);
              return Rgba{0.42f * k + 0.1f, 0.46f * k + 0.1f, 0.44f * k + 0.1f, 1};
            });
  f.FillRing(c, c, 91, 92.2f, Hex(0x101410));
  for (int i = 0; i < 8; ++i) {
    // Eight rivets on radius 97, at 22.5 degrees plus multiples of 45. Each is a dark disc with a
    // smaller light one offset half a pixel towards smaller x and y.
    const float a = i * kPi / 4 + kPi / 8;
    f.FillDisc(c + 97 * std::cos(a), c + 97 * std::sin(a), 2.2f, Hex(0x202420));
    f.FillDisc(c + 97 * std::cos(a) - 0.5f, c + 97 * std::sin(a) - 0.5f, 1.2f, Hex(0x9AA09A));
  }
  return f.ToAgf();
}

AgfPixels SquareRadarRim() {
  Canvas f(kRadar, kRadar);
  const float s = kRadar;
  f.FillSdf(0, 0, s, s,
            [&](float x, float y) {
              const float edge = std::min({x, y, s - x, s - y});
              // Filled where the distance to the nearest side lies between 0.5 and 10.5 px.
              return std::fabs(edge - 5.5f) - 5.0f;
            },
            [&](float x, float y) {
              // k is 0.80 at (0, 0) and falls to 0.55 at (s, s).
              const float k = 0.55f + 0.25f * ((s - x) + (s - y)) / (2 * s);
              return Rgba{0.42f * k + 0.08f, 0.46f * k + 0.08f, 0.44f * k + 0.08f, 1};
            });
  f.FillRect(9.5f, 9.5f, s - 9.5f, 10.5f, Hex(0x101410));
  f.FillRect(9.5f, s - 10.5f, s - 9.5f, s - 9.5f, Hex(0x101410));
  f.FillRect(9.5f, 9.5f, 10.5f, s - 9.5f, Hex(0x101410));
  f.FillRect(s - 10.5f, 9.5f, s - 9.5f, s - 9.5f, Hex(0x101410));
  // Six rivets: the four corners and the middles of the left and right sides.
  for (float x : {5.5f, s - 5.5f})
    for (float y : {5.5f, s / 2, s - 5.5f}) {
      f.FillDisc(x, y, 2.2f, Hex(0x202420));
      f.FillDisc(x - 0.5f, y - 0.5f, 1.2f, Hex(0x9AA09A));
    }
  return f.ToAgf();
}

constexpr const char* kMisc = "GRAPHICS\\Misc.vtd";
constexpr const char* kPristroje = "GRAPHICS\\Pristroje.vtd";
constexpr const char* kExplosions = "GRAPHICS\\Explosions.vtd";

}  // namespace

std::vector<NamedPicture> BuildInterfacePictures() {
  std::vector<NamedPicture> p;
  p.push_back({kMisc, "Lives1", Lives()});
  p.push_back({kMisc, "CLight", SearchLight()});
  p.push_back({kMisc, "Kolik1", Pivot()});

  std::vector<Canvas> fire, fireShadow, smoke, smokeShadow;
  // Fire, smoke and both shadows share the frame index, so each pair's ten frames match in size
  // and timing. Fire shadows use strength 0.7 and smoke shadows 0.45.
  for (int k = 0; k < 10; ++k) {
    fire.push_back(FireFrame(k));
    fireShadow.push_back(BlastShadowFrame(k, 0.7f));
    smoke.push_back(SmokeFrame(k));
    smokeShadow.push_back(BlastShadowFrame(k, 0.45f));
  }
  p.push_back({kExplosions, "Explosion1", PackPatterns(fire, 5)});
  p.push_back({kExplosions, "ExplosionShadow1", PackPatterns(MasksOf(fireShadow), 5)});
  p.push_back({kExplosions, "Explosion2", WaterRing()});
  // The water ring casts no shadow; the game still asks for the picture.
  p.push_back({kExplosions, "ExplosionShadow2", MaskToAgf(Canvas(4, 4, Hex(0x000000)))});
  p.push_back({kExplosions, "Explosion3", PackPatterns(MasksOf(smoke), 5)});
  p.push_back({kExplosions, "ExplosionShadow3", PackPatterns(MasksOf(smokeShadow), 5)});

  const Canvas bullets[3] = {Tracer(), Rocket(), Shell()};
  // Hole1 is drawn at natural size, HoleK at K times: a pockmark, then blast craters.
  const int holeSizes[3] = {12, 15, 16};
  for (int k = 0; k < 3; ++k) {
    const std::string n = std::to_string(k + 1);
    p.push_back({kMisc, "Bullet" + n, bullets[k].ToAgf()});
    p.push_back({kMisc, "BulletShadow" + n, MaskToAgf(ShadowOf(bullets[k], 0.55f))});
    // Seeds 300, 301 and 302 give each crater its own outline and ejecta.
    p.push_back({kMisc, "Hole" + n, MaskToAgf(Crater(holeSizes[k], 300u + static_cast<uint32_t>(k)))});
  }
  p.push_back({kMisc, "Sound1", SoundIcon()});
  p.push_back({kMisc, "Music1", MusicIcon()});
  p.push_back({kMisc, "Inertia1", InertiaIcon()});
  p.push_back({kPristroje, "Back1", DrawMenuBackground().ToAgf()});
  p.push_back({kMisc, "Arrow1", GuideArrow()});
  p.push_back({kMisc, "Bramble1", DrawTitlePicture().ToAgf()});
  p.push_back({kMisc, "bOrbane1", DrawLogo().ToAgf()});
  p.push_back({kMisc, "Awards1", Awards()});
  p.push_back({kMisc, "L1", IrisMask()});
  p.push_back({kPristroje, "Radar1", RoundRadarFace()});
  p.push_back({kPristroje, "Radar2", SquareRadarFace()});
  p.push_back({kPristroje, "RadarRim1", RoundRadarRim()});
  p.push_back({kPristroje, "RadarRim2", SquareRadarRim()});
  return p;
}

void BuildInterfaceArt(const fs::path& out) {
  std::map<std::string, VtdWriter> dbs;
  // The std::map creates one VtdWriter per database file on first use, so each file's pictures
  // gather in one writer; files are then written in key order.
  for (const NamedPicture& pic : BuildInterfacePictures()) dbs[pic.database].AddImage(pic.name, pic.image);
  const GamePaths paths(out);
  for (const auto& [file, db] : dbs) db.WriteFile(paths.Resolve(file));
}

void WriteInterfaceArtPreviews(const fs::path& dir) {
  const std::vector<NamedPicture> pictures = BuildInterfacePictures();
  // Every picture, large ones included, is also written as its own PNG named after its record.
  for (const NamedPicture& pic : pictures) WritePng(pic.image, dir / (pic.name + ".png"));
  // A contact sheet of the smaller pictures, enlarged, on a blue-grey ground that shows both their
  // transparent and their black parts.
  const int sheetW = 1000;
  Canvas sheet(sheetW, 1400, Hex(0x506070));
  int x = 8, y = 8, rowH = 0;
  for (const NamedPicture& pic : pictures) {
    const AgfPixels& im = pic.image;
    // Pictures over 400 px in either direction are left off the sheet.
    if (im.width > 400 || im.height > 400) continue;
    // The integer scale is 160 / largest side, held between 1 and 4: 40 px gives 4, 64 px gives 2
    // and 204 px gives 1.
    const int scale = std::max(1, std::min(4, 160 / std::max(im.width, im.height)));
    const int w = im.width * scale, h = im.height * scale;
    // Starts a new row when the picture would pass the right margin. rowH is the tallest picture
    // placed in the current row.
    if (x + w > sheetW - 8) {
      x = 8;
      y += rowH + 8;
      rowH = 0;
    }
    // Once a picture no longer fits below, it and all later ones are dropped, even smaller ones.
    if (y + h > sheet.Height()) break;
    for (int yy = 0; yy < h; ++yy) {
      for (int xx = 0; xx < w; ++xx) {
        const uint32_t p = im.argb[static_cast<size_t>(yy / scale) * im.width + xx / scale];
        const Rgba c = {static_cast<float>((p >> 16) & 0xFF) / 255, static_cast<float>((p >> 8) & 0xFF) / 255,
                        static_cast<float>(p & 0xFF) / 255, 1};
        sheet.Blend(x + xx, y + yy, c, static_cast<float>(p >> 24) / 255);
      }
    }
    x += w + 8;
    rowH = std::max(rowH, h);
  }
  WritePng(sheet.ToAgf(), dir / "sheet_small.png");
}

}  // namespace orbane
