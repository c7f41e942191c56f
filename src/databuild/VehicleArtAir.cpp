// Helicopters, their rotors, planes and the flying creatures and craft of the later missions.
#include <cmath>

#include "databuild/InterfaceArtParts.h"
#include "databuild/VehicleArtParts.h"

namespace orbane::vart {
namespace {

// ---- Helicopters -----------------------------------------------------------------------------

enum class Tail { Rotor, Fenestron, TwinFins };

// All values are pixels on the pattern, y growing from nose to tail; the default 80 by 144 pattern
// puts the mast hub at (40, 72).
struct HeliLook {
  int w = 80, h = 144;
  float noseY = 38, halfW = 13, cabinEnd = 98;  // cabin outline, mast at the pattern centre
  float boomEnd = 140, boom0 = 7, boom1 = 3.5f;
  float stabY = 124, stabHalf = 14;
  Tail tail = Tail::Rotor;
  bool skids = true;
  float stubHalf = 0;  // stub wings with pods
  float canopyLen = 22;
  bool tandem = false;  // narrow two-seat canopy
  Rgba hull = Hex(0x56663A), accent = Hex(0xE0B020);
};

// The right half of the cabin from the nose to the boom root, handed to Mirror about cx. Widths
// are fractions of halfW at fractions of the cabin length: with the defaults, noseY 38 and
// cabinEnd 98, the cabin is at full width from y 56 to y 80.
std::vector<Vec2> CabinOutline(const HeliLook& l, float cx) {
  const float n = l.noseY, e = l.cabinEnd, w = l.halfW, len = e - n;
  return Mirror({{cx, n},
                 {cx + w * 0.45f, n + len * 0.03f},
                 {cx + w * 0.8f, n + len * 0.12f},
                 {cx + w, n + len * 0.3f},
                 {cx + w, n + len * 0.7f},
                 {cx + w * 0.75f, n + len * 0.9f},
                 {cx + l.boom0 * 0.6f, e}},
                cx);
}

// Layers go bottom to top: skids, boom and tail, tail rotor, stub wings, cabin, engine deck,
// canopy, roof band, extra, hub. extra gets the centre and draws before the hub, so the hub always
// stays on top.
Canvas DrawHeli(const HeliLook& l, const std::function<void(Canvas&, float cx, float cy)>& extra = {}) {
  Canvas c(l.w, l.h);
  const float cx = l.w / 2.0f, cy = l.h / 2.0f;
  // dark is the hull 45 % of the way to black.
  const Rgba dark = Mix(l.hull, Hex(0x000000), 0.45f), metal = Hex(0x45484C);
  if (l.skids) {
    Part(c, [&](Canvas& k) {
      // The rails sit 6 pixels outside the cabin: with the defaults at x 21 and 59, from y 50 to
      // 96.
      const float rail = l.halfW + 6, y0 = l.noseY + 12, y1 = l.cabinEnd - 2;
      for (float sx : {-1.0f, 1.0f}) {
        k.Line(cx + sx * rail, y0, cx + sx * rail, y1, 2.6f, metal);
        k.Line(cx + sx * rail, y0, cx + sx * (rail - 2), y0 - 4, 2.2f, metal);
      }
      // Two crossbars, each 10 pixels in from a rail end.
      k.Line(cx - l.halfW - 6, y0 + 10, cx + l.halfW + 6, y0 + 10, 2.0f, metal);
      k.Line(cx - l.halfW - 6, y1 - 10, cx + l.halfW + 6, y1 - 10, 2.0f, metal);
    }, 1.0f, 0.5f);
  }
  Part(c, [&](Canvas& k) {
    // The boom starts 14 pixels inside the cabin so that no gap shows at the root, and tapers from
    // boom0 to boom1 at boomEnd.
    k.FillPolygon({{cx - l.boom0 / 2, l.cabinEnd - 14}, {cx + l.boom0 / 2, l.cabinEnd - 14}, {cx + l.boom1 / 2, l.boomEnd},
                   {cx - l.boom1 / 2, l.boomEnd}},
                  Lit(Mix(l.hull, dark, 0.2f), cx, (l.cabinEnd + l.boomEnd) / 2, 20));
    RoundRect(k, cx - l.stabHalf, l.stabY - 3, cx + l.stabHalf, l.stabY + 3, 2.5f, l.hull);
    // Twin fins stand at the stabiliser's ends; every other tail gets one fin line down the
    // centre.
    if (l.tail == Tail::TwinFins) {
      for (float sx : {-1.0f, 1.0f}) RoundRect(k, cx + sx * l.stabHalf - 2, l.stabY - 7, cx + sx * l.stabHalf + 2, l.stabY + 6, 1.5f, dark);
    } else {
      k.Line(cx, l.boomEnd - 14, cx, l.boomEnd - 1, 2.2f, dark);
    }
    if (l.tail == Tail::Fenestron) {
      // The shrouded fan goes over the fin line: a hull-coloured ellipse with a dark duct inside.
      k.FillEllipse(cx, l.boomEnd - 7, 3.2f, 8, [&](float, float) { return l.hull; });
      k.FillEllipse(cx, l.boomEnd - 7, 1.4f, 5, [&](float, float) { return Hex(0x151515); });
    }
  }, 1.5f, 0.6f);
  if (l.tail == Tail::Rotor) {
    // The tail rotor seen edge-on from above: a blurred bar beside the fin.
    c.FillRect(cx + l.boom1 / 2 + 1, l.boomEnd - 15, cx + l.boom1 / 2 + 3, l.boomEnd - 1, Rgba{0.2f, 0.2f, 0.2f, 0.6f});
    c.FillDisc(cx + l.boom1 / 2 + 1.5f, l.boomEnd - 8, 1.5f, metal);
  }
  // Stub wings are drawn only when stubHalf is set; the pods sit 2 pixels inside each tip and run
  // 18 pixels along the body.
  if (l.stubHalf > 0) {
    Part(c, [&](Canvas& k) {
      k.FillPolygon({{cx - l.stubHalf, cy + 2}, {cx + l.stubHalf, cy + 2}, {cx + l.stubHalf, cy + 9}, {cx - l.stubHalf, cy + 11}},
                    l.hull);
      for (float sx : {-1.0f, 1.0f}) Capsule(k, cx + sx * (l.stubHalf - 2), cy - 4, cx + sx * (l.stubHalf - 2), cy + 14, 3, metal);
    }, 1.5f, 0.6f);
  }
  Part(c, [&](Canvas& k) {
    // The cabin is drawn after boom and wings so it covers their roots.
    k.FillPolygon(CabinOutline(l, cx), Lit(l.hull, cx, (l.noseY + l.cabinEnd) / 2, (l.cabinEnd - l.noseY) / 2));
  }, 4.0f, 0.7f);
  // Engine deck with exhausts behind the mast.
  Part(c, [&](Canvas& k) {
    // The deck reaches from 6 pixels ahead of the mast to 16 behind it.
    RoundRect(k, cx - 6.5f, cy - 6, cx + 6.5f, cy + 16, 3, Mix(metal, l.hull, 0.3f));
    for (float sx : {-1.0f, 1.0f}) k.FillEllipse(cx + sx * 4, cy + 15, 2, 2.5f, [](float, float) { return Hex(0x1A1A1A); });
  }, 2.0f, 0.6f);
  Part(c, [&](Canvas& k) {
    const float top = l.noseY + 2, len = l.canopyLen;
    // Tandem machines get a narrow ellipse 0.45 of halfW wide; the others a wide faceted canopy.
    if (l.tandem) {
      k.FillEllipse(cx, top + len / 2, l.halfW * 0.45f, len / 2, Glass(cx, top + len / 2, len / 2));
    } else {
      k.FillPolygon(Mirror({{cx, top}, {cx + l.halfW * 0.6f, top + 2}, {cx + l.halfW * 0.85f, top + len * 0.45f},
                            {cx + l.halfW * 0.8f, top + len}, {cx, top + len - 3}},
                           cx),
                    Glass(cx, top + len / 2, len / 2));
    }
  }, 1.5f, 0.5f);
  // A painted band across the cabin roof.
  c.FillPolygon({{cx - l.halfW + 1.5f, l.noseY + l.canopyLen + 6}, {cx + l.halfW - 1.5f, l.noseY + l.canopyLen + 6},
                 {cx + l.halfW - 1.5f, l.noseY + l.canopyLen + 9}, {cx - l.halfW + 1.5f, l.noseY + l.canopyLen + 9}},
                Fade(l.accent, 0.85f));
  if (extra) extra(c, cx, cy);
  // The hub is drawn last, so nothing covers it.
  c.FillDisc(cx, cy, 4, Lit(Hex(0x5A5C60), cx, cy, 4));
  c.FillDisc(cx, cy, 1.5f, Hex(0x202020));
  return c;
}

// Scout: a light, slim machine on skids with a big bubble canopy.
Canvas Scout() {
  // The default airframe with a slightly slimmer, longer-nosed cabin and a bigger canopy.
  HeliLook l;
  l.halfW = 12;
  l.noseY = 40;
  l.cabinEnd = 96;
  l.canopyLen = 24;
  return DrawHeli(l);
}

// The training adversary: the scout's airframe in aggressor paint, red with a white band and a
// chequered tail boom, so that a player flying the same type can tell the two apart at a glance.
Canvas Aggressor() {
  HeliLook l;
  l.halfW = 12;
  l.noseY = 40;
  l.cabinEnd = 96;
  l.canopyLen = 24;
  l.hull = Hex(0xB02A22);
  l.accent = Hex(0xF2F2EE);
  // l is captured by reference; DrawHeli calls extra before returning, while l is still alive.
  return DrawHeli(l, [&l](Canvas& c, float cx, float) {
    // Chequers along the boom, kept inside its taper so the outline stays the scout's.
    const float b0 = l.cabinEnd - 14;
    // Six squares, 6 pixels tall, from 4 pixels behind the cabin, alternating left and right of
    // the centre line. The half width is the boom's taper at each square's middle: for i = 0, y =
    // 100 and t = (103 - 82) / (140 - 82) ≈ 0.36, so half ≈ (7 - 1.27) / 2 - 0.3 ≈ 2.57.
    for (int i = 0; i < 6; ++i) {
      const float y = l.cabinEnd + 4 + i * 6.0f;
      const float t = (y + 3 - b0) / (l.boomEnd - b0);
      const float half = (l.boom0 + (l.boom1 - l.boom0) * t) / 2 - 0.3f;
      const float x0 = i % 2 == 0 ? cx - half : cx, x1 = i % 2 == 0 ? cx : cx + half;
      c.FillRect(x0, y, x1, y + 6, Rgba{0.95f, 0.95f, 0.93f, 0.85f});
    }
  });
}

// Twin-rotor transport: a wide box with side sponsons, wheels and twin fins; no tail rotor needed.
Canvas Transport() {
  // Wider and longer cabin, a thicker boom, no skids and twin fins; l.w repeats the default.
  HeliLook l;
  l.w = 80;
  l.halfW = 19;
  l.noseY = 34;
  l.cabinEnd = 118;
  l.boomEnd = 140;
  l.boom0 = 12;
  l.boom1 = 7;
  l.stabY = 132;
  l.stabHalf = 20;
  l.tail = Tail::TwinFins;
  l.skids = false;
  l.canopyLen = 14;
  l.hull = Hex(0x4C5866);
  l.accent = Hex(0xD84A28);
  return DrawHeli(l, [&](Canvas& c, float cx, float) {
    Part(c, [&](Canvas& k) {
      for (float sx : {-1.0f, 1.0f}) {
        // Sponsons at 19 pixels either side from y 70 to 100, with a wheel at 23 pixels near their
        // rear.
        RoundRect(k, cx + sx * 19 - 5, 70, cx + sx * 19 + 5, 100, 4, Mix(l.hull, Hex(0x000000), 0.15f));
        k.FillEllipse(cx + sx * 23, 94, 2.5f, 5, [](float, float) { return Hex(0x1C1C1C); });
      }
      // Cargo hatch lines and roof walkway.
      k.Line(cx - 12, 108, cx + 12, 108, 1.2f, Hex(0x2C3440));
    }, 2.0f, 0.6f);
    // Three small cabin windows on each side, 5 pixels apart.
    for (int i = 0; i < 3; ++i) c.FillRect(cx - 16, 56.0f + i * 5, cx - 13, 58.0f + i * 5, Hex(0x1A2A36));
    for (int i = 0; i < 3; ++i) c.FillRect(cx + 13, 56.0f + i * 5, cx + 16, 58.0f + i * 5, Hex(0x1A2A36));
  });
}

// Prototype: faceted and narrow, tandem cockpit, stub wings with pods and a shrouded tail fan.
Canvas Prototype() {
  // Narrow tandem cabin with a shrouded fan, stub wings and no skids.
  HeliLook l;
  l.halfW = 10;
  l.noseY = 36;
  l.cabinEnd = 100;
  l.boom0 = 9;
  l.boom1 = 5;
  l.tail = Tail::Fenestron;
  l.stabHalf = 16;
  l.stubHalf = 26;
  l.tandem = true;
  l.canopyLen = 30;
  l.skids = false;
  l.hull = Hex(0x33363C);
  l.accent = Hex(0xC02020);
  return DrawHeli(l, [&](Canvas& c, float cx, float) {
    // Chines along the hull catch the light.
    c.Line(cx - 9, 50, cx - 9, 92, 1.0f, Rgba{0.7f, 0.72f, 0.75f, 0.35f});
    c.Line(cx + 9, 50, cx + 9, 92, 1.0f, Rgba{0.05f, 0.05f, 0.05f, 0.4f});
    // The nose point reaches 31, ahead of the cabin nose at 36.
    c.FillPolygon({{cx - 3, 38}, {cx + 3, 38}, {cx, 31}}, Hex(0x2A2C30));  // sensor nose
    c.FillDisc(cx, 36, 2.2f, Glass(cx, 36, 2.2f));
  });
}

// A fantasy craft: a pale, golden teardrop with swept crescent fins and glowing cores.
Canvas Phantom() {
  // Drawn without DrawHeli but on the same 80 by 144 pattern, with its hub at the same centre (40,
  // 72), so a rotor drawn over it lines up.
  Canvas c(80, 144);
  const float cx = 40, cy = 72;
  const Rgba shell = Hex(0xE8E0C8), gold = Hex(0xD0A030), glow = Hex(0x40E8F0);
  Part(c, [&](Canvas& k) {
    for (float sx : {-1.0f, 1.0f}) {
      std::vector<Vec2> fin;
      // The outer edge runs 13 points from y 60 to 118 and the inner edge returns from 122 to 66,
      // so each fin is a crescent. With 0.9 pi the sine never reaches zero: at the tail the outer
      // edge still stands 8 + 30 * 0.31 ≈ 17 pixels out.
      for (int i = 0; i <= 12; ++i) {
        const float t = i / 12.0f;
        fin.push_back({cx + sx * (8 + 30 * std::sin(t * kPi * 0.9f)), 60 + 58 * t});
      }
      for (int i = 12; i >= 0; --i) {
        const float t = i / 12.0f;
        fin.push_back({cx + sx * (6 + 20 * std::sin(t * kPi * 0.9f)), 66 + 56 * t});
      }
      k.FillPolygon(fin, gold);
    }
  }, 2.0f, 0.7f);
  Part(c, [&](Canvas& k) {
    std::vector<Vec2> half;
    for (int i = 0; i <= 16; ++i) {
      const float t = i / 16.0f;  // nose to tail
      // sin(kPi) is a hair below zero in float, and a negative base to a fractional power has no value.
      const float w = 15 * std::pow(std::max(0.0f, std::sin(kPi * std::min(1.0f, t * 1.25f + 0.02f))), 0.7f) * (1 - 0.75f * t);
      half.push_back({cx + std::max(w, 1.5f), 34 + 104 * t});
    }
    k.FillPolygon(Mirror(half, cx), Lit(shell, cx, 64, 30, 0.6f));
  }, 4.0f, 0.8f);
  c.FillEllipse(cx, 48, 6, 10, Glass(cx, 48, 8));
  // Three glowing cores along the spine, each a faint wide disc under a brighter small one.
  for (float y : {82.0f, 100.0f, 116.0f}) {
    c.FillDisc(cx, y, 4.5f, Fade(glow, 0.35f));
    c.FillDisc(cx, y, 2.2f, Mix(glow, Hex(0xFFFFFF), 0.5f));
  }
  c.FillDisc(cx, cy, 5, Lit(gold, cx, cy, 5));
  c.FillDisc(cx, cy, 2, glow);
  return c;
}

// The escort: a utility helicopter in friendly colours with a cargo door and wheels.
Canvas Utility() {
  HeliLook l;
  l.halfW = 15;
  l.noseY = 36;
  l.cabinEnd = 104;
  l.skids = true;
  l.canopyLen = 18;
  l.hull = Hex(0x2E5A8A);
  l.accent = Hex(0xF0F0F0);
  return DrawHeli(l, [](Canvas& c, float cx, float) {
    // A white cross with a narrower red cross laid inside it.
    c.FillRect(cx - 3, 84, cx + 3, 96, Hex(0xF2F2F2));
    c.FillRect(cx - 6, 87, cx + 6, 93, Hex(0xF2F2F2));
    c.FillRect(cx - 1.5f, 85, cx + 1.5f, 95, Hex(0xD02020));
    c.FillRect(cx - 5, 88.5f, cx + 5, 91.5f, Hex(0xD02020));
  });
}

// Enemy attack helicopter: tandem, stub wings, desert camouflage.
Canvas Attacker() {
  HeliLook l;
  l.halfW = 9;
  l.noseY = 38;
  l.cabinEnd = 100;
  l.tandem = true;
  l.canopyLen = 28;
  l.stubHalf = 22;
  l.skids = false;
  l.hull = Hex(0x8A7A50);
  l.accent = Hex(0x303020);
  return DrawHeli(l, [](Canvas& c, float, float) {
    // Only pixels of alpha 0.5 and above are darkened, and only where the noise is above 0.58;
    // seed 41 makes every call give the same pattern.
    c.Shade([](int x, int y, const Rgba& p) {
      if (p.a < 0.5f) return p;
      const float n = FractalNoise(x / 7.0f, y / 7.0f, 2, 41);
      return n > 0.58f ? Rgba{p.r * 0.72f, p.g * 0.7f, p.b * 0.62f, p.a} : p;
    });
  });
}

// Heavy gunship: wide, armoured, with a chin turret and big pods.
Canvas Gunship() {
  HeliLook l;
  l.halfW = 16;
  l.noseY = 34;
  l.cabinEnd = 108;
  l.stubHalf = 30;
  l.skids = false;
  l.canopyLen = 16;
  l.hull = Hex(0x3A4A3A);
  l.accent = Hex(0xA02018);
  return DrawHeli(l, [](Canvas& c, float cx, float) {
    // A chin turret 2 pixels behind the nose at 34, with a barrel reaching 8 pixels ahead of it.
    c.FillDisc(cx, 36, 4, Lit(Hex(0x303030), cx, 36, 4));
    c.Line(cx, 36, cx, 26, 2, Hex(0x202020));
  });
}

// The cargo train's guard: a slim armed escort in dark grey with yellow rail-company bands.
Canvas Guard() {
  HeliLook l;
  l.halfW = 11;
  l.noseY = 36;
  l.cabinEnd = 102;
  l.canopyLen = 22;
  l.stubHalf = 24;
  l.skids = true;
  l.hull = Hex(0x4A5058);
  l.accent = Hex(0xE0B020);
  return DrawHeli(l, [](Canvas& c, float cx, float) {
    // Two yellow bands 20 pixels wide across the cabin, which is 22 wide, at y 58 and 92.
    for (float y : {58.0f, 92.0f}) c.FillRect(cx - 10, y, cx + 10, y + 4, Hex(0xE0B020));
    c.Line(cx, 40, cx, 28, 2, Hex(0x202020));
  });
}

// The strait's black gunship: long, low and all black, a missile rack on each stub wing.
Canvas BlackGunship() {
  HeliLook l;
  l.halfW = 15;
  l.noseY = 30;
  l.cabinEnd = 110;
  l.stubHalf = 34;
  l.skids = false;
  l.canopyLen = 14;
  l.hull = Hex(0x1C1E22);
  l.accent = Hex(0xC8A020);
  return DrawHeli(l, [](Canvas& c, float cx, float) {
    for (float side : {-1.0f, 1.0f}) {
      // Each rack sits 30 pixels out, inside the 34-pixel stub wings, with three red missile
      // heads.
      const float x = cx + side * 30;
      c.FillRect(x - 4, 60, x + 4, 80, Hex(0x3A3E44));
      for (float y : {62.0f, 68.0f, 74.0f}) c.FillDisc(x, y, 2, Hex(0xD03020));
    }
    c.Line(cx, 34, cx, 22, 2, Hex(0x101010));
  });
}

// ---- Rotors ----------------------------------------------------------------------------------

struct RotorLookSpec {
  // Brace lists in AddAircraft fill the fields in this order: size, blades, radius, chord, hub,
  // sweepDeg, turnDeg, disc, blade, tip. size is the side of the square canvas, radius is measured
  // from its centre.
  int size = 136;
  int blades = 2;
  float radius = 64, chord = 6, hub = 5;
  float sweepDeg = 0;  // blades curve back towards the tip
  float turnDeg = 0;
  float disc = 0.16f;  // a faint motion disc under the blades
  Rgba blade = Hex(0x3C3E42), tip = Hex(0xE8C020);
};

Canvas DrawRotor(const RotorLookSpec& s) {
  Canvas c(s.size, s.size);
  const float m = s.size / 2.0f;
  // The disc is drawn first, under the blades.
  if (s.disc > 0) c.FillDisc(m, m, s.radius, Rgba{0.85f, 0.87f, 0.9f, s.disc}, 2.0f);
  Part(c, [&](Canvas& k) {
    for (int b = 0; b < s.blades; ++b) {
      // Blades are spaced evenly from turnDeg: 4 blades turned 45 degrees point at 45, 135, 225
      // and 315.
      const float base = (s.turnDeg + 360.0f * b / s.blades) * kPi / 180;
      // A point t of the way from hub (0) to tip (1): the angle bends back by sweepDeg * t
      // squared, so the root stays straight and only the tip is fully swept; the half chord tapers
      // to 75 % at the tip; side +1 or -1 offsets across the blade.
      auto along = [&](float t, float side, float chordK) {
        const float r = s.hub + (s.radius - s.hub) * t;
        const float a = base + s.sweepDeg * kPi / 180 * t * t;
        const float w = s.chord * chordK * (1 - 0.25f * t) / 2;
        return Vec2{m + r * std::cos(a) - side * w * std::sin(a), m + r * std::sin(a) + side * w * std::cos(a)};
      };
      std::vector<Vec2> blade, tip;
      // Eleven points out along one edge and back along the other close the outline.
      for (int i = 0; i <= 10; ++i) blade.push_back(along(i / 10.0f, 1, 1));
      for (int i = 10; i >= 0; --i) blade.push_back(along(i / 10.0f, -1, 1));
      k.FillPolygon(blade, s.blade);
      // The tip band covers the last 10 % of the blade, 2 % wider so it hides the blade's edge.
      for (int i = 0; i <= 2; ++i) tip.push_back(along(0.9f + i * 0.05f, 1, 1.02f));
      for (int i = 2; i >= 0; --i) tip.push_back(along(0.9f + i * 0.05f, -1, 1.02f));
      k.FillPolygon(tip, s.tip);
    }
    // The hub disc is one pixel larger than the hub radius and covers the blade roots.
    k.FillDisc(m, m, s.hub + 1, Hex(0x505458));
  }, 1.0f, 0.5f);
  c.FillDisc(m, m, 2, Hex(0x202020));
  return c;
}

Canvas PhantomRotor() {
  // Same 136 square as the spec rotors, so it centres the same way over its body.
  Canvas c(136, 136);
  const float m = 68;
  c.FillDisc(m, m, 64, Rgba{0.7f, 0.95f, 1.0f, 0.14f}, 2.0f);
  c.FillRing(m, m, 60, 64, Hex(0xD0A030), 1.0f);
  Part(c, [&](Canvas& k) {
    for (int b = 0; b < 4; ++b) {
      const float base = b * kPi / 2;
      std::vector<Vec2> pts;
      for (int i = 0; i <= 12; ++i) {
        // Radius runs 6 to 62, inside the ring from 60 to 64; the leading edge bends by 0.9 t
        // squared.
        const float t = i / 12.0f, r = 6 + 56 * t, a = base + 0.9f * t * t;
        pts.push_back({m + r * std::cos(a), m + r * std::sin(a)});
      }
      for (int i = 12; i >= 0; --i) {
        // The trailing edge lags by 0.19 radians at the root and 0.03 at the tip, which makes each
        // blade a scythe.
        const float t = i / 12.0f, r = 6 + 56 * t, a = base + 0.9f * t * t - 0.16f * (1 - t) - 0.03f;
        pts.push_back({m + r * std::cos(a), m + r * std::sin(a)});
      }
      k.FillPolygon(pts, Hex(0xE8E0C8));
    }
  }, 1.0f, 0.5f);
  c.FillDisc(m, m, 6, Lit(Hex(0xD0A030), m, m, 6));
  c.FillDisc(m, m, 2.5f, Hex(0x40E8F0));
  return c;
}

// ---- Planes ----------------------------------------------------------------------------------

struct PlaneLook {
  // Pixels with the nose at the top. A wing is given by its root leading and trailing edges and
  // its tip leading edge and chord, with the tip at cx plus or minus wingSpan; each engines entry
  // is a half-width offset and the y where a mirrored pair of nacelles starts.
  int w = 128, h = 112;
  float noseY = 8, tailY = 104, bodyHalf = 6;
  // Wing: root leading and trailing edge, tip position and chord.
  float wingRootFront = 44, wingRootBack = 62, wingSpan = 60, wingTipFront = 50, wingTipChord = 12;
  float tailRootFront = 88, tailRootBack = 100, tailSpan = 22, tailTipFront = 94, tailTipChord = 7;
  float cockpitY = 22, cockpitLen = 14;
  std::vector<Vec2> engines;  // half-width offset and y of each nacelle pair
  float engineR = 5, engineLen = 20;
  bool twinFins = false;
  Rgba hull = Hex(0x6A7480), accent = Hex(0xB02020);
};

// Layers go bottom to top: wings and tailplane, roundels, nacelles, fuselage and fins, cockpit,
// extra.
Canvas DrawPlane(const PlaneLook& l, const std::function<void(Canvas&, float cx)>& extra = {}) {
  Canvas c(l.w, l.h);
  const float cx = l.w / 2.0f;
  const Rgba wingCol = Mix(l.hull, Hex(0xFFFFFF), 0.08f);
  Part(c, [&](Canvas& k) {
    k.FillPolygon(Mirror({{cx, l.wingRootFront}, {cx + l.wingSpan, l.wingTipFront}, {cx + l.wingSpan, l.wingTipFront + l.wingTipChord},
                          {cx, l.wingRootBack}},
                         cx),
                  Lit(wingCol, cx, (l.wingRootFront + l.wingRootBack) / 2, l.wingSpan));
    k.FillPolygon(Mirror({{cx, l.tailRootFront}, {cx + l.tailSpan, l.tailTipFront}, {cx + l.tailSpan, l.tailTipFront + l.tailTipChord},
                          {cx, l.tailRootBack}},
                         cx),
                  wingCol);
  }, 1.5f, 0.5f);
  // Roundels and wing tips.
  for (float sx : {-1.0f, 1.0f}) {
    // Roundels sit 70 % of the span out. With the defaults: x = cx +- 42, y = 50 * 0.7 + 44 * 0.3
    // + 12 * 0.6 = 55.4, radius min(4, 4.2) = 4.
    const float x = cx + sx * l.wingSpan * 0.7f, y = l.wingTipFront * 0.7f + l.wingRootFront * 0.3f + l.wingTipChord * 0.6f;
    c.FillDisc(x, y, std::min(4.0f, l.wingTipChord * 0.35f), Fade(l.accent, 0.9f));
  }
  if (!l.engines.empty()) {
    Part(c, [&](Canvas& k) {
      for (const Vec2& e : l.engines) {
        for (float sx : {-1.0f, 1.0f}) {
          // Each entry draws a nacelle on both sides, with a dark intake disc at its front.
          Capsule(k, cx + sx * e.x, e.y, cx + sx * e.x, e.y + l.engineLen, l.engineR, Hex(0x50555C));
          k.FillDisc(cx + sx * e.x, e.y - l.engineR * 0.3f, l.engineR * 0.6f, Hex(0x202226));
        }
      }
    }, 2.0f, 0.6f);
  }
  Part(c, [&](Canvas& k) {
    std::vector<Vec2> half;
    const float len = l.tailY - l.noseY;
    for (int i = 0; i <= 14; ++i) {
      const float t = i / 14.0f;
      // The half-width grows as sqrt(5t) to full at t = 0.2, then shrinks after t = 0.7 to 46 % at
      // the tail; with bodyHalf 6, t = 0.05 gives 3 pixels. The max on the next line keeps at
      // least one pixel.
      const float w = l.bodyHalf * std::min(1.0f, std::sqrt(t * 5.0f)) * (t > 0.7f ? 1 - (t - 0.7f) * 1.8f : 1.0f);
      half.push_back({cx + std::max(w, 1.0f), l.noseY + len * t});
    }
    k.FillPolygon(Mirror(half, cx), Lit(l.hull, cx, (l.noseY + l.tailY) / 2, len / 3));
    if (l.twinFins) {
      // Twin fins are two slanted lines near the body sides; a single fin is one line down the
      // centre from the tailplane to the tail.
      for (float sx : {-1.0f, 1.0f}) k.Line(cx + sx * l.bodyHalf * 0.9f, l.tailRootFront - 2, cx + sx * l.bodyHalf * 1.2f, l.tailRootBack + 2, 2.2f, Mix(l.hull, Hex(0), 0.3f));
    } else {
      k.Line(cx, l.tailRootFront - 4, cx, l.tailY, 2.2f, Mix(l.hull, Hex(0), 0.3f));
    }
  }, 3.0f, 0.7f);
  c.FillEllipse(cx, l.cockpitY + l.cockpitLen / 2, l.bodyHalf * 0.6f, l.cockpitLen / 2, Glass(cx, l.cockpitY + l.cockpitLen / 2, l.cockpitLen / 2));
  if (extra) extra(c, cx);
  return c;
}

// One nacelle pair at 14 pixels either side, from y 66 to 82; l.w and l.h repeat the defaults.
Canvas AttackPlane() {
  PlaneLook l;
  l.w = 128;
  l.h = 112;
  l.noseY = 10;
  l.tailY = 100;
  l.bodyHalf = 7;
  l.wingRootFront = 38, l.wingRootBack = 56, l.wingSpan = 62, l.wingTipFront = 40, l.wingTipChord = 12;
  l.tailRootFront = 86, l.tailRootBack = 98, l.tailSpan = 22, l.tailTipFront = 88, l.tailTipChord = 8;
  l.engines = {{14, 66}};
  l.engineR = 6;
  l.engineLen = 16;
  l.twinFins = true;
  l.cockpitY = 20;
  l.hull = Hex(0x707A70);
  return DrawPlane(l);
}

Canvas LightPlane(int frame) {
  PlaneLook l;
  l.w = 96;
  l.h = 80;
  l.noseY = 8;
  l.tailY = 74;
  l.bodyHalf = 5;
  l.wingRootFront = 24, l.wingRootBack = 36, l.wingSpan = 46, l.wingTipFront = 25, l.wingTipChord = 10;
  l.tailRootFront = 62, l.tailRootBack = 72, l.tailSpan = 14, l.tailTipFront = 64, l.tailTipChord = 6;
  l.cockpitY = 18;
  l.cockpitLen = 10;
  l.hull = Hex(0xD8D0B8);
  l.accent = Hex(0x2050A0);
  return DrawPlane(l, [frame](Canvas& c, float cx) {
    c.FillDisc(cx, 7, 11, Rgba{0.8f, 0.8f, 0.8f, 0.12f});
    // Frame 0 draws the propeller across, every other frame turned 90 degrees; the vertical reach
    // is squashed to 2.5 pixels, so the turned propeller is a short upright stroke.
    const float a = frame == 0 ? 0.0f : 90.0f;
    for (float k : {0.0f, 180.0f}) {
      const float r = (a + k) * kPi / 180;
      c.Line(cx, 7, cx + 11 * std::cos(r), 7 + 2.5f * std::sin(r), 2, Hex(0x303030));
    }
    c.FillDisc(cx, 7, 2, Hex(0xB02020));
  });
}

Canvas Fighter() {
  PlaneLook l;
  l.w = 80;
  l.h = 100;
  l.noseY = 4;
  l.tailY = 94;
  l.bodyHalf = 6;
  // Root chord from 36 to 82 with the tip starting at 74 makes the delta.
  l.wingRootFront = 36, l.wingRootBack = 82, l.wingSpan = 36, l.wingTipFront = 74, l.wingTipChord = 8;
  l.tailRootFront = 84, l.tailRootBack = 92, l.tailSpan = 8, l.tailTipFront = 88, l.tailTipChord = 4;
  l.cockpitY = 16;
  l.hull = Hex(0x586470);
  return DrawPlane(l, [](Canvas& c, float cx) { c.FillEllipse(cx, 94, 4, 3, [](float, float) { return Hex(0xFF9030); }); });
}

Canvas Interceptor() {
  PlaneLook l;
  l.w = 88;
  l.h = 112;
  l.noseY = 4;
  l.tailY = 106;
  l.bodyHalf = 7;
  l.wingRootFront = 44, l.wingRootBack = 76, l.wingSpan = 40, l.wingTipFront = 72, l.wingTipChord = 9;
  l.tailRootFront = 90, l.tailRootBack = 104, l.tailSpan = 18, l.tailTipFront = 100, l.tailTipChord = 6;
  l.twinFins = true;
  l.cockpitY = 16;
  l.hull = Hex(0x7A8088);
  l.accent = Hex(0xC03020);
  return DrawPlane(l);
}

// A 200 by 180 pattern with two nacelle pairs on each side and a stripe down the spine.
Canvas BigPlane() {
  PlaneLook l;
  l.w = 200;
  l.h = 180;
  l.noseY = 6;
  l.tailY = 172;
  l.bodyHalf = 11;
  l.wingRootFront = 56, l.wingRootBack = 106, l.wingSpan = 96, l.wingTipFront = 116, l.wingTipChord = 16;
  l.tailRootFront = 146, l.tailRootBack = 168, l.tailSpan = 36, l.tailTipFront = 162, l.tailTipChord = 10;
  l.engines = {{34, 78}, {60, 94}};
  l.engineR = 5.5f;
  l.engineLen = 22;
  l.twinFins = true;
  l.cockpitY = 18;
  l.cockpitLen = 18;
  l.hull = Hex(0xA8ACB4);
  l.accent = Hex(0x203880);
  return DrawPlane(l, [](Canvas& c, float cx) {
    c.FillRect(cx - 2, 40, cx + 2, 140, Fade(Hex(0x203880), 0.8f));
  });
}

// A jet drone whose engine glow pulses between two frames.
Canvas Drone(int frame) {
  PlaneLook l;
  l.w = 80;
  l.h = 80;
  l.noseY = 6;
  l.tailY = 74;
  l.bodyHalf = 7;
  l.wingRootFront = 30, l.wingRootBack = 58, l.wingSpan = 38, l.wingTipFront = 50, l.wingTipChord = 10;
  l.tailRootFront = 62, l.tailRootBack = 72, l.tailSpan = 10, l.tailTipFront = 68, l.tailTipChord = 5;
  // A cockpit of 0.1 pixels leaves no canopy to see.
  l.cockpitLen = 0.1f;
  l.hull = Hex(0x4A4456);
  l.accent = Hex(0xE04080);
  return DrawPlane(l, [frame](Canvas& c, float cx) {
    // Frame 0 has the full exhaust glow and a dim nose light (alpha 0.4); frame 1 has 0.45 of the
    // glow and the light at 0.4 + 0.6 * 0.55 = 0.73, so the two alternate.
    const float g = frame == 0 ? 1.0f : 0.45f;
    c.FillDisc(cx, 74, 6, Rgba{1, 0.5f, 0.2f, 0.35f * g});
    c.FillDisc(cx, 73, 3, Rgba{1, 0.85f, 0.5f, g});
    c.FillDisc(cx, 16, 2.5f, Rgba{1, 0.2f, 0.2f, 0.4f + 0.6f * (1 - g)});
  });
}

// ---- Alien craft and creatures ---------------------------------------------------------------

// The alien helicopter: a bio-metal body around a ducted ring fan (its rotor is part of the body).
Canvas AlienCraft() {
  // The 64 by 96 size matches its registration as body 9.
  Canvas c(64, 96);
  const float cx = 32, cy = 48;
  const Rgba skin = Hex(0x6A3A78), rim = Hex(0x2A9A88);
  Part(c, [&](Canvas& k) {
    k.FillPolygon(Mirror({{cx, 8}, {cx + 10, 16}, {cx + 14, 34}, {cx + 8, 70}, {cx + 4, 90}, {cx, 92}}, cx), Lit(skin, cx, 40, 30, 0.6f));
    for (float sx : {-1.0f, 1.0f}) k.FillPolygon({{cx + sx * 8, 40}, {cx + sx * 30, 58}, {cx + sx * 28, 66}, {cx + sx * 8, 56}}, skin);
  }, 3.0f, 0.7f);
  // The fan ring spans radius 16 to 21 around the centre; inside it a dark disc, six spokes 60
  // degrees apart from 0.3 radians, and a hub.
  Part(c, [&](Canvas& k) { k.FillRing(cx, cy, 16, 21, rim, 1.0f); }, 2.0f, 0.7f);
  c.FillDisc(cx, cy, 16, Rgba{0.05f, 0.1f, 0.1f, 0.6f});
  for (int b = 0; b < 6; ++b) {
    const float a = b * kPi / 3 + 0.3f;
    c.Line(cx, cy, cx + 15 * std::cos(a), cy + 15 * std::sin(a), 2.2f, Hex(0x88C0B8));
  }
  c.FillDisc(cx, cy, 4, Lit(rim, cx, cy, 4));
  for (float sx : {-1.0f, 1.0f}) c.FillDisc(cx + sx * 5, 18, 2.2f, Hex(0xF0FF60));
  return c;
}

// The dragonfly (also the transmitter watcher): a long segmented body; the wings are a separate
// picture.
Canvas DragonflyBody() {
  // 96 by 240, as registered; nine abdomen segments from y 134 in 11-pixel steps, each 0.45 pixels
  // narrower, then thorax at 118, head at 86 and eyes at 80.
  Canvas c(96, 240);
  const float cx = 48;
  const Rgba shell = Hex(0x2A7A50), dark = Hex(0x183A28);
  Part(c, [&](Canvas& k) {
    for (int i = 0; i < 9; ++i) {
      const float y = 134 + i * 11.0f, w = 7.5f - i * 0.45f;
      k.FillEllipse(cx, y, w, 7, Lit(i % 2 ? shell : Mix(shell, dark, 0.4f), cx, y, 8));
    }
    k.FillEllipse(cx, 118, 13, 20, Lit(shell, cx, 118, 16));
    k.FillEllipse(cx, 86, 10, 12, Lit(Mix(shell, Hex(0x60A0FF), 0.3f), cx, 86, 10));
  }, 2.5f, 0.7f);
  for (float sx : {-1.0f, 1.0f}) c.FillEllipse(cx + sx * 7, 80, 6, 7, Glass(cx + sx * 7, 80, 6));
  return c;
}

Canvas DragonflyWings(int frame) {
  Canvas c(320, 240);
  // The wing roots sit at y 118, the height of the body's thorax; both canvases are 240 tall.
  const float cx = 160, cy = 118;
  // White membranes whose alpha carries the shape; the game tints and adds them.
  for (float sx : {-1.0f, 1.0f}) {
    for (int pair = 0; pair < 2; ++pair) {
      // Front pairs turn -18 degrees in frame 0 and -2 in frame 1, rear pairs 20 and 4; sx mirrors
      // the angle for the other side.
      const float ang = (pair == 0 ? -12.0f : 14.0f) + (frame == 0 ? -6.0f : 10.0f) * (pair == 0 ? 1 : -1);
      const float len = pair == 0 ? 150 : 136, chord = pair == 0 ? 26 : 30;
      std::vector<Vec2> wing;
      for (int i = 0; i <= 12; ++i) {
        const float t = i / 12.0f;
        // Front wings start 8 pixels above cy, rear wings 10 below; the edges bulge by half the
        // chord, and the sine of pi times min(1, 1.1t) is zero from t ≈ 0.91, so each wing ends in
        // a point.
        wing.push_back({cx + sx * len * t, cy - 8 + pair * 18 - chord * 0.5f * std::sin(kPi * std::min(1.0f, t * 1.1f))});
      }
      for (int i = 12; i >= 0; --i) {
        const float t = i / 12.0f;
        wing.push_back({cx + sx * len * t, cy - 8 + pair * 18 + chord * 0.5f * std::sin(kPi * std::min(1.0f, t * 1.1f))});
      }
      // Each wing is drawn on its own canvas and composited, so where two wings cross their alpha
      // builds up.
      Canvas w(320, 240);
      w.FillPolygon(Rotate(wing, cx, cy, sx * ang), Rgba{0.92f, 0.96f, 1.0f, 0.45f});
      for (int v = 1; v < 4; ++v) {
        // Rotating by 0 leaves the root point as it is; the three veins end at 95 % of the length,
        // spread -18 %, 0 and +18 % of the chord.
        const Vec2 a = Rotate({{cx, cy - 8 + pair * 18}}, cx, cy, 0)[0];
        const Vec2 b = Rotate({{cx + sx * len * 0.95f, cy - 8 + pair * 18 + (v - 2) * chord * 0.18f}}, cx, cy, sx * ang)[0];
        w.Line(a.x, a.y, b.x, b.y, 1.0f, Rgba{1, 1, 1, 0.8f});
      }
      c.Composite(w, 0, 0);
    }
  }
  return c;
}

// A storm cell: a dark swirl of cloud, turning over four frames, with a flash in one.
Canvas StormCell(int frame) {
  Canvas c(160, 160);
  // Each frame turns a further pi / 8, 22.5 degrees.
  const float m = 80, turn = frame * kPi / 8;
  c.Shade([&](int x, int y, const Rgba&) {
    // Distance is scaled by 76, so the cloud fits inside the 160 canvas and pixels at r of 1 or
    // more stay transparent.
    const float dx = x + 0.5f - m, dy = y + 0.5f - m, r = std::hypot(dx, dy) / 76;
    if (r >= 1) return Rgba{};
    // Adding r * 3 twists the outer cloud further than the inner, making the swirl; the noise is
    // sampled at the turned position.
    const float a = std::atan2(dy, dx) + turn + r * 3.0f;
    const float n = FractalNoise(std::cos(a) * r * 4 + 10, std::sin(a) * r * 4 + 10, 4, 117);
    // Density fades towards the rim, and the shade is lighter towards the top left, where dx + dy
    // is negative.
    const float dens = Clamp01((1 - r) * 1.6f) * (0.55f + 0.6f * n);
    const float shade = 0.18f + 0.35f * n - 0.12f * (dx + dy) / 76;
    return Rgba{shade * 0.9f, shade * 0.92f, shade, Clamp01(dens)};
  });
  // frame 2 is the third of the four frames, the one registered with the flash.
  if (frame == 2) {
    Canvas bolt(160, 160);
    bolt.Line(70, 60, 82, 78, 2, Rgba{0.9f, 0.9f, 1, 1});
    bolt.Line(82, 78, 74, 90, 2, Rgba{0.9f, 0.9f, 1, 1});
    bolt.Line(74, 90, 90, 108, 2, Rgba{0.9f, 0.9f, 1, 1});
    bolt.FillDisc(80, 84, 24, Rgba{0.7f, 0.75f, 1, 0.25f}, 8);
    c.Composite(bolt, 0, 0);
  }
  return c;
}

// Viror's old scout as it came back from the ice: dented and torn, rotor gone, frost in every dent.
Canvas IcedScout() {
  Canvas c = Scout();
  // Damage at level 0.9 with seed 164, the same number this body is registered under.
  Damage(c, 0.9f, 164);
  c.Shade([](int x, int y, const Rgba& p) {
    // Frost touches only pixels with some alpha, up to 65 % where the noise passes 0.75.
    if (p.a <= 0) return p;
    const float frost = SmoothStep(0.45f, 0.75f, FractalNoise(x / 5.0f, y / 5.0f, 3, 164)) * 0.65f;
    return Mix(p, Rgba{0.88f, 0.93f, 0.98f, p.a}, frost);
  });
  return c;
}

// The race pilots' machines (mission 34): the prototype's slim airframe stripped for speed, in
// loud team paint with a chequered stripe down the spine and a racing number disc on each side.
Canvas Racer(Rgba hull, Rgba accent) {
  // The prototype's slim tandem airframe with a fan tail, no stub wings and no skids, in the
  // colours given.
  HeliLook l;
  l.halfW = 10;
  l.noseY = 34;
  l.cabinEnd = 98;
  l.boom0 = 8;
  l.boom1 = 4;
  l.tail = Tail::Fenestron;
  l.stabHalf = 18;
  l.tandem = true;
  l.canopyLen = 26;
  l.skids = false;
  l.hull = hull;
  l.accent = accent;
  return DrawHeli(l, [&](Canvas& c, float cx, float) {
    // Ten 4-pixel rows from y 66, each split black and white across the centre line, with the
    // sides swapped every row.
    for (int i = 0; i < 10; ++i) {
      const float y = 66 + i * 4.0f;
      const float x0 = i % 2 == 0 ? cx - 3 : cx, x1 = i % 2 == 0 ? cx : cx + 3;
      c.FillRect(x0, y, x1, y + 4, Hex(0x101010));
      c.FillRect(i % 2 == 0 ? cx : cx - 3, y, i % 2 == 0 ? cx + 3 : cx, y + 4, Hex(0xF4F4F0));
    }
    for (float sx : {-1.0f, 1.0f}) {
      c.FillDisc(cx + sx * 7, 84, 3.2f, Hex(0xF4F4F0));
      c.FillDisc(cx + sx * 7, 84, 1.6f, accent);
    }
    // Winglets with the sponsor's colour at the tips, and a spoiler over the tail fan.
    c.FillPolygon({{cx - 20, 76}, {cx + 20, 76}, {cx + 20, 81}, {cx - 20, 81}}, Mix(hull, Hex(0x000000), 0.25f));
    for (float sx : {-1.0f, 1.0f}) c.FillRect(cx + sx * 20 - 3, 75, cx + sx * 20 + 3, 82, accent);
    // The spoiler at y 130 to 133 lies across the fan, which DrawHeli centres at boomEnd - 7 =
    // 133.
    c.FillRect(cx - 12, 130, cx + 12, 133, accent);
  });
}
Canvas RacerYellow() { return Racer(Hex(0xE8B818), Hex(0x1A1A1A)); }
Canvas RacerBlue() { return Racer(Hex(0x2A5CC8), Hex(0xF0F0F0)); }

// Mission 28: the three comrades fly the school's old scouts, each painted his own way so that the
// player can tell at a glance who is shouting: milk white, tea amber, chocolate brown with a
// lemon-yellow band. The boom is striped in the band's colour and the fin tips carry his cup's colour.
Canvas ComradeScout(Rgba hull, Rgba accent, Rgba cup) {
  // The scout's airframe; stripes go on every other boom square (i = 0, 2, 4), across the boom's
  // full taper, and the cup discs sit 2.5 pixels inside each stabiliser end.
  HeliLook l;
  l.halfW = 12;
  l.noseY = 40;
  l.cabinEnd = 96;
  l.canopyLen = 24;
  l.hull = hull;
  l.accent = accent;
  return DrawHeli(l, [&l, accent, cup](Canvas& c, float cx, float) {
    const float b0 = l.cabinEnd - 14;
    for (int i = 0; i < 6; i += 2) {
      const float y = l.cabinEnd + 4 + i * 6.0f;
      const float t = (y + 3 - b0) / (l.boomEnd - b0);
      const float half = (l.boom0 + (l.boom1 - l.boom0) * t) / 2 - 0.3f;
      c.FillRect(cx - half, y, cx + half, y + 6, Fade(accent, 0.9f));
    }
    for (float sx : {-1.0f, 1.0f}) c.FillDisc(cx + sx * (l.stabHalf - 2.5f), l.stabY, 3.2f, cup);
  });
}
Canvas MilkScout() { return ComradeScout(Hex(0xE8E6DC), Hex(0x3A6FC0), Hex(0xFAFAF6)); }
Canvas TeaScout() { return ComradeScout(Hex(0xB07A28), Hex(0x2E5A2A), Hex(0x7A3E12)); }
Canvas CocoaScout() { return ComradeScout(Hex(0x5A3522), Hex(0xF0D830), Hex(0xF0D830)); }

}  // namespace

void AddAircraft(std::vector<BodyArt>& bodies, std::vector<RotorArt>& rotors) {
  // Fills VehicleArtInfo in order: number, what, classHint, 80 by 144, 1 frame, rows damage rows,
  // shadow, no wreck, rotor. Each helicopter here gets a rotor registered with the same number of
  // rows. The frame index is ignored.
  auto heli = [&](int n, const char* what, Canvas (*draw)(), int rows, int rotor) {
    bodies.push_back({{n, what, "4 (helicopter)", 80, 144, 1, rows, true, 0, rotor}, "helicopters",
                      [draw](int) { return draw(); }});
  };
  heli(5, "scout helicopter: player type 1, raider", Scout, 7, 2);
  heli(53, "twin-rotor transport: player type 2", Transport, 7, 8);
  heli(121, "prototype gunship: player type 3, enemy helicopter", Prototype, 7, 19);
  heli(161, "fantasy craft: player type 4, raider", Phantom, 7, 20);
  // One damage row, no rotor and a static class: the iced scout never takes damage in animation.
  bodies.push_back({{164, "the old scout brought back from the ice: dented, frosted, no rotor", "0 (static)", 80, 144, 1, 1,
                     true, 0, 0},
                    "helicopters", [](int) { return IcedScout(); }});
  heli(26, "friendly utility helicopter (escort)", Utility, 7, 7);
  heli(62, "aggressor scout: the duel opponent's scout in red and white (rotor 2)", Aggressor, 7, 2);
  heli(77, "enemy attack helicopter (gun 20 ahead)", Attacker, 7, 5);
  heli(154, "enemy heavy gunship (gun 33 ahead)", Gunship, 9, 6);
  heli(123, "cargo train guard helicopter (mission 13)", Guard, 7, 27);
  heli(170, "black gunship with missile racks: the boss of the strait (mission 24)", BlackGunship, 9, 37);

  auto rotor = [&](int m, const char* what, RotorLookSpec s, int rows) {
    // patterns is set to the rows here and multiplied by the frame count in TheCatalogue; every
    // rotor from this helper spins and has one frame.
    rotors.push_back({{m, what, s.size, s.size, rows, true}, RotorLook::Spinning, 1, [s](int) { return DrawRotor(s); }});
  };
  // Read as size 136, 2 blades, radius 65, chord 7, hub 5, no sweep, no turn, disc alpha 0.16.
  rotor(2, "scout rotor, two blades", {136, 2, 65, 7, 5, 0, 0, 0.16f, Hex(0x3C3E42), Hex(0xE8C020)}, 7);
  rotor(8, "transport rotor, three wide blades (drawn twice, counter-rotating)",
        {152, 3, 74, 10, 7, 0, 0, 0.12f, Hex(0x34383E), Hex(0xF0F0F0)}, 7);
  rotor(19, "prototype rotor, five swept blades", {136, 5, 64, 6, 6, 14, 0, 0.14f, Hex(0x26282C), Hex(0xC02020)}, 7);
  // Registered by hand because PhantomRotor is not built from a RotorLookSpec.
  rotors.push_back({{20, "fantasy craft rotor: ring with four scythe blades", 136, 136, 7, true}, RotorLook::Spinning, 1,
                    [](int) { return PhantomRotor(); }});
  rotor(7, "utility rotor, four blades", {136, 4, 64, 6, 6, 0, 45, 0.14f, Hex(0x3A3C40), Hex(0xF0F0F0)}, 7);
  rotor(5, "attack helicopter rotor, four blades", {132, 4, 62, 6, 5, 0, 20, 0.14f, Hex(0x3A3828), Hex(0xE8C020)}, 7);
  rotor(6, "gunship rotor, five blades", {144, 5, 70, 7, 7, 0, 0, 0.14f, Hex(0x2E3430), Hex(0xE8C020)}, 9);
  rotor(37, "black gunship rotor, five dark blades", {144, 5, 70, 7, 7, 8, 0, 0.14f, Hex(0x18191C), Hex(0xC8A020)}, 9);
  rotor(27, "train guard rotor, three blades", {136, 3, 64, 6, 6, 0, 30, 0.14f, Hex(0x34383E), Hex(0xE0B020)}, 7);

  // Fills class 2, the given size, frames and rows, a shadow, the wreck frames and no rotor, under
  // category aircraft.
  auto plane = [&](int n, const char* what, int w, int h, int frames, int rows, int wreck, std::function<Canvas(int)> draw) {
    bodies.push_back({{n, what, "2 (flying)", w, h, frames, rows, true, wreck, 0}, "aircraft", std::move(draw)});
  };
  plane(25, "ground-attack jet, straight wings, twin engines (gun 8 ahead)", 128, 112, 1, 7, 1, [](int) { return AttackPlane(); });
  // LightPlane already takes the frame index, so it is passed as is.
  plane(6, "light propeller plane, 2 propeller frames (gun 8 ahead)", 96, 80, 2, 3, 1, LightPlane);
  plane(69, "delta-wing fighter (gun 8 ahead)", 80, 100, 1, 5, 1, [](int) { return Fighter(); });
  plane(160, "interceptor jet, blind to low helicopters (gun 33 ahead)", 88, 112, 1, 5, 1, [](int) { return Interceptor(); });
  // Twenty rows of one frame pack into a single column, 200 wide and 3600 tall.
  plane(142, "Su-TECH: large swept-wing jet, 20 damage rows, burning wreck", 200, 180, 1, 20, 4, [](int) { return BigPlane(); });
  plane(145, "jet drone, 2 frames of pulsing engine glow (gun 33 ahead)", 80, 80, 2, 3, 0, Drone);
  plane(9, "alien helicopter, ring fan in the body (gun 20 ahead)", 64, 96, 1, 3, 0, [](int) { return AlienCraft(); });
  // Four frames in one row pack side by side, 640 by 160.
  plane(117, "storm cell: dark turning cloud, 4 frames (flash in frame 3)", 160, 160, 4, 1, 0, StormCell);
  // Its rotor, 17, is the wing picture registered below.
  bodies.push_back({{84, "dragonfly / transmitter watcher: body only (class 14 draws body pattern = damage)",
                     "14 (flying creature), Scale 1", 96, 240, 1, 1, true, 0, 17},
                    "aircraft", [](int) { return DragonflyBody(); }});
  // Wings look with 2 frames and 1 row; TheCatalogue turns patterns into 2.
  rotors.push_back({{17, "dragonfly wings, 2 frames (white, alpha-shaped)", 320, 240, 1, true}, RotorLook::Wings, 2, DragonflyWings});

  // Mission 28's three comrades (rotor 2, the scout's).
  heli(175, "comrade's scout in milk white with blue stripes (mission 28, e100000)", MilkScout, 7, 2);
  heli(176, "comrade's scout in tea amber with green stripes (mission 28, e200000)", TeaScout, 7, 2);
  heli(177, "comrade's scout in chocolate brown with lemon stripes (mission 28, e300000)", CocoaScout, 7, 2);

  // The race of mission 34: two team liveries for the four racers, on one slim racing rotor.
  heli(183, "racing helicopter in yellow team paint (mission 34 racers)", RacerYellow, 5, 36);
  heli(184, "racing helicopter in blue team paint (mission 34 racers)", RacerBlue, 5, 36);
  rotor(36, "racing rotor, three slim swept blades with chequered tips",
        {132, 3, 62, 5, 5, 10, 0, 0.12f, Hex(0x2A2A2E), Hex(0xF4F4F0)}, 5);
}

}  // namespace orbane::vart
