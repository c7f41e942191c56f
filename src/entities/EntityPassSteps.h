#pragma once
// The pieces of the entity pass that its files share. Not for the rest of the game: it calls
// through EntityPass.h.
#include <cstdint>

#include "entities/EntityPass.h"
#include "entities/Records.h"
#include "world/Rounding.h"

namespace orbane {

struct TerrainState;

namespace entity_pass {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// To the nearest integer, ties to even.
inline int32_t Round(double v) { return RoundToInt(v); }
// An angle brought into 0..360 degrees, as the records hold it.
float Wrapped(double a);
// Squared distance in doubles: world positions squared overflow 32 bits.
inline double Distance2(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  return dx * dx + dy * dy;
}
// Whether the entity's rounded position lies on the map's inner tiles, 1 .. size - margin - 1 on
// both axes (margin 1: the usual play area; margin 0: every tile but the first row and column).
bool InMap(const TerrainState& terrain, const TVehicle& e, int margin);
// A point of the entity's own frame (probe points, the smoke emitter) in the world, unrounded.
void OffsetToWorld(const TVehicle& e, TPoint local, float& wx, float& wy);
// The entity a link or target id names; none for 0 and for -1 (the player), which callers handle.
SVehicle* FindLinked(const Game& g, int32_t id);
// A squared sight range after nightfall: times `factor` with the searchlight on, divided by it
// without.
int64_t NightRange(const Game& g, int32_t range2, int factor);
// The player's helicopter stands on this entity.
bool PlayerStandsOn(const Game& g, const TVehicle& e);
// DirX and DirY from the heading.
void UpdateDirection(TVehicle& e);

// Step 23: pick a target, turn the turret, fire.
void TargetAndFire(Game& g, SVehicle& e);
// Step 26: run-ins with other entities. May remove e.
void Collide(Game& g, SVehicle& e, float headingBefore);
// DestroyEntity; true when the entity was removed from the list (the reference is then gone).
bool Destroy(Game& g, SVehicle& e, DestroyVariant variant);

}  // namespace entity_pass
}  // namespace orbane
