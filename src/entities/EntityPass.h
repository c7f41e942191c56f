#pragma once
// The life of the mission's entities, once per frame: routes, steering, hunting, turrets, firing,
// water and land, crashes and collisions, and the end of an entity.
#include <cstdint>

namespace orbane {

class Game;
struct SVehicle;

enum class DestroyVariant : uint8_t { Shot, Crash, Collision };

// Signed difference a - b of two whole-degree angles, in -180..180.
float AngleDifference(float a, float b);

void UpdateMissionCheckpoints(Game& game);
void UpdateEntities(Game& game);
// 0 free, 1 turn left, 2 turn right, 3 stop.
int AvoidObstacles(Game& game, SVehicle& entity);
// May remove the entity from the list.
void DestroyEntity(Game& game, SVehicle& entity, DestroyVariant variant);
void MakeWreck(Game& game, SVehicle& entity);

}  // namespace orbane
