#pragma once
// Explosions, smoke puffs and rings on water: short-lived records that age each frame and are
// drawn by the draw list pass.
#include <cstdint>

namespace orbane {

class Game;
struct Effect;

// Animation frames and drawing style of effect kinds 1..3; other kinds give 0.
uint8_t ExplosionFrames(int kind);
uint8_t ExplosionStyle(int kind);

Effect* AddEffect(Game& game, uint16_t kind, int32_t x, int32_t y, float startFrame, uint8_t frameLimit, uint8_t style,
                  uint16_t height, uint8_t rotation, float size, uint16_t sizeLimit, float growth);
// The two forms the callers use: an explosion of kind k (size 256, no growth, random rotation)
// and a ring of kind 2.
Effect* AddExplosionEffect(Game& game, int kind, int32_t x, int32_t y, float startFrame, uint16_t height);
Effect* AddRingEffect(Game& game, int32_t x, int32_t y, uint16_t height, float size, uint16_t sizeLimit, float growth);

void UpdateEffects(Game& game);

}  // namespace orbane
