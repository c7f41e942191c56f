/*
 * Provides the shared drawing helpers for vehicle art. These are bevel shading taken from a
 * blurred copy of a layer's alpha, symmetric and rotated outlines, signed-distance shapes and
 * gradient paints, plus damage, wreck, corpse and shadow effects. BlurredAlpha is the common
 * kernel: Bevel reads its result as a height field, while ShadowOf and GroundShadow use it as a
 * soft mask. All random placement goes through the xorshift Rng, so Damage, Wreck and Corpse give
 * the same picture for the same seed. Wreck runs Damage at full strength before greying the
 * picture and adding embers.
 */
#include "databuild/VehicleArtParts.h"

#include <algorithm>
#include <cmath>

namespace orbane::vart {

namespace {

// The alpha channel alone, blurred like Canvas::Blur (three box passes each way); shading and
// shadows need nothing else, and it is a quarter of the work.
std::vector<float> BlurredAlpha(const Canvas& c, float radius, int dx = 0, int dy = 0) {
  const int w = c.Width(), h = c.Height();
  std::vector<float> a(static_cast<size_t>(w) * h, 0.0f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixel (x, y) takes the source at (x - dx, y - dy), so a positive offset moves the alpha
      // right and down; reads outside the canvas stay 0.
      const int sx = x - dx, sy = y - dy;
      if (sx >= 0 && sy >= 0 && sx < w && sy < h) a[static_cast<size_t>(y) * w + x] = c.At(sx, sy).a;
    }
  }
  // The box is narrower than the requested radius but at least 1; e.g. radius 2.5 gives
  // lround(2.125) = 2, a 5-pixel box.
  const int r = std::max(1, static_cast<int>(std::lround(radius * 0.85f)));
  std::vector<float> line;
  // A running-sum box filter along one row (stride 1) or column (stride w). It writes through the
  // line buffer because the sums still read unfiltered values ahead of i.
  auto pass = [&](float* data, int n, int stride) {
    line.assign(static_cast<size_t>(n), 0.0f);
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    float sum = 0;
    // The window starts clamped at the edge, so for r = 2 it sums indices 0, 0, 0, 1, 2 and the
    // end pixels count repeatedly.
    for (int i = -r; i <= r; ++i) sum += data[static_cast<size_t>(std::clamp(i, 0, n - 1)) * stride];
    for (int i = 0; i < n; ++i) {
      line[static_cast<size_t>(i)] = sum * inv;
      sum += data[static_cast<size_t>(std::min(i + r + 1, n - 1)) * stride];
      sum -= data[static_cast<size_t>(std::max(i - r, 0)) * stride];
    }
    for (int i = 0; i < n; ++i) data[static_cast<size_t>(i) * stride] = line[static_cast<size_t>(i)];
  };
  // With no blur this returns only the shifted alpha.
  if (radius <= 0) return a;
  // Three box passes each way approximate a Gaussian.
  for (int k = 0; k < 3; ++k) {
    for (int y = 0; y < h; ++y) pass(a.data() + static_cast<size_t>(y) * w, w, 1);
    for (int x = 0; x < w; ++x) pass(a.data() + x, h, w);
  }
  return a;
}

}  // namespace

void Bevel(Canvas& layer, float radius, float strength) {
  if (radius <= 0 || strength <= 0) return;
  // Blurred alpha rises from 0 outside the part to 1 deep inside, so its slope is steepest just
  // inside the outline.
  const std::vector<float> height = BlurredAlpha(layer, radius);
  const int w = layer.Width(), h = layer.Height();
  // Clamping repeats the border pixel, so gradients at the canvas edge stay defined.
  auto at = [&](int x, int y) { return height[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]; };
  // A wider blur flattens the slope, so the gain grows with the radius to keep edges equally
  // pronounced.
  const float gain = radius * 1.6f;
  layer.Shade([&](int x, int y, const Rgba& p) {
    if (p.a <= 0) return p;
    const float gx = at(x + 1, y) - at(x - 1, y);
    const float gy = at(x, y + 1) - at(x, y - 1);
    // Rising towards the lower right means the slope faces the top-left light.
    const float s = std::clamp((gx + gy) * 0.7071f * gain, -1.0f, 1.0f);
    const float k = 1 + strength * s;
    // Lit slopes also get an additive lift, so dark colours still show a highlight; shaded slopes
    // are only scaled. Alpha is kept.
    return Rgba{Clamp01(p.r * k + (s > 0 ? 0.08f * s * strength : 0)), Clamp01(p.g * k + (s > 0 ? 0.08f * s * strength : 0)),
                Clamp01(p.b * k + (s > 0 ? 0.08f * s * strength : 0)), p.a};
  });
}

void Part(Canvas& dst, const std::function<void(Canvas&)>& draw, float radius, float strength) {
  // The part is drawn and bevelled alone, so the bevel sees only this part's outline and not what
  // dst already holds.
  Canvas layer(dst.Width(), dst.Height());
  draw(layer);
  Bevel(layer, radius, strength);
  dst.Composite(layer, 0, 0);
}

// Returns the right half as given, then its mirror image in reverse order, so the points run once
// around the outline. Example with cx = 10 and input (10,0), (14,5), (12,20): the result is
// (10,0), (14,5), (12,20), (8,20), (6,5).
std::vector<Vec2> Mirror(const std::vector<Vec2>& rightHalf, float cx) {
  std::vector<Vec2> pts = rightHalf;
  for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it) {
    const float mx = 2 * cx - it->x;
    if (std::fabs(mx - it->x) < 1e-3f) continue;  // points on the centre line appear once
    pts.push_back({mx, it->y});
  }
  return pts;
}

std::vector<Vec2> Rotate(std::vector<Vec2> pts, float cx, float cy, float deg) {
  const float a = deg * kPi / 180, cs = std::cos(a), sn = std::sin(a);
  for (Vec2& p : pts) {
    const float dx = p.x - cx, dy = p.y - cy;
    p = {cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
  }
  return pts;
}

std::vector<Vec2> Box(float cx, float cy, float w, float h, float deg) {
  // Corners before rotation run top-left, top-right, bottom-right, bottom-left.
  return Rotate({{cx - w / 2, cy - h / 2}, {cx + w / 2, cy - h / 2}, {cx + w / 2, cy + h / 2}, {cx - w / 2, cy + h / 2}},
                cx, cy, deg);
}

void RoundRect(Canvas& c, float x0, float y0, float x1, float y1, float r, const Rgba& colour) {
  // hx and hy are the half sizes of the inner box left after taking off the corner radius. The
  // distance below measures to that box, minus r. For x0 = 0, x1 = 10, r = 2, the point (10, cy)
  // gets qx = 2 and distance 0, which lies on the edge.
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
  c.FillSdf(x0, y0, x1, y1,
            [=](float x, float y) {
              const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
              return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            },
            [colour](float, float) { return colour; });
}

void Capsule(Canvas& c, float x0, float y0, float x1, float y1, float r, const Rgba& colour) { c.Line(x0, y0, x1, y1, 2 * r, colour); }

Paint Lit(Rgba base, float cx, float cy, float r, float contrast) {
  return [=](float x, float y) {
    // The highlight centre sits 0.4r left and 0.45r above the centre; d reaches 1 at 1.6r from it.
    const float d = std::hypot(x - (cx - r * 0.4f), y - (cy - r * 0.45f)) / (r * 1.6f);
    // k falls from 1 + 0.6·contrast at the highlight to 1 − 0.6·contrast beyond d = 1. With
    // contrast 0.5 that is 1.3 down to 0.7.
    const float k = 1 + 0.6f * contrast - 1.2f * contrast * Clamp01(d);
    return Rgba{Clamp01(base.r * k), Clamp01(base.g * k), Clamp01(base.b * k), base.a};
  };
}

Paint Glass(float cx, float cy, float r) {
  return [=](float x, float y) {
    // v is the position along the top-left to bottom-right diagonal in units of r: about −1 at the
    // top-left rim and +1 at the bottom-right rim.
    const float v = ((x - cx) + (y - cy)) * 0.7071f / std::max(r, 1.0f);
    // The streak rises from v = −0.85 to −0.55 and fades out from −0.4 to −0.15, a band near the
    // top-left.
    const float band = SmoothStep(-0.85f, -0.55f, v) * (1 - SmoothStep(-0.4f, -0.15f, v));
    // depth moves the tint from the first colour towards the second as v goes to the bottom-right.
    const float depth = Clamp01(0.5f + v * 0.5f);
    return Mix(Mix(Hex(0x3A6E86), Hex(0x0E2230), depth), Hex(0xE4F4FA), 0.75f * band);
  };
}

// A xorshift32 step with shifts 13, 17 and 5.
uint32_t Rng::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Uses the low 24 bits over 2^24 − 1, so both lo and hi can come out.
float Rng::Uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() & 0xFFFFFF) / 16777215.0f; }

namespace {

// A random opaque point of the picture, or false when none turned up.
bool PickSolid(const Canvas& c, Rng& rng, float minAlpha, Vec2& out) {
  for (int tries = 0; tries < 60; ++tries) {
    const int x = static_cast<int>(rng.Next() % static_cast<uint32_t>(c.Width()));
    const int y = static_cast<int>(rng.Next() % static_cast<uint32_t>(c.Height()));
    if (c.At(x, y).a >= minAlpha) {
      // Returns the pixel centre.
      out = {x + 0.5f, y + 0.5f};
      return true;
    }
  }
  return false;
}

// A point near the outline: solid, with a clear pixel a few pixels away.
bool PickEdge(const Canvas& c, Rng& rng, Vec2& out) {
  for (int tries = 0; tries < 200; ++tries) {
    Vec2 p;
    // Takes solid points with alpha ≥ 0.5 and stops at once if none can be found.
    if (!PickSolid(c, rng, 0.5f, p)) return false;
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    for (int d = 0; d < 8; ++d) {
      const float a = d * kPi / 4;
      // Tests eight directions about 4 pixels out; a point off the canvas or with alpha below 0.1
      // counts as clear.
      const int tx = x + static_cast<int>(std::lround(4 * std::cos(a))), ty = y + static_cast<int>(std::lround(4 * std::sin(a)));
      if (tx < 0 || ty < 0 || tx >= c.Width() || ty >= c.Height() || c.At(tx, ty).a < 0.1f) {
        out = p;
        return true;
      }
    }
  }
  return false;
}

void Erase(Canvas& c, float cx, float cy, float r, uint32_t seed) {
  const int x0 = std::max(0, static_cast<int>(cx - r - 2)), x1 = std::min(c.Width() - 1, static_cast<int>(cx + r + 2));
  const int y0 = std::max(0, static_cast<int>(cy - r - 2)), y1 = std::min(c.Height() - 1, static_cast<int>(cy + r + 2));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // Noise moves the radius by up to ±0.4r, so the tear is ragged.
      const float jag = (ValueNoise(px * 0.7f, py * 0.7f, seed) - 0.5f) * r * 0.8f;
      const float d = std::hypot(px - cx, py - cy) - r - jag;
      Rgba& p = c.At(x, y);
      // Alpha fades over one pixel: it is 0 at d ≤ −0.5 and halved at d = 0.
      if (d < 0.5f) p.a *= Clamp01(d + 0.5f);
      // Burnt edge around the tear.
      if (d >= -0.5f && d < 2.5f && p.a > 0) {
        // Darkening peaks inside the tear rim (0.66 at d = −0.5) and reaches 0 at d = 2.5.
        const float k = 0.55f * (1 - d / 2.5f);
        p = Mix(p, Rgba{0.08f, 0.06f, 0.05f, p.a}, Clamp01(k));
      }
      // Nearly clear pixels are zeroed fully, so no colour lingers.
      if (p.a < 0.02f) p = Rgba{};
    }
  }
}

}  // namespace

void Damage(Canvas& c, float t, uint32_t seed) {
  if (t <= 0) return;
  t = std::min(t, 1.0f);
  float area = 0;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) area += c.At(x, y).a;
  // This is the side of a square with the same total alpha; e.g. 900 opaque pixels give 30, and
  // feature = max(3, 3.33).
  const float scale = std::sqrt(std::max(area, 1.0f));  // a length of the picture's solid part
  // Scorch: noise patches that spread as t grows.
  const float feature = std::max(3.0f, scale / 9);
  c.Shade([&](int x, int y, const Rgba& p) {
    if (p.a <= 0) return p;
    const float n = FractalNoise(x / feature, y / feature, 3, seed);
    // As t goes from 0 to 1, the noise window drops from 0.8–0.95 to 0.5–0.65 and the darkening
    // rises from 0.5 to 0.8.
    const float k = SmoothStep(0.8f - 0.3f * t, 0.95f - 0.3f * t, n) * (0.5f + 0.3f * t);
    return Mix(p, Rgba{0.09f, 0.07f, 0.05f, p.a}, k);
  });
  Rng rng(seed);
  // Bullet holes with soot trailing backwards.
  const int holes = 1 + static_cast<int>(t * (2 + scale / 9));
  const float holeR = std::clamp(scale / 40, 0.9f, 2.6f);
  for (int i = 0; i < holes; ++i) {
    Vec2 p;
    if (!PickSolid(c, rng, 0.9f, p)) break;
    const float r = holeR * rng.Uniform(0.7f, 1.3f);
    const float len = rng.Uniform(2, 5) * r;
    // Drawn in the order streak, scorched ring, dark core, so the core covers the start of the
    // streak. The streak runs towards +Y, the back.
    c.Line(p.x, p.y, p.x + rng.Uniform(-1, 1), p.y + len, r * 1.6f, Rgba{0.12f, 0.11f, 0.1f, 0.35f});
    c.FillDisc(p.x, p.y, r + 0.9f, Rgba{0.25f, 0.16f, 0.08f, 0.85f});
    c.FillDisc(p.x, p.y, r, Rgba{0.03f, 0.02f, 0.02f, 1});
  }
  // Missing pieces from about half way.
  if (t > 0.45f) {
    // For t = 1 and scale 30: 1 + int(0.55 × 6 × 1) = 4 bites.
    const int bites = 1 + static_cast<int>((t - 0.45f) * 6 * std::max(1.0f, scale / 40));
    for (int i = 0; i < bites; ++i) {
      Vec2 p;
      if (!PickEdge(c, rng, p)) break;
      // seed + i gives each bite its own noise.
      Erase(c, p.x, p.y, std::max(1.5f, scale / 16 * rng.Uniform(0.5f, 1.0f) * t), seed + static_cast<uint32_t>(i));
    }
  }
}

Canvas Wreck(const Canvas& intact, int frame, int frames, uint32_t seed) {
  Canvas c = intact;
  Damage(c, 1.0f, seed);
  c.Shade([](int, int, const Rgba& p) {
    if (p.a <= 0) return p;
    // Luminance is mapped to a slightly warm grey, then mixed 30% towards a darkened copy of the
    // original.
    const float l = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
    const Rgba grey{l * 0.6f + 0.05f, l * 0.56f + 0.045f, l * 0.52f + 0.04f, p.a};
    return Mix(grey, Rgba{p.r * 0.35f, p.g * 0.32f, p.b * 0.3f, p.a}, 0.3f);
  });
  // A separate seed keeps the ember stream apart from Damage's. The same seed and the same damaged
  // picture give the same ember positions in every frame, so only the glow changes.
  Rng rng(seed + 99);
  // Worked count: a 64×64 picture gets 2 + 4096/700 = 7 embers.
  const int embers = 2 + c.Width() * c.Height() / 700;
  for (int i = 0; i < embers; ++i) {
    Vec2 p;
    if (!PickSolid(c, rng, 0.9f, p)) break;
    const float phase = rng.Uniform(0, 2 * kPi);
    // Each ember cycles once over all frames, so the animation loops; a single frame uses a fixed
    // glow of 0.7.
    const float glow = frames > 1 ? 0.5f + 0.5f * std::sin(phase + frame * 2 * kPi / frames) : 0.7f;
    const float r = rng.Uniform(0.8f, 2.2f);
    c.FillDisc(p.x, p.y, r * 1.8f, Rgba{0.9f, 0.3f, 0.05f, 0.25f * glow});
    c.FillDisc(p.x, p.y, r, Rgba{1.0f, 0.55f + 0.3f * glow, 0.15f, 0.5f + 0.5f * glow});
  }
  return c;
}

Canvas Corpse(const Canvas& intact, uint32_t seed) {
  Canvas c(intact.Width(), intact.Height());
  Rng rng(seed);
  const float cx = intact.Width() / 2.0f, cy = intact.Height() / 2.0f;
  // The pool is an ellipse just below the centre, jittered by up to ±1 in x, and the darkened body
  // is laid over it.
  c.FillEllipse(cx + rng.Uniform(-1, 1), cy + 1, intact.Width() * 0.28f, intact.Height() * 0.22f,
                [](float, float) { return Rgba{0.35f, 0.03f, 0.02f, 0.85f}; });
  Canvas body = intact;
  body.Shade([](int, int, const Rgba& p) { return Rgba{p.r * 0.55f, p.g * 0.5f, p.b * 0.5f, p.a}; });
  c.Composite(body, 0, 0);
  return c;
}

Canvas ShadowOf(const Canvas& body, float strength, float soften, float grow) {
  Canvas s(body.Width(), body.Height());
  for (int y = 0; y < body.Height(); ++y)
    for (int x = 0; x < body.Width(); ++x) s.At(x, y) = {1, 1, 1, body.At(x, y).a};
  if (grow > 0) {
    const std::vector<float> a = BlurredAlpha(s, grow);
    // Blurring and then scaling by 2.2 widens the solid region; e.g. a blurred 0.5 becomes 1.
    s.Shade([&](int x, int y, const Rgba&) { return Rgba{1, 1, 1, Clamp01(a[static_cast<size_t>(y) * s.Width() + x] * 2.2f)}; });
  }
  const std::vector<float> a = BlurredAlpha(s, soften);
  s.Shade([&](int x, int y, const Rgba&) {
    const float v = a[static_cast<size_t>(y) * s.Width() + x] * strength;
    // Faint values are cleared fully, so the mask has a hard zero outside.
    return v < 0.004f ? Rgba{} : Rgba{1, 1, 1, v};
  });
  return s;
}

void GroundShadow(Canvas& c, float strength, float radius) {
  // The alpha is blurred and moved one pixel right and down, away from the top-left light.
  const std::vector<float> a = BlurredAlpha(c, radius, 1, 1);
  Canvas s(c.Width(), c.Height());
  s.Shade([&](int x, int y, const Rgba&) {
    const float v = a[static_cast<size_t>(y) * c.Width() + x] * strength;
    return v < 0.004f ? Rgba{} : Rgba{0, 0, 0, v};
  });
  // The body is laid over its own black halo, and the result replaces c, so the halo shows only
  // beyond its outline.
  s.Composite(c, 0, 0);
  c = s;
}

}  // namespace orbane::vart
