#pragma once
// Shots in flight: made by entities, by the player's weapons and by mission scripts; moved,
// steered and tested against entities, the player's helicopter and the ground each frame.
#include <cstdint>
#include <string>

namespace orbane {

class Game;
struct Projectile;
struct SVehicle;

// ShotFlags.
namespace shot_flag {
constexpr uint8_t kCluster = 0x01;
constexpr uint8_t kSeeker = 0x02;
constexpr uint8_t kNoEffect = 0x04;
constexpr uint8_t kRadarHidden = 0x08;
constexpr uint8_t kHoming = 0x10;
constexpr uint8_t kDropped = 0x20;
constexpr uint8_t kLevel = 0x40;
constexpr uint8_t kOwnSpeedOnly = 0x80;
}  // namespace shot_flag

// shooterGraphic -1: a script's shot, fired from exactly (x, y).
Projectile* AddProjectile(Game& game, int shooterGraphic, int16_t targetSide, uint8_t shotImage, float x, float y,
                          float heading, uint8_t shotSpeed, float homingTurn, float climb, float shooterSpeed,
                          uint16_t damage, uint16_t height, uint8_t blastCount, uint8_t blastKind,
                          uint8_t blastSpread, uint8_t shotFlags, int32_t targetId, uint16_t homingRange);
void UpdateProjectiles(Game& game);

// How far ahead of the shooter's centre (negative: behind) the shots of a shooter graphic leave;
// -1 (a script's shot) and unlisted graphics fire from the centre. A few graphics also jitter
// their shots sideways (AddProjectile).
int MuzzleDistance(int shooterGraphic);

// What a shot does to what it struck: cries, the hit sound, damage steps (an entity may be
// destroyed and removed) and the shot's own blast. The caller removes the shot afterwards.
void HitEntity(Game& game, SVehicle& entity, const Projectile& shot);
void HitPlayer(Game& game, const Projectile& shot);
// The shot's explosions where it is, and their sound.
void ShotBlast(Game& game, const Projectile& shot);

// The player's helicopter loses `points` hit points, taking damage steps (and going down) as a
// hit would.
void DamagePlayer(Game& game, int points);

// A cry in the language in use.
std::string HitCry(Game& game);
std::string DeathCry(Game& game);

}  // namespace orbane
