// Ground vehicles, trains, boats and ships, walkers, people and creatures. None of these classes
// draws a shadow, so each carries a soft one painted into its own picture.
#include <cmath>

#include "databuild/VehicleArtParts.h"

namespace orbane::vart {
namespace {

// Paints top-down sprites of ground vehicles, trains, ships, walkers, people and creatures as
// Canvas pictures, and registers each drawer through AddGroundVehicles, the only function outside
// the anonymous namespace. Each drawer lays parts down back to front: wheels, tracks or legs
// first, then the body through Part, then windows, guns and markings on top. Most body drawers end
// with Finish to paint the ground shadow. Trucks and ships share a frame drawer that takes a
// callback for what sits on top. Animated drawers turn the frame index into a phase, so the last
// frame leads smoothly back into the first.
const Rgba kOlive = Hex(0x5A6438), kTyre = Hex(0x1E1E1E), kSteel = Hex(0x50545A);

// ---- Wheeled and tracked vehicles ------------------------------------------------------------

void Wheels(Canvas& c, float cx, float halfW, const std::vector<float>& axles, float r = 4.5f, float tw = 4) {
  // For each axle y there is one tyre on each side at cx ± halfW, a rounded rect tw wide and 2r
  // tall centred on the axle. In Jeep, halfW 11 and tw 4 put the tyres at x 3–7 and 25–29.
  for (float y : axles)
    for (float s : {-1.0f, 1.0f}) RoundRect(c, cx + s * halfW - tw / 2, y - r, cx + s * halfW + tw / 2, y + r, 1.5f, kTyre);
}

// Draws two belts at cx ± halfW from y0 to y1, with tread lines every 4 px. Only the parity of
// frame matters: it moves the first line by 2 px, so with y0 6 the lines start at 8 for even
// frames and at 10 for odd ones, which makes the two sets interleave.
void Tracks(Canvas& c, float cx, float halfW, float y0, float y1, float tw, int frame) {
  for (float s : {-1.0f, 1.0f}) {
    RoundRect(c, cx + s * halfW - tw / 2, y0, cx + s * halfW + tw / 2, y1, 3, Hex(0x2A2A26));
    for (float y = y0 + 2 + (frame % 2) * 2.0f; y < y1 - 1; y += 4)
      c.Line(cx + s * halfW - tw / 2 + 1, y, cx + s * halfW + tw / 2 - 1, y, 1.0f, Hex(0x4A4A44));
  }
}

// The canvas is taken by value and returned with GroundShadow applied. Each caller uses it as its
// last step, so the shadow is added after every part has been drawn.
Canvas Finish(Canvas c) {
  GroundShadow(c);
  return c;
}

// All sizes come from w and h. Track centres sit w/2−8 from the middle and the hull edge w/2−12 to
// w/2−11, so the outer few pixels of each 10 px track stay visible beside the hull. The turret is
// a separate rotor picture, paired by number in AddGroundVehicles.
Canvas TankHull(int w, int h, Rgba colour) {
  Canvas c(w, h);
  const float cx = w / 2.0f;
  Tracks(c, cx, w / 2.0f - 8, 6, h - 6.0f, 10, 0);
  Part(c, [&](Canvas& k) {
    k.FillPolygon(Mirror({{cx, 8}, {cx + w / 2.0f - 12, 10}, {cx + w / 2.0f - 11, h - 10.0f}, {cx, h - 8.0f}}, cx),
                  Lit(colour, cx, h / 2.0f, h / 2.0f));
  }, 3.0f, 0.6f);
  c.FillRect(cx - 8, h - 18.0f, cx + 8, h - 12.0f, Hex(0x2A2C24));  // engine grille
  return Finish(c);
}

// Draws a square rotor picture centred at m. The barrel runs from the centre toward smaller y for
// `barrel` px, so size 100 with barrel 48 puts the muzzle at y 2. The barrel gets its own Part
// before the shell so the shell covers its root. There is no Finish here.
Canvas TankTurret(int size, float barrel, float r, Rgba colour) {
  Canvas c(size, size);
  const float m = size / 2.0f;
  Part(c, [&](Canvas& k) {
    k.Line(m, m, m, m - barrel, 3.2f, Mix(colour, Hex(0), 0.25f));
    k.FillRect(m - 2.5f, m - barrel, m + 2.5f, m - barrel + 5, Mix(colour, Hex(0), 0.35f));  // muzzle brake
  }, 1.0f, 0.6f);
  // The shell spans ±r across and from m−0.9r to m+1.1r along, so r 13 on a 100 px canvas covers y
  // 38.3 to 64.3.
  Part(c, [&](Canvas& k) {
    k.FillPolygon(Mirror({{m, m - r * 0.9f}, {m + r * 0.7f, m - r * 0.7f}, {m + r, m + r * 0.2f}, {m + r * 0.7f, m + r}, {m, m + r * 1.1f}}, m),
                  Lit(colour, m, m, r));
  }, 3.0f, 0.7f);
  c.FillDisc(m + r * 0.35f, m + r * 0.2f, r * 0.22f, Lit(Mix(colour, Hex(0), 0.2f), m + r * 0.35f, m + r * 0.2f, 3));
  return c;
}

// The cab (y 6–24) and the front axle sit at fixed positions, while the two rear axles follow h at
// h−22 and h−12. The cargo callback runs after the cab and windscreen and before Finish, so its
// parts get the same shadow. Cargo drawn from y 27 down never covers the cab.
Canvas Truck(int w, int h, Rgba cab, const std::function<void(Canvas&, float cx)>& cargo) {
  Canvas c(w, h);
  const float cx = w / 2.0f, hw = w / 2.0f - 5;
  Wheels(c, cx, hw, {16, h - 22.0f, h - 12.0f});
  Part(c, [&](Canvas& k) { RoundRect(k, cx - hw + 2, 6, cx + hw - 2, 24, 3, cab); }, 2.0f, 0.6f);
  c.FillRect(cx - hw + 4, 8, cx + hw - 4, 12, Glass(cx, 10, 6));
  cargo(c, cx);
  return Finish(c);
}

// One body serves both versions. armed only adds a gun mount at y 36 and a barrel reaching y 14,
// drawn last so they lie over the seats and windscreen.
Canvas Jeep(bool armed) {
  Canvas c(32, 56);
  const float cx = 16;
  Wheels(c, cx, 11, {14, 42}, 4.5f, 4);
  Part(c, [&](Canvas& k) { RoundRect(k, 6, 6, 26, 50, 4, kOlive); }, 2.5f, 0.6f);
  c.FillRect(7, 18, 25, 21, Glass(16, 19, 4));
  c.FillRect(8, 24, 24, 44, Hex(0x3A3E28));
  for (float x : {11.0f, 21.0f}) c.FillDisc(x, 28, 3, Hex(0x2A2A20));
  if (armed) {
    c.FillDisc(cx, 36, 3.5f, kSteel);
    c.Line(cx, 36, cx, 14, 1.6f, Hex(0x202020));
  }
  return Finish(c);
}

Canvas Car(Rgba paint) {
  Canvas c(28, 52);
  Wheels(c, 14, 9.5f, {13, 39}, 4, 3);
  Part(c, [&](Canvas& k) { RoundRect(k, 5, 5, 23, 47, 6, paint); }, 3.0f, 0.6f);
  c.FillRect(7, 17, 21, 22, Glass(14, 19, 4));
  c.FillRect(7, 34, 21, 38, Glass(14, 36, 3));
  // The roof panel between the two windows is the paint re-lit, so it reads as a raised surface
  // rather than a flat colour.
  c.FillRect(8, 22, 20, 34, Lit(paint, 14, 26, 8, 0.3f));
  return Finish(c);
}

Canvas Buggy() {
  Canvas c(32, 48);
  Wheels(c, 16, 12, {12, 36}, 5.5f, 5);
  Part(c, [](Canvas& k) {
    k.FillPolygon(Mirror({{16, 5}, {22, 9}, {23, 38}, {16, 44}}, 16), Hex(0xE0A020));
  }, 2.5f, 0.6f);
  // These two dark lines are the roll bar struts. The gun below is mounted on the front one at y
  // 22.
  c.Line(9, 22, 23, 22, 1.5f, Hex(0x303030));
  c.Line(9, 30, 23, 30, 1.5f, Hex(0x303030));
  c.FillDisc(16, 27, 3, Hex(0xC02020));
  // The desert pirates' pintle gun on the roll bar, barrel forward.
  c.FillDisc(16, 22, 2.5f, Hex(0x2A2A2A));
  c.Line(16, 22, 16, 6, 1.6f, Hex(0x1E1E1E));
  return Finish(c);
}

Canvas Apc() {
  Canvas c(40, 80);
  // Four axles at fixed y, two forward and two aft. Unlike Truck, the APC does not scale with a
  // size parameter.
  Wheels(c, 20, 15, {16, 30, 50, 64}, 4.5f, 5);
  Part(c, [](Canvas& k) { k.FillPolygon(Mirror({{20, 5}, {30, 12}, {31, 72}, {20, 75}}, 20), Lit(kOlive, 20, 40, 30)); }, 3.0f, 0.6f);
  c.FillDisc(20, 34, 6, Lit(kSteel, 20, 34, 6));
  c.Line(20, 34, 20, 12, 1.8f, Hex(0x202020));
  for (float y : {52.0f, 60.0f}) c.FillRect(14, y, 26, y + 4, Hex(0x3A4028));
  return Finish(c);
}

// ---- The winter force: slate-grey armour splashed with snow white, dark enough to stand out on
// the snowfields and through the fog.

const Rgba kSlate = Hex(0x4A5058), kSnowWhite = Hex(0xE8ECF0);

// Irregular white blotches over what is already drawn, only where the body is.
void SnowCamo(Canvas& c, float x0, float y0, float x1, float y1, uint32_t seed) {
  // The blotches go onto a separate transparent canvas first. That way they can be merged only
  // where the existing picture is opaque, instead of spilling onto the background.
  Canvas blotches(c.Width(), c.Height());
  uint32_t r = seed;
  // This is a linear congruential step on 32 bits, and its top 24 bits scaled by 2^24 give a
  // fraction in [0, 1). Seed 130 becomes 1230292473, whose fraction is 0.2864, so the first x on
  // the hull's 14–38 box is about 20.9. A fixed seed gives the same pattern on every build.
  auto next = [&r](float lo, float hi) {
    r = r * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(r >> 8) / 16777216.0f;
  };
  const Rgba snow{0.91f, 0.93f, 0.94f, 0.85f};
  // Seven ellipses, each placed anywhere in the box, with half-axes of 3–7 px across and 4–9 px
  // along.
  for (int i = 0; i < 7; ++i) {
    const float x = next(x0, x1), y = next(y0, y1), rx = next(3, 7), ry = next(4, 9);
    blotches.FillEllipse(x, y, rx, ry, [snow](float, float) { return snow; });
  }
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) {
      const Rgba b = blotches.At(x, y);
      Rgba& d = c.At(x, y);
      // Pixels with alpha under 0.9 are skipped, which covers the transparent background and soft
      // part edges, and so are pixels no blotch reached. This works because callers run SnowCamo
      // before Finish, when no shadow pixels exist yet.
      if (d.a < 0.9f || b.a <= 0) continue;
      // The white is blended in by the blotch's coverage while the body's own alpha is kept, so
      // the outline does not change.
      d = Mix(d, Rgba{b.r, b.g, b.b, d.a}, b.a);
    }
}

// Repeats the TankHull(52, 100) geometry: tracks at ±18, hull edges at 14/15, grille at 82–88.
// SnowCamo runs after the hull but before the grille and spare links, so those stay dark on top of
// the snow.
Canvas WinterTankHull() {
  Canvas c(52, 100);
  const float cx = 26;
  Tracks(c, cx, 18, 6, 94, 10, 0);
  Part(c, [&](Canvas& k) {
    k.FillPolygon(Mirror({{cx, 8}, {cx + 14, 10}, {cx + 15, 90}, {cx, 92}}, cx), Lit(kSlate, cx, 50, 50));
  }, 3.0f, 0.6f);
  SnowCamo(c, 14, 12, 38, 88, 130);
  c.FillRect(cx - 8, 82, cx + 8, 88, Hex(0x22262A));  // engine grille
  for (float s : {-1.0f, 1.0f}) c.FillRect(cx + s * 11 - 2, 14, cx + s * 11 + 2, 22, Hex(0x30343A));  // spare track links
  return Finish(c);
}

// A tracked carrier for deep snow: two cabs on their own tracks, coupled by a joint.
Canvas SnowCarrier() {
  Canvas c(44, 96);
  const float cx = 22;
  // The front and rear track pairs use frames 0 and 1, so their treads are offset by 2 px and do
  // not line up across the joint.
  Tracks(c, cx, 15, 6, 40, 8, 0);
  Tracks(c, cx, 15, 50, 92, 8, 1);
  // The joint runs from y 38 to 52. It is drawn before both cabs (6–40 and 50–90), so its ends
  // disappear under them and only the gap shows.
  c.Line(cx, 38, cx, 52, 4.0f, Hex(0x2A2C30));
  Part(c, [&](Canvas& k) { RoundRect(k, cx - 12, 6, cx + 12, 40, 4, kSlate); }, 2.5f, 0.6f);
  Part(c, [&](Canvas& k) { RoundRect(k, cx - 12, 50, cx + 12, 90, 3, Mix(kSlate, kSnowWhite, 0.15f)); }, 2.5f, 0.6f);
  c.FillRect(cx - 10, 9, cx + 10, 14, Glass(cx, 11, 6));
  // One box covers both cabs, so a single seeded pattern splashes across the coupling.
  SnowCamo(c, 12, 18, 32, 88, 131);
  c.FillDisc(cx, 26, 3.5f, kSteel);  // the roof gun
  c.Line(cx, 26, cx, 8, 1.6f, Hex(0x181818));
  return Finish(c);
}

// A two-man sled patrol: skis ahead, a track behind, a gunner on the pillion.
Canvas Snowmobile() {
  Canvas c(28, 52);
  const float cx = 14;
  // The skis at x ±8 are drawn first, then the rear track, so the body covers the inner ends of
  // both.
  for (float s : {-1.0f, 1.0f}) RoundRect(c, cx + s * 8 - 1.5f, 4, cx + s * 8 + 1.5f, 20, 1.5f, Hex(0x202428));
  RoundRect(c, cx - 5, 30, cx + 5, 49, 2, Hex(0x2A2A26));
  Part(c, [&](Canvas& k) { k.FillPolygon(Mirror({{cx, 6}, {cx + 7, 12}, {cx + 7, 44}, {cx, 46}}, cx), Lit(Hex(0x9A2A24), cx, 26, 18)); }, 2.0f, 0.6f);
  c.FillRect(cx - 5, 14, cx + 5, 17, Glass(cx, 15, 4));
  for (float y : {24.0f, 34.0f}) c.FillDisc(cx, y, 3.2f, Hex(0xDADDE0));  // riders in snow smocks
  // The gunner's barrel runs from the rear rider at y 34 forward to y 20, angled 1 px to the
  // right.
  c.Line(cx, 34, cx + 1, 20, 1.3f, Hex(0x181818));
  return Finish(c);
}

// ---- Trains ----------------------------------------------------------------------------------

Canvas Wagon(int kind) {
  // Kinds 0 and 6, the two locomotives, are 140 px long and every other kind is 120. A kind
  // outside 0–8 matches no case and gets only couplings and wheels.
  const int w = 40, h = kind == 0 || kind == 6 ? 140 : 120;
  Canvas c(w, h);
  const float cx = 20;
  // Couplings at both ends.
  c.Line(cx, 1, cx, 8, 2.5f, kSteel);
  c.Line(cx, h - 8.0f, cx, h - 1.0f, 2.5f, kSteel);
  // Four axles in two bogies, 12 px apart at each end: 18/30 and h−30/h−18.
  Wheels(c, cx, 15, {18, 30, h - 30.0f, h - 18.0f}, 3.5f, 3);
  const float y0 = 7, y1 = h - 7.0f;
  switch (kind) {
    case 0: {  // steam locomotive
      // The boiler ends where the cab begins, at y1−46. For h 140 that puts the boiler at 15–87
      // and the cab at 87–133, with the chimney at y 23.
      Part(c, [&](Canvas& k) { Capsule(k, cx, y0 + 8, cx, y1 - 46, 12, Hex(0x2A2A30)); }, 4.0f, 0.7f);
      Part(c, [&](Canvas& k) { RoundRect(k, cx - 16, y1 - 46, cx + 16, y1, 2, Hex(0x6A1E18)); }, 2.0f, 0.6f);
      c.FillDisc(cx, y0 + 16, 4.5f, Hex(0x101010));
      c.FillRect(cx - 12, y1 - 40, cx + 12, y1 - 34, Glass(cx, y1 - 37, 6));
      break;
    }
    case 6: {  // diesel locomotive
      Part(c, [&](Canvas& k) { RoundRect(k, cx - 17, y0, cx + 17, y1, 6, Hex(0xC8A020)); }, 3.0f, 0.6f);
      c.FillRect(cx - 13, y0 + 4, cx + 13, y0 + 10, Glass(cx, y0 + 7, 6));
      // Six vents 14 px apart starting at y0+30. Their tops run from y 37 to 107, and the last
      // ends at 113, short of the rear band at y1−24.
      for (int i = 0; i < 6; ++i) c.FillRect(cx - 8, y0 + 30 + i * 14.0f, cx + 8, y0 + 36 + i * 14.0f, Hex(0x303030));
      c.FillRect(cx - 17, y1 - 24, cx + 17, y1 - 20, Hex(0x202020));
      break;
    }
    case 1:  // tank wagon
      Part(c, [&](Canvas& k) { Capsule(k, cx, y0 + 14, cx, y1 - 14, 15, Hex(0x303234)); }, 6.0f, 0.7f);
      c.FillDisc(cx, h / 2.0f, 4, Hex(0x505050));
      break;
    case 2:  // box wagon
      Part(c, [&](Canvas& k) { RoundRect(k, cx - 17, y0, cx + 17, y1, 2, Hex(0x7A3A24)); }, 2.0f, 0.6f);
      for (float y = y0 + 6; y < y1; y += 8) c.Line(cx - 16, y, cx + 16, y, 0.8f, Rgba{0, 0, 0, 0.3f});
      break;
    case 3:  // flak wagon
      Part(c, [&](Canvas& k) { RoundRect(k, cx - 17, y0, cx + 17, y1, 2, Hex(0x4A5036)); }, 2.0f, 0.6f);
      c.FillDisc(cx, h / 2.0f, 11, Lit(kSteel, cx, h / 2.0f, 11));
      for (float s : {-3.0f, 3.0f}) c.Line(cx + s, h / 2.0f, cx + s, h / 2.0f - 24, 2, Hex(0x202020));
      break;
    case 4:  // passenger car
      Part(c, [&](Canvas& k) { RoundRect(k, cx - 17, y0, cx + 17, y1, 5, Hex(0x2E5A3A)); }, 3.0f, 0.6f);
      c.FillRect(cx - 17, y0 + 8, cx - 14, y1 - 8, Hex(0xD0C080));
      for (float y = y0 + 12; y < y1 - 8; y += 12) c.FillRect(cx - 6, y, cx + 6, y + 4, Hex(0x505850));
      break;
    case 5:  // flat car with crates
      Part(c, [&](Canvas& k) { RoundRect(k, cx - 17, y0, cx + 17, y1, 1, Hex(0x5A4A38)); }, 1.0f, 0.5f);
      // Crates start at y0+8, +40 and +72 and are each 26 tall, giving 15–41, 47–73 and 79–105
      // inside a bed that ends at 113.
      for (float y : {y0 + 8, y0 + 40, y0 + 72})
        Part(c, [&](Canvas& k) { RoundRect(k, cx - 13, y, cx + 13, y + 26, 1, Hex(0x9A7A48)); }, 2.0f, 0.6f);
      break;
    case 8: {  // armoured flask wagon: the Extinguisher in its cradle, hazard stripes all round
      Part(c, [&](Canvas& k) { RoundRect(k, cx - 17, y0, cx + 17, y1, 2, Hex(0x3A3E44)); }, 2.0f, 0.6f);
      // Each 10 px step paints a slanted yellow tab on both edges. The two polygons mirror each
      // other, so the stripes slope the same way on both sides.
      for (float y = y0 + 2; y < y1 - 4; y += 10) {
        c.FillPolygon({{cx - 17, y}, {cx - 13, y}, {cx - 13, y + 5}, {cx - 17, y + 9}}, Hex(0xE0B020));
        c.FillPolygon({{cx + 13, y}, {cx + 17, y}, {cx + 17, y + 9}, {cx + 13, y + 5}}, Hex(0xE0B020));
      }
      Part(c, [&](Canvas& k) { Capsule(k, cx, y0 + 22, cx, y1 - 22, 11, Hex(0xB8BCC0)); }, 4.0f, 0.7f);
      for (float y : {y0 + 26, y1 - 26}) c.Line(cx - 11, y, cx + 11, y, 2.5f, Hex(0x4A4E54));
      // The warning disc on the flask: three dark blades round a hub.
      const float my = h / 2.0f;
      c.FillDisc(cx, my, 8, Hex(0xF0C828));
      for (int i = 0; i < 3; ++i) {
        // Blade i points at i·120° − 90°, so the first points toward smaller y. Each is a triangle
        // from radius 2.2 out to radius 7, spread ±0.5 rad.
        const float a = i * 2 * kPi / 3 - kPi / 2;
        c.FillPolygon({{cx + 2.2f * std::cos(a), my + 2.2f * std::sin(a)},
                       {cx + 7 * std::cos(a - 0.5f), my + 7 * std::sin(a - 0.5f)},
                       {cx + 7 * std::cos(a + 0.5f), my + 7 * std::sin(a + 0.5f)}},
                      Hex(0x202020));
      }
      c.FillDisc(cx, my, 1.6f, Hex(0x202020));
      break;
    }
    case 7:  // rear gun wagon: the gun looks back
      Part(c, [&](Canvas& k) { RoundRect(k, cx - 17, y0, cx + 17, y1, 2, Hex(0x4A5036)); }, 2.0f, 0.6f);
      // The gun sits 20 px aft of the middle, at y 80 on a 120 px wagon. Its barrel runs to y1+2 =
      // 115, past the body toward the rear coupling.
      c.FillDisc(cx, h / 2.0f + 20, 9, Lit(kSteel, cx, h / 2.0f + 20, 9));
      c.Line(cx, h / 2.0f + 20, cx, y1 + 2, 2.5f, Hex(0x202020));
      break;
  }
  return Finish(c);
}

// ---- Boats and ships -------------------------------------------------------------------------

struct ShipLook {
  // These defaults are used unchanged by the gunboat. Every other ship overrides size, colours and
  // usually bowLen.
  int w = 40, h = 112;
  Rgba hull = Hex(0x6A7078), deck = Hex(0x8A8A84);
  float bowLen = 0.3f;
};

// Builds the right half of a hull. Nine points trace the bow from the tip at cx out to full width
// over the first bowLen of the length, with x offset half·√sin(t·π/2), which gives a blunt curve.
// For the default gunboat (top 2, length 108, half 18, bowLen 0.3), t 0.5 gives x offset 15.1 at y
// 18.2, and the curve reaches full width at y 34.4.
std::vector<Vec2> HullOutline(float cx, float top, float bottom, float half, float bowLen) {
  std::vector<Vec2> right;
  const float len = bottom - top;
  for (int i = 0; i <= 8; ++i) {
    const float t = i / 8.0f;
    right.push_back({cx + half * std::sqrt(std::sin(t * kPi / 2)), top + len * bowLen * t});
  }
  // A straight side runs to 4 px short of the stern, then cuts in to 0.8 of the half width and
  // back to the centre line, which squares off the stern.
  right.push_back({cx + half, bottom - 4});
  right.push_back({cx + half * 0.8f, bottom});
  right.push_back({cx, bottom});
  return Mirror(right, cx);
}

// Draws the hull, then the deck as the same outline inset 3 px, then the `top` callback, then
// GroundShadow with its own arguments instead of Finish. Because the shadow comes last, callback
// parts are shaded too.
Canvas Ship(const ShipLook& l, const std::function<void(Canvas&, float cx)>& top) {
  Canvas c(l.w, l.h);
  const float cx = l.w / 2.0f;
  Part(c, [&](Canvas& k) { k.FillPolygon(HullOutline(cx, 2, l.h - 2.0f, l.w / 2.0f - 2, l.bowLen), l.hull); }, 2.0f, 0.6f);
  c.FillPolygon(HullOutline(cx, 5, l.h - 5.0f, l.w / 2.0f - 5, l.bowLen), Lit(l.deck, cx, l.h / 2.0f, l.h / 2.0f, 0.3f));
  top(c, cx);
  GroundShadow(c, 0.25f, 2.0f);
  return c;
}

// The block is drawn through Part, then a window strip is placed along its forward edge, 2–5 px
// behind y0.
void Superstructure(Canvas& c, float cx, float y0, float y1, float half, Rgba colour) {
  Part(c, [&](Canvas& k) { RoundRect(k, cx - half, y0, cx + half, y1, 2, colour); }, 3.0f, 0.7f);
  c.FillRect(cx - half + 2, y0 + 2, cx + half - 2, y0 + 5, Glass(cx, y0 + 3, half));
}

// The barrel and mount share one Part, with the barrel drawn first so the disc covers its root.
// backwards sends the barrel toward larger y, the stern, which is how the aft mounts of the
// destroyer and cruiser are drawn.
void NavalGun(Canvas& c, float cx, float y, float r, float barrel, bool backwards = false) {
  Part(c, [&](Canvas& k) {
    k.Line(cx, y, cx, backwards ? y + barrel : y - barrel, 2.4f, Hex(0x3A3C40));
    k.FillDisc(cx, y, r, Lit(Hex(0x7A7E84), cx, y, r));
  }, 1.5f, 0.6f);
}

// ---- Walkers, people and creatures -----------------------------------------------------------

// Legs of a walker: pairs swing in opposite phase through the frames.
void Legs(Canvas& c, float cx, float cy, int pairs, float spread, float reach, float phase, float width, Rgba colour) {
  // The pairs are spread evenly along the body around cy, half a spread apart. With 3 pairs and
  // spread 19, the hips sit at cy−9.5, cy and cy+9.5.
  for (int p = 0; p < pairs; ++p) {
    const float hipY = cy + (p - (pairs - 1) / 2.0f) * spread * 0.5f;
    for (float s : {-1.0f, 1.0f}) {
      // Adding π for the right side and π for each further pair means the left and right legs of a
      // pair always move in opposite directions, and so do neighbouring pairs.
      const float swing = std::sin(phase + p * kPi + (s > 0 ? kPi : 0)) * reach;
      const float kneeX = cx + s * spread * 0.8f, footX = cx + s * spread;
      // The knee sits at 0.8 of the spread and takes half the swing, and the foot at the full
      // spread takes all of it. The leg bends forward or back while its sideways reach stays
      // fixed.
      c.Line(cx + s * 4, hipY, kneeX, hipY + swing * 0.5f, width, colour);
      c.Line(kneeX, hipY + swing * 0.5f, footX, hipY + swing, width * 0.8f, colour);
      c.FillDisc(footX, hipY + swing, width * 0.7f, Mix(colour, Hex(0), 0.3f));
    }
  }
}

Canvas Walker(int frame, int frames, int w, int h, Rgba colour, int pairs, bool rockets) {
  Canvas c(w, h);
  // The phase steps by 2π/frames, so frame `frames` would match frame 0 and the cycle loops. The
  // frames argument must equal the count registered in AddGroundVehicles.
  const float cx = w / 2.0f, cy = h / 2.0f, phase = frame * 2 * kPi / frames;
  Part(c, [&](Canvas& k) { Legs(k, cx, cy, pairs, w * 0.46f, h * 0.26f, phase, 6.5f, Mix(colour, Hex(0x303030), 0.5f)); }, 1.5f, 0.6f);
  Part(c, [&](Canvas& k) {
    k.FillPolygon(Mirror({{cx, cy - h * 0.3f}, {cx + w * 0.22f, cy - h * 0.22f}, {cx + w * 0.26f, cy + h * 0.15f}, {cx, cy + h * 0.26f}}, cx),
                  Lit(colour, cx, cy, w * 0.3f));
  }, 3.0f, 0.7f);
  if (rockets) {
    for (float s : {-1.0f, 1.0f}) {
      Part(c, [&](Canvas& k) { RoundRect(k, cx + s * w * 0.3f - 6, cy - h * 0.2f, cx + s * w * 0.3f + 6, cy + h * 0.1f, 2, kSteel); }, 2.0f, 0.6f);
      // Each pod shows three warheads 7 px apart, starting 0.15·h ahead of the centre.
      for (int i = 0; i < 3; ++i) c.FillDisc(cx + s * w * 0.3f, cy - h * 0.15f + i * 7, 2, Hex(0xD04020));
    }
  }
  // A red sensor strip at the front edge of the body, drawn last so the torso cannot hide it.
  c.FillRect(cx - 5, cy - h * 0.26f, cx + 5, cy - h * 0.22f, Hex(0xF04020));
  return Finish(c);
}

Canvas Person(int frame, Rgba clothes, Rgba head, bool rifle) {
  Canvas c(20, 20);
  // The step is fixed at 2π/8, so this drawer assumes 8 frames whatever the registered count. The
  // feet swing ±4 px along the walking direction.
  const float cx = 10, cy = 10, ph = frame * 2 * kPi / 8, s = std::sin(ph);
  // Feet and arms swing in opposite phase; from above they show as short strokes.
  c.Line(cx - 2, cy, cx - 2, cy - 4 * s, 2.2f, Hex(0x2A2420));
  c.Line(cx + 2, cy, cx + 2, cy + 4 * s, 2.2f, Hex(0x2A2420));
  Part(c, [&](Canvas& k) { k.FillEllipse(cx, cy, 5.5f, 3.2f, Lit(clothes, cx, cy, 5)); }, 1.0f, 0.6f);
  if (rifle) {
    c.Line(cx + 3, cy + 1, cx + 3, cy - 7, 1.1f, Hex(0x1A1A1A));
  } else {
    // The arms swing opposite to the feet on the same side: the left foot reaches cy−4s while the
    // left arm reaches cy+2.5s. A rifle carrier shows the gun instead of arms.
    c.Line(cx - 4.5f, cy, cx - 4.5f, cy + 2.5f * s, 1.6f, clothes);
    c.Line(cx + 4.5f, cy, cx + 4.5f, cy - 2.5f * s, 1.6f, clothes);
  }
  c.FillDisc(cx, cy, 2.6f, Lit(head, cx, cy, 2.6f, 0.7f));
  return Finish(c);
}

Canvas Quadruped(int frame, int w, int h, Rgba coat, Rgba head, bool patches) {
  Canvas c(w, h);
  // Like Person, the phase assumes 8 frames. The body centre is 2 px behind the middle to leave
  // room for the head, which is drawn at cy−0.36·h.
  const float cx = w / 2.0f, cy = h / 2.0f + 2, ph = frame * 2 * kPi / 8;
  Part(c, [&](Canvas& k) { Legs(k, cx, cy, 2, w * 0.3f, h * 0.1f, ph, 2.2f, Mix(coat, Hex(0), 0.4f)); }, 1.0f, 0.5f);
  Part(c, [&](Canvas& k) {
    k.FillEllipse(cx, cy, w * 0.24f, h * 0.3f, Lit(coat, cx, cy, w * 0.3f));
    k.FillEllipse(cx, cy - h * 0.36f, w * 0.14f, h * 0.12f, Lit(head, cx, cy - h * 0.36f, 4));
  }, 2.0f, 0.6f);
  if (patches) {
    // The patch offsets are fixed in pixels, not scaled by w and h, so on a larger canvas they
    // stay near the centre.
    c.FillEllipse(cx - 2, cy - 3, 3, 4, [](float, float) { return Hex(0x202020); });
    c.FillEllipse(cx + 3, cy + 5, 2.5f, 3, [](float, float) { return Hex(0x202020); });
  }
  // The tail runs from 0.28·h to 0.42·h behind the centre, and its tip sways ±2 px with the walk.
  c.Line(cx, cy + h * 0.28f, cx + std::sin(ph) * 2, cy + h * 0.42f, 1.2f, Mix(coat, Hex(0), 0.4f));
  return Finish(c);
}

Canvas Bird(int frame) {
  Canvas c(24, 24);
  // Four frames give beat 1, 0, −1, 0. The span becomes 11, 9, 7, 9 and the wing tips move 2 px
  // forward or back, so one frame cycle is one wing beat. The bird returns without Finish, and its
  // entry is the only one here passing true for the shadow flag.
  const float beat = std::cos(frame * 2 * kPi / 4);
  const float span = 9 + 2 * beat, sweep = -2 * beat;
  for (float s : {-1.0f, 1.0f}) c.FillPolygon({{12, 10}, {12 + s * span, 10 + sweep}, {12 + s * span * 0.7f, 13 + sweep}, {12, 14}}, Hex(0xECECE8));
  c.FillEllipse(12, 12, 2, 6, [](float, float) { return Hex(0xF4F4F0); });
  c.FillDisc(12, 6.5f, 1.5f, Hex(0xF0A020));
  return c;
}

// The rontah: a six-legged grazer with a broad shell.
Canvas Rontah(int frame) {
  Canvas c(48, 64);
  const float cx = 24, cy = 34, ph = frame * 2 * kPi / 8;
  const Rgba shell = Hex(0x8A5A9A);
  Part(c, [&](Canvas& k) { Legs(k, cx, cy, 3, 19, 5, ph, 2.6f, Hex(0x5A3A60)); }, 1.0f, 0.5f);
  Part(c, [&](Canvas& k) { k.FillEllipse(cx, cy, 13, 19, Lit(shell, cx, cy, 16)); }, 3.0f, 0.7f);
  // Four shell bands 8 px apart from cy−12 down. Each narrows by 0.5 px per side, following the
  // tapering shell.
  for (int i = 0; i < 4; ++i) c.Line(cx - 11 + i * 0.5f, cy - 12 + i * 8.0f, cx + 11 - i * 0.5f, cy - 12 + i * 8.0f, 1.0f, Rgba{0.2f, 0.1f, 0.2f, 0.5f});
  Part(c, [&](Canvas& k) { k.FillEllipse(cx, cy - 21, 7, 6, Lit(Hex(0xB88AC0), cx, cy - 21, 6)); }, 1.5f, 0.6f);
  for (float s : {-1.0f, 1.0f}) c.FillDisc(cx + s * 3, cy - 24, 1.4f, Hex(0xF0F060));
  return Finish(c);
}

// The creature of the silent mission: a long, pale crawler with feelers.
Canvas Crawler(int frame) {
  Canvas c(56, 72);
  const float cx = 28, ph = frame * 2 * kPi / 8;
  Part(c, [&](Canvas& k) { Legs(k, cx, 38, 4, 22, 4, ph, 2.2f, Hex(0x706850)); }, 1.0f, 0.5f);
  Part(c, [&](Canvas& k) {
    for (int i = 0; i < 6; ++i) {
      // Each segment's sideways wiggle lags the one before by 0.9 rad, so the wave runs along the
      // body. Segment 2 is widest at 9 px half-width, and the ends taper to 7.2 and 6.3.
      const float y = 16 + i * 9.0f, wig = std::sin(ph + i * 0.9f) * 1.5f;
      k.FillEllipse(cx + wig, y, 9 - std::abs(i - 2) * 0.9f, 6, Lit(Hex(0xC8BC90), cx, y, 8));
    }
  }, 2.5f, 0.7f);
  // The feelers run from beside the head at y 11 forward to y 2, and their tips sweep ±2 px
  // outward with the gait.
  for (float s : {-1.0f, 1.0f}) c.Line(cx + s * 3, 11, cx + s * (9 + 2 * std::sin(ph)), 2, 1.0f, Hex(0x6A6048));
  c.FillDisc(cx - 3, 13, 1.3f, Hex(0xD02020));
  c.FillDisc(cx + 3, 13, 1.3f, Hex(0xD02020));
  return Finish(c);
}

// The dropper: a landing ship with an open hold; 113 is the same ship run aground.
Canvas Dropper(bool resting) {
  // Uses one size and colour for both states. Only the lambda, which captures `resting` by value,
  // differs: when resting it adds a lighter strip across the front of the hold and an anchor chain
  // off the starboard bow.
  ShipLook l;
  l.w = 128;
  l.h = 256;
  l.hull = Hex(0x50565E);
  l.deck = Hex(0x6E7470);
  l.bowLen = 0.08f;
  return Ship(l, [resting](Canvas& c, float cx) {
    c.FillRect(cx - 40, 50, cx + 40, 180, Hex(0x3A3E3A));  // the hold
    for (float y = 56; y < 176; y += 10) c.Line(cx - 38, y, cx + 38, y, 0.8f, Rgba{0, 0, 0, 0.3f});
    Superstructure(c, cx, 196, 236, 30, Hex(0x8A9098));
    for (float s : {-1.0f, 1.0f}) c.FillDisc(cx + s * 22, 226, 5, Hex(0x303030));
    if (resting) {
      c.FillRect(cx - 40, 50, cx + 40, 54, Hex(0xA08040));
      c.Line(cx + 50, 30, cx + 60, 12, 2, Hex(0x303030));  // anchor chain
    }
  });
}

// ---- The mech party (mission 32) -------------------------------------------------------------

// A loudspeaker mech: a walker carrying a stack of two big speaker cones on its back, the cones
// throbbing through the frames as it stomps to its own beat.
Canvas SpeakerMech(int frame) {
  const int w = 88, h = 96, frames = 8;
  Canvas c(w, h);
  const float cx = w / 2.0f, cy = h / 2.0f, phase = frame * 2 * kPi / frames;
  const Rgba body = Hex(0x6A4A8A);
  Part(c, [&](Canvas& k) { Legs(k, cx, cy + 6, 2, w * 0.44f, h * 0.2f, phase, 6.0f, Mix(body, Hex(0x202020), 0.55f)); }, 1.5f, 0.6f);
  Part(c, [&](Canvas& k) {
    RoundRect(k, cx - 26, cy - 34, cx + 26, cy + 30, 6, Hex(0x2A2A30));
  }, 3.0f, 0.7f);
  // This is only positive on half of each sin(2·phase) cycle. With 8 frames the values go 0, 1, 0,
  // −1, …, so the cones swell by 12% at frames 1 and 5 and rest elsewhere, two beats per stride.
  // The hub disc of radius 2 does not scale.
  const float pulse = 1.0f + 0.12f * std::max(0.0f, std::sin(phase * 2));
  for (float y : {cy - 16.0f, cy + 12.0f}) {
    c.FillDisc(cx, y, 15 * pulse, Hex(0x18181C));
    c.FillDisc(cx, y, 13 * pulse, Lit(Hex(0x4A4A52), cx, y, 13));
    c.FillDisc(cx, y, 5 * pulse, Hex(0xD0C040));
    c.FillDisc(cx, y, 2, Hex(0x202020));
  }
  for (float s : {-1.0f, 1.0f}) c.FillRect(cx + s * 24 - 2, cy - 30, cx + s * 24 + 2, cy + 26, body);
  c.FillRect(cx - 6, cy - 38, cx + 6, cy - 33, Hex(0xF040C0));
  return Finish(c);
}

// The party's leader: a big mech with a lighting rig on its shoulders, its lamps sweeping in
// party colours through the frames.
Canvas PartyLeader(int frame) {
  const int w = 120, h = 112, frames = 4;
  Canvas c(w, h);
  const float cx = w / 2.0f, cy = h / 2.0f, phase = frame * 2 * kPi / frames;
  const Rgba body = Hex(0x8A6A2A);
  Part(c, [&](Canvas& k) { Legs(k, cx, cy + 8, 2, w * 0.38f, h * 0.16f, phase, 8.0f, Mix(body, Hex(0x202020), 0.5f)); }, 1.5f, 0.6f);
  Part(c, [&](Canvas& k) {
    k.FillPolygon(Mirror({{cx, cy - 34}, {cx + 24, cy - 28}, {cx + 28, cy + 18}, {cx, cy + 30}}, cx), Lit(body, cx, cy, 30));
  }, 3.0f, 0.7f);
  Part(c, [&](Canvas& k) { RoundRect(k, cx - 54, cy - 10, cx + 54, cy - 2, 3, Hex(0x38383E)); }, 2.0f, 0.6f);
  const Rgba lamps[] = {Hex(0xFF3030), Hex(0x30FF60), Hex(0x3080FF), Hex(0xFFE030), Hex(0xFF40E0)};
  // Five lamps 24 px apart span ±48 on a rig bar that reaches ±54. Lamp i shows colour (i+frame)
  // mod 5, so each frame every colour moves one lamp toward smaller x: at frame 1, lamp 0 shows
  // the second colour.
  for (int i = 0; i < 5; ++i) {
    const float x = cx - 48 + i * 24;
    const Rgba lamp = lamps[(i + frame) % 5];
    c.FillDisc(x, cy - 6, 9, Fade(lamp, 0.35f), 4);
    c.FillDisc(x, cy - 6, 5, lamp);
    c.FillDisc(x, cy - 6, 2, Hex(0xFFFFFF));
  }
  c.FillDisc(cx, cy + 10, 7, Glass(cx, cy + 10, 7));
  return Finish(c);
}

}  // namespace

void AddGroundVehicles(std::vector<BodyArt>& bodies, std::vector<RotorArt>& rotors) {
  // Wraps the entry fields in the brace order BodyArt expects, with the category and drawer after
  // them. shadow defaults to false, and every entry except the seagull leaves it that way.
  auto add = [&](int n, const char* what, const char* cls, const char* cat, int w, int h, int frames, int rows, int wreck, int rotor,
                 std::function<Canvas(int)> draw, bool shadow = false) {
    bodies.push_back({{n, what, cls, w, h, frames, rows, shadow, wreck, rotor}, cat, std::move(draw)});
  };
  const char* kGround = "1 (ground)";
  // The last number before the drawer links the body to a rotor entry registered below with
  // turret(). Hull 10 pairs with 3, 11 with 4, 130 with 29 and walker 55 with 9, and each turret
  // canvas is square at the hull's height.
  add(10, "tank hull; turret Rotor3 (gun 48 ahead)", "3 (turret)", "ground", 52, 100, 1, 7, 1, 3,
      [](int) { return TankHull(52, 100, kOlive); });
  add(11, "heavy tank hull; turret Rotor4 (gun 48 ahead)", "3 (turret)", "ground", 60, 108, 1, 9, 1, 4,
      [](int) { return TankHull(60, 108, Hex(0x6A6450)); });
  // Still drawers take a frame argument they ignore and are registered with 1 frame. Animated ones
  // receive f, and their internal cycle must match the frames count given here.
  add(3, "armed jeep (gun 20 ahead)", kGround, "ground", 32, 56, 1, 3, 1, 0, [](int) { return Jeep(true); });
  add(44, "jeep, unarmed", kGround, "ground", 32, 56, 1, 2, 1, 0, [](int) { return Jeep(false); });
  add(104, "eight-wheeled armoured car (gun 33 ahead with jitter)", kGround, "ground", 40, 80, 1, 5, 1, 0, [](int) { return Apc(); });
  add(23, "cargo truck with canvas cover", kGround, "ground", 36, 84, 1, 3, 1, 0, [](int) {
    return Truck(36, 84, kOlive, [](Canvas& c, float cx) {
      Part(c, [&](Canvas& k) { RoundRect(k, cx - 15, 27, cx + 15, 80, 3, Hex(0x6A7048)); }, 3.0f, 0.5f);
      for (float y = 34; y < 80; y += 9) c.Line(cx - 14, y, cx + 14, y, 1.0f, Rgba{0, 0, 0, 0.2f});
    });
  });
  // The second value after the row count is 2 here, as it is for the cruiser, while most entries
  // use 1.
  add(158, "fuel truck (stays on its last route point)", kGround, "ground", 36, 88, 1, 3, 2, 0, [](int) {
    return Truck(36, 88, Hex(0xB83020), [](Canvas& c, float cx) {
      Part(c, [&](Canvas& k) { Capsule(k, cx, 36, cx, 76, 13, Hex(0xC8C8C0)); }, 5.0f, 0.7f);
    });
  });
  add(159, "missile truck, blind to low helicopters (gun 33 ahead)", kGround, "ground", 40, 88, 1, 4, 1, 0, [](int) {
    return Truck(40, 88, kOlive, [](Canvas& c, float cx) {
      Part(c, [&](Canvas& k) { RoundRect(k, cx - 15, 28, cx + 15, 84, 2, Hex(0x4E5834)); }, 2.0f, 0.6f);
      for (float s : {-1.0f, 1.0f}) {
        Part(c, [&](Canvas& k) { RoundRect(k, cx + s * 7 - 4, 34, cx + s * 7 + 4, 80, 3, Hex(0xD8D8D0)); }, 2.0f, 0.6f);
        c.FillPolygon({{cx + s * 7 - 4, 34}, {cx + s * 7 + 4, 34}, {cx + s * 7, 28}}, Hex(0xC03020));
      }
    });
  });
  add(130, "winter tank hull in snow camouflage; turret Rotor29", "3 (turret)", "ground", 52, 100, 1, 7, 1, 29,
      [](int) { return WinterTankHull(); });
  add(131, "tracked snow carrier, two coupled cabs, roof gun", kGround, "ground", 44, 96, 1, 4, 1, 0, [](int) { return SnowCarrier(); });
  add(132, "armed snowmobile, two riders", kGround, "ground", 28, 52, 1, 2, 1, 0, [](int) { return Snowmobile(); });
  add(24, "civilian car", kGround, "ground", 28, 52, 1, 2, 1, 0, [](int) { return Car(Hex(0x3060B0)); });
  add(27, "sand buggy with a gun on the roll bar (mission 34 pirates)", kGround, "ground", 32, 48, 1, 3, 1, 0, [](int) { return Buggy(); });

  const char* kTrain = "1 (ground, on rails)";
  // Locomotives are registered at their longer 140 px canvas, matching the height Wagon picks for
  // kinds 0 and 6.
  add(47, "steam locomotive (heading snaps on reversal)", kTrain, "trains", 40, 140, 1, 5, 1, 0, [](int) { return Wagon(0); });
  add(48, "tank wagon", kTrain, "trains", 40, 120, 1, 5, 1, 0, [](int) { return Wagon(1); });
  add(49, "box wagon", kTrain, "trains", 40, 120, 1, 5, 1, 0, [](int) { return Wagon(2); });
  add(50, "flak wagon (gun 60 ahead with jitter)", kTrain, "trains", 40, 120, 1, 5, 1, 0, [](int) { return Wagon(3); });
  add(51, "passenger car", kTrain, "trains", 40, 120, 1, 5, 1, 0, [](int) { return Wagon(4); });
  add(52, "flat car with crates", kTrain, "trains", 40, 120, 1, 5, 1, 0, [](int) { return Wagon(5); });
  add(56, "diesel locomotive", kTrain, "trains", 40, 140, 1, 5, 1, 0, [](int) { return Wagon(6); });
  add(57, "rear gun wagon (gun 20 behind)", kTrain, "trains", 40, 120, 1, 5, 1, 0, [](int) { return Wagon(7); });
  add(122, "armoured flask wagon with the Extinguisher (the cargo of mission 13)", kTrain, "trains", 40, 120, 1, 5, 1, 0,
      [](int) { return Wagon(8); });

  const char* kBoat = "6 (boat)";
  add(38, "gunboat (gun 20 ahead)", kBoat, "ships", 40, 112, 1, 5, 1, 0, [](int) {
    ShipLook l;
    return Ship(l, [](Canvas& c, float cx) {
      Superstructure(c, cx, 50, 76, 9, Hex(0x9AA0A6));
      NavalGun(c, cx, 30, 5, 14);
    });
  });
  add(39, "speedboat", kBoat, "ships", 24, 56, 1, 2, 1, 0, [](int) {
    ShipLook l;
    l.w = 24, l.h = 56, l.hull = Hex(0xF0F0F0), l.deck = Hex(0xE8E4DC), l.bowLen = 0.45f;
    return Ship(l, [](Canvas& c, float cx) { c.FillRect(cx - 6, 26, cx + 6, 31, Glass(cx, 28, 5)); c.FillRect(cx - 7, 36, cx + 7, 48, Hex(0x8A5A30)); });
  });
  add(4, "car ferry shuttling back and forth (heading snaps on reversal)", kBoat, "ships", 64, 160, 1, 3, 1, 0, [](int) {
    ShipLook l;
    l.w = 64, l.h = 160, l.hull = Hex(0x2A4A7A), l.deck = Hex(0x8A8A88), l.bowLen = 0.12f;
    return Ship(l, [](Canvas& c, float cx) {
      // The four cars stand in a column 26 px apart from y 30. The hex value grows by 0x101010 per
      // car, so each car gets a different shade.
      for (int i = 0; i < 4; ++i) c.FillRect(cx - 18, 30.0f + i * 26, cx - 6, 50.0f + i * 26, Hex(0xB0402A + 0x101010 * i));
      Superstructure(c, cx + 12, 70, 100, 9, Hex(0xE0E0DC));
    });
  });
  add(28, "cargo ship", kBoat, "ships", 80, 260, 1, 7, 1, 0, [](int) {
    ShipLook l;
    l.w = 80, l.h = 260, l.hull = Hex(0x7A2A22), l.deck = Hex(0x6A6A60);
    return Ship(l, [](Canvas& c, float cx) {
      const Rgba cols[] = {Hex(0x2E6AA0), Hex(0xB04020), Hex(0x4A8A3A), Hex(0xC8A030)};
      // Six containers cycle through the four colours, each 22 tall with 4 px gaps, from y 60 to
      // 238, ahead of the bridge at 222.
      for (int i = 0; i < 6; ++i) Part(c, [&](Canvas& k) { RoundRect(k, cx - 24, 60.0f + i * 26, cx + 24, 82.0f + i * 26, 1, cols[i % 4]); }, 2.0f, 0.5f);
      Superstructure(c, cx, 222, 248, 26, Hex(0xE8E8E4));
    });
  });
  add(30, "frigate with a helicopter deck at the stern (a pad: LandingKind 12)", kBoat, "ships", 88, 300, 1, 9, 1, 0, [](int) {
    ShipLook l;
    l.w = 88, l.h = 300, l.hull = Hex(0x6A727A), l.deck = Hex(0x7A8088);
    return Ship(l, [](Canvas& c, float cx) {
      NavalGun(c, cx, 60, 8, 22);
      Superstructure(c, cx, 100, 190, 22, Hex(0x9AA2AA));
      c.FillDisc(cx, 130, 7, Hex(0x505860));
      // The stern deck is a dark rectangle from y 210 to 290. On it a ring at y 250 and three bars
      // forming an H mark the helicopter pad.
      c.FillRect(cx - 34, 210, cx + 34, 290, Hex(0x4A5058));
      c.FillRing(cx, 250, 24, 27, Hex(0xE8E8E0));
      c.FillRect(cx - 8, 238, cx - 4, 262, Hex(0xE8E8E0));
      c.FillRect(cx + 4, 238, cx + 8, 262, Hex(0xE8E8E0));
      c.FillRect(cx - 8, 248, cx + 8, 252, Hex(0xE8E8E0));
    });
  });
  add(59, "destroyer (guns 60 ahead with jitter)", kBoat, "ships", 72, 280, 1, 9, 1, 0, [](int) {
    ShipLook l;
    l.w = 72, l.h = 280, l.hull = Hex(0x5A6068), l.deck = Hex(0x6A7078), l.bowLen = 0.35f;
    return Ship(l, [](Canvas& c, float cx) {
      NavalGun(c, cx, 70, 8, 20);
      NavalGun(c, cx, 95, 7, 18);
      Superstructure(c, cx, 115, 180, 18, Hex(0x8A929A));
      NavalGun(c, cx, 220, 8, 20, true);
    });
  });
  add(70, "cruiser (guns 60 ahead with jitter)", kBoat, "ships", 96, 320, 1, 12, 2, 0, [](int) {
    ShipLook l;
    l.w = 96, l.h = 320, l.hull = Hex(0x505860), l.deck = Hex(0x8A7A60), l.bowLen = 0.3f;
    return Ship(l, [](Canvas& c, float cx) {
      NavalGun(c, cx, 70, 11, 26);
      NavalGun(c, cx, 105, 11, 26);
      Superstructure(c, cx, 130, 200, 24, Hex(0x80888E));
      for (float y : {150.0f, 175.0f}) c.FillDisc(cx, y, 6, Hex(0x303030));
      NavalGun(c, cx, 240, 11, 26, true);
      NavalGun(c, cx, 275, 11, 26, true);
    });
  });
  // Both dropper entries share the same canvas and drawer but register different class strings, so
  // the sailing and aground versions stay separate entries.
  add(112, "dropper: landing ship, sailing (Scale 4 with door 155)", "5 (boat)", "ships", 128, 256, 1, 5, 1, 0,
      [](int) { return Dropper(false); });
  add(113, "dropper at rest (aground)", "0 (lies flat)", "ships", 128, 256, 1, 5, 1, 0, [](int) { return Dropper(true); });

  // The frame count here and the 10 passed to Walker must agree, or the leg cycle will not close.
  // The same holds for the two walkers below.
  add(54, "rocket walker, 10 walking frames (muzzle 36)", "1 (walker)", "walkers", 96, 112, 10, 1, 1, 0,
      [](int f) { return Walker(f, 10, 96, 112, Hex(0x6A6E58), 2, true); });
  add(55, "walker, 8 walking frames; turret Rotor9 (muzzle 23)", "3 (turret, walking flag)", "walkers", 88, 88, 8, 1, 1, 9,
      [](int f) { return Walker(f, 8, 88, 88, Hex(0x5A6070), 2, false); });
  add(110, "heavy mech, 10 walking frames (rear gun; muzzle 69); Scale 4", "1 (walker)", "walkers", 72, 112, 10, 1, 1, 0,
      [](int f) { return Walker(f, 10, 72, 112, Hex(0x7A6A4A), 1, true); });

  // Person always steps its phase by 2π/8, which is why every person is registered with exactly 8
  // frames.
  add(31, "civilian person, 8 walking frames", "11 (person)", "people", 20, 20, 8, 1, 1, 0,
      [](int f) { return Person(f, Hex(0x3A70B8), Hex(0xC08050), false); });
  add(32, "soldier with rifle, 8 walking frames", "11 (person)", "people", 20, 20, 8, 1, 1, 0,
      [](int f) { return Person(f, Hex(0x4E5A30), Hex(0x7A8A48), true); });
  add(36, "civilian in red, 8 walking frames", "11 (person)", "people", 20, 20, 8, 1, 1, 0,
      [](int f) { return Person(f, Hex(0xB03028), Hex(0x5A3A20), false); });
  add(33, "cow, 8 walking frames", "11 (animal)", "creatures", 24, 44, 8, 1, 1, 0,
      [](int f) { return Quadruped(f, 24, 44, Hex(0xE8E4DC), Hex(0xD8C8B8), true); });
  add(34, "deer, 8 walking frames", "11 (animal)", "creatures", 20, 38, 8, 1, 1, 0,
      [](int f) { return Quadruped(f, 20, 38, Hex(0x9A6A3A), Hex(0x7A5028), false); });
  // Functions with the signature Canvas(int) are passed directly and converted to std::function.
  // The same is done for the creatures and mechs below.
  add(35, "seagull, 4 wing-beat frames", "12 (flying walker)", "creatures", 24, 24, 4, 1, 0, 0, Bird, true);
  add(60, "rontah: six-legged grazer, 8 walking frames", "13 (creature)", "creatures", 48, 64, 8, 3, 1, 0, Rontah);
  add(74, "pale crawler, 8 walking frames", "13 (creature)", "creatures", 56, 72, 8, 3, 1, 0, Crawler);

  // Turret entries are square (size by size). The rotor look is Turret, and the shadow slot is
  // false, since TankTurret draws none.
  auto turret = [&](int m, const char* what, int size, int rows, std::function<Canvas(int)> draw) {
    rotors.push_back({{m, what, size, size, rows, false}, RotorLook::Turret, 1, std::move(draw)});
  };
  turret(3, "tank turret, barrel up, reaching 48 ahead", 100, 7, [](int) { return TankTurret(100, 48, 13, Mix(kOlive, Hex(0xFFFFFF), 0.05f)); });
  turret(4, "heavy tank turret, barrel up, reaching 48 ahead", 108, 9, [](int) { return TankTurret(108, 48, 16, Hex(0x726C56)); });
  // Draws the plain turret in slate, then splashes snow over the 24 px box around the centre with
  // seed 29. That box covers most of the shell, which spans y 38.3 to 64.3.
  turret(29, "winter tank turret, barrel up, reaching 48 ahead", 100, 7, [](int) {
    Canvas c = TankTurret(100, 48, 13, kSlate);
    SnowCamo(c, 38, 38, 62, 62, 29);
    return c;
  });
  turret(9, "walker turret, twin guns up", 88, 1, [](int) {
    Canvas c(88, 88);
    Part(c, [](Canvas& k) {
      for (float s : {-5.0f, 5.0f}) k.Line(44 + s, 44, 44 + s, 21, 2.6f, Hex(0x2A2C30));
      k.FillDisc(44, 44, 12, Lit(Hex(0x6A7080), 44, 44, 12));
    }, 2.0f, 0.6f);
    c.FillRect(38, 36, 50, 40, Glass(44, 38, 6));
    return c;
  });

  // The mech party of mission 32: the loudspeakers and their leader with the lighting rig.
  add(185, "loudspeaker mech: a walker carrying two throbbing speaker cones, 8 frames (mission 32)", "1 (ground, walking flag)",
      "walkers", 88, 96, 8, 3, 1, 0, SpeakerMech);
  // Four frames match PartyLeader's own frame count of 4, which sets both its leg phase and its
  // lamp rotation.
  add(186, "the mech party's leader with a lighting rig, lamps changing colour over 4 frames (mission 32)",
      "1 (ground, walking flag)", "walkers", 120, 112, 4, 4, 1, 0, PartyLeader);
}

}  // namespace orbane::vart
