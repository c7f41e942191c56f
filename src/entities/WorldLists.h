#pragma once
// The lists the running mission keeps, and the operations that create, find and remove records.
// A fresh WorldLists is an empty world; the game keeps one for the whole program.
#include <cstdint>
#include <functional>
#include <string>

#include "entities/EntityGrid.h"
#include "entities/OwningList.h"
#include "entities/Records.h"

namespace orbane {

class Random;
struct GraphicsState;
class GamePaths;
class DrawSurface;

using EntityList = OwningList<SVehicle, &SVehicle::Prev, &SVehicle::Next>;
using DrawList = OwningList<DrawEntry, &DrawEntry::Lower, &DrawEntry::Higher>;  // first = lowest
using ProjectileList = OwningList<Projectile, &Projectile::Older, &Projectile::Newer>;
using EffectList = OwningList<Effect, &Effect::Older, &Effect::Newer>;
using MissionCheckpointList = OwningList<MissionCheckpoint, &MissionCheckpoint::Older, &MissionCheckpoint::Newer>;
using PivotList = OwningList<PivotRecord, &PivotRecord::Older, &PivotRecord::Newer>;
using MenuItemList = OwningList<SOvl, &SOvl::Prev, &SOvl::Next>;

// What the list operations need from the rest of the game. Every member may be left empty: the
// lists then work on flat ground at tick 0 without windows, sounds or pictures (as the tests do).
struct WorldServices {
  // Lets the window system process pending messages; called first by every add operation.
  std::function<void()> processMessages;
  // Ground height at an integer world point.
  std::function<int(int32_t x, int32_t y)> terrainHeight;
  // The system's millisecond tick.
  std::function<uint32_t()> currentTick;
  // Silences the wave of engine-sound slot (1..50) and starts it looping.
  std::function<void(int slot)> startEngineSound;
  // Loads the pictures of graphics number n and rotor number m unless they are loaded already.
  std::function<void(int n, int m)> loadVehicleImages;
  Random* random = nullptr;
};

// The loader that AddEntity needs, built on the graphics tables. The references must outlive it.
std::function<void(int, int)> VehicleImageLoader(GraphicsState& gfx, const GamePaths& paths, DrawSurface& surface);

struct WorldLists {
  WorldServices services;
  // Set while the entity files of a mission are read; AddEntity then leaves sounds and pictures to
  // the loader.
  bool LoadingEntities = false;

  // Destruction order matters: records first, the draw list they point into last.
  DrawList drawList;
  EntityGrid entityGrid;  // files the entities of entityList by position
  EntityList entityList;
  ProjectileList projectileList;
  EffectList effectList;
  MissionCheckpointList missionCheckpointList;
  PivotList pivotList;
  MenuItemList menuItemList;

  WorldLists() = default;
  WorldLists(const WorldLists&) = delete;
  WorldLists& operator=(const WorldLists&) = delete;
  ~WorldLists();
};

// Entities. AddEntity takes every persistent field and both arrays from initial (its list links,
// DrawEntry, ShadowOffset, RoofBelow, Frame, Blocked and the three ticks are set here).
SVehicle* AddEntity(WorldLists& world, const TVehicle& initial);
void RemoveEntity(WorldLists& world, SVehicle* entity);
void ClearEntities(WorldLists& world);
SVehicle* FindEntity(const WorldLists& world, int32_t id);
// The destination an entity heads for when its route point at CheckpointIndex becomes current:
// a random point of WanderArea for a wander point, else the point itself. An index past the route
// (or an empty route) gives the entity's own position.
TPoint RouteDestination(WorldLists& world, const TVehicle& entity);

// Draw list.
float DrawKey(const DrawEntry& entry);
DrawEntry* AddDrawEntry(WorldLists& world, uint8_t kind, void* object);
void RemoveDrawEntry(WorldLists& world, DrawEntry* entry);
void ResortDrawEntry(WorldLists& world, DrawEntry* entry);
void ClearDrawList(WorldLists& world);
// The player's entry, made once at program start; its key is *playerAltitude.
DrawEntry* AddPlayerDrawEntry(WorldLists& world, float* playerAltitude);

// Projectiles and effects: the records are filled by their own add operations; these append a
// filled record at the newest end with its draw entry in place.
Projectile* AppendProjectile(WorldLists& world, const Projectile& initial);
void RemoveProjectile(WorldLists& world, Projectile* p);
void ClearProjectiles(WorldLists& world);
// With `sameKeyBelow`, the draw entry of an effect of the same sort key appended just before it
// with nothing changed in between: the new one's place is right above that one, where sorting it
// in from the top would stop.
Effect* AppendEffect(WorldLists& world, const Effect& initial, DrawEntry* sameKeyBelow = nullptr);
void RemoveEffect(WorldLists& world, Effect* e);
void ClearEffects(WorldLists& world);

// Mission checkpoints; Radius2 = radius squared (saturated).
MissionCheckpoint* AddMissionCheckpoint(WorldLists& world, int32_t x, int32_t y, int32_t radius, uint8_t flags);
void ClearMissionCheckpoints(WorldLists& world);

// Pivots: ShadowOffset, RoofBelow and Torn start at 0, the two spare fields at 1.0 and 1.
PivotRecord* AddPivot(WorldLists& world, float x, float y, float angle, float climbRate, uint16_t height,
                      uint8_t landed);
void ClearPivots(WorldLists& world);

// Menu items: TopIndex 1, no options, Extra 0.
SOvl* AddMenuItem(WorldLists& world, uint8_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  const std::string& caption, uint8_t align, uint8_t action, int32_t key, uint16_t itemIndex,
                  uint8_t flags);
SOvl* FindMenuItem(const WorldLists& world, int32_t key);
void RemoveMenuItem(WorldLists& world, SOvl* item);

// What the mission start clears, in its order: pivots, projectiles, effects, entities, checkpoints.
void ClearMissionLists(WorldLists& world);

}  // namespace orbane
