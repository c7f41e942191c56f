// Pads, landing zones, buildings, depots and the signal, transmitter and electric sources.
#include <algorithm>
#include <cmath>

#include "databuild/InterfaceArtParts.h"
#include "databuild/VehicleArtParts.h"

namespace orbane::vart {
namespace {

// Weathered concrete.
Paint Concrete(Rgba base, uint32_t seed) {
  return [=](float x, float y) {
    const float n = FractalNoise(x / 6, y / 6, 3, seed);
    const float k = 0.86f + 0.22f * n;
    return Rgba{Clamp01(base.r * k), Clamp01(base.g * k), Clamp01(base.b * k), base.a};
  };
}

Canvas HomePad(int frame) {
  Canvas c(160, 160);
  Part(c, [](Canvas& k) { RoundRect(k, 6, 6, 154, 154, 10, Hex(0x8A8C88)); }, 3.0f, 0.5f);
  c.FillRect(10, 10, 150, 150, Concrete(Hex(0x8E908C), 2));
  for (int i = 1; i < 4; ++i) {
    c.Line(10, 10 + i * 35.0f, 150, 10 + i * 35.0f, 0.8f, Rgba{0.2f, 0.2f, 0.2f, 0.35f});
    c.Line(10 + i * 35.0f, 10, 10 + i * 35.0f, 150, 0.8f, Rgba{0.2f, 0.2f, 0.2f, 0.35f});
  }
  c.FillRing(80, 80, 52, 58, Hex(0xE8C020));
  const Rgba white = Hex(0xF0F0EC);
  c.FillRect(58, 50, 68, 110, white);
  c.FillRect(92, 50, 102, 110, white);
  c.FillRect(58, 75, 102, 85, white);
  // Edge lights blink in turn.
  for (int i = 0; i < 8; ++i) {
    const float a = i * kPi / 4;
    const float x = 80 + 68 * std::cos(a), y = 80 + 68 * std::sin(a);
    const bool on = (i + frame) % 2 == 0;
    c.FillDisc(x, y, 3, Hex(0x303030));
    c.FillDisc(x, y, 2, on ? Hex(0x60FF60) : Hex(0x205020));
    if (on) c.FillDisc(x, y, 5, Rgba{0.4f, 1, 0.4f, 0.3f});
  }
  return c;
}

Canvas LandingZone() {
  Canvas c(160, 160);
  const Rgba paint = Rgba{0.95f, 0.95f, 0.9f, 0.85f};
  for (int i = 0; i < 12; ++i) {
    const float a0 = i * kPi / 6, a1 = a0 + kPi / 10;
    c.Line(80 + 66 * std::cos(a0), 80 + 66 * std::sin(a0), 80 + 66 * std::cos(a1), 80 + 66 * std::sin(a1), 5, paint);
  }
  c.Line(52, 52, 108, 108, 7, Fade(Hex(0xF06020), 0.85f));
  c.Line(52, 108, 108, 52, 7, Fade(Hex(0xF06020), 0.85f));
  for (float x : {10.0f, 150.0f}) {
    for (float y : {10.0f, 150.0f}) {
      c.Line(x, y, x, y - 3, 1.5f, Hex(0x303030));
      c.FillPolygon({{x, y - 6}, {x + 9, y - 3}, {x, y}}, Hex(0xF05010));
    }
  }
  return c;
}

// A building: a roof (flat, pitched or vaulted) over a footprint, plus details.
enum class Roof { Flat, Pitched, Vault };

Canvas Building(int w, int h, Roof roof, Rgba colour, uint32_t seed, const std::function<void(Canvas&)>& extra = {}) {
  Canvas c(w, h);
  const float x0 = 6, y0 = 6, x1 = w - 6.0f, y1 = h - 6.0f;
  Part(c, [&](Canvas& k) { RoundRect(k, x0, y0, x1, y1, 2, colour); }, 1.5f, 0.5f);
  if (roof == Roof::Flat) {
    c.FillRect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, Concrete(Mix(colour, Hex(0x707070), 0.5f), seed));
    c.FillRect(x0 + (x1 - x0) * 0.6f, y0 + 6, x0 + (x1 - x0) * 0.6f + 10, y0 + 14, Hex(0x505458));
  } else if (roof == Roof::Pitched) {
    // Ridge along the long side: the top-left slope in light, the other in shade.
    const bool alongX = (x1 - x0) >= (y1 - y0);
    c.Shade([&](int x, int y, const Rgba& p) {
      if (p.a <= 0 || x < x0 + 1 || y < y0 + 1 || x > x1 - 1 || y > y1 - 1) return p;
      const float mid = alongX ? (y0 + y1) / 2 : (x0 + x1) / 2;
      const float v = alongX ? y + 0.5f : x + 0.5f;
      const float k = v < mid ? 1.15f : 0.72f;
      const float tile = 0.92f + 0.08f * std::sin((alongX ? x : y) * 1.6f);
      return Rgba{Clamp01(colour.r * k * tile), Clamp01(colour.g * k * tile), Clamp01(colour.b * k * tile), p.a};
    });
  } else {
    c.Shade([&](int x, int y, const Rgba& p) {
      if (p.a <= 0 || x < x0 + 1 || x > x1 - 1) return p;
      const float u = (x + 0.5f - x0) / (x1 - x0);
      const float k = 0.65f + 0.6f * std::sin(u * kPi) - 0.25f * (u - 0.3f) + 0.08f * std::sin(y * 1.4f);
      return Rgba{Clamp01(colour.r * k), Clamp01(colour.g * k), Clamp01(colour.b * k), p.a};
    });
  }
  if (extra) extra(c);
  (void)seed;
  return c;
}

Canvas ControlTower() {
  Canvas c(64, 64);
  Part(c, [](Canvas& k) { k.FillPolygon(art::RegularPolygon(32, 32, 26, 8), Hex(0x9A9A94)); }, 2.0f, 0.5f);
  c.FillPolygon(art::RegularPolygon(32, 32, 20, 8), Glass(32, 32, 20));
  Part(c, [](Canvas& k) { k.FillPolygon(art::RegularPolygon(32, 32, 14, 8), Hex(0x707274)); }, 2.0f, 0.6f);
  c.Line(32, 32, 32, 18, 1.2f, Hex(0x202020));
  c.FillDisc(32, 18, 2, Hex(0xFF3020));
  return c;
}

Canvas FuelDepot() {
  Canvas c(112, 112);
  c.FillRect(4, 4, 108, 108, Concrete(Hex(0x7A7A70), 15));
  for (const Vec2& p : {Vec2{34, 34}, Vec2{78, 34}, Vec2{56, 78}}) {
    Part(c, [&](Canvas& k) { k.FillDisc(p.x, p.y, 20, Lit(Hex(0xD8D4C8), p.x, p.y, 20)); }, 4.0f, 0.6f);
    c.FillRing(p.x, p.y, 12, 13, Rgba{0.3f, 0.3f, 0.3f, 0.5f});
    c.FillDisc(p.x + 3, p.y - 3, 3, Hex(0x505050));
  }
  c.Line(20, 100, 100, 100, 2, Hex(0x404040));
  return c;
}

Canvas Barrels() {
  Canvas c(32, 32);
  for (const Vec2& p : {Vec2{10, 10}, Vec2{21, 11}, Vec2{11, 21}, Vec2{22, 22}}) {
    Part(c, [&](Canvas& k) { k.FillDisc(p.x, p.y, 5, Lit(Hex(0xB03020), p.x, p.y, 5)); }, 1.5f, 0.6f);
    c.FillDisc(p.x + 1.5f, p.y - 1.5f, 1, Hex(0x202020));
  }
  return c;
}

// A gunnery target for the range: a white panel with red rings and a black bull on a low sled with
// two runners, so it reads as a target whether it stands or is towed along a lane.
Canvas RangeTarget() {
  Canvas c(64, 64);
  Part(c, [](Canvas& k) {
    for (float x : {12.0f, 52.0f}) Capsule(k, x, 6, x, 58, 3, Hex(0x4A4238));
  }, 1.0f, 0.5f);
  Part(c, [](Canvas& k) { RoundRect(k, 14, 10, 50, 54, 1.5f, Hex(0x6E6250)); }, 1.5f, 0.6f);
  Part(c, [](Canvas& k) { k.FillRect(16, 14, 48, 50, Lit(Hex(0xF0EEE6), 32, 32, 18, 0.3f)); }, 1.0f, 0.4f);
  const Rgba red = Hex(0xC82820);
  c.FillRing(32, 32, 13, 15, red);
  c.FillRing(32, 32, 8, 10, red);
  c.FillDisc(32, 32, 4.5f, Hex(0x181818));
  // Bolts at the corners of the panel.
  for (float x : {18.5f, 45.5f})
    for (float y : {16.5f, 47.5f}) c.FillDisc(x, y, 1, Hex(0x505050));
  return c;
}

Canvas Container() {
  Canvas c(40, 72);
  Part(c, [](Canvas& k) { RoundRect(k, 6, 6, 34, 66, 1.5f, Hex(0x2E6AA0)); }, 1.5f, 0.6f);
  for (int i = 0; i < 12; ++i) c.Line(8, 10.0f + i * 4.8f, 32, 10.0f + i * 4.8f, 0.8f, Rgba{0, 0, 0, 0.25f});
  for (float x : {7.0f, 33.0f})
    for (float y : {7.0f, 65.0f}) c.FillDisc(x, y, 1.5f, Hex(0xC0C0C0));
  return c;
}

Canvas SignalSource(int frame) {
  Canvas c(40, 40);
  Part(c, [](Canvas& k) { k.FillDisc(20, 20, 10, Lit(Hex(0x5A5A48), 20, 20, 10)); }, 2.0f, 0.6f);
  c.Line(20, 20, 32, 8, 1.2f, Hex(0x303030));
  const bool on = frame % 2 == 0;
  c.FillDisc(20, 20, 4, on ? Hex(0xFF3030) : Hex(0x602020));
  if (on) c.FillDisc(20, 20, 8, Rgba{1, 0.2f, 0.2f, 0.35f});
  return c;
}

Canvas Transmitter(int frame, bool open) {
  Canvas c(96, 96);
  c.FillRect(12, 12, 84, 84, Concrete(Hex(0x7C7C74), 86));
  Part(c, [](Canvas& k) { RoundRect(k, 30, 54, 66, 80, 2, Hex(0x8A8070)); }, 1.5f, 0.5f);
  if (open) {
    Part(c, [](Canvas& k) { k.FillEllipse(48, 36, 26, 20, Lit(Hex(0xE0E0E4), 48, 36, 24)); }, 4.0f, 0.7f);
    c.FillEllipse(48, 36, 18, 13, [](float x, float y) { return Mix(Hex(0xB0B4BC), Hex(0xF0F0F4), Clamp01((48 - x + 36 - y) / 30 + 0.5f)); });
    c.Line(48, 36, 48, 22, 1.5f, Hex(0x404040));
  } else {
    Part(c, [](Canvas& k) { k.FillEllipse(48, 36, 16, 12, Lit(Hex(0x7A7E84), 48, 36, 14)); }, 3.0f, 0.7f);
  }
  const bool on = frame < 2;
  c.FillDisc(48, 22, 2.5f, on ? Hex(0xFF4020) : Hex(0x501810));
  if (on && open) c.FillDisc(48, 22, 6, Rgba{1, 0.3f, 0.1f, 0.35f});
  return c;
}

Canvas Generator(int frame) {
  Canvas c(80, 80);
  Part(c, [](Canvas& k) { RoundRect(k, 10, 14, 70, 66, 4, Hex(0x5A6A50)); }, 2.0f, 0.6f);
  for (int i = 0; i < 5; ++i) c.FillRect(16, 22.0f + i * 8, 64, 25.0f + i * 8, Hex(0x3A4434));
  for (const Vec2& p : {Vec2{22, 14}, Vec2{58, 14}}) {
    Part(c, [&](Canvas& k) { k.FillDisc(p.x, p.y, 6, Lit(Hex(0xC8C0A8), p.x, p.y, 6)); }, 1.5f, 0.6f);
  }
  // Crackling between the two insulators: the bolt changes shape every frame.
  Rng rng(static_cast<uint32_t>(frame * 13 + 5));
  Vec2 prev{22, 14};
  for (int i = 1; i <= 6; ++i) {
    const Vec2 next{22 + 36 * i / 6.0f, 14 + (i < 6 ? rng.Uniform(-5, 5) : 0)};
    c.Line(prev.x, prev.y, next.x, next.y, 3.5f, Rgba{0.5f, 0.7f, 1, 0.35f});
    c.Line(prev.x, prev.y, next.x, next.y, 1.2f, Rgba{0.9f, 0.95f, 1, 1});
    prev = next;
  }
  c.FillRect(34, 44, 46, 50, Hex(0xE8C020));
  return c;
}

// A cable connector: a squat concrete plinth with the socket a pivot is driven into, marked so
// that a pilot can find its middle from above; the lamp blinks over two frames.
Canvas CableConnector(int frame, Rgba band) {
  Canvas c(48, 48);
  Part(c, [](Canvas& k) { RoundRect(k, 8, 8, 40, 40, 3, Hex(0x8A8C84)); }, 1.0f, 0.5f);
  for (float s : {-1.0f, 1.0f}) {
    c.Line(24 + s * 14, 12, 24 + s * 14, 36, 2.5f, band);
    c.Line(12, 24 + s * 14, 36, 24 + s * 14, 2.5f, band);
  }
  c.FillRing(24, 24, 6, 8, Hex(0x30343A));
  c.FillDisc(24, 24, 2.5f, Hex(0x101010));
  c.FillDisc(36, 12, 2.2f, frame == 0 ? Hex(0xF04020) : Hex(0x602018));
  return c;
}

// The station the cable runs to: a long hall with a dish and a cable mast at its west end.
Canvas RelayStation() {
  return Building(160, 112, Roof::Flat, Hex(0x8E949A), 125, [](Canvas& c) {
    c.FillRect(18, 20, 60, 92, Concrete(Hex(0x6A7078), 125));
    Part(c, [](Canvas& k) { k.FillDisc(110, 48, 18, Lit(Hex(0xD8D8D0), 110, 48, 18)); }, 2.0f, 0.5f);
    c.Line(110, 48, 122, 36, 2, Hex(0x404040));
    for (int i = 0; i < 4; ++i) c.FillRect(84.0f + i * 16, 80, 94.0f + i * 16, 90, Hex(0x40464C));
    c.FillRing(38, 56, 9, 12, Hex(0xE0B020));
    c.FillDisc(38, 56, 4, Hex(0x202020));
  });
}

// The power station of the storm country (mission 20): a turbine hall beside two cooling towers
// and a fenced transformer yard whose lines run off east to the power line.
Canvas PowerStation() {
  Canvas c(192, 160);
  c.FillRect(4, 4, 188, 156, Concrete(Hex(0x6E706A), 138));
  // The turbine hall along the north side, its roof ribbed, a stack at its east end.
  Part(c, [](Canvas& k) { RoundRect(k, 10, 10, 118, 62, 2, Hex(0x8A7C6A)); }, 1.5f, 0.5f);
  for (int i = 0; i < 8; ++i) c.FillRect(16.0f + i * 13, 16, 19.0f + i * 13, 56, Hex(0x6A5E50));
  Part(c, [](Canvas& k) { k.FillDisc(104, 36, 9, Lit(Hex(0x9A3A2A), 104, 36, 9)); }, 2.0f, 0.6f);
  c.FillDisc(104, 36, 4.5f, Hex(0x141414));
  // Two cooling towers: wide concrete rims round the dark, steaming throats.
  for (const Vec2& t : {Vec2{40, 112}, Vec2{92, 116}}) {
    Part(c, [&](Canvas& k) { k.FillDisc(t.x, t.y, 26, Lit(Hex(0xB8B6AE), t.x, t.y, 26)); }, 3.0f, 0.7f);
    c.FillDisc(t.x, t.y, 17, Hex(0x2A2C2E));
    c.FillDisc(t.x - 4, t.y - 4, 10, Rgba{0.85f, 0.87f, 0.9f, 0.45f});
  }
  // The transformer yard: a fence, rows of transformers, busbars and the lines leaving east.
  c.FillRect(126, 14, 184, 146, Hex(0x54584E));
  for (float x : {126.0f, 183.0f}) c.Line(x, 14, x, 146, 1.2f, Hex(0xC8C8C0));
  for (float y : {14.0f, 146.0f}) c.Line(126, y, 184, y, 1.2f, Hex(0xC8C8C0));
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 2; ++col) {
      const float x = 138.0f + col * 26, y = 30.0f + row * 32;
      Part(c, [&](Canvas& k) { RoundRect(k, x - 7, y - 9, x + 7, y + 9, 2, Hex(0x6E7A66)); }, 1.5f, 0.6f);
      c.FillRect(x - 5, y - 2, x + 5, y + 2, Hex(0xE0B020));
    }
  for (int row = 0; row < 4; ++row) {
    const float y = 30.0f + row * 32;
    c.Line(118, y, 192, y, 1.6f, Hex(0x202224));
  }
  return c;
}

// The being of the volcano (mission 35): a hunched giant of cooling lava on the crater floor, arms
// spread, its cracks and eyes glowing with a slow pulse over four frames. Its wreck is the empty
// shell it leaves when it goes back into the mountain.
Canvas VolcanoBeing(int frame) {
  Canvas c(96, 96);
  const float pulse = 0.5f + 0.5f * std::sin(frame * kPi / 2);
  c.FillDisc(48, 50, 46, Rgba{1.0f, 0.32f, 0.04f, 0.14f + 0.12f * pulse});
  const Rgba rock = Hex(0x3C2C26);
  Part(c, [&](Canvas& k) {
    Capsule(k, 14, 44, 82, 44, 9, rock);
    k.FillEllipse(48, 56, 22, 26, Lit(rock, 44, 50, 26));
    k.FillDisc(48, 30, 12, Lit(Hex(0x4A3830), 46, 28, 12));
    for (const float s : {-1.0f, 1.0f}) k.FillDisc(48 + s * 36, 46, 8, Lit(rock, 48 + s * 36, 44, 8));
  }, 3.0f, 0.7f);
  // Glowing cracks over the body, brighter at the top of the pulse.
  Rng rng(35);
  const Rgba glow{1.0f, 0.55f + 0.25f * pulse, 0.1f, 1.0f};
  for (int i = 0; i < 9; ++i) {
    Vec2 p{rng.Uniform(34, 62), rng.Uniform(40, 74)};
    for (int j = 0; j < 3; ++j) {
      const Vec2 q{p.x + rng.Uniform(-7, 7), p.y + rng.Uniform(-7, 7)};
      c.Line(p.x, p.y, q.x, q.y, 3.0f, Rgba{1.0f, 0.3f, 0.0f, 0.35f});
      c.Line(p.x, p.y, q.x, q.y, 1.2f, glow);
      p = q;
    }
  }
  for (const float s : {-1.0f, 1.0f}) {
    c.Line(48 + s * 10, 44, 48 + s * 32, 44, 1.4f, glow);
    c.FillDisc(48 + s * 5, 28, 2.6f, Rgba{1.0f, 0.9f, 0.3f, 1.0f});
    c.FillDisc(48 + s * 5, 28, 5.0f, Rgba{1.0f, 0.6f, 0.1f, 0.3f + 0.2f * pulse});
  }
  return c;
}

Canvas Hydrant() {
  Canvas c(16, 16);
  Part(c, [](Canvas& k) { k.FillDisc(8, 8, 5, Lit(Hex(0xD02818), 8, 8, 5)); }, 1.5f, 0.6f);
  c.FillDisc(8, 8, 2, Hex(0xE0C030));
  return c;
}

Canvas RadarStation(int frame) {
  Canvas c(96, 96);
  c.FillRect(8, 8, 88, 88, Concrete(Hex(0x7A7C74), 156));
  Part(c, [](Canvas& k) { k.FillDisc(48, 48, 14, Lit(Hex(0xB0B0A8), 48, 48, 14)); }, 2.0f, 0.5f);
  const float a = frame * 2 * kPi / 8;
  Part(c, [&](Canvas& k) {
    const Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    std::vector<Vec2> dish;
    for (int i = 0; i <= 10; ++i) {
      const float t = -1 + i / 5.0f;
      dish.push_back({48 + n.x * 30 * t + d.x * (6 * t * t - 2), 48 + n.y * 30 * t + d.y * (6 * t * t - 2)});
    }
    for (int i = 10; i >= 0; --i) {
      const float t = -1 + i / 5.0f;
      dish.push_back({48 + n.x * 30 * t + d.x * (6 * t * t + 4), 48 + n.y * 30 * t + d.y * (6 * t * t + 4)});
    }
    k.FillPolygon(dish, Hex(0xE0E2E6));
  }, 1.5f, 0.7f);
  c.FillDisc(48, 48, 3, Hex(0x303030));
  return c;
}

Canvas Cistern() {
  Canvas c(48, 96);
  c.FillRect(10, 14, 12, 82, Hex(0x404040));
  c.FillRect(36, 14, 38, 82, Hex(0x404040));
  Part(c, [](Canvas& k) { Capsule(k, 24, 18, 24, 78, 14, Lit(Hex(0xC8C8C0), 24, 48, 16)(24, 30)); }, 5.0f, 0.7f);
  c.FillDisc(24, 30, 3, Hex(0x505050));
  c.FillRect(12, 46, 36, 50, Fade(Hex(0xD04020), 0.8f));
  return c;
}

Canvas Pylon() {
  Canvas c(48, 48);
  const Rgba steel = Hex(0x5C6068);
  for (float s : {-1.0f, 1.0f}) {
    c.Line(24 + s * 14, 10, 24 - s * 14, 38, 1.3f, steel);
    c.Line(10, 24 + s * 14, 38, 24 - s * 14, 1.3f, steel);
  }
  c.Line(4, 24, 44, 24, 2.2f, steel);
  for (float x : {6.0f, 42.0f}) c.FillDisc(x, 24, 2, Hex(0x9090A0));
  c.FillRing(24, 24, 13, 14.5f, steel);
  return c;
}

Canvas Trees() {
  Canvas c(64, 64);
  Rng rng(42);
  for (int i = 0; i < 7; ++i) {
    const float x = rng.Uniform(18, 46), y = rng.Uniform(18, 46), r = rng.Uniform(8, 13);
    Part(c, [&](Canvas& k) {
      k.FillSdf(x - r - 3, y - r - 3, x + r + 3, y + r + 3,
                [&](float px, float py) {
                  const float a = std::atan2(py - y, px - x);
                  return std::hypot(px - x, py - y) - r * (0.88f + 0.12f * std::sin(a * 7 + i));
                },
                Lit(Mix(Hex(0x2F5A22), Hex(0x4A7A2C), rng.Uniform(0, 1)), x, y, r, 0.7f));
    }, 3.0f, 0.6f);
  }
  return c;
}

// Sandbagged pit for a gun or launcher turret.
Canvas GunPit(int size) {
  Canvas c(size, size);
  const float m = size / 2.0f, r = size * 0.36f;
  c.FillDisc(m, m, r, Hex(0x5A4E38));
  for (int i = 0; i < 14; ++i) {
    const float a = i * 2 * kPi / 14;
    Part(c, [&](Canvas& k) {
      k.FillEllipse(m + r * std::cos(a), m + r * std::sin(a), 4.5f, 4.5f, Lit(Hex(0xA89870), m + r * std::cos(a), m + r * std::sin(a), 4));
    }, 1.5f, 0.6f);
  }
  return c;
}

Canvas Turret(int size, float barrelLen, int barrels, float bodyR, Rgba colour, bool rockets) {
  Canvas c(size, size);
  const float m = size / 2.0f;
  Part(c, [&](Canvas& k) {
    for (int b = 0; b < barrels; ++b) {
      const float x = m + (b - (barrels - 1) / 2.0f) * (rockets ? 7.0f : 4.0f);
      if (rockets) {
        RoundRect(k, x - 3, m - barrelLen, x + 3, m + 4, 2, Hex(0xA0A49C));
        k.FillPolygon({{x - 3, m - barrelLen}, {x + 3, m - barrelLen}, {x, m - barrelLen - 6}}, Hex(0xD04020));
      } else {
        k.Line(x, m, x, m - barrelLen, 2.6f, Mix(colour, Hex(0), 0.4f));
      }
    }
    k.FillDisc(m, m, bodyR, Lit(colour, m, m, bodyR));
  }, 1.5f, 0.6f);
  return c;
}

Canvas FlakBattery(int) {
  Canvas c = GunPit(96);
  c.Composite(Turret(96, 40, 4, 14, Hex(0x4A5440), false), 0, 0);
  return c;
}

Canvas GunnerNest(bool rocket) {
  Canvas c = GunPit(32);
  c.FillDisc(16, 16, 5, Lit(Hex(0x4A5A30), 16, 16, 5));
  c.FillDisc(16, 15, 2.5f, Hex(0x3A3020));
  if (rocket) {
    c.Line(16, 16, 20, 2, 3, Hex(0x606850));
  } else {
    c.Line(16, 16, 16, 3, 1.5f, Hex(0x202020));
  }
  return c;
}

// The bow door of the dropper: a ramp that swings down over ten frames (same pattern and scale as
// the dropper itself, placed at the same point).
Canvas DropperDoor(int frame) {
  Canvas c(128, 256);
  const float open = frame / 9.0f;  // 0 = upright, 1 = lying flat forward
  const float hinge = 44, len = 40 * std::sin(open * kPi / 2) + 4;
  Part(c, [&](Canvas& k) {
    RoundRect(k, 40, hinge - len, 88, hinge, 2, Mix(Hex(0x6A7078), Hex(0x9AA0A8), open));
  }, 1.5f, 0.6f);
  for (int i = 1; i < 6; ++i) c.Line(42, hinge - len * i / 6, 86, hinge - len * i / 6, 0.8f, Rgba{0, 0, 0, 0.3f * open});
  return c;
}


// The island prison's cell block inside its wall: a long flat roof with skylights over the cells,
// an exercise yard at the north end, the gate in the middle of the east wall and wire along the
// top of the wall. The picture is the hit box, so the walls are where the team stops.
Canvas Prison() {
  constexpr float w = 288, h = 448;
  Canvas c(static_cast<int>(w), static_cast<int>(h));
  const Rgba wall = Hex(0x8E8A80), wallTop = Hex(0xB0ACA2);
  Part(c, [&](Canvas& k) { k.FillRect(0, 0, w, h, wall); }, 2.0f, 0.5f);
  c.FillRect(4, 4, w - 4, h - 4, wallTop);
  // Inside the wall: packed earth, the yard fenced off in the north.
  c.FillRect(12, 12, w - 12, h - 12, Concrete(Hex(0x8C8068), 100));
  c.FillRect(24, 20, w - 24, 120, Concrete(Hex(0xA69A78), 101));
  for (float x = 40; x < w - 30; x += 24) c.Line(x, 28, x, 112, 0.8f, Rgba{0.3f, 0.25f, 0.2f, 0.25f});
  c.Line(24, 120, w - 24, 120, 2, Hex(0x3A3A3A));
  // The cell block.
  Part(c, [&](Canvas& k) { RoundRect(k, 36, 138, w - 36, h - 40, 3, Hex(0x6E6A64)); }, 3.0f, 0.6f);
  c.FillRect(42, 144, w - 42, h - 46, Concrete(Hex(0x7C7872), 102));
  c.Line(w / 2, 146, w / 2, h - 48, 3, Hex(0x5A5650));
  for (float y = 160; y < h - 56; y += 22) {
    for (float x : {62.0f, 100.0f, w - 100, w - 62}) {
      c.FillRect(x - 10, y - 5, x + 10, y + 5, Glass(x, y, 8));
      c.Line(x - 10, y, x + 10, y, 0.8f, Hex(0x303030));
    }
  }
  c.FillRect(w / 2 - 14, h - 40, w / 2 + 14, h - 14, Hex(0x5E5A54));  // the kitchen annex
  c.FillDisc(w / 2, h - 27, 5, Hex(0x2A2A2A));
  // The east gate: dark doors with warning stripes on the wall either side.
  c.FillRect(w - 12, h / 2 - 30, w, h / 2 + 30, Hex(0x2A2C2E));
  for (float y = h / 2 - 44; y < h / 2 + 44; y += 8) {
    if (y > h / 2 - 32 && y < h / 2 + 30) continue;
    c.FillRect(w - 10, y, w - 2, y + 4, Hex(0xE0B020));
  }
  c.Line(w - 6, h / 2, w, h / 2, 1, Hex(0x707070));
  // Wire along the top of the wall.
  for (float t = 6; t < w - 6; t += 7) {
    c.FillDisc(t, 2, 1.2f, Hex(0x2C2C2C));
    c.FillDisc(t, h - 2, 1.2f, Hex(0x2C2C2C));
  }
  for (float t = 6; t < h - 6; t += 7) {
    c.FillDisc(2, t, 1.2f, Hex(0x2C2C2C));
    if (t < h / 2 - 30 || t > h / 2 + 30) c.FillDisc(w - 2, t, 1.2f, Hex(0x2C2C2C));
  }
  return c;
}

// A guard tower seen from above: the hut on top of its legs with a railing round it, and the
// tower's long shadow painted in (turret entities draw none of their own).
Canvas GuardTower() {
  Canvas c(64, 64);
  Canvas shade(64, 64);
  shade.FillRect(24, 24, 56, 56, Rgba{0, 0, 0, 0.35f});
  for (float o : {0.0f, 16.0f}) shade.Line(16 + o, 16, 40 + o, 40, 2, Rgba{0, 0, 0, 0.3f});
  c.Composite(shade, 0, 0);
  for (const Vec2& leg : {Vec2{14, 14}, Vec2{50, 14}, Vec2{14, 50}, Vec2{50, 50}}) c.FillDisc(leg.x, leg.y, 3, Hex(0x4A3A28));
  Part(c, [](Canvas& k) { k.FillRect(12, 12, 52, 52, Hex(0x7A5A38)); }, 2.0f, 0.6f);
  c.FillRect(16, 16, 48, 48, Concrete(Hex(0x8A6A44), 101));
  for (float x = 18; x < 48; x += 5) c.Line(x, 16, x, 48, 0.8f, Rgba{0.2f, 0.12f, 0.05f, 0.35f});
  c.FillRing(32, 32, 19, 21, Rgba{0.15f, 0.12f, 0.1f, 0.0f});
  for (float t = 13; t <= 51; t += 4) {
    for (const Vec2& p : {Vec2{t, 12}, Vec2{t, 52}, Vec2{12, t}, Vec2{52, t}}) c.FillDisc(p.x, p.y, 1.1f, Hex(0x2A2420));
  }
  return c;
}

// The tower's machine gun and searchlight on their mount, gun forward.
Canvas TowerGun() {
  Canvas c(64, 64);
  Part(c, [](Canvas& k) {
    k.Line(32, 32, 32, 6, 2.2f, Hex(0x26282A));
    k.FillDisc(32, 33, 7, Lit(Hex(0x4A4E46), 32, 33, 7));
    RoundRect(k, 39, 26, 47, 36, 2, Hex(0x9A9C98));
  }, 1.5f, 0.6f);
  c.FillDisc(43, 25, 3.5f, Hex(0xFFF4C0));
  c.FillDisc(43, 22, 6, Rgba{1, 0.95f, 0.7f, 0.25f});
  return c;
}

// The synapse clinic of the new machine: a white medical module with a glass roof over the bed
// where the pilot's body sleeps, a red cross on the roof, the air plant at the back and the link's
// sockets along the side that faces the pad.
Canvas SynapseClinic(int frame) {
  constexpr float w = 112, h = 144;
  Canvas c(static_cast<int>(w), static_cast<int>(h));
  Part(c, [&](Canvas& k) { RoundRect(k, 6, 6, w - 6, h - 6, 6, Hex(0xE4E6E2)); }, 3.0f, 0.5f);
  c.FillRect(12, 12, w - 12, h - 12, Concrete(Hex(0xEEF0EC), 162));
  // The glass canopy over the bed, and the sleeper under it.
  Part(c, [&](Canvas& k) { RoundRect(k, 24, 20, w - 24, 84, 14, Hex(0x6A7C88)); }, 3.0f, 0.6f);
  c.FillSdf(28, 24, w - 28, 80, [&](float x, float y) {
    const float dx = std::fabs(x - w / 2) - 14, dy = std::fabs(y - 52) - 18;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - 10;
  }, Glass(w / 2, 52, 30));
  Capsule(c, w / 2, 38, w / 2, 70, 7, Hex(0xDADCE0));
  c.FillDisc(w / 2, 36, 6, Hex(0xC8A088));
  // The red cross on the roof behind the canopy.
  const Rgba red = Hex(0xC82020);
  c.FillRect(w / 2 - 5, 96, w / 2 + 5, 124, red);
  c.FillRect(w / 2 - 14, 105, w / 2 + 14, 115, red);
  // The air plant: a grille and a fan.
  c.FillRect(16, 96, 34, 128, Hex(0x8A8E90));
  for (float y = 99; y < 127; y += 4) c.Line(17, y, 33, y, 1, Hex(0x505458));
  c.FillDisc(w - 25, 112, 10, Lit(Hex(0x9A9EA0), w - 25, 112, 10));
  for (int i = 0; i < 3; ++i) {
    const float a = i * 2 * kPi / 3 + frame * kPi / 6;
    c.Line(w - 25, 112, w - 25 + 8 * std::cos(a), 112 + 8 * std::sin(a), 2.5f, Hex(0x3A3E42));
  }
  // The link's sockets along the east wall, lit in turn while the link runs.
  for (int i = 0; i < 4; ++i) {
    const float y = 36.0f + i * 22;
    c.FillRect(w - 12, y - 5, w - 4, y + 5, Hex(0x2A2E32));
    const bool on = (i + frame) % 4 == 0;
    c.FillDisc(w - 8, y, 2.2f, on ? Hex(0x40E0FF) : Hex(0x20506A));
    if (on) c.FillDisc(w - 8, y, 5, Rgba{0.3f, 0.9f, 1.0f, 0.35f});
  }
  return c;
}

// The link console beside the pad: a cabinet of lights with the thick cable to the machine coiled
// round a drum, and the line to the clinic running off to the west edge.
Canvas LinkConsole(int frame) {
  Canvas c(96, 64);
  c.Line(0, 34, 30, 34, 5, Hex(0x1E2024));
  c.Line(0, 34, 30, 34, 1.5f, Hex(0x3C7890));
  Part(c, [](Canvas& k) { RoundRect(k, 24, 14, 56, 54, 3, Hex(0x4A5058)); }, 2.0f, 0.6f);
  for (int i = 0; i < 8; ++i) {
    const float x = 30.0f + (i % 4) * 7, y = 22.0f + (i / 4) * 8;
    const bool on = (i * 3 + frame) % 4 < 2;
    c.FillDisc(x, y, 1.8f, on ? (i % 3 == 0 ? Hex(0xFFB020) : Hex(0x40FF80)) : Hex(0x203828));
  }
  c.FillRect(29, 40, 51, 49, Glass(40, 44, 10));
  // The drum with the machine's cable wound on it, its end running out east.
  Part(c, [](Canvas& k) { k.FillDisc(72, 34, 16, Lit(Hex(0xC8A030), 72, 34, 16)); }, 3.0f, 0.6f);
  for (float r = 6; r < 15; r += 3) c.FillRing(72, 34, r, r + 1.6f, Hex(0x1E2024));
  c.FillDisc(72, 34, 4, Hex(0x505458));
  c.Line(72, 20, 96, 14, 4, Hex(0x1E2024));
  c.Line(72, 20, 96, 14, 1.2f, Hex(0x3C7890));
  return c;
}
}  // namespace

void AddStructures(std::vector<BodyArt>& bodies, std::vector<RotorArt>& rotors) {
  auto add = [&](int n, const char* what, int w, int h, int frames, int rows, bool shadow, int wreck, int rotor,
                 std::function<Canvas(int)> draw, const char* cls = "0 (static)") {
    bodies.push_back({{n, what, cls, w, h, frames, rows, shadow, wreck, rotor}, "structures", std::move(draw), true});
  };
  add(2, "home helipad, 8 edge lights blinking over 2 frames (pad: LandingKind 12)", 160, 160, 2, 1, true, 0, 0, HomePad);
  add(7, "landing zone marked on the ground (flat, no shadow)", 160, 160, 1, 1, false, 0, 0, [](int) { return LandingZone(); });
  add(8, "hangar with vaulted roof", 160, 120, 1, 3, true, 1, 0,
      [](int) { return Building(160, 120, Roof::Vault, Hex(0x8C9088), 8); });
  add(12, "control tower", 64, 64, 1, 3, true, 1, 0, [](int) { return ControlTower(); });
  add(13, "house with tiled roof", 72, 64, 1, 3, true, 1, 0,
      [](int) { return Building(72, 64, Roof::Pitched, Hex(0xA84A30), 13); });
  add(14, "barracks, long pitched roof", 120, 56, 1, 3, true, 1, 0,
      [](int) { return Building(120, 56, Roof::Pitched, Hex(0x5E6A48), 14); });
  add(15, "fuel depot: three round tanks", 112, 112, 1, 4, true, 2, 0, [](int) { return FuelDepot(); });
  add(16, "stack of fuel barrels", 32, 32, 1, 1, true, 1, 0, [](int) { return Barrels(); });
  add(17, "concrete bunker", 72, 72, 1, 5, true, 1, 0, [](int) {
    return Building(72, 72, Roof::Flat, Hex(0x8A8A80), 17, [](Canvas& c) { c.FillRect(24, 8, 48, 12, Hex(0x151515)); });
  });
  add(18, "warehouse, flat roof", 140, 100, 1, 3, true, 1, 0, [](int) { return Building(140, 100, Roof::Flat, Hex(0x9A8E78), 18); });
  add(63, "range target: ringed panel on a sled, standing (class 0) or towed (class 1)", 64, 64, 1, 2, true, 1, 0,
      [](int) { return RangeTarget(); });
  add(19, "cargo container (a load for the cable)", 40, 72, 1, 1, true, 1, 0, [](int) { return Container(); });
  add(29, "hidden signal source, light blinking over 4 frames", 40, 40, 4, 1, true, 1, 0, SignalSource);
  add(40, "water or fuel cistern on a stand", 48, 96, 1, 3, true, 2, 0, [](int) { return Cistern(); });
  add(41, "power pylon", 48, 48, 1, 1, true, 1, 0, [](int) { return Pylon(); });
  add(42, "clump of trees", 64, 64, 1, 1, true, 0, 0, [](int) { return Trees(); });
  add(85, "transmitter, closed (4 frames like 86, so the switch keeps its layout)", 96, 96, 4, 3, true, 1, 0,
      [](int f) { return Transmitter(f, false); });
  add(86, "transmitter, open dish, beacon blinking over 4 frames", 96, 96, 4, 3, true, 1, 0, [](int f) { return Transmitter(f, true); });
  add(87, "electric source / generator, arc crackling over 4 frames", 80, 80, 4, 3, true, 1, 0, Generator);
  add(138, "power station: turbine hall, two cooling towers, transformer yard (mission 20)", 192, 160, 1, 1, true, 1, 0,
      [](int) { return PowerStation(); });
  add(139, "the being of the volcano, lava glowing over 4 frames; its wreck the empty shell (mission 35)", 96, 96, 4, 1,
      true, 1, 0, VolcanoBeing);
  add(148, "hydrant", 16, 16, 1, 1, false, 1, 0, [](int) { return Hydrant(); });
  add(124, "cable connector where the cable starts, lamp blinking over 2 frames (flat)", 48, 48, 2, 1, false, 0, 0,
      [](int f) { return CableConnector(f, Hex(0xE0B020)); });
  add(125, "cable connector at the station end, lamp blinking over 2 frames (flat)", 48, 48, 2, 1, false, 0, 0,
      [](int f) { return CableConnector(f, Hex(0x30A0E0)); });
  add(126, "relay station the cable feeds: hall, dish and cable mast", 160, 112, 1, 3, true, 1, 0,
      [](int) { return RelayStation(); });
  add(156, "radar station, dish turning over 8 frames", 96, 96, 8, 3, true, 1, 0, RadarStation);
  add(82, "flak battery, four barrels (muzzle 60 with jitter)", 96, 96, 1, 4, true, 1, 0, FlakBattery);
  add(68, "gun pit for turret Rotor10 (gun 28 ahead)", 64, 64, 1, 3, false, 1, 10, [](int) { return GunPit(64); }, "7 (turret)");
  add(81, "missile pit for launcher Rotor11 (no radar stroke; muzzle 42)", 72, 72, 1, 3, false, 1, 11, [](int) { return GunPit(72); },
      "7 (turret)");
  add(79, "machine-gun nest (carried gunner)", 32, 32, 1, 1, false, 1, 0, [](int) { return GunnerNest(false); }, "0 / carried");
  add(80, "rocket team (carried gunner)", 32, 32, 1, 1, false, 1, 0, [](int) { return GunnerNest(true); }, "0 / carried");
  add(100, "island prison: walled cell block, gate mid east wall, yard north (288 x 448 = its hit box)", 288, 448, 1, 1, true, 1,
      0, [](int) { return Prison(); });
  add(101, "guard tower with turret Rotor25 (machine gun and searchlight)", 64, 64, 1, 3, false, 1, 25,
      [](int) { return GuardTower(); }, "7 (turret)");
  add(162, "synapse clinic: the pilot's bed under glass, link sockets blinking over 4 frames", 112, 144, 4, 3, true, 1, 0,
      SynapseClinic);
  add(163, "link console and cable drum beside the pad, lights blinking over 4 frames", 96, 64, 4, 1, true, 1, 0, LinkConsole);
  add(155, "dropper bow door, opening over 10 frames; Scale 4 like the dropper", 128, 256, 10, 1, true, 1, 0, DropperDoor);

  auto turret = [&](int m, const char* what, int size, std::function<Canvas(int)> draw, int rows) {
    rotors.push_back({{m, what, size, size, rows, false}, RotorLook::Turret, 1, std::move(draw)});
  };
  turret(10, "gun pit turret, twin barrels up", 64, [](int) { return Turret(64, 28, 2, 9, Hex(0x4E5A3C), false); }, 3);
  turret(25, "guard tower gun: machine gun and searchlight on a mount", 64, [](int) { return TowerGun(); }, 3);
  turret(11, "missile launcher rails, two missiles up", 72, [](int) { return Turret(72, 26, 2, 10, Hex(0x5A6048), true); }, 3);
}

}  // namespace orbane::vart
