#include "missions/MissionTables.h"

namespace orbane {

const std::array<int, kRuleAwardCount + 1> kAwardMission = {0,  1,  2,  3,  4,  5,  5,  6,  8,  10, 11, 12,
                                                            12, 13, 15, 16, 19, 20, 20, 21, 22, 24, 25, 26};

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

}  // namespace orbane
