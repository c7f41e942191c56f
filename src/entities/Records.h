#pragma once
// The records of the running world: entities, their weapons, shots in flight, explosions and puffs,
// the mission's checkpoint route, cable pivots, menu items and the draw list that orders them.
// Field names, types and order follow the game's own records, so the mission files map onto them.
#include <cstdint>
#include <string>
#include <vector>

namespace orbane {

struct DrawEntry;

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};
// Route points and collision probe points; each entity owns its two arrays.
using TCheckPoints = std::vector<TPoint>;
using TCollisionPoints = std::vector<TPoint>;

// Route point codes.
constexpr int32_t kRouteWander = -1;  // X or Y: a random point of WanderArea
constexpr int32_t kRouteFollow = -2;  // X: follow TargetId; Y refines the aim point
constexpr int32_t kRouteStop = -3;    // X: stop while current

struct WeaponRecord {
  uint8_t WeaponTag = 0;
  uint16_t Damage = 0;
  uint16_t ReloadTime = 0;
  int32_t Ammo = 0;
  int32_t FireRange2 = 0;
  uint8_t ShotImage = 0;
  uint8_t AimCone = 0;
  uint8_t Spread = 0;
  uint8_t BlastCount = 0;
  uint8_t BlastKind = 0;
  uint8_t BlastSpread = 0;
  uint8_t ShotFlags = 0;
  uint8_t ShotSpeed = 0;
  float HomingTurn = 0;
  uint16_t HomingRange = 0;
  bool operator==(const WeaponRecord&) const = default;
};

// Fills every named field of weapon; FireRange2 = fireRange squared (saturated rather than wrapped,
// so a huge range never turns into a negative one that never fires).
void MakeWeapon(WeaponRecord& weapon, int32_t ammo, uint8_t shotImage, uint8_t weaponTag, uint16_t damage,
                uint16_t reloadTime, int32_t fireRange, uint8_t aimCone, uint8_t spread, uint8_t blastCount,
                uint8_t blastKind, uint8_t blastSpread, uint8_t shotFlags, uint8_t shotSpeed, float homingTurn,
                uint16_t homingRange);
// The machine gun that scripts give most helicopters.
WeaponRecord MachineGun(int32_t ammo, uint8_t shotFlags);
// r * r in 32 bits, saturated at the largest value.
int32_t SquareSaturated(int32_t r);

// EntityFlags.
namespace entity_flag {
constexpr uint16_t kHomingIgnores = 0x0001;
constexpr uint16_t kOwnAltitude = 0x0002;
constexpr uint16_t kRadarBright = 0x0004;
constexpr uint16_t kRadarHidden = 0x0008;
constexpr uint16_t kInactive = 0x0010;
constexpr uint16_t kCrew = 0x0020;
constexpr uint16_t kLiesFlat = 0x0040;
constexpr uint16_t kEngineOff = 0x0080;
constexpr uint16_t kCollisionProof = 0x0100;
constexpr uint16_t kShotProof = 0x0200;
constexpr uint16_t kShadowBlend = 0x0400;
constexpr uint16_t kHitInBand = 0x0800;
constexpr uint16_t kWake = 0x1000;
constexpr uint16_t kWreck = 0x2000;
constexpr uint16_t kWalking = 0x4000;
constexpr uint16_t kAnimateWhenFiring = 0x8000;
}  // namespace entity_flag

// Movement class sets.
constexpr bool IsStaticClass(uint8_t c) { return c == 0; }
constexpr bool IsGroundClass(uint8_t c) {
  return c == 1 || c == 3 || c == 5 || c == 8 || c == 10 || c == 11 || c == 13;
}
constexpr bool IsFlyingClass(uint8_t c) { return c == 2 || c == 4 || c == 9 || c == 12 || c == 14; }
constexpr bool IsBoatClass(uint8_t c) { return c == 5 || c == 6 || c == 8 || c == 13; }
constexpr bool IsSinkingClass(uint8_t c) { return c == 1 || c == 3 || c == 7 || c == 10 || c == 11; }
constexpr bool IsObstacleAwareClass(uint8_t c) { return IsSinkingClass(c); }
constexpr bool IsTurretClass(uint8_t c) { return c == 3 || c == 7 || c == 8 || c == 9; }
constexpr bool IsRotorClass(uint8_t c) { return c == 4 || c == 10; }
constexpr bool IsCreatureClass(uint8_t c) { return c == 11 || c == 13 || c == 14; }
constexpr bool IsWalkerClass(uint8_t c) { return c == 11 || c == 12 || c == 13; }

constexpr int32_t kWreckId = 2147483647;  // a wreck that can no longer be found
constexpr int32_t kPlayerId = -1;         // link and target value meaning the player's helicopter

struct WanderRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  bool operator==(const WanderRect&) const = default;
};

// One entity. A plain value (as the entity files hold it) until AddEntity puts it in the list.
struct TVehicle {
  uint8_t InUse = 0;
  ::orbane::DrawEntry* DrawEntry = nullptr;  // owned by the draw list
  uint8_t Graphic = 0;
  uint8_t RotorGraphic = 0;
  uint8_t Class = 0;
  uint8_t Hits = 0;
  uint8_t HitsToDestroy = 0;
  uint8_t HitsToDisarm = 0;
  uint8_t FrameCount = 0;
  uint8_t WreckFrameCount = 0;
  uint16_t BodyHeight = 0;
  uint16_t Flags = 0;
  float X = 0, Y = 0;
  float DirX = 0, DirY = 0;
  uint32_t SpareA = 0;
  float Speed = 0;
  float Heading = 0;
  float TurnRate = 0;
  uint32_t SpareB = 0, SpareC = 0;
  float TurretAngle = 0;
  float Frame = 0;
  float ScriptValue = 0;
  uint8_t FiringSide = 0;
  int32_t LastShotTick = 0;
  WeaponRecord Weapon;
  int16_t MaxHitPoints = 0;
  int16_t HitPoints = 0;
  int32_t Id = 0;
  int32_t SpeedLinkId = 0;
  int32_t HeadingLinkId = 0;
  int32_t TargetId = 0;
  int32_t NearRange = 0;
  uint16_t ShadowOffset = 0;
  uint16_t RoofBelow = 0;
  uint16_t Altitude = 0;
  uint8_t Clearance = 0;
  uint16_t BoxTop = 0, BoxBottom = 0, BoxLeft = 0, BoxRight = 0;
  uint8_t LandingKind = 0;
  TCollisionPoints CollisionPoints;
  float CruiseSpeed = 0;
  float TurnSpeed = 0;
  float Agility = 0;
  float TurretRate = 0;
  WanderRect WanderArea;
  int32_t DestX = 0, DestY = 0;
  uint8_t CheckpointIndex = 0;
  TCheckPoints Checkpoints;
  uint8_t DebrisCount = 0;
  uint8_t DebrisKind = 0;
  uint8_t DebrisSpread = 0;
  int16_t Side = 0;
  int16_t AttackSide = 0;
  int32_t SightRange2 = 0;
  int32_t AvoidRange2 = 0;
  int8_t Score = 0;
  uint8_t LeavesWreck = 0;
  int8_t MuzzleOffset = 0;
  int32_t EmitterX = 0, EmitterY = 0;
  uint8_t EmitterKind = 0;
  uint16_t EmitterPeriod = 0;
  int32_t LastEmitTick = 0;
  int32_t LastWakeTick = 0;
  int8_t EngineSound = 0;
  uint8_t Scale = 0;
  uint8_t AvoidMode = 0;
  uint8_t Blocked = 0;
};

// An entity in the entity list. Its address stays the same while it lives.
struct SVehicle : TVehicle {
  SVehicle* Prev = nullptr;
  SVehicle* Next = nullptr;
  // Kept by the list operations for the spatial index: the place in the list's order (it grows
  // with every entity added, so sorting by it gives the order of a walk of the list) and the cell
  // the entity is filed under.
  uint64_t ListSerial = 0;
  int32_t GridCell = -1;
};

// Draw kinds.
constexpr uint8_t kDrawPlayer = 0;
constexpr uint8_t kDrawEntity = 1;
constexpr uint8_t kDrawProjectile = 2;
constexpr uint8_t kDrawEffect = 3;
constexpr uint8_t kDrawRemoved = 255;

struct Projectile;
struct Effect;

struct DrawEntry {
  uint8_t DrawKind = 0;
  // The entity, projectile or effect; for the player, the player's altitude (a float), which is
  // the entry's sort key.
  void* Object = nullptr;
  DrawEntry* Lower = nullptr;
  DrawEntry* Higher = nullptr;

  SVehicle* Entity() const { return DrawKind == kDrawEntity ? static_cast<SVehicle*>(Object) : nullptr; }
  Projectile* Shot() const { return DrawKind == kDrawProjectile ? static_cast<Projectile*>(Object) : nullptr; }
  ::orbane::Effect* Fx() const { return DrawKind == kDrawEffect ? static_cast<::orbane::Effect*>(Object) : nullptr; }
};

struct Projectile {
  ::orbane::DrawEntry* DrawEntry = nullptr;
  uint8_t ShotImage = 0;
  uint16_t Damage = 0;
  int32_t HomingRange2 = 0;
  uint8_t Locked = 0;
  float X = 0, Y = 0;
  float Heading = 0;
  float Speed = 0;
  float HomingTurn = 0;
  float VelX = 0, VelY = 0;
  float ClimbRate = 0;
  uint16_t ShadowOffset = 0;
  uint16_t RoofBelow = 0;
  uint16_t Height = 0;
  int16_t TargetSide = 0;
  uint8_t BlastCount = 0, BlastKind = 0, BlastSpread = 0;
  uint8_t ShotFlags = 0;
  int32_t TargetId = 0;
  Projectile* Older = nullptr;
  Projectile* Newer = nullptr;
};

struct Effect {
  ::orbane::DrawEntry* DrawEntry = nullptr;
  uint16_t EffectKind = 0;
  int32_t X = 0, Y = 0;
  float AnimFrame = 0;
  uint8_t FrameLimit = 0;
  uint8_t Style = 0;
  uint8_t Rotation = 0;
  uint16_t Height = 0;
  uint16_t ShadowOffset = 0;
  uint16_t RoofBelow = 0;
  float Size = 0;
  float Growth = 0;
  uint16_t SizeLimit = 0;
  Effect* Older = nullptr;
  Effect* Newer = nullptr;
};

// CheckpointFlags.
constexpr uint8_t kCheckpointCurrent = 0x04;
constexpr uint8_t kCheckpointReached = 0x40;
constexpr uint8_t kCheckpointRadarOnlyCurrent = 0x80;

struct MissionCheckpoint {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Radius2 = 0;
  uint8_t CheckpointFlags = 0;
  MissionCheckpoint* Older = nullptr;
  MissionCheckpoint* Newer = nullptr;
};

struct PivotRecord {
  float X = 0, Y = 0;
  float Angle = 0;
  float ClimbRate = 0;
  float SpareFloat = 1.0f;
  uint8_t SpareByte = 1;
  uint16_t ShadowOffset = 0;
  uint16_t RoofBelow = 0;
  float Height = 0;
  uint8_t Landed = 0;
  uint8_t Torn = 0;
  PivotRecord* Older = nullptr;
  PivotRecord* Newer = nullptr;
};

// Menu item kinds.
constexpr uint8_t kItemButton = 1;
constexpr uint8_t kItemTextEntry = 2;
constexpr uint8_t kItemCheckBox = 3;
constexpr uint8_t kItemLabel = 4;
constexpr uint8_t kItemList = 5;
constexpr uint8_t kItemPanel = 6;
constexpr uint8_t kItemKeyBinding = 7;

struct TOvl {
  uint8_t ItemKind = 0;
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  uint8_t Action = 0;
  std::string Caption;
  uint8_t Align = 0;
  int32_t Key = 0;
  std::vector<std::string> Options;
  uint16_t TopIndex = 1;
  uint16_t ItemIndex = 0;
  uint8_t ItemFlags = 0;
  uint8_t Extra = 0;
};

struct SOvl : TOvl {
  SOvl* Prev = nullptr;
  SOvl* Next = nullptr;
};

}  // namespace orbane
