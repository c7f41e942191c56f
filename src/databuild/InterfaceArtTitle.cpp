// The title pictures and the menu background.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "databuild/Fonts.h"
#include "databuild/InterfaceArtParts.h"

namespace orbane::art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A mask grown outwards by about r pixels (for outlines and glows).
Canvas Dilated(const Canvas& mask, float r) {
  Canvas d = mask;
  d.Blur(r * 0.6f);
  d.Shade([](int, int, const Rgba& p) { return Rgba{1, 1, 1, Clamp01(p.a * 3.0f)}; });
  return d;
}

// Lettering with a gradient face, a bevel lit from the upper left, a dark outline and a soft shadow.
Canvas Lettering(const Canvas& mask, const std::vector<Stop>& face, Rgba outline, float outlineWidth, float bevel) {
  const int pad = static_cast<int>(std::ceil(outlineWidth)) + 6;
  Canvas m(mask.Width() + 2 * pad, mask.Height() + 2 * pad);
  m.Composite(mask, pad, pad);
  Canvas height = m;
  height.Blur(bevel);
  Canvas out(m.Width(), m.Height());
  Canvas shadow = Dilated(m, outlineWidth + 1.5f);
  shadow.Blur(2.5f);
  shadow.Shade([](int, int, const Rgba& p) { return Rgba{0, 0, 0, p.a * 0.7f}; });
  out.Composite(shadow, 3, 4);
  Canvas edge = Dilated(m, outlineWidth);
  edge.Shade([&](int, int, const Rgba& p) { return Rgba{outline.r, outline.g, outline.b, p.a * outline.a}; });
  out.Composite(edge, 0, 0);
  const float top = pad, bottom = static_cast<float>(m.Height() - pad);
  for (int y = 0; y < m.Height(); ++y) {
    for (int x = 0; x < m.Width(); ++x) {
      const float a = m.At(x, y).a;
      if (a <= 0) continue;
      const float gx = height.Clamped(x + 1, y).a - height.Clamped(x - 1, y).a;
      const float gy = height.Clamped(x, y + 1).a - height.Clamped(x, y - 1).a;
      // Light from the upper left: slopes facing it brighten, the others darken.
      const float light = std::clamp((-gx - gy) * 2.2f, -0.6f, 0.8f);
      Rgba c = Gradient(face, (y - top) / std::max(1.0f, bottom - top));
      const Rgba lit = light > 0 ? Mix(c, Hex(0xFFFFFF), light * 0.8f) : Mix(c, Hex(0x000000), -light);
      out.Blend(x, y, Rgba{lit.r, lit.g, lit.b, 1}, a);
    }
  }
  return out;
}

// A side view of a helicopter as a silhouette, facing right, centred on (cx, cy).
void HelicopterSilhouette(Canvas& c, float cx, float cy, float s, float tilt, const Rgba& col) {
  const float ct = std::cos(tilt), st = std::sin(tilt);
  auto P = [&](float x, float y) { return Vec2{cx + (x * ct - y * st) * s, cy + (x * st + y * ct) * s}; };
  // Cabin and body.
  c.FillPolygon({P(-14, -6), P(4, -9), P(13, -7), P(20, -2), P(22, 2), P(18, 6), P(4, 8), P(-10, 7), P(-16, 2)}, col);
  // Tail boom and fin.
  c.FillPolygon({P(-14, -4), P(-50, -3), P(-50, 0.5f), P(-14, 4)}, col);
  c.FillPolygon({P(-46, -2), P(-53, -14), P(-49, -14), P(-42, -2)}, col);
  c.FillPolygon({P(-44, 0), P(-50, 6), P(-47, 6), P(-41, 0)}, col);
  // Engine hump, mast and the blur of the main rotor.
  c.FillPolygon({P(-10, -7), P(-4, -13), P(8, -13), P(10, -8)}, col);
  c.FillRect(P(0, -16).x - 1.2f * s, P(0, -16).y, P(0, -16).x + 1.2f * s, P(0, -12).y, col);
  const Vec2 hub = P(0, -16);
  c.FillPolygon({P(-46, -17), P(46, -16.3f), P(46, -15.3f), P(-46, -15.6f)}, Fade(col, 0.85f));
  c.FillEllipse(hub.x, hub.y, 44 * s, 2.2f * s, [&](float, float) { return Fade(col, 0.25f); });
  // Tail rotor disc, skids.
  const Vec2 tr = P(-52, -4);
  c.FillDisc(tr.x, tr.y, 6 * s, Fade(col, 0.35f));
  c.Line(P(-8, 8).x, P(-8, 8).y, P(-9, 12).x, P(-9, 12).y, 1.4f * s, col);
  c.Line(P(10, 7).x, P(10, 7).y, P(11, 12).x, P(11, 12).y, 1.4f * s, col);
  c.Line(P(-16, 12).x, P(-16, 12).y, P(18, 12).x, P(18, 12).y, 1.6f * s, col);
  c.Line(P(18, 12).x, P(18, 12).y, P(21, 10).x, P(21, 10).y, 1.6f * s, col);
}

// A silhouette of a ridge along the horizon: the top edge follows fractal noise.
void Island(Canvas& c, float x0, float x1, float baseY, float height, uint32_t seed, const Paint& paint) {
  std::vector<Vec2> pts = {{x0, baseY + 1}};
  for (float x = x0; x <= x1; x += 2) {
    const float u = (x - x0) / (x1 - x0);
    const float envelope = std::pow(std::max(0.0f, std::sin(u * kPi)), 0.7f);  // sin(kPi) dips below zero in float
    const float n = FractalNoise(x / 60.0f, 0.5f, 4, seed);
    pts.push_back({x, baseY - height * envelope * (0.45f + 0.75f * n)});
  }
  pts.push_back({x1, baseY + 1});
  c.FillPolygon(pts, paint);
}

}  // namespace

Canvas DrawTitlePicture() {
  const int w = 640, h = 480;
  const float horizon = 318;
  Canvas c(w, h);
  // Sky from night blue overhead to a burning horizon.
  const std::vector<Stop> sky = {{0.0f, Hex(0x070A1E)}, {0.35f, Hex(0x1E1A46)}, {0.62f, Hex(0x6A2E5A)},
                                 {0.84f, Hex(0xD0603A)}, {1.0f, Hex(0xF8B25A)}};
  const float sunX = 430, sunY = horizon - 14;
  c.Shade([&](int x, int y, const Rgba&) {
    Rgba col = Gradient(sky, (y + 0.5f) / horizon);
    const float d = std::hypot(x - sunX, (y - sunY) * 1.6f);
    const float glow = std::exp(-d / 120.0f) * 0.55f;
    col = Mix(col, Hex(0xFFD290), glow);
    // A few stars high up.
    const float star = ValueNoise(x * 0.9f, y * 0.9f, 11);
    if (y < 140 && star > 0.985f) col = Mix(col, Hex(0xFFFFFF), (star - 0.985f) * 40 * (1 - y / 140.0f));
    return Rgba{col.r, col.g, col.b, 1};
  });
  // Long cloud streaks lit from below by the sun.
  Canvas clouds(w, h);
  clouds.Shade([&](int x, int y, const Rgba&) {
    if (y > horizon - 8) return Rgba{};
    const float n = FractalNoise(x / 170.0f, y / 16.0f, 5, 23);
    const float band = SmoothStep(0.55f, 0.75f, n) * SmoothStep(40, 120, static_cast<float>(y)) *
                       (1 - SmoothStep(horizon - 60, horizon - 10, static_cast<float>(y)));
    const float lit = SmoothStep(60, horizon, static_cast<float>(y));
    const Rgba col = Mix(Hex(0x2A2050), Mix(Hex(0xE07850), Hex(0xFFC890), lit * lit), lit);
    return Rgba{col.r, col.g, col.b, band * 0.85f};
  });
  c.Composite(clouds, 0, 0);
  // The sun, half sunk.
  c.FillDisc(sunX, sunY + 6, 24, Hex(0xFFE4B0), 1.5f);

  // Sea: dark water with a glittering path under the sun.
  c.FillRect(0, horizon, w, h, [&](float x, float y) {
    const float t = (y - horizon) / (h - horizon);
    Rgba col = Mix(Hex(0x4A3050), Hex(0x070A18), std::pow(t, 0.6f));
    const float spread = 30 + 160 * t;
    const float path = std::exp(-std::pow((x - sunX) / spread, 2.0f));
    const float ripple = FractalNoise(x / (6 + 30 * t), y / (1.2f + 4 * t), 3, 41);
    const float glint = SmoothStep(0.55f, 0.8f, ripple) * path * (1 - 0.6f * t);
    col = Mix(col, Hex(0xFFC880), glint);
    const float swell = SmoothStep(0.6f, 0.85f, FractalNoise(x / 90.0f, y / (2 + 6 * t), 3, 43)) * 0.12f;
    col = Mix(col, Hex(0x9080B0), swell * (1 - path));
    return Rgba{col.r, col.g, col.b, 1};
  });
  c.FillRect(0, horizon - 0.5f, w, horizon + 1.0f, Hex(0xFFD8A0, 0.35f));

  // Islands: a hazy far one, and two near ones in silhouette.
  Island(c, 300, 395, horizon + 0.5f, 22, 3, [](float, float) { return Hex(0x7A4060); });
  Island(c, 520, 660, horizon + 0.5f, 46, 5, [](float, float) { return Hex(0x3A2240); });
  Island(c, -30, 250, horizon + 0.5f, 92, 7, [&](float, float y) {
    return Mix(Hex(0x1A1026), Hex(0x2C1A34), Clamp01((y - horizon + 90) / 90));
  });
  // A lighthouse on a rock off the near island, its lamp lit.
  const float lx = 268, base = horizon - 6;
  const Rgba tower = Hex(0x150C1C);
  c.FillPolygon({{252, horizon + 0.5f}, {258, base}, {266, base - 3}, {276, base - 2}, {284, horizon + 0.5f}}, tower);
  c.FillPolygon({{lx - 4, base - 40}, {lx + 4, base - 40}, {lx + 6, base}, {lx - 6, base}}, tower);
  c.FillRect(lx - 6, base - 42, lx + 6, base - 40, tower);
  c.FillRect(lx - 3.5f, base - 49, lx + 3.5f, base - 42, tower);
  c.FillPolygon({{lx - 5, base - 49}, {lx, base - 55}, {lx + 5, base - 49}}, tower);
  Canvas lamp(w, h);
  lamp.FillDisc(lx, base - 45.5f, 18, Hex(0xFFE0A0, 0.35f), 14);
  lamp.FillPolygon({{lx, base - 47}, {lx - 150, base - 66}, {lx - 150, base - 30}, {lx, base - 44}}, Hex(0xFFE8B8, 0.12f));
  lamp.Blur(3);
  c.AddLight(lamp, 0, 0, 1.0f);
  c.FillRect(lx - 2.5f, base - 48, lx + 2.5f, base - 43, Hex(0xFFF0C8));
  // Island reflections: dark smears on the water.
  c.FillRect(0, horizon + 1, 250, horizon + 30, [&](float x, float y) {
    const float k = (1 - (y - horizon) / 30) * SmoothStep(0.35f, 0.6f, FractalNoise(x / 12, y / 2, 2, 71));
    return Hex(0x0A0612, 0.55f * k);
  });

  // Two helicopters heading out at dusk.
  HelicopterSilhouette(c, 262, 168, 1.7f, 0.08f, Hex(0x080610));
  HelicopterSilhouette(c, 498, 214, 0.7f, 0.06f, Hex(0x2A1A30));

  // The studio's emblem in the lower right corner.
  const TrueTypeFace small(DejaVuDirectory() / "DejaVuSansCondensed-Bold.ttf", 13);
  Canvas name = RenderTextMask(small, "MERIDIAN WORKS", 2, 0);
  const float ex = w - 36.0f, ey = h - 44.0f;
  c.FillRing(ex, ey, 15, 16.5f, Hex(0xE8C890, 0.8f));
  c.FillPolygon(Star(ex, ey, 11, 3.2f, 4), Hex(0xE8C890, 0.85f));
  c.FillDisc(ex, ey, 2, Hex(0x100A18));
  name.Shade([](int, int, const Rgba& p) { return Rgba{0.91f, 0.78f, 0.56f, p.a * 0.85f}; });
  c.Composite(name, static_cast<int>(ex - 24 - name.Width()), static_cast<int>(ey - name.Height() / 2.0f));

  c.Vignette(0.55f, 2.2f);
  // Fine grain keeps the gradients from banding in 16-bit textures.
  c.Shade([](int x, int y, const Rgba& p) {
    const float n = (ValueNoise(x * 1.7f, y * 1.7f, 97) - 0.5f) * 0.03f;
    return Rgba{Clamp01(p.r + n), Clamp01(p.g + n), Clamp01(p.b + n), 1};
  });
  return c;
}

Canvas DrawLogo() {
  const int w = 360, h = 136;
  Canvas out(w, h);
  const TrueTypeFace big(DejaVuDirectory() / "DejaVuSans-Bold.ttf", 78);
  Canvas title = RenderTextMask(big, "ORBANE", 3, 0);
  const std::vector<Stop> face = {{0.0f, Hex(0xFFF2C8)}, {0.45f, Hex(0xF0B450)}, {0.5f, Hex(0xC87028)},
                                  {1.0f, Hex(0xF0A040)}};
  Canvas art = Lettering(title, face, Hex(0x140A06), 3.0f, 2.5f);
  const float fit = std::min(1.0f, (w - 4.0f) / art.Width());
  if (fit < 1.0f) {
    // Resample to fit: box-filtered downscale.
    Canvas scaled(static_cast<int>(art.Width() * fit), static_cast<int>(art.Height() * fit));
    scaled.Shade([&](int x, int y, const Rgba&) {
      Rgba sum{};
      int n = 0;
      for (float sy = 0; sy < 1; sy += 0.34f)
        for (float sx = 0; sx < 1; sx += 0.34f) {
          const Rgba& p = art.Clamped(static_cast<int>((x + sx) / fit), static_cast<int>((y + sy) / fit));
          sum = {sum.r + p.r * p.a, sum.g + p.g * p.a, sum.b + p.b * p.a, sum.a + p.a};
          ++n;
        }
      return sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n} : Rgba{};
    });
    art = scaled;
  }
  out.Composite(art, (w - art.Width()) / 2, 0);

  const TrueTypeFace sub(DejaVuDirectory() / "DejaVuSansCondensed-Bold.ttf", 17);
  Canvas subtitle = RenderTextMask(sub, "2731 \xC2\xB7 TIDES OF MERIDIAN", 2, 0);
  Canvas subArt = Lettering(subtitle, {{0.0f, Hex(0xE4EEF4)}, {1.0f, Hex(0x8FA8BC)}}, Hex(0x0A0E14), 1.6f, 1.0f);
  const int sy = h - subArt.Height() - 2;
  const int sx = (w - subArt.Width()) / 2;
  out.Composite(subArt, sx, sy);
  // Rules either side of the subtitle.
  const float ry = sy + subArt.Height() / 2.0f - 1;
  out.FillRect(6, ry - 1.5f, sx + 4.0f, ry + 1.5f, Hex(0x0A0E14, 0.8f));
  out.FillRect(sx + subArt.Width() - 4.0f, ry - 1.5f, w - 6.0f, ry + 1.5f, Hex(0x0A0E14, 0.8f));
  out.FillRect(7, ry - 0.5f, sx + 3.0f, ry + 0.5f, Hex(0xC8A060));
  out.FillRect(sx + subArt.Width() - 3.0f, ry - 0.5f, w - 7.0f, ry + 0.5f, Hex(0xC8A060));
  return out;
}

Canvas DrawMenuBackground() {
  const int w = 800, h = 600;
  Canvas c(w, h);
  // A chart table under a dim console light: dark teal paper, faint contours of a coast, a grid.
  c.Shade([&](int x, int y, const Rgba&) {
    const float fx = x + 0.5f, fy = y + 0.5f;
    Rgba col = Mix(Hex(0x13222A), Hex(0x0A1318), fy / h);
    // Turned and warped so the noise lattice never lines up with the screen's axes.
    const float u = (fx * 0.866f - fy * 0.5f) / 230.0f, v = (fx * 0.5f + fy * 0.866f) / 230.0f;
    const float warp = FractalNoise(u * 1.7f, v * 1.7f, 3, 99) - 0.5f;
    // Two fields at unrelated scales smooth away the straight runs a single lattice leaves.
    const float land = 0.5f * (FractalNoise(u + warp * 0.8f, v - warp * 0.8f, 5, 1234) +
                               FractalNoise(u * 1.37f + 5.3f, v * 1.37f + 2.1f, 5, 4321));
    if (land > 0.53f) col = Mix(col, Hex(0x1A2A26), 0.7f);
    // Depth contours every so often, and the coastline a little stronger.
    const float level = land * 24;
    const float contour = std::fabs(level - std::round(level));
    if (contour < 0.05f) col = Mix(col, Hex(0x2E4A4E), 0.45f * (1 - contour / 0.05f));
    if (std::fabs(land - 0.53f) < 0.0035f) col = Mix(col, Hex(0x4E6A5E), 0.6f);
    const bool minor = x % 25 == 0 || y % 25 == 0;
    const bool major = x % 100 == 0 || y % 100 == 0;
    if (major) col = Mix(col, Hex(0x36545C), 0.45f);
    else if (minor) col = Mix(col, Hex(0x24383E), 0.35f);
    const float paper = (FractalNoise(fx / 3.0f, fy / 3.0f, 2, 55) - 0.5f) * 0.03f;
    return Rgba{Clamp01(col.r + paper), Clamp01(col.g + paper), Clamp01(col.b + paper), 1};
  });
  // A faint compass rose in the lower right.
  Canvas rose(w, h);
  const float rx = 640, ry = 470;
  rose.FillRing(rx, ry, 86, 88, Hex(0x5A8088));
  rose.FillRing(rx, ry, 70, 71, Hex(0x5A8088));
  rose.FillPolygon(Star(rx, ry, 84, 12, 4), Hex(0x5A8088));
  rose.FillPolygon(Star(rx, ry, 52, 9, 4, 45), Hex(0x5A8088));
  for (int a = 0; a < 360; a += 10) {
    const float t = a * kPi / 180;
    rose.Line(rx + 80 * std::cos(t), ry + 80 * std::sin(t), rx + 86 * std::cos(t), ry + 86 * std::sin(t), 1, Hex(0x5A8088));
  }
  c.Composite(rose, 0, 0, 0.16f);
  // The panels sit a shade darker so light text reads well on them.
  const float panels[3][4] = {{10, 15, 250, 585}, {250, 15, 790, 330}, {250, 330, 790, 585}};
  for (const auto& p : panels) c.FillRect(p[0] + 1, p[1] + 1, p[2] - 1, p[3] - 1, Hex(0x02070A, 0.35f));
  // A soft lamp from above and dark corners.
  c.Shade([&](int x, int y, const Rgba& p) {
    const float d = std::hypot((x - w * 0.45f) / w, (y - h * 0.3f) / h);
    const float k = 1.12f - 0.5f * d;
    return Rgba{Clamp01(p.r * k), Clamp01(p.g * k), Clamp01(p.b * k), 1};
  });
  // Chart rulers along the top and left edges, outside the panels.
  const Rgba tick = Hex(0x6A8C94, 0.5f);
  for (int x = 0; x < w; x += 10) c.FillRect(x, 0, x + 1.0f, x % 50 == 0 ? 9.0f : 5.0f, tick);
  for (int y = 0; y < h; y += 10) c.FillRect(0, y, y % 50 == 0 ? 7.0f : 4.0f, y + 1.0f, tick);
  c.Vignette(0.5f, 2.5f);
  return c;
}

}  // namespace orbane::art
