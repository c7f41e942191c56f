#pragma once
// The life of the mission's entities, once per frame: routes, steering, hunting, turrets, firing,
// water and land, crashes and collisions, and the end of an entity.
#include <array>
#include <cstdint>

namespace orbane {

class Game;
struct SVehicle;

enum class DestroyVariant : uint8_t { Shot, Crash, Collision };

constexpr int kGunSoundCount = 50;
constexpr uint8_t kDefaultGunWave = 20;  // "Gun_1_-_Musi_zustat_na_pozici_20"

// What the entity pass keeps between frames. Lives for the whole program: mission scripts may
// change the gun sounds, and the change stays.
struct EntityPassState {
  // Wave list position of the gun heard when an entity fires, by its EngineSound 1..50 (entry 0
  // is unused).
  std::array<uint8_t, kGunSoundCount + 1> GunSounds = [] {
    std::array<uint8_t, kGunSoundCount + 1> t{};
    t.fill(kDefaultGunWave);
    return t;
  }();
  // The walks that pair entities with each other or with shots (targets, avoidance, run-ins,
  // roofs, hits) look only at nearby entities through the spatial index. Off, every one of them
  // walks the whole list: the same results, slower, kept as the reference the index is checked
  // against.
  bool SpatialIndex = true;
};

// Signed difference a - b of two whole-degree angles, in -180..180.
float AngleDifference(float a, float b);

// The player's route through the mission's checkpoints: reaching the current one makes the next
// current (and a player already inside that one reaches it in the same frame).
void UpdateMissionCheckpoints(Game& game);
void UpdateEntities(Game& game);
// 0 free, 1 turn left, 2 turn right, 3 stop.
int AvoidObstacles(Game& game, SVehicle& entity);
// Debris, sounds, cries and score, then a wreck or nothing. May remove the entity from the list.
void DestroyEntity(Game& game, SVehicle& entity, DestroyVariant variant);
// The entity stays in the list as scenery: no side, no weapon, no id a script can find.
void MakeWreck(Game& game, SVehicle& entity);

}  // namespace orbane
