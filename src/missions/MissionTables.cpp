/*
 * Builds the fixed data that the mission rules draw on: the talk-file names of each mission, the
 * award table, the disturbance sequences, the mech patterns, and the TVehicle templates for units
 * that rules spawn. Each template function returns a new TVehicle by value, so a caller can change
 * it before use. Several templates start from another one and override only what differs: the
 * escort from the friendly helicopter, the rocket mech from the heavy mech, and the mission 26
 * units from LandingUnit. RaiderTemplate takes its per-draw stats from a private table and then
 * picks a weapon, a wander area and probe points by draw. Sight and avoidance are given as
 * distances and stored as their squares.
 */
#include "missions/MissionTables.h"

#include <algorithm>

namespace orbane {

// Indexed from 0 to kRuleAwardCount, so the array holds kRuleAwardCount + 1 entries. Entry 0 is 0,
// and the values never decrease along the array. Some values appear twice (5, 12, 20), so two
// neighbouring indices can map to the same number.
const std::array<int, kRuleAwardCount + 1> kAwardMission = {0,  1,  2,  3,  4,  5,  5,  6,  8,  10, 11, 12,
                                                            12, 13, 15, 16, 19, 20, 20, 21, 22, 24, 25, 26};

// Names to pass to LoadTalk, which turns each into "MISSIONS\Mission" + name + ".tlk". Missions 8
// and 11 share one file. Missions 16, 26 and 35 have two; if these are loaded in list order, the
// second file's lines queue behind the first's. Any mission not listed gets an empty list, so it
// has no talk.
std::vector<std::string_view> TalkFileNames(int mission) {
  switch (mission) {
    case 5: return {"5"};
    case 8: case 11: return {"8"};
    case 9: return {"9"};
    case 12: return {"12"};
    case 14: return {"14"};
    case 15: return {"15"};
    case 16: return {"16a", "16b"};
    case 17: return {"17"};
    case 18: return {"18"};
    case 19: return {"19"};
    case 20: return {"20"};
    case 23: return {"23"};
    case 24: return {"24"};
    case 26: return {"26", "26f"};
    case 27: return {"27"};
    case 35: return {"35a", "35b"};
    default: return {};
  }
}

// A one-hit, slow ground figure on side 1. The caller chooses only the picture. The hit points and
// box are fixed, and the four probe points sit at ±5 around the centre.
TVehicle PersonTemplate(uint8_t graphic) {
  TVehicle v;
  v.Graphic = graphic;
  v.Class = 11;
  v.HitsToDestroy = 1;
  v.FrameCount = 8;
  v.WreckFrameCount = 1;
  v.MaxHitPoints = v.HitPoints = 60;
  v.Heading = 90;
  v.CruiseSpeed = 1.0f;
  v.TurnSpeed = 1.0f;
  v.Agility = 2.0f;
  v.BodyHeight = 20;
  v.Altitude = 50;
  v.Weapon = MachineGun(0, 8);
  v.Flags = 0x60;
  v.BoxTop = v.BoxBottom = 5;
  v.BoxLeft = v.BoxRight = 6;
  v.LandingKind = 3;
  v.CollisionPoints = {{-5, -5}, {-5, 5}, {5, -5}, {5, 5}};
  v.Side = 1;
  v.AttackSide = 2;
  v.SightRange2 = SquareSaturated(1500);
  v.AvoidRange2 = SquareSaturated(75);
  v.LeavesWreck = 1;
  v.Scale = 3;
  v.AvoidMode = 3;
  return v;
}

// These values are the same as row 0 of kRaiderTable, including the wander area that
// RaiderTemplate gives draw 0. This template uses MachineGun(-1, 8), keeps the default Id,
// TargetId and route, and sets no Score. Changing the look or handling here does not change the
// raider built from draw 0.
TVehicle AlienHelicopterTemplate() {
  TVehicle v;
  v.Graphic = 9;
  v.Class = 2;
  v.HitsToDestroy = 1;
  v.FrameCount = 1;
  v.WreckFrameCount = 1;
  v.MaxHitPoints = v.HitPoints = 1000;
  v.CruiseSpeed = 12.0f;
  v.TurnSpeed = 12.0f;
  v.Agility = 0.3f;
  v.TurretRate = 1.5f;
  v.ScriptValue = 1.0f;
  v.BodyHeight = 48;
  v.Altitude = 512;
  v.Clearance = 10;
  v.Weapon = MachineGun(-1, 8);
  v.Flags = 0x1020;
  v.WanderArea = {5000, 5000, 5600, 6800};
  v.BoxTop = v.BoxBottom = 37;
  v.BoxLeft = v.BoxRight = 21;
  v.LandingKind = 4;
  v.CollisionPoints = {{-21, -37}, {-21, 37}, {21, -37}, {21, 37}};
  v.DebrisCount = 20;
  v.DebrisKind = 1;
  v.DebrisSpread = 40;
  v.Side = 2;
  v.AttackSide = 1;
  v.SightRange2 = SquareSaturated(500);
  v.AvoidRange2 = SquareSaturated(150);
  v.MuzzleOffset = 7;
  v.EngineSound = 6;
  v.Scale = 2;
  v.AvoidMode = 3;
  return v;
}

// A side 1 helicopter with the fixed Id 55555 and TargetId -1. Its single checkpoint is
// kRouteFollow in both coordinates. Its only probe point is the centre, unlike the escort built
// from it.
TVehicle FriendlyHelicopterTemplate() {
  TVehicle v;
  v.Graphic = 26;
  v.RotorGraphic = 7;
  v.Class = 4;
  v.HitsToDestroy = 7;
  v.FrameCount = 1;
  v.WreckFrameCount = 1;
  v.MaxHitPoints = v.HitPoints = 400;
  v.Heading = 135;
  v.CruiseSpeed = 9.0f;
  v.TurnSpeed = 9.0f;
  v.Agility = 0.2f;
  v.TurretRate = 1.0f;
  v.BodyHeight = 36;
  v.Id = 55555;
  v.TargetId = -1;
  v.NearRange = 1000;
  v.Altitude = 1848;
  v.Weapon = MachineGun(0, 8);
  v.Flags = 0x0304;
  v.Checkpoints = {{kRouteFollow, kRouteFollow}};
  v.WanderArea = {4000, 4000, 10400, 9600};
  v.BoxTop = 62;
  v.BoxBottom = 35;
  v.BoxLeft = v.BoxRight = 32;
  v.LandingKind = 4;
  v.CollisionPoints = {{0, 0}};
  v.DebrisCount = 20;
  v.DebrisKind = 1;
  v.DebrisSpread = 40;
  v.Side = 1;
  v.AttackSide = 2;
  v.SightRange2 = SquareSaturated(1500);
  v.AvoidRange2 = SquareSaturated(150);
  v.MuzzleOffset = 15;
  v.EngineSound = 5;
  v.Scale = 2;
  v.AvoidMode = 3;
  return v;
}

// A slow side 1 ground unit with Altitude 0. HitsToDisarm is 6, one below HitsToDestroy, so these
// two counts differ by one hit.
TVehicle TankTemplate() {
  TVehicle v;
  v.Graphic = 10;
  v.RotorGraphic = 3;
  v.Class = 3;
  v.HitsToDestroy = 7;
  v.HitsToDisarm = 6;
  v.FrameCount = 1;
  v.WreckFrameCount = 1;
  v.MaxHitPoints = v.HitPoints = 400;
  v.Heading = 220;
  v.CruiseSpeed = 2.0f;
  v.TurnSpeed = 1.0f;
  v.Agility = 1.2f;
  v.TurretRate = 1.1f;
  v.ScriptValue = 1.0f;
  v.BodyHeight = 48;
  v.Id = 3;
  v.TargetId = 0;
  v.NearRange = 2;
  v.Altitude = 0;
  MakeWeapon(v.Weapon, -1, 3, 1, 560, 800, 400, 25, 25, 0, 0, 0, 8, 20, 1.0f, 1000);
  v.Flags = 0x0320;
  v.WanderArea = {5500, 7000, 9000, 7500};
  v.BoxTop = 43;
  v.BoxBottom = 49;
  v.BoxLeft = v.BoxRight = 20;
  v.LandingKind = 4;
  v.CollisionPoints = {{20, -43}, {20, 49}, {-20, -43}, {-20, 49}};
  v.DebrisCount = 20;
  v.DebrisKind = 1;
  v.DebrisSpread = 40;
  v.Side = 1;
  v.AttackSide = 2;
  v.SightRange2 = SquareSaturated(500);
  v.AvoidRange2 = SquareSaturated(175);
  v.LeavesWreck = 1;
  v.EngineSound = 7;
  v.Scale = 2;
  v.AvoidMode = 3;
  return v;
}

// Keeps the friendly helicopter's picture, box, speeds and sound, and overrides the fields below.
// Its weapon, wander area, probe points, avoid range and muzzle offset are the same as raider draw
// 6's. kUtilityProbes repeats this probe list point for point, so an edit to one list should be
// copied to the other.
TVehicle EscortHelicopterTemplate() {
  TVehicle v = FriendlyHelicopterTemplate();
  v.Heading = 220;
  v.Id = 1;
  v.TargetId = 0;
  v.Altitude = 720;
  MakeWeapon(v.Weapon, 1500, 1, 1, 50, 60, 400, 25, 25, 0, 0, 0, 8, 20, 1.0f, 1000);
  v.Flags = 0x0220;
  v.WanderArea = {4720, 2000, 6640, 5224};
  v.CollisionPoints = {{0, 0},   {-24, -27}, {24, -27}, {0, -34}, {-24, 27}, {24, 27},
                       {-31, 0}, {31, 0},    {0, 34},   {-14, 61}, {14, 61}};
  v.AvoidRange2 = SquareSaturated(300);
  v.MuzzleOffset = 0;
  return v;
}

// Ten entries, all with the flag set.
const std::array<Disturbance, 10> kPowerCutDisturbances = {{
    {0, true}, {1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {18, true}, {6, true}, {13, true}, {14, true}}};

// Holds the same ten codes as the power-cut list, in the same order, each twice. Only the first
// two pairs (0 and 1) have the flag clear. The list then ends with 0 and 1 once with the flag set
// and once more with it clear.
const std::array<Disturbance, 24> kVolcanoDisturbances = {{
    {0, false}, {0, false}, {1, false}, {1, false}, {2, true},  {2, true},  {3, true},  {3, true},
    {4, true},  {4, true},  {5, true},  {5, true},  {18, true}, {18, true}, {6, true},  {6, true},
    {13, true}, {13, true}, {14, true}, {14, true}, {0, true},  {1, true},  {0, false}, {1, false}}};
// Unlike the other tables this one is not const, so it can be written at run time. Every entry
// starts with 1, followed by a string of '0' and '1' characters whose length differs from entry to
// entry.
std::array<MechPattern, 7> MechPatterns = {{
    {1, "000101110100011011"},
    {1, "010000000000000000000000000000000000"},
    {1, "000000000001000000"},
    {1, "000001000001010000"},
    {1, "000000000000000000000000010101010101010000000011111110000000000000000000"},
    {1, "00000000000000000000000000001010000000000000000000000000000000000000000000000000001010101"},
    {1, "0000000000000000000000000000000000010000000000000001110000000000000111110000000000011111110000000001111111110000000"
        "11111111111000000000000000000000000000000000000"},
}};

namespace {

// One row per raider draw, its fields in the table's order. Sight and avoid are plain distances
// that RaiderTemplate squares. Box uses the order top, bottom, left, right, which the comment on
// that field gives.
struct RaiderDraw {
  uint8_t graphic, rotor, kind;
  uint8_t hitsToDestroy, frames;
  int16_t hitPoints;
  float speed, agility;
  uint8_t bodyHeight;
  int32_t id;
  uint16_t box[4];  // top, bottom, left, right
  int32_t sight, avoid;
  int8_t muzzle;
  uint8_t engine, clearance;
};

// The seven draws, row by row as the raids were designed; the weapons and probe points follow below.
constexpr RaiderDraw kRaiderTable[kRaiderDraws] = {
    {9, 0, 2, 1, 1, 1000, 12, 0.3f, 48, 1, {37, 37, 21, 21}, 500, 150, 7, 6, 10},
    {25, 0, 2, 7, 1, 400, 22, 0.06f, 52, 30, {57, 57, 63, 63}, 1500, 150, 0, 8, 0},
    {145, 0, 2, 1, 2, 4200, 10, 0.3f, 48, 0, {61, 61, 45, 45}, 400, 150, 18, 6, 10},
    {5, 2, 4, 5, 1, 400, 12, 0.3f, 36, 1, {62, 35, 32, 32}, 1500, 150, 15, 5, 0},
    {121, 19, 4, 5, 1, 400, 12, 0.4f, 36, 1, {62, 35, 32, 32}, 1500, 150, 15, 5, 0},
    {161, 20, 4, 5, 1, 400, 13, 0.4f, 36, 1, {62, 35, 32, 32}, 1500, 150, 15, 5, 0},
    {26, 7, 4, 7, 1, 400, 9, 0.2f, 36, 1, {62, 35, 32, 32}, 1500, 300, 0, 5, 0},
};

// The utility helicopter's eleven probe points, as the power-cut escort has them.
const TCollisionPoints kUtilityProbes = {{0, 0},    {-24, -27}, {24, -27}, {0, -34},  {-24, 27}, {24, 27},
                                         {-31, 0},  {31, 0},    {0, 34},   {-14, 61}, {14, 61}};

}  // namespace

// Only the table row is clamped into 0..kRaiderDraws-1. The turret rate, weapon, wander area and
// probe points below test draw itself. For example, draw 9 reads row 6 but gets the default
// weapon, the default wander area and the single centre probe, not draw 6's.
TVehicle RaiderTemplate(int draw) {
  const RaiderDraw& d = kRaiderTable[std::clamp(draw, 0, kRaiderDraws - 1)];
  TVehicle v;
  v.Graphic = d.graphic;
  v.RotorGraphic = d.rotor;
  v.Class = d.kind;
  v.HitsToDestroy = d.hitsToDestroy;
  v.HitsToDisarm = 0;
  v.FrameCount = d.frames;
  v.WreckFrameCount = 1;
  v.MaxHitPoints = v.HitPoints = d.hitPoints;
  v.CruiseSpeed = v.TurnSpeed = d.speed;
  v.Agility = d.agility;
  // Draws 0 to 2 are the only ones with turret rate 1.5 and ScriptValue 1; every other draw gets
  // 1.0 and 0.
  const bool jetLike = draw <= 2;
  v.TurretRate = jetLike ? 1.5f : 1.0f;
  v.ScriptValue = jetLike ? 1.0f : 0.0f;
  v.BodyHeight = d.bodyHeight;
  v.Id = d.id;
  v.TargetId = -1;
  v.NearRange = 1000;
  v.Clearance = d.clearance;
  // Draws 3 and 4 have no case of their own and take the default weapon.
  switch (draw) {
    case 0:
      MakeWeapon(v.Weapon, -1, 1, 1, 30, 40, 400, 25, 25, 0, 0, 0, 8, 20, 1.0f, 1000);
      break;
    case 1:
      MakeWeapon(v.Weapon, -1, 1, 1, 50, 40, 400, 25, 25, 0, 0, 0, 8, 20, 1.0f, 1000);
      break;
    case 2:
      MakeWeapon(v.Weapon, -1, 1, 1, 15, 40, 800, 25, 25, 0, 0, 0, 8, 20, 1.0f, 1000);
      break;
    case 5:
      MakeWeapon(v.Weapon, 12, 2, 1, 800, 2000, 700, 10, 50, 5, 1, 24, 128, 14, 0.15f, 1000);
      break;
    case 6:
      MakeWeapon(v.Weapon, 1500, 1, 1, 50, 60, 400, 25, 25, 0, 0, 0, 8, 20, 1.0f, 1000);
      break;
    default:  // the scout and the prototype
      MakeWeapon(v.Weapon, 1470, 1, 1, 30, 40, 400, 25, 25, 0, 0, 0, 8, 20, 1.0f, 1000);
      break;
  }
  v.Flags = 0x0020;
  v.Checkpoints = {{kRouteFollow, kRouteFollow}};
  // Draws 3, 4 and 5, and any draw outside 0..2 and 6, share the last rectangle. It is the
  // friendly helicopter's wander area.
  v.WanderArea = draw == 0   ? WanderRect{5000, 5000, 5600, 6800}
                 : draw == 1 ? WanderRect{4000, 6000, 10000, 8000}
                 : draw == 2 ? WanderRect{5552, 3096, 9400, 6608}
                 : draw == 6 ? WanderRect{4720, 2000, 6640, 5224}
                             : WanderRect{4000, 4000, 10400, 9600};
  v.BoxTop = d.box[0];
  v.BoxBottom = d.box[1];
  v.BoxLeft = d.box[2];
  v.BoxRight = d.box[3];
  v.LandingKind = 4;
  // Draw 6 gets the eleven utility points, and draws 1, 3, 4 and 5 the centre alone. Draws 0 and 2
  // get four corners from the row's left and top edges. For draw 0 (left 21, top 37) that gives
  // (±21, ±37), the alien helicopter's points.
  if (draw == 6) {
    v.CollisionPoints = kUtilityProbes;
  } else if (draw == 1 || draw >= 3) {
    v.CollisionPoints = {{0, 0}};
  } else {
    const int32_t x = d.box[2], y = d.box[0];
    v.CollisionPoints = {{-x, -y}, {-x, y}, {x, -y}, {x, y}};
  }
  v.DebrisCount = 20;
  v.DebrisKind = 1;
  v.DebrisSpread = 40;
  v.Side = 2;
  v.AttackSide = 1;
  // Sight and avoidance are distances here; the record holds their squares.
  v.SightRange2 = SquareSaturated(d.sight);
  v.AvoidRange2 = SquareSaturated(d.avoid);
  // Each raider counts 1 toward the score and leaves no wreck. Neither comes from the table.
  v.Score = 1;
  v.LeavesWreck = 0;
  v.MuzzleOffset = d.muzzle;
  v.EngineSound = d.engine;
  v.Scale = 2;
  v.AvoidMode = 3;
  return v;
}

// Hunts the player from birth (TargetId kPlayerId) with NearRange 0. Its box is lopsided, top 57
// and bottom 30, so the probe corners sit at y = -57 and y = 30 rather than mirrored. LandingKind
// and AvoidMode are 0 here, where the helicopters above use 4 and 3.
TVehicle DragonflyTemplate() {
  TVehicle v;
  v.Graphic = 84;
  v.RotorGraphic = 17;
  v.Class = 14;
  v.HitsToDestroy = 1;
  v.FrameCount = 2;
  v.WreckFrameCount = 1;
  v.MaxHitPoints = v.HitPoints = 500;
  v.CruiseSpeed = 11.7f;
  v.TurnSpeed = 11.7f;
  v.Agility = 0.1f;
  v.TurretRate = 1.5f;
  v.ScriptValue = 1.0f;
  v.BodyHeight = 24;
  v.Id = 1;
  v.TargetId = kPlayerId;
  v.NearRange = 0;
  v.Clearance = 10;
  v.Weapon = MachineGun(0, 8);
  v.Flags = 0x1000;
  v.Checkpoints = {{kRouteFollow, kRouteFollow}};
  v.BoxTop = 57;
  v.BoxBottom = 30;
  v.BoxLeft = v.BoxRight = 80;
  v.LandingKind = 0;
  v.CollisionPoints = {{80, -57}, {-80, 30}, {80, 30}, {-80, -57}};
  v.DebrisCount = 10;
  v.DebrisKind = 1;
  v.DebrisSpread = 18;
  v.Side = 2;
  v.AttackSide = 1;
  v.SightRange2 = SquareSaturated(100);
  v.AvoidRange2 = SquareSaturated(150);
  v.Score = 1;
  v.LeavesWreck = 0;
  v.MuzzleOffset = 7;
  v.EngineSound = 16;
  v.Scale = 1;
  v.AvoidMode = 0;
  return v;
}

// --- The landing on the beaches (mission 26).

namespace {

// What every unit of the landing shares; a weapon with no ammunition stays silent until released.
TVehicle LandingUnit() {
  TVehicle v;
  v.Heading = 270;
  v.Side = 2;
  v.AttackSide = 1;
  v.Score = 1;
  v.LeavesWreck = 1;
  v.Clearance = 10;
  v.Altitude = 50;
  v.TargetId = 0;
  v.NearRange = 2;
  v.AvoidMode = 0;
  v.ScriptValue = 1.0f;
  v.FrameCount = 1;
  v.WreckFrameCount = 1;
  return v;
}

// Sets the four box edges and the landing kind together, so that each landing unit fills these in
// one call.
void Box(TVehicle& v, uint16_t top, uint16_t bottom, uint16_t left, uint16_t right, uint8_t kind) {
  v.BoxTop = top;
  v.BoxBottom = bottom;
  v.BoxLeft = left;
  v.BoxRight = right;
  v.LandingKind = kind;
}

// Four probe points at (±halfWidth, ±halfLength). Callers pass the box's left and top edges: the
// walker's box 35/35/36/36 gives Corners(v, 36, 35).
void Corners(TVehicle& v, int32_t halfWidth, int32_t halfLength) {
  v.CollisionPoints = {{halfWidth, -halfLength}, {halfWidth, halfLength}, {-halfWidth, -halfLength}, {-halfWidth, halfLength}};
}

// Sets the count, kind and spread of the debris left on destruction in one call.
void Debris(TVehicle& v, uint8_t count, uint8_t kind, uint8_t spread) {
  v.DebrisCount = count;
  v.DebrisKind = kind;
  v.DebrisSpread = spread;
}

}  // namespace

// Overrides the LandingUnit defaults with Side, AttackSide and Score 0, so it belongs to neither
// side and scores nothing. Its weapon arguments, debris, sight range and wander area are the same
// as the heavy mech's.
TVehicle DropperDoorTemplate() {
  TVehicle v = LandingUnit();
  v.Graphic = 155;
  v.HitsToDestroy = 1;
  v.HitsToDisarm = 1;
  v.FrameCount = 10;
  v.MaxHitPoints = v.HitPoints = 5000;
  v.Agility = 0.4f;
  v.TurretRate = 1.5f;
  v.BodyHeight = 36;
  v.Flags = 0x0308;
  MakeWeapon(v.Weapon, 0, 3, 1, 350, 120, 2000, 25, 25, 0, 0, 0, 0, 20, 1.0f, 1000);
  Box(v, 285, 201, 113, 113, 6);
  v.Id = 1;
  v.Altitude = 266;
  v.Side = 0;
  v.AttackSide = 0;
  v.Score = 0;
  Debris(v, 80, 1, 60);
  v.SightRange2 = SquareSaturated(2000);
  v.AvoidRange2 = SquareSaturated(200);
  v.MuzzleOffset = 33;
  v.Scale = 4;
  v.WanderArea = {4800, 3160, 6032, 5240};
  v.CollisionPoints = {{0, 0}};
  v.Checkpoints = {{0, 0}};
  return v;
}

// Starts from LandingUnit, but with picture 0, Clearance 0 in place of its 10, and no side or
// score. Its 216 body height is the tallest of these templates.
TVehicle BlockerTemplate() {
  TVehicle v = LandingUnit();
  v.Graphic = 0;
  v.HitsToDestroy = 1;
  v.MaxHitPoints = v.HitPoints = 150;
  v.BodyHeight = 216;
  v.Flags = 0x030A;
  MakeWeapon(v.Weapon, 0, 1, 1, 100, 500, 400, 25, 25, 0, 0, 0, 8, 20, 1.0f, 1000);
  v.Id = 1;
  v.Side = 0;
  v.AttackSide = 0;
  v.Score = 0;
  v.NearRange = 50;
  v.Clearance = 0;
  Debris(v, 20, 1, 40);
  v.SightRange2 = SquareSaturated(500);
  v.AvoidRange2 = SquareSaturated(150);
  v.Scale = 8;
  v.CollisionPoints = {{0, 0}};
  v.Checkpoints = {{0, 0}};
  return v;
}

// A side 2 ground unit with eight frames. Its probe corners follow the box, (±36, ±35).
TVehicle WalkerTemplate() {
  TVehicle v = LandingUnit();
  v.Graphic = 55;
  v.RotorGraphic = 9;
  v.Class = 3;
  v.HitsToDestroy = 1;
  v.HitsToDisarm = 1;
  v.FrameCount = 8;
  v.MaxHitPoints = v.HitPoints = 3000;
  v.CruiseSpeed = 1.2f;
  v.TurnSpeed = 0.8f;
  v.Agility = 0.5f;
  v.TurretRate = 1.0f;
  v.BodyHeight = 60;
  v.Flags = 0x4020;
  MakeWeapon(v.Weapon, 0, 1, 1, 30, 30, 400, 25, 25, 0, 0, 0, 8, 20, 1.0f, 1000);
  Box(v, 35, 35, 36, 36, 4);
  Debris(v, 25, 1, 50);
  v.SightRange2 = SquareSaturated(500);
  v.AvoidRange2 = SquareSaturated(200);
  v.MuzzleOffset = 30;
  v.EngineSound = 11;
  v.Scale = 2;
  v.WanderArea = {5040, 4416, 5760, 4984};
  Corners(v, 36, 35);
  return v;
}

// Carries the rocket weapon, ten frames and 4500 hit points, with probe corners (±38, ±45) from
// its box.
TVehicle RocketWalkerTemplate() {
  TVehicle v = LandingUnit();
  v.Graphic = 54;
  v.Class = 1;
  v.HitsToDestroy = 1;
  v.HitsToDisarm = 1;
  v.FrameCount = 10;
  v.MaxHitPoints = v.HitPoints = 4500;
  v.CruiseSpeed = 0.8f;
  v.TurnSpeed = 0.8f;
  v.Agility = 0.5f;
  v.TurretRate = 1.5f;
  v.BodyHeight = 96;
  v.Flags = 0x4020;
  MakeWeapon(v.Weapon, 0, 2, 1, 800, 2000, 1200, 180, 50, 5, 1, 24, 146, 14, 0.15f, 1000);
  Box(v, 45, 45, 38, 38, 4);
  Debris(v, 25, 1, 50);
  v.SightRange2 = SquareSaturated(500);
  v.AvoidRange2 = SquareSaturated(200);
  v.MuzzleOffset = 33;
  v.EngineSound = 13;
  v.Scale = 2;
  v.WanderArea = {4992, 3160, 5760, 3680};
  Corners(v, 38, 45);
  return v;
}

// The heaviest landing unit, with 7500 hit points and Scale 4 like the dropper door. Its Flags
// value differs from the walkers' by one bit.
TVehicle HeavyMechTemplate() {
  TVehicle v = LandingUnit();
  v.Graphic = 110;
  v.Class = 1;
  v.HitsToDestroy = 1;
  v.HitsToDisarm = 1;
  v.FrameCount = 10;
  v.MaxHitPoints = v.HitPoints = 7500;
  v.CruiseSpeed = 0.7f;
  v.TurnSpeed = 0.7f;
  v.Agility = 0.4f;
  v.TurretRate = 1.5f;
  v.BodyHeight = 132;
  v.Flags = 0x4120;
  MakeWeapon(v.Weapon, 0, 3, 1, 350, 120, 2000, 25, 25, 0, 0, 0, 0, 20, 1.0f, 1000);
  Box(v, 96, 96, 52, 52, 4);
  Debris(v, 80, 1, 60);
  v.SightRange2 = SquareSaturated(2000);
  v.AvoidRange2 = SquareSaturated(200);
  v.MuzzleOffset = 43;
  v.EngineSound = 13;
  v.Scale = 4;
  v.WanderArea = {4800, 3160, 6032, 5240};
  Corners(v, 52, 96);
  return v;
}

// Each pair is a Graphic and a RotorGraphic value. Mission 36's list is kRaiderTable's rows in
// order, mission 27's the alien and friendly helicopters, and mission 30's the dragonfly and the
// friendly helicopter. Missions not listed return an empty list.
std::vector<std::pair<int, int>> RuleSpawnPictures(int mission) {
  switch (mission) {
    case 26: return {{113, 0}, {155, 0}, {55, 9}, {54, 0}, {110, 0}};
    case 27: return {{9, 0}, {26, 7}};
    case 30: return {{84, 17}, {26, 7}};
    case 36: return {{9, 0}, {25, 0}, {145, 0}, {5, 2}, {121, 19}, {161, 20}, {26, 7}};
    default: return {};
  }
}

// Everything except the weapon comes from HeavyMechTemplate. The weapon arguments differ from the
// rocket walker's only in the fifth (650 against 2000) and the eighth (10 against 180).
TVehicle RocketMechTemplate() {
  TVehicle v = HeavyMechTemplate();
  MakeWeapon(v.Weapon, 0, 2, 1, 800, 650, 1200, 10, 50, 5, 1, 24, 146, 14, 0.15f, 1000);
  return v;
}

}  // namespace orbane
