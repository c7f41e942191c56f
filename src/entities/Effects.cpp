#include "entities/Effects.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundSources.h"
#include "shell/Game.h"
#include "world/Player.h"
#include "world/Rounding.h"
#include "world/Terrain.h"

namespace orbane {

namespace {

int32_t Round(double v) { return RoundToInt(v); }

struct KindRow {
  uint8_t frames;
  uint8_t style;
};
// Fire, the ring on water, smoke.
constexpr KindRow kKindTable[3] = {{10, kStyleAdditive}, {0, kStyleRing}, {10, kStyleDarken}};


}  // namespace

uint8_t ExplosionFrames(int kind) { return kind >= 1 && kind <= 3 ? kKindTable[kind - 1].frames : 0; }
uint8_t ExplosionStyle(int kind) { return kind >= 1 && kind <= 3 ? kKindTable[kind - 1].style : 0; }

namespace {

// AddEffect, with the draw entry of the effect of the same kind and height made just before it in
// the same burst (or null).
Effect* MakeEffect(Game& g, uint16_t kind, int32_t x, int32_t y, float startFrame, uint8_t frameLimit, uint8_t style,
                   uint16_t height, uint8_t rotation, float size, uint16_t sizeLimit, float growth,
                   DrawEntry* burstBelow) {
  Effect e;
  e.EffectKind = kind;
  e.X = x;
  e.Y = y;
  e.AnimFrame = startFrame;
  e.FrameLimit = frameLimit;
  e.Style = style;
  e.Rotation = rotation;
  e.Height = height;
  e.RoofBelow =
      static_cast<uint16_t>(RoofUnder(g.world, static_cast<float>(x), static_cast<float>(y), height));
  const int below = std::max<int>(TerrainHeightAt(g.terrain, x, y), e.RoofBelow);
  // Below the ground the offset wraps round and the shadow goes out of sight, which is what a
  // shadow under the surface should do.
  e.ShadowOffset = static_cast<uint16_t>((height - below) / 6);
  e.Size = size;
  e.SizeLimit = sizeLimit;
  e.Growth = growth;
  return AppendEffect(g.world, e, burstBelow);
}

Effect* MakeExplosion(Game& g, int kind, int32_t x, int32_t y, float startFrame, uint16_t height,
                      DrawEntry* burstBelow) {
  const auto rotation = static_cast<uint8_t>(g.random.Next(256));
  return MakeEffect(g, static_cast<uint16_t>(kind), x, y, startFrame, ExplosionFrames(kind), ExplosionStyle(kind),
                    height, rotation, 256.0f, 256, 0.0f, burstBelow);
}

}  // namespace

Effect* AddEffect(Game& g, uint16_t kind, int32_t x, int32_t y, float startFrame, uint8_t frameLimit, uint8_t style,
                  uint16_t height, uint8_t rotation, float size, uint16_t sizeLimit, float growth) {
  return MakeEffect(g, kind, x, y, startFrame, frameLimit, style, height, rotation, size, sizeLimit, growth, nullptr);
}

Effect* AddExplosionEffect(Game& g, int kind, int32_t x, int32_t y, float startFrame, uint16_t height) {
  return MakeExplosion(g, kind, x, y, startFrame, height, nullptr);
}

Effect* AddRingEffect(Game& g, int32_t x, int32_t y, uint16_t height, float size, uint16_t sizeLimit, float growth) {
  return AddEffect(g, kWaterRing, x, y, 1.0f, 1, ExplosionStyle(kWaterRing), height, 0, size, sizeLimit, growth);
}

Effect* ScatterExplosions(Game& g, int count, int kind, int spread, float x, float y, uint16_t height,
                          bool fullStartRange) {
  Effect* last = nullptr;
  const int frames = ExplosionFrames(kind);
  for (int i = 0; i < count; ++i) {
    // Whole degrees used as radians: the scatter is uneven, and that is how the debris looks.
    const double a = g.random.Next(360);
    const double r = g.random.Next(spread);
    const int32_t ex = Round(x + std::cos(a) * r);
    const int32_t ey = Round(y + std::sin(a) * r);
    const float start = static_cast<float>(g.random.Next(fullStartRange ? frames : frames / 2) + 1);
    // The explosions of a burst share their sort key, and nothing else moves while they are made:
    // each goes in right above the one before.
    last = MakeExplosion(g, kind, ex, ey, start, height, last != nullptr ? last->DrawEntry : nullptr);
  }
  return last;
}

void ExplosionSoundAt(Game& g, const Effect* effect) {
  if (effect != nullptr) PlacedOneShot(g, kExplosionSlot, effect->X, effect->Y);
}

void UpdateEffects(Game& g) {
  const float ff = g.shell.FrameFactor;
  g.world.effectList.Walk([&](Effect* e) {
    if (e->Growth != 0.0f) {
      e->Size += e->Growth * ff;
      if (e->Size > e->SizeLimit) RemoveEffect(g.world, e);
    } else {
      e->AnimFrame += ff / 2;
      if (e->AnimFrame > e->FrameLimit) RemoveEffect(g.world, e);
    }
  });
}

uint32_t RingColor(float size, uint16_t sizeLimit) {
  const double v = std::nearbyint(static_cast<double>(sizeLimit) / size * 83886080.0 + 285212671.0);
  // A ring that has not grown yet (size 0 or less) would make the quotient infinite or negative:
  // it is drawn fully transparent instead of with whatever an overflowing conversion gives.
  if (!std::isfinite(v) || v < 0 || v >= 9.2e18) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(v));
}

}  // namespace orbane
