#include "entities/Effects.h"

namespace orbane {

// Placeholders until the effects land.
uint8_t ExplosionFrames(int) { return 0; }
uint8_t ExplosionStyle(int) { return 0; }
Effect* AddEffect(Game&, uint16_t, int32_t, int32_t, float, uint8_t, uint8_t, uint16_t, uint8_t, float, uint16_t, float) {
  return nullptr;
}
Effect* AddExplosionEffect(Game&, int, int32_t, int32_t, float, uint16_t) { return nullptr; }
Effect* AddRingEffect(Game&, int32_t, int32_t, uint16_t, float, uint16_t, float) { return nullptr; }
void UpdateEffects(Game&) {}

}  // namespace orbane
