// The landing on the beaches of Orbane Bay: droppers come ashore and let out walkers and mechs, the
// "reinforcements" from the north-west are nothing of the kind, the service crew on the home pad
// keeps the helicopter flying, and when it is over the link goes dark.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundSources.h"
#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "missions/MissionTables.h"
#include "shell/Game.h"
#include "world/Player.h"
#include "world/Weather.h"

namespace orbane {

namespace {

namespace pf = player_flag;
namespace ef = entity_flag;

// The phase lives in the weather's precipitation interval; its tick times the finale.
constexpr uint8_t kBeforeArrival = 0;
constexpr uint8_t kArrived = 1;
constexpr uint8_t kRecognised = 2;
constexpr uint8_t kFinaleFalling = 17;
constexpr uint8_t kFinaleDark = 18;

constexpr int32_t kScoreToSurvive = 49;
constexpr float kFullDarkness = 32.0f;
constexpr float kDarknessStep = 750.0f;  // ms per step of the falling dark

constexpr int32_t kServicePad = 1000;
constexpr int32_t kReinforcements[] = {190000, 191000, 192000, 193000, 194000};
constexpr int32_t kLeadReinforcement = 190000;
constexpr int32_t kReinforcementsEnter = 400;  // Y past which the column is on the screen's map
constexpr int32_t kFullMagazine = 1000;        // the reinforcements' ammunition before the first shot
constexpr int32_t kLateStarter = 11111;
constexpr int32_t kWanderer = 1;
constexpr float kLateStarterSpeed = 0.7f;

constexpr uint8_t kDropper = 112;
constexpr uint8_t kDropperAground = 113;
constexpr uint8_t kMachineGunner = 79, kRocketTeam = 80;
constexpr uint8_t kParkedGunner = 1;
constexpr uint8_t kWreckBoardable = 11;  // all twelve probe points on the deck

constexpr int32_t kNorthDropper = 30000, kEastDropper = 40000, kSouthDropper = 50000;
constexpr int32_t kWalkers[] = {60000, 61000};
constexpr int32_t kRearWalker = 70000;
constexpr int32_t kNorthHeavyMech = 80000;
constexpr int32_t kEastHeavyMech = 88000;
constexpr int32_t kRocketWalkers[] = {90000, 91000};
constexpr int32_t kEastWalker = 92000;
constexpr int32_t kRocketMechs[] = {88800, 88880};

// The service crew's work, as bits of ScriptStep.
constexpr int32_t kReload = 1, kRefuel = 2, kFixTank = 4, kRepair = 8;
constexpr uint32_t kFixTankTime = 10000, kRepairTime = 6000, kRefuelTime = 3000, kReloadTime = 3000;
constexpr float kRefuelBelow = 250000.0f;

int32_t Round(double v) { return static_cast<int32_t>(std::lrint(v)); }

uint8_t& Phase(Game& g) { return g.weather.PrecipitationInterval; }

bool IsDropper(const SVehicle& e) { return e.Graphic == kDropper; }
bool IsWreck(const SVehicle& e) { return (e.Flags & ef::kWreck) != 0; }

void DoorOpens(Game& g, const SVehicle& dropper) {
  PlaySoundPlaced(g.audio, "DropperDoorOpen", dropper.X, dropper.Y, g.player.PlayerX, g.player.PlayerY,
                  g.audio.SoundSources[0].Range);
}

// The engines of a dropper are the two entities numbered after it.
void StopEngines(Game& g, const SVehicle& dropper) {
  for (int32_t k = 1; k <= 2; ++k) {
    if (SVehicle* engine = FindEntity(g.world, dropper.Id + k)) {
      engine->Class = 0;
      engine->EngineSound = 0;
      engine->Flags &= static_cast<uint16_t>(~ef::kWake);
    }
  }
}

// Spawned things go where the rules say, moved onto the map if a dropper lay at its very edge.
SVehicle* SpawnAt(Game& g, TVehicle v, float x, float y, float heading) {
  const TPoint at = InsideMap(g, Round(x), Round(y));
  v.X = at.X == Round(x) ? x : static_cast<float>(at.X);
  v.Y = at.Y == Round(y) ? y : static_cast<float>(at.Y);
  v.Heading = heading;
  return AddEntity(g.world, v);
}

void SpawnBlocker(Game& g, float x, float y, float heading, uint16_t top, uint16_t bottom, uint16_t side) {
  TVehicle v = BlockerTemplate();
  v.BoxTop = top;
  v.BoxBottom = bottom;
  v.BoxLeft = v.BoxRight = side;
  v.LandingKind = 4;
  SpawnAt(g, v, x, y, heading);
}

void SpawnCargo(Game& g, TVehicle v, int32_t id, float x, float y, std::vector<TPoint> route) {
  v.Id = id;
  v.Checkpoints = std::move(route);
  v.CheckpointIndex = 0;
  const TPoint first = v.Checkpoints.front();
  v.DestX = first.X;
  v.DestY = first.Y;
  SpawnAt(g, v, x, y, v.Heading);
}

const std::vector<TPoint> kNorthRoute = {{9648, 3896}, {8856, 3344}, {8272, 2904}, {7552, 2848}, {7104, 3472},
                                         {6840, 3736}, {6928, 5080}, {7944, 5624}, {8856, 5016}};

std::vector<TPoint> EastRoute(int32_t firstY) {
  return {{14432, firstY}, {12808, 6904}, {8776, 6952},   {7944, 6712},   {7288, 5464},
          {6144, 8016},    {11088, 9624}, {12072, 11112}, {16408, 10840}, {16640, 9080}};
}

// What comes out of a dropper once it has come to rest on the beach, by the dropper's Id.
void Unload(Game& g, int32_t dropperId, float dx, float dy) {
  switch (dropperId) {
    case kNorthDropper:
      for (int k = 0; k < 2; ++k)
        SpawnCargo(g, WalkerTemplate(), kWalkers[k], dx - 130 + 100 * k, dy - 40, kNorthRoute);
      SpawnCargo(g, WalkerTemplate(), kRearWalker, dx - 110, dy + 40, kNorthRoute);
      SpawnCargo(g, HeavyMechTemplate(), kNorthHeavyMech, dx + 100, dy, kNorthRoute);
      break;
    case kEastDropper: {
      const int32_t y0 = Round(dy);
      for (int k = 0; k < 2; ++k)
        SpawnCargo(g, RocketWalkerTemplate(), kRocketWalkers[k], dx - 150 + 100 * k, dy - 40, EastRoute(y0 - 40));
      SpawnCargo(g, WalkerTemplate(), kEastWalker, dx - 110, dy + 40, EastRoute(y0 + 40));
      SpawnCargo(g, HeavyMechTemplate(), kEastHeavyMech, dx + 100, dy, EastRoute(y0));
      break;
    }
    case kSouthDropper:
      SpawnCargo(g, RocketMechTemplate(), kRocketMechs[0], dx + 120, dy + 20,
                 {{11920, 12848}, {11976, 10944}, {10000, 6576}, {9440, 4720}, {kRouteStop, kRouteStop}});
      SpawnCargo(g, RocketMechTemplate(), kRocketMechs[1], dx - 100, dy - 20,
                 {{11680, 13248}, {11656, 11104}, {9600, 6656}, {8232, 5128}, {kRouteStop, kRouteStop}});
      break;
    default:
      break;
  }
}

// The dropper has run aground: its bow door drops, its walls stand round the hold, the cargo walks out.
void ComeAshore(Game& g, SVehicle& dropper) {
  dropper.EngineSound = 0;
  DoorOpens(g, dropper);
  dropper.Class = 0;
  dropper.Graphic = kDropperAground;
  dropper.Flags |= ef::kInactive | ef::kLiesFlat;
  for (int32_t k = 1; k <= 2; ++k)
    if (SVehicle* engine = FindEntity(g.world, dropper.Id + k)) engine->Class = 0;
  // The dropper may be gone from the list's point of view once spawning starts: keep what we need.
  const float dx = dropper.X, dy = dropper.Y, heading = dropper.Heading;
  const int32_t id = dropper.Id;
  SpawnAt(g, DropperDoorTemplate(), dx, dy, heading);
  SpawnBlocker(g, dx, dy - 88, heading, 285, 169, 8);
  SpawnBlocker(g, dx, dy + 88, heading, 285, 169, 8);
  SpawnBlocker(g, dx + 220, dy, heading, 65, 0, 113);
  Unload(g, id, dx, dy);
}

void LandingStep(Game& g) {
  // A landing adds entities to the list: walk the ones that were there when the step began.
  std::vector<SVehicle*> all;
  for (SVehicle* e : g.world.entityList) all.push_back(e);
  for (SVehicle* e : all) {
    if ((e->Graphic == kMachineGunner || e->Graphic == kRocketTeam) && e->Scale == 0 &&
        FindEntity(g.world, e->SpeedLinkId) == nullptr) {
      // Its carrier is gone: it is put away for good, far from anything.
      const TPoint away = InsideMap(g, -100000, -100000);
      e->X = static_cast<float>(away.X);
      e->Y = static_cast<float>(away.Y);
      g.world.entityGrid.Moved(*e);
      e->Graphic = kParkedGunner;
      e->Class = 0;
      e->Weapon.Ammo = 0;
      continue;
    }
    if (!IsDropper(*e)) continue;
    if (IsWreck(*e)) {
      const SVehicle* engine = FindEntity(g.world, e->Id + 1);
      if (engine != nullptr && engine->Class != 0) {
        e->LandingKind = kWreckBoardable;
        StopEngines(g, *e);
      }
      if (e->DebrisCount == 1 && e->FiringSide == 0) {
        // The wreck has drifted onto the beach.
        e->DebrisCount = 0;
        e->Score = 0;
        DoorOpens(g, *e);
      }
    } else if (e->Agility == 0) {
      ComeAshore(g, *e);
    }
  }
}

struct Release {
  int32_t unit;
  int32_t dropper;
  int32_t line;  // from the dropper's X
  int32_t ammo;
};

constexpr Release kReleases[] = {
    {60000, kNorthDropper, -530, -1},  {61000, kNorthDropper, -400, -1}, {70000, kNorthDropper, -530, -1},
    {80000, kNorthDropper, -400, 680}, {88000, kEastDropper, -400, 680}, {90000, kEastDropper, -530, 48},
    {91000, kEastDropper, -400, 48},   {92000, kEastDropper, -530, -1},  {88800, kSouthDropper, -400, 200},
    {88880, kSouthDropper, -620, 200},
};

// Off the beach, a unit's guns are loaded and it starts to pick its way round obstacles.
void ReleaseStep(Game& g) {
  for (const Release& r : kReleases) {
    SVehicle* unit = FindEntity(g.world, r.unit);
    const SVehicle* dropper = FindEntity(g.world, r.dropper);
    if (unit == nullptr || dropper == nullptr || unit->AvoidMode != 0) continue;
    if (unit->X < dropper->X + static_cast<float>(r.line)) {
      unit->Weapon.Ammo = r.ammo;
      unit->AvoidMode = 3;
    }
  }
}

bool Landed(const Game& g) { return g.player.PlayerLanded && g.player.LandedOnId == kServicePad; }

bool Empty(const PlayerState& p) {
  const PlayerStart& full = p.HeaderCopy;
  return p.PrimaryWeapon.Ammo < full.PrimaryWeapon.Ammo || p.SecondaryWeapon.Ammo < full.SecondaryWeapon.Ammo ||
         p.SpecialCount < full.SpecialCount;
}

// The crew on the home pad: one request spoken, every need counted, the work done while the
// helicopter stays down.
void ServiceStep(Game& g) {
  MissionBookkeeping& m = g.mission;
  PlayerState& p = g.player;
  const uint32_t now = g.shell.FrameTick;
  const bool onPad = Landed(g);
  if (onPad && m.ScriptTimer == 0) {
    m.ScriptAux = 0;
    m.ScriptStep = 0;
    bool spoken = false;
    auto need = [&](int32_t work, uint32_t time, const char* request) {
      m.ScriptTimer = now;
      m.ScriptAux += static_cast<int32_t>(time);
      m.ScriptStep |= work;
      if (!spoken) Say(g, request, 1);
      spoken = true;
    };
    if (p.PlayerFlags & pf::kFuelLeak) need(kFixTank, kFixTankTime, "Try to fix the fuel tank!|Zkuste opravit tu nádrž!");
    if (p.Hits >= 2 && !spoken) need(kRepair, kRepairTime, "Try to fix me a bit!|Zkuste mě trochu opravit!");
    if (p.Fuel < kRefuelBelow) need(kRefuel, kRefuelTime, "Can you give me some fuel?|Můžete mi někde sehnat palivo?");
    if (Empty(p)) need(kReload, kReloadTime, "Quickly, reload me!|Rychle, nabijte mě!");
  } else if (onPad && now - m.ScriptTimer > static_cast<uint32_t>(m.ScriptAux)) {
    m.ScriptTimer = 0;
    if (m.ScriptStep & kReload) {
      p.PrimaryWeapon.Ammo = p.HeaderCopy.PrimaryWeapon.Ammo;
      p.SecondaryWeapon.Ammo = p.HeaderCopy.SecondaryWeapon.Ammo;
      p.SpecialCount = p.HeaderCopy.SpecialCount;
    }
    if (m.ScriptStep & kRefuel) p.Fuel = kFullTank;
    if (m.ScriptStep & (kFixTank | kRepair)) {
      p.Hits = 0;
      p.HitPoints = p.MaxHitPoints;
      p.PlayerFlags &= ~pf::kFuelLeak;
    }
    m.ScriptAux = 0;
    m.ScriptStep = 0;
    Say(g, "It's done!|Máš to tam!", 2);
    Say(g, "Thanks!|Díky!", 1);
  } else if (!onPad && m.ScriptTimer != 0) {
    m.ScriptTimer = 0;
    Say(g, "Wait! We're not done here!|Počkej! Ještě jsme neskončili!", 2);
  }
}

// The link goes dark: nothing more can be done, the world fades out and only voices are left.
void FinaleStep(Game& g) {
  MissionBookkeeping& m = g.mission;
  WeatherState& w = g.weather;
  const uint32_t now = g.shell.FrameTick;
  if (Phase(g) == kFinaleFalling) {
    w.Darkness = std::min(kFullDarkness, static_cast<float>(now - w.PrecipitationTick) / kDarknessStep);
    if (w.Darkness >= kFullDarkness) {
      Phase(g) = kFinaleDark;
      ClearProjectiles(g.world);
      ClearEffects(g.world);
      g.player.PlayerSpeed = 0;
      StopAllSoundsExcept(g.audio, {});
      g.player.LastSpecialTick = 0;
      g.text.MessageLog.clear();
      LoadTalk(g, "26f");
      w.PrecipitationTick = now;
    }
  }
  if (Phase(g) >= kFinaleFalling) {
    const size_t before = m.TalkQueue.size();
    TalkStep(g, 625, static_cast<int64_t>(now - w.PrecipitationTick));
    if (m.TalkQueue.size() < before && m.TalkQueue.empty()) Win(g);
  }
}

}  // namespace

void Mission26Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  PlayerState& p = g.player;
  const uint32_t now = g.shell.FrameTick;
  const uint32_t t = m.MissionTime;

  if (m.MissionScore >= kScoreToSurvive && Phase(g) < kFinaleFalling) {
    Say(g, "We've made it! WE'RE MADE IT! WE'RE ALIVE!!|Dokázali jsme to! MY JSME TO DOKÁZALI! PŘEŽILI JSME TO!!", 2);
    GrantAward(g, 23);
    Phase(g) = kFinaleFalling;
    g.weather.PrecipitationTick = now;
    g.instruments.LightsOn = false;
    g.instruments.NightVision = false;
    p.MaxSpeed = 0;
    m.TalkQueue.clear();
    p.PlayerFlags |= 0xFu | (1u << 13) | (1u << 14) | (1u << 16) | (1u << 18);
    // The battle is won and the link is going down: the fight must not go on and kill the pilot in
    // the dark while the voices tell him it is over, and take the won mission with him.
    p.StateBits |= kPlayerShotProof;
  }
  FinaleStep(g);

  const SVehicle* lead = FindEntity(g.world, kLeadReinforcement);
  if (Phase(g) == kBeforeArrival && lead != nullptr && lead->Y > kReinforcementsEnter) {
    Phase(g) = kArrived;
    Say(g,
        "       HOORAY! The reinforcements have arrived!!       Look to the north-west, Viror!       LOOK TO THE "
        "NORTH-WEST!!|       HURÁ! Dorazily posily!!       Podívejte se na severozápad, Ravav!       PODÍVEJTE SE "
        "NA SEVEROZÁPAD!!",
        2);
  }
  if (Phase(g) == kArrived) {
    for (int32_t id : kReinforcements) {
      const SVehicle* r = FindEntity(g.world, id);
      if (r == nullptr || r->Weapon.Ammo >= kFullMagazine) continue;
      Phase(g) = kRecognised;
      Say(g, "No! These are no reinforcements!! These are Mechs!|Ne! Tohle nejsou žádné posily!! Tohle jsou OBRy!", 1);
      break;
    }
  }

  if (!m.ScriptFlag) {
    // Our own losses do not count against the score in this battle.
    m.ScriptFlag = true;
    for (SVehicle* e : g.world.entityList)
      if (e->Score < 0) e->Score = 0;
  }

  if (t < 1500 && m.TalkQueue.empty() && Phase(g) < kFinaleFalling) LoadTalk(g, "26");
  if (Phase(g) < kFinaleFalling) TalkStep(g, 2500, t);

  if (g.cheats.FrozenWorld == 0) LandingStep(g);
  ReleaseStep(g);

  if (SVehicle* late = FindEntity(g.world, kLateStarter); late != nullptr && late->CruiseSpeed == 0) {
    late->CruiseSpeed = late->TurnSpeed = kLateStarterSpeed;
    if (SVehicle* wanderer = FindEntity(g.world, kWanderer)) {
      wanderer->Checkpoints = {{kRouteWander, kRouteWander}};
      wanderer->CheckpointIndex = 0;
      wanderer->DestX = 10000;
      wanderer->DestY = 9200;
    }
  }

  ServiceStep(g);
}

}  // namespace orbane
