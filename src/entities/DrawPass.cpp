/*
 * Draws the mission's draw list in order, sending each entry by its DrawKind to the player
 * helicopter, a vehicle, a shot or an effect. Each drawer turns world coordinates into screen ones
 * by subtracting the camera position and turns headings in degrees into the surface's 256-step
 * angles. Where a shadow is drawn, it comes first: a darkened picture shifted by ShadowOffset on
 * both axes, tinted by the weather's darkness, so the thing lies over it. Only vehicles are culled
 * before drawing, and picture numbers out of range draw nothing.
 */
#include "entities/DrawPass.h"

#include <algorithm>
#include <cmath>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "entities/Effects.h"
#include "shell/Game.h"
#include "world/TerrainDraw.h"

namespace orbane {
namespace {

// To the nearest, ties to even; what cannot be held (never a place on the screen) comes out as the
// lowest int, as the plain conversion of the rounded value gives it.
int32_t Round(double v) {
#if defined(__x86_64__)
  return _mm_cvtsd_si32(_mm_set_sd(v));
#else
  return static_cast<int32_t>(std::nearbyint(v));
#endif
}
// A full turn is 256 steps, so 90 degrees gives 64 and 180 gives 128.
int32_t DrawAngle(double degrees) { return Round(degrees / 360.0 * 256.0); }

// Shadows fade out as the night falls.
Color ShadowColor(const Game& g) { return DarkenedColor(0xFFFFFF, g.weather.Darkness, 0x141414); }

}  // namespace

void DrawEntity(Game& g, const SVehicle& e) {
  // Both numbers index the vehicle picture tables, so either one out of range skips the whole
  // vehicle.
  if (e.Graphic > kMaxGraphicNumber || e.RotorGraphic > kMaxGraphicNumber) return;
  DrawSurface& s = g.surface();
  const VehicleImages& v = g.gfx.vehicles;
  const Image& body = v.body[e.Graphic];
  const Image& rotor = v.rotor[e.RotorGraphic];
  const int sx = Round(e.X) - g.camera.CamX, sy = Round(e.Y) - g.camera.CamY;
  const int o = e.ShadowOffset;
  // R is half the larger picture's width plus height, times Scale, which is enough for any
  // rotation; a 64 by 64 body at Scale 1 gives R = 64. The left and top tests add the shadow
  // offset, so an off-screen vehicle whose shadow still shows is drawn.
  const int m = std::max(body.patternWidth + body.patternHeight, rotor.patternWidth + rotor.patternHeight);
  const int R = (m / 2) * e.Scale;
  if (!(sx + o + R > 0 && sx - R < s.Width() && sy + o + R > 0 && sy - R < s.Height())) return;

  const int a = DrawAngle(e.Heading), t = DrawAngle(e.TurretAngle + e.Heading);
  // Scale 2 gives 256, the size shots are drawn at.
  const int scale = e.Scale * 128;
  // F picks a frame within the block of FrameCount frames chosen by Hits: Frame 3, Hits 1 and
  // FrameCount 4 give 3 + 4 - 1 = 6. H, the hit count itself, is the frame of the other picture.
  const int F = Round(e.Frame) + e.Hits * e.FrameCount - 1;
  const int H = e.Hits;
  const Color c = ShadowColor(g);

  const bool wreck = (e.Flags & entity_flag::kWreck) != 0;
  // Class 14 swaps the frames of the two shadow pictures and turns the rotor shadow with the hull
  // rather than the turret.
  if ((IsStaticClass(e.Class) || IsFlyingClass(e.Class)) && !wreck) {
    const Image& bodyShadow = v.shadow[e.Graphic];
    const Image& rotorShadow = v.rotorShadow[e.RotorGraphic];
    if (e.Class == 14) {
      s.DrawImageRotatedTinted(bodyShadow, sx + o, sy + o, a, scale, c, H, blend::kDarken);
      s.DrawImageRotatedTinted(rotorShadow, sx + o, sy + o, a, scale, c, F, blend::kDarken);
    } else {
      s.DrawImageRotatedTinted(bodyShadow, sx + o, sy + o, a, scale, c, F, blend::kDarken);
      s.DrawImageRotatedTinted(rotorShadow, sx + o, sy + o, t, scale, c, H, blend::kDarken);
    }
  }

  // Only one branch below draws the vehicle itself. kShadowBlend wins over wreck, and a wreck uses
  // Frame alone, without the Hits block.
  if (e.Flags & entity_flag::kShadowBlend) {
    s.DrawImageRotatedTinted(body, sx, sy, a, scale, c, F, blend::kDarken);
    s.DrawImageRotatedTinted(rotor, sx, sy, t, scale, c, H, blend::kDarken);
  } else if (wreck) {
    s.DrawImageRotated(v.wreck[e.Graphic], sx, sy, a, scale, Round(e.Frame) - 1, blend::kAlpha);
  } else if (e.Class == 14 || (e.Flags & entity_flag::kAnimateWhenFiring)) {
    // Here the body shows frame H and the rotor picture frame F, the reverse of the last branch.
    // Only turret classes and class 10 turn the rotor with the turret.
    s.DrawImageRotated(body, sx, sy, a, scale, H, blend::kAlpha);
    if (IsTurretClass(e.Class) || e.Class == 10)
      s.DrawImageRotated(rotor, sx, sy, t, scale, F, blend::kAlpha);
    else if (e.Class == 14)
      s.DrawImageRotatedTinted(rotor, sx, sy, a, scale, 0x66884444, F, blend::kAddAlpha);
    else
      s.DrawImageRotatedTinted(rotor, sx, sy, a, scale, 0x88888888, F, blend::kAlpha);
  } else if (e.Class == 4 && e.RotorGraphic != 16 && e.Graphic != 0) {
    // Class 4 draws its rotor picture with a fixed tint whose alpha is applied, unless
    // RotorGraphic is 16 or Graphic is 0.
    s.DrawImageRotated(body, sx, sy, a, scale, F, blend::kAlpha);
    s.DrawImageRotatedTinted(rotor, sx, sy, t, scale, 0x44FFFFFF, H, blend::kAlpha | blend::kColorAlpha);
  } else {
    s.DrawImageRotated(body, sx, sy, a, scale, F, blend::kAlpha);
    s.DrawImageRotated(rotor, sx, sy, t, scale, H, blend::kAlpha);
  }
}

void DrawProjectile(Game& g, const Projectile& p) {
  const InterfaceImages& ui = g.gfx.ui;
  // ShotImage counts from 1, so 0 and anything past the loaded bullet pictures are rejected before
  // i indexes bullet and bulletShadow.
  if (p.ShotImage < 1 || p.ShotImage > ui.bullet.size()) return;
  DrawSurface& s = g.surface();
  const size_t i = p.ShotImage - 1u;
  const int x = Round(p.X) - g.camera.CamX, y = Round(p.Y) - g.camera.CamY;
  const int o = p.ShadowOffset;
  // The bullet pictures point down the screen.
  const int q = DrawAngle(p.Heading) + 128;
  // Shots always draw at size 256 and frame 0.
  s.DrawImageRotatedTinted(ui.bulletShadow[i], x + o, y + o, q, 256, ShadowColor(g), 0, blend::kDarken);
  s.DrawImageRotated(ui.bullet[i], x, y, q, 256, 0, blend::kAlpha);
}

void DrawEffect(Game& g, const Effect& e) {
  const InterfaceImages& ui = g.gfx.ui;
  // EffectKind counts from 1, like ShotImage.
  if (e.EffectKind < 1 || e.EffectKind > ui.explosion.size()) return;
  DrawSurface& s = g.surface();
  const size_t k = e.EffectKind - 1u;
  // AnimFrame counts from 1, and rounding ties to even, so AnimFrame 1.5 shows frame 0 and 2.5
  // shows frame 2.
  const int p = Round(e.AnimFrame - 1.0);
  // Effect positions are already whole numbers and need no rounding.
  const int x = e.X - g.camera.CamX, y = e.Y - g.camera.CamY;
  const int o = e.ShadowOffset;
  const int size = Round(e.Size);
  // Rings cast no shadow. Other shadows stay at size 256 whatever the effect's Size is.
  if (e.Style != kStyleRing)
    s.DrawImageRotatedTinted(ui.explosionShadow[k], x + o, y + o, e.Rotation, 256, ShadowColor(g), p, blend::kDarken);
  // A style other than these three draws only the shadow.
  switch (e.Style) {
    case kStyleAdditive:
      s.DrawImageRotatedTinted(ui.explosion[k], x, y, e.Rotation, size, 0xFFFFFF, p, blend::kAdd);
      break;
    case kStyleDarken:
      s.DrawImageRotated(ui.explosion[k], x, y, e.Rotation, size, p, blend::kDarken);
      break;
    case kStyleRing:
      s.DrawImageRotatedTinted(ui.explosion[k], x, y, e.Rotation, size, RingColor(e.Size, e.SizeLimit), p,
                               blend::kAddAlpha | blend::kColorAlpha);
      break;
    default:
      break;
  }
}

void DrawListPass(Game& g) {
  // Entries are drawn in list order, so each one covers those before it. An entry whose accessor
  // gives null is passed over.
  for (const DrawEntry* entry : g.world.drawList) {
    switch (entry->DrawKind) {
      case kDrawPlayer:
        DrawPlayerHelicopter(g);
        break;
      case kDrawEntity:
        if (const SVehicle* e = entry->Entity()) DrawEntity(g, *e);
        break;
      case kDrawProjectile:
        if (const Projectile* p = entry->Shot()) DrawProjectile(g, *p);
        break;
      case kDrawEffect:
        if (const Effect* e = entry->Fx()) DrawEffect(g, *e);
        break;
      default:
        break;
    }
  }
}

}  // namespace orbane
