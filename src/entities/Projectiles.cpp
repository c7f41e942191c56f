#include "entities/Projectiles.h"

#include "shell/Game.h"

namespace orbane {

// Placeholders until the projectiles land.
Projectile* AddProjectile(Game&, int, int16_t, uint8_t, float, float, float, uint8_t, float, float, float, uint16_t,
                          uint16_t, uint8_t, uint8_t, uint8_t, uint8_t, int32_t, uint16_t) {
  return nullptr;
}
void UpdateProjectiles(Game&) {}
void DamagePlayer(Game&, int) {}
std::string HitCry(Game&) { return {}; }
std::string DeathCry(Game&) { return {}; }

}  // namespace orbane
