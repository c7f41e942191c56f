#include "entities/WorldLists.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/Random.h"
#include "world/GraphicsDb.h"

namespace orbane {

namespace {

void ProcessMessages(WorldLists& world) {
  if (world.services.processMessages) world.services.processMessages();
}

int32_t RandomBelow(WorldLists& world, int32_t n) {
  return world.services.random != nullptr ? world.services.random->Next(n) : 0;
}

uint32_t Now(WorldLists& world) { return world.services.currentTick ? world.services.currentTick() : 0; }

// Nearest integer, ties to even, kept inside the 32-bit range (positions far off the map or not
// numbers at all still give a point the terrain query can clamp).
int32_t RoundCoordinate(float v) {
  if (!std::isfinite(v)) return 0;
  const double r = std::nearbyint(static_cast<double>(v));
  if (r <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (r >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

int GroundHeight(WorldLists& world, float x, float y) {
  if (!world.services.terrainHeight) return 0;
  return world.services.terrainHeight(RoundCoordinate(x), RoundCoordinate(y));
}

bool IdTaken(const WorldLists& world, const SVehicle* self, int32_t id) {
  for (const SVehicle* e : world.entityList)
    if (e != self && e->Id == id) return true;
  return false;
}

}  // namespace

void MakeWeapon(WeaponRecord& weapon, int32_t ammo, uint8_t shotImage, uint8_t weaponTag, uint16_t damage,
                uint16_t reloadTime, int32_t fireRange, uint8_t aimCone, uint8_t spread, uint8_t blastCount,
                uint8_t blastKind, uint8_t blastSpread, uint8_t shotFlags, uint8_t shotSpeed, float homingTurn,
                uint16_t homingRange) {
  weapon.Ammo = ammo;
  weapon.ShotImage = shotImage;
  weapon.WeaponTag = weaponTag;
  weapon.Damage = damage;
  weapon.ReloadTime = reloadTime;
  weapon.FireRange2 = SquareSaturated(fireRange);
  weapon.AimCone = aimCone;
  weapon.Spread = spread;
  weapon.BlastCount = blastCount;
  weapon.BlastKind = blastKind;
  weapon.BlastSpread = blastSpread;
  weapon.ShotFlags = shotFlags;
  weapon.ShotSpeed = shotSpeed;
  weapon.HomingTurn = homingTurn;
  weapon.HomingRange = homingRange;
}

WeaponRecord MachineGun(int32_t ammo, uint8_t shotFlags) {
  WeaponRecord w;
  MakeWeapon(w, ammo, 1, 1, 30, 40, 400, 25, 25, 0, 0, 0, shotFlags, 20, 1.0f, 1000);
  return w;
}

int32_t SquareSaturated(int32_t r) {
  const int64_t sq = static_cast<int64_t>(r) * r;
  return sq > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(sq);
}

std::function<void(int, int)> VehicleImageLoader(GraphicsState& gfx, const GamePaths& paths, DrawSurface& surface) {
  return [&gfx, &paths, &surface](int n, int m) { LoadVehicleImages(gfx, paths, surface, n, m); };
}

WorldLists::~WorldLists() {
  // Records go before the draw list they point into (the member order sees to that); nothing else
  // to do, but clearing the draw list last keeps the objects' back references from dangling.
  ClearMissionLists(*this);
  menuItemList.Clear();
  ClearDrawList(*this);
}

// ---- Entities ----

TPoint RouteDestination(WorldLists& world, const TVehicle& e) {
  if (e.CheckpointIndex >= e.Checkpoints.size()) return TPoint{RoundCoordinate(e.X), RoundCoordinate(e.Y)};
  const TPoint p = e.Checkpoints[e.CheckpointIndex];
  if (p.X == kRouteWander || p.Y == kRouteWander) {
    const WanderRect& a = e.WanderArea;
    // The width is taken in 64 bits so that a rectangle spanning more than half the 32-bit range
    // cannot overflow; Random treats a non-positive width as 0.
    const int64_t w = static_cast<int64_t>(a.Right) - a.Left;
    const int64_t h = static_cast<int64_t>(a.Bottom) - a.Top;
    const int32_t rx = RandomBelow(world, static_cast<int32_t>(std::min<int64_t>(w, INT32_MAX)));
    const int32_t ry = RandomBelow(world, static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX)));
    return TPoint{static_cast<int32_t>(static_cast<int64_t>(a.Left) + rx),
                  static_cast<int32_t>(static_cast<int64_t>(a.Top) + ry)};
  }
  return p;
}

SVehicle* AddEntity(WorldLists& world, const TVehicle& initial) {
  SVehicle* e = world.entityList.Append(std::make_unique<SVehicle>());
  static_cast<TVehicle&>(*e) = initial;
  e->InUse = 1;
  e->DrawEntry = nullptr;
  e->ShadowOffset = 0;
  e->RoofBelow = 0;
  e->Frame = 1.0f;
  e->Blocked = 0;

  const int g = GroundHeight(world, e->X, e->Y);
  const bool ownAltitude = (e->Flags & entity_flag::kOwnAltitude) != 0;
  if (!ownAltitude && g + e->Clearance >= e->Altitude) e->Altitude = static_cast<uint16_t>(g + e->Clearance + 1);
  if (!ownAltitude && IsGroundClass(e->Class)) e->Altitude = static_cast<uint16_t>(g);
  // An entity that keeps its own altitude below the ground gets no shadow offset rather than a
  // wrapped one thousands of units away.
  const int shadow = (static_cast<int>(e->Altitude) - g) / 6;
  e->ShadowOffset = static_cast<uint16_t>(std::clamp(shadow, 0, 65535));

  const uint32_t now = Now(world);
  e->LastShotTick = static_cast<int32_t>(now + static_cast<uint32_t>(RandomBelow(world, e->Weapon.ReloadTime)));
  e->LastEmitTick = static_cast<int32_t>(now + static_cast<uint32_t>(RandomBelow(world, e->EmitterPeriod)));
  e->LastWakeTick = static_cast<int32_t>(now);

  // Wrapping addition: the wreck id is the largest value, and asking for it must not overflow.
  while (IdTaken(world, e, e->Id)) e->Id = static_cast<int32_t>(static_cast<uint32_t>(e->Id) + 1u);
  world.entityGrid.Added(*e);

  const TPoint dest = RouteDestination(world, *e);
  e->DestX = dest.X;
  e->DestY = dest.Y;

  if (!world.LoadingEntities) {
    if (e->EngineSound > 0 && world.services.startEngineSound) world.services.startEngineSound(e->EngineSound);
    if (world.services.loadVehicleImages) world.services.loadVehicleImages(e->Graphic, e->RotorGraphic);
  }

  e->DrawEntry = AddDrawEntry(world, kDrawEntity, e);
  ResortDrawEntry(world, e->DrawEntry);
  return e;
}

void RemoveEntity(WorldLists& world, SVehicle* entity) {
  if (entity == nullptr) return;
  entity->InUse = 0;
  world.entityGrid.Removed(*entity);
  RemoveDrawEntry(world, entity->DrawEntry);
  entity->DrawEntry = nullptr;
  world.entityList.Remove(entity);
}

void ClearEntities(WorldLists& world) {
  while (!world.entityList.Empty()) RemoveEntity(world, world.entityList.First());
}

SVehicle* FindEntity(const WorldLists& world, int32_t id) {
  if (SVehicle* found = nullptr; world.entityGrid.Find(id, found)) return found;
  for (SVehicle* e : world.entityList)
    if (e->Id == id) return e;
  return nullptr;
}

// ---- Draw list ----

namespace {

// The resort asks this of every entry it passes (a new effect passes hundreds), so it is kept
// where the compiler can fold it into the walk.
inline float KeyOf(const DrawEntry& entry) {
  switch (entry.DrawKind) {
    case kDrawPlayer:
      return entry.Object != nullptr ? *static_cast<const float*>(entry.Object) : 0.0f;
    case kDrawEntity: {
      const SVehicle* e = static_cast<const SVehicle*>(entry.Object);
      return (e->Flags & entity_flag::kLiesFlat) != 0 ? -1.0f : static_cast<float>(e->Altitude);
    }
    case kDrawProjectile:
      return static_cast<float>(static_cast<const Projectile*>(entry.Object)->Height);
    case kDrawEffect: {
      const Effect* fx = static_cast<const Effect*>(entry.Object);
      return fx->EffectKind == 2 ? -1.0f : static_cast<float>(fx->Height);
    }
    default:
      return 0.0f;
  }
}

}  // namespace

float DrawKey(const DrawEntry& entry) { return KeyOf(entry); }

DrawEntry* AddDrawEntry(WorldLists& world, uint8_t kind, void* object) {
  ProcessMessages(world);
  auto entry = std::make_unique<DrawEntry>();
  entry->DrawKind = kind;
  entry->Object = object;
  return world.drawList.Append(std::move(entry));
}

DrawEntry* AddPlayerDrawEntry(WorldLists& world, float* playerAltitude) {
  DrawEntry* e = AddDrawEntry(world, kDrawPlayer, playerAltitude);
  ResortDrawEntry(world, e);
  return e;
}

void RemoveDrawEntry(WorldLists& world, DrawEntry* entry) {
  if (entry == nullptr) return;
  entry->DrawKind = kDrawRemoved;
  world.drawList.Remove(entry);
}

// One step of an insertion sort: the entry sinks past its lower neighbours while their keys are
// higher, or else rises past its higher ones while theirs are lower. The rest of the list is not
// looked at (keys may change without a resort, so it need not be in order), which makes the place
// it stops at the first neighbour that holds it, found before it is moved there in one step.
void ResortDrawEntry(WorldLists& world, DrawEntry* e) {
  if (e == nullptr) return;
  const float key = KeyOf(*e);
  DrawEntry* below = e->Lower;
  if (below != nullptr && KeyOf(*below) > key) {
    do below = below->Lower;
    while (below != nullptr && KeyOf(*below) > key);
    world.drawList.MoveAfter(e, below);
    return;
  }
  DrawEntry* above = e->Higher;
  if (above != nullptr && KeyOf(*above) < key) {
    do above = above->Higher;
    while (above != nullptr && KeyOf(*above) < key);
    world.drawList.MoveBefore(e, above);
  }
}

void ClearDrawList(WorldLists& world) {
  // The objects still alive lose their entry with it, so none keeps a freed address.
  for (DrawEntry* d : world.drawList) {
    if (SVehicle* v = d->Entity()) v->DrawEntry = nullptr;
    if (Projectile* p = d->Shot()) p->DrawEntry = nullptr;
    if (Effect* fx = d->Fx()) fx->DrawEntry = nullptr;
  }
  while (!world.drawList.Empty()) RemoveDrawEntry(world, world.drawList.First());
}

// ---- Projectiles and effects ----

Projectile* AppendProjectile(WorldLists& world, const Projectile& initial) {
  auto record = std::make_unique<Projectile>(initial);
  record->DrawEntry = nullptr;
  Projectile* p = world.projectileList.Append(std::move(record));
  p->DrawEntry = AddDrawEntry(world, kDrawProjectile, p);
  ResortDrawEntry(world, p->DrawEntry);
  return p;
}

void RemoveProjectile(WorldLists& world, Projectile* p) {
  if (p == nullptr) return;
  RemoveDrawEntry(world, p->DrawEntry);
  world.projectileList.Remove(p);
}

void ClearProjectiles(WorldLists& world) {
  while (!world.projectileList.Empty()) RemoveProjectile(world, world.projectileList.First());
}

Effect* AppendEffect(WorldLists& world, const Effect& initial, DrawEntry* sameKeyBelow) {
  auto record = std::make_unique<Effect>(initial);
  record->DrawEntry = nullptr;
  Effect* fx = world.effectList.Append(std::move(record));
  fx->DrawEntry = AddDrawEntry(world, kDrawEffect, fx);
  if (sameKeyBelow != nullptr)
    world.drawList.MoveAfter(fx->DrawEntry, sameKeyBelow);
  else
    ResortDrawEntry(world, fx->DrawEntry);
  return fx;
}

void RemoveEffect(WorldLists& world, Effect* e) {
  if (e == nullptr) return;
  RemoveDrawEntry(world, e->DrawEntry);
  world.effectList.Remove(e);
}

void ClearEffects(WorldLists& world) {
  while (!world.effectList.Empty()) RemoveEffect(world, world.effectList.First());
}

// ---- Checkpoints, pivots, menu items ----

MissionCheckpoint* AddMissionCheckpoint(WorldLists& world, int32_t x, int32_t y, int32_t radius, uint8_t flags) {
  ProcessMessages(world);
  auto c = std::make_unique<MissionCheckpoint>();
  c->X = x;
  c->Y = y;
  c->Radius2 = SquareSaturated(radius);
  c->CheckpointFlags = flags;
  return world.missionCheckpointList.Append(std::move(c));
}

void ClearMissionCheckpoints(WorldLists& world) { world.missionCheckpointList.Clear(); }

PivotRecord* AddPivot(WorldLists& world, float x, float y, float angle, float climbRate, uint16_t height,
                      uint8_t landed) {
  ProcessMessages(world);
  auto p = std::make_unique<PivotRecord>();
  p->X = x;
  p->Y = y;
  p->Angle = angle;
  p->ClimbRate = climbRate;
  p->Height = static_cast<float>(height);
  p->Landed = landed;
  return world.pivotList.Append(std::move(p));
}

void ClearPivots(WorldLists& world) { world.pivotList.Clear(); }

SOvl* AddMenuItem(WorldLists& world, uint8_t kind, int32_t left, int32_t top, int32_t right, int32_t bottom,
                  const std::string& caption, uint8_t align, uint8_t action, int32_t key, uint16_t itemIndex,
                  uint8_t flags) {
  ProcessMessages(world);
  auto item = std::make_unique<SOvl>();
  item->ItemKind = kind;
  item->Left = left;
  item->Top = top;
  item->Right = right;
  item->Bottom = bottom;
  item->Caption = caption;
  item->Align = align;
  item->Action = action;
  item->Key = key;
  item->TopIndex = 1;
  item->ItemIndex = itemIndex;
  item->ItemFlags = flags;
  item->Extra = 0;
  return world.menuItemList.Append(std::move(item));
}

SOvl* FindMenuItem(const WorldLists& world, int32_t key) {
  for (SOvl* item : world.menuItemList)
    if (item->Key == key) return item;
  return nullptr;
}

void RemoveMenuItem(WorldLists& world, SOvl* item) { world.menuItemList.Remove(item); }

void ClearMissionLists(WorldLists& world) {
  ClearPivots(world);
  ClearProjectiles(world);
  ClearEffects(world);
  ClearEntities(world);
  ClearMissionCheckpoints(world);
}

}  // namespace orbane
