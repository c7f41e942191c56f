#pragma once
// Explosions, smoke puffs and rings on water: short-lived records that age each frame and are
// drawn by the draw list pass.
#include <cstdint>

namespace orbane {

class Game;
struct Effect;

// Effect kinds.
constexpr uint16_t kFireExplosion = 1;
constexpr uint16_t kWaterRing = 2;
constexpr uint16_t kSmokePuff = 3;

// Draw styles.
constexpr uint8_t kStyleAdditive = 1;
constexpr uint8_t kStyleDarken = 2;
constexpr uint8_t kStyleRing = 3;

// Animation frames and drawing style of effect kinds 1..3; other kinds give 0.
uint8_t ExplosionFrames(int kind);
uint8_t ExplosionStyle(int kind);

// The roof under (x, y) at height is searched among the entities and the shadow offset measured
// from it or from the ground, whichever is higher.
Effect* AddEffect(Game& game, uint16_t kind, int32_t x, int32_t y, float startFrame, uint8_t frameLimit, uint8_t style,
                  uint16_t height, uint8_t rotation, float size, uint16_t sizeLimit, float growth);
// The two forms the callers use: an explosion of kind k (size 256, no growth, random rotation)
// and a ring of kind 2.
Effect* AddExplosionEffect(Game& game, int kind, int32_t x, int32_t y, float startFrame, uint16_t height);
Effect* AddRingEffect(Game& game, int32_t x, int32_t y, uint16_t height, float size, uint16_t sizeLimit, float growth);

// count explosions of kind scattered round (x, y): each at a random whole number of radians and a
// random distance below spread, starting at a random frame in the first half of the animation
// (the whole animation with fullStartRange). Debris of destroyed things and the blasts of shots
// are made this way. Returns the last one made (none for count 0).
Effect* ScatterExplosions(Game& game, int count, int kind, int spread, float x, float y, uint16_t height,
                          bool fullStartRange = false);
// The explosion slot's one-shot, placed at the effect (nothing for none).
void ExplosionSoundAt(Game& game, const Effect* effect);

void UpdateEffects(Game& game);

// The colour of a ring: white, fading from its birth size towards its size limit. The fraction
// of the product spills into the colour bytes, which gives rings their faint tint.
uint32_t RingColor(float size, uint16_t sizeLimit);

}  // namespace orbane
