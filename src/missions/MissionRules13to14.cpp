// The hunt for the cargo train with the Extinguisher aboard, and the cable laid across the rontahs'
// plain to the station.
#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "missions/MissionTables.h"
#include "shell/Game.h"
#include "world/Player.h"

namespace orbane {

namespace {

namespace pf = player_flag;

// Mission 13.
constexpr int32_t kTrain = 1000;
constexpr int32_t kCargo = 1001;  // the Extinguisher: if it goes, so does everything round it
constexpr int32_t kGuards[] = {1, 2, 3};
constexpr int32_t kHomeZone = 999;
constexpr float kTrainEscapes = 800;  // west of this X the train is out of reach
constexpr int32_t kScoreGoal = 100;

// Mission 14.
constexpr int32_t kConnector = 1;     // where the first pivot must go
constexpr int32_t kKate = 2000;
constexpr int32_t kWalkingKate = 1;   // Kate on her way into the station (a later Id if taken)
constexpr float kCableEndX = 24600, kCableEndY = 3200;
constexpr float kPlantTolerance = 6;  // a pivot this close on both axes is in the socket
constexpr uint8_t kRontah = 60;
constexpr double kTearRange2 = 3000;       // a rontah this close (squared) tears the pivot's cable
constexpr double kTornNearby2 = 160000;    // a torn pivot within 400 is the pilot's doing
constexpr double kBoarding2 = 4000;
// The passenger counter: 0 before Kate is met, 1 while she walks to the helicopter, 2 aboard.
constexpr uint8_t kKateWalking = 1;
constexpr uint8_t kKateAboard = 2;

int32_t Round(double v) { return static_cast<int32_t>(std::lrint(v)); }

double Distance2(const Game& g, float x, float y) {
  const double dx = g.player.PlayerX - x, dy = g.player.PlayerY - y;
  return dx * dx + dy * dy;
}

bool PlantedNear(const PivotRecord& pivot, float x, float y) {
  return pivot.Landed != 0 && std::fabs(pivot.X - x) <= kPlantTolerance && std::fabs(pivot.Y - y) <= kPlantTolerance;
}

void SpawnKate(Game& g, float x, float y, int32_t id, int32_t target, int16_t side, TPoint routePoint, float speed) {
  TVehicle v = PersonTemplate(31);
  const TPoint at = InsideMap(g, Round(x), Round(y));
  v.X = at.X == Round(x) ? x : static_cast<float>(at.X);
  v.Y = at.Y == Round(y) ? y : static_cast<float>(at.Y);
  v.Id = id;
  v.TargetId = target;
  v.Side = side;
  v.Checkpoints = {routePoint};
  if (speed > 0) v.CruiseSpeed = v.TurnSpeed = speed;
  AddEntity(g.world, v);
}

}  // namespace

void Mission13Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  PlayerState& p = g.player;
  for (int32_t id : kGuards) {
    SVehicle* guard = FindEntity(g.world, id);
    if (guard == nullptr || guard->HitPoints == guard->MaxHitPoints) continue;
    MarkObjectiveDone(g, 0);
    guard->TargetId = kPlayerId;  // a guard under fire turns on the helicopter
  }
  if (FindEntity(g.world, kCargo) == nullptr) {
    SetSoundFrequency(g.audio, "N", Round(g.shell.TimeScale * 8000.0));
    PlaySound(g.audio, "N");
    // Nothing is left to fire with, on either side.
    p.PrimaryWeapon.Ammo = 0;
    p.SecondaryWeapon.Ammo = 0;
    for (SVehicle* e : g.world.entityList) e->Weapon.Ammo = 0;
    Lose(g);
  }
  const SVehicle* train = FindEntity(g.world, kTrain);
  if (train != nullptr && train->X < kTrainEscapes) {
    Say(g, "The train escaped, abort the mission...|Vlak projel, ukončete misi...", 2);
    Lose(g);
  }
  if (m.MissionScore >= kScoreGoal) MarkObjectiveDone(g, 1);
  if (m.MissionScore >= kScoreGoal && p.PlayerLanded && p.LandedOnId == kHomeZone) {
    Win(g);
    if (m.MissionScore % 10 == 3) GrantAward(g, 13);
  }
}

// The cargo gone, the sky over the valley turns white, and stays white.
void Mission13AfterRules(Game& g) {
  const MissionBookkeeping& m = g.mission;
  if (m.MissionOutcome != 2 || FindEntity(g.world, kCargo) != nullptr) return;
  const uint32_t level = std::min<uint32_t>((g.shell.FrameTick - m.OutcomeTick) / 2, 0xFF);
  DrawSurface& s = g.surface();
  s.FillRect(0, 0, s.Width(), s.Height(), level * 0x010101u, blend::kAdd);
}

void Mission14Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  PlayerState& p = g.player;
  // The passenger counter lives in the weather's precipitation byte; the mission has no rain.
  uint8_t& c = g.weather.PrecipitationInterval;
  const uint32_t now = g.shell.FrameTick;
  PivotList& pivots = g.world.pivotList;

  if (!m.ScriptFlag && p.SpecialKind == 0) {
    Say(g, "Damned! Seems I've ripped the cable...|Sakra! Vypadá to, že jsem ten kabel přetrh...", 1);
    Lose(g);
  }

  for (PivotRecord* pivot : pivots) {
    if (pivot->Torn != 0 && Distance2(g, pivot->X, pivot->Y) < kTornNearby2) {
      Say(g, "Oh no! One rontah has torn the cable...|Ale ne! Jeden rontah asi přetrhnul kabel...", 1);
      Lose(g);
    }
    for (const SVehicle* e : g.world.entityList) {
      if (e->Graphic != kRontah) continue;
      const double dx = e->X - pivot->X, dy = e->Y - pivot->Y;
      if (dx * dx + dy * dy < kTearRange2) pivot->Torn = 1;
    }
  }

  const SVehicle* connector = FindEntity(g.world, kConnector);
  const PivotRecord* first = pivots.First();
  if (first != nullptr && first == pivots.Last() && connector != nullptr && first->Landed != 0 &&
      !PlantedNear(*first, connector->X, connector->Y)) {
    Say(g,
        "No, no! Viror, it's simple - the first pivot has to be deployed at the connector!"
        "|Ne, ne! Ravav, je to tak jednoduché - prvni kolík musíte nastřelit do konektoru!",
        2);
    Lose(g);
  }

  if (first != nullptr && m.MissionOutcome != 2) MarkObjectiveDone(g, 0);

  const PivotRecord* newest = pivots.Last();
  if (newest != nullptr && !m.ScriptFlag && m.MissionOutcome != 2 && PlantedNear(*newest, kCableEndX, kCableEndY)) {
    MarkObjectiveDone(g, 1);
    MarkObjectiveDone(g, 2);
    p.SpecialCount = 0;
    Say(g,
        "Good work, Viror! We're done here - fly back and take miss Brook to the station."
        "|Dobrá práce, Ravav! Tady už jsme hotoví - vraťte se a odvezte ke stanici slečnu Brookovou.",
        2);
    m.ScriptFlag = true;
  }

  if (m.ScriptFlag && p.PlayerLanded && p.LandedOnId == -1 && c == 0 && p.PlayerX > 5520 && p.PlayerX < 6480 &&
      p.PlayerY > 2640 && p.PlayerY < 3120) {
    MarkObjectiveDone(g, 3);
    c = kKateWalking;
    // Side -3: anybody's shot can kill her, the pilot's own too.
    SpawnKate(g, 5920, 2800, kKate, kPlayerId, -3, {kRouteFollow, kRouteFollow}, 0);
  }

  // Kate killed on the way to the helicopter: the pilot breaks down, and with her the mission is
  // over (left at the breakdown alone, a landed helicopter would refuel and break down for ever).
  if (c == kKateWalking && FindEntity(g.world, kKate) == nullptr && (p.PlayerFlags & pf::kSpecialDisabled) == 0) {
    p.PlayerFlags |= pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kOutOfFuel | pf::kPrimaryDisabled |
                     pf::kSecondaryDisabled | pf::kSpecialDisabled;
    SayQuiet(g, "NOOO!|NÉÉÉ!", 1);
    Lose(g);
  }

  if (p.PlayerLanded && c == kKateWalking) {
    SVehicle* kate = FindEntity(g.world, kKate);
    if (kate != nullptr && Distance2(g, kate->X, kate->Y) < kBoarding2) {
      c = kKateAboard;
      RemoveEntity(g.world, kate);
      Say(g, "Kate on board|Kate na palubě", 5);
      m.ScriptTimer = now;
      LoadTalk(g, "14");
    }
  }

  TalkStep(g, 625, static_cast<int64_t>(now - m.ScriptTimer));

  if (c == kKateAboard && p.PlayerLanded && p.PlayerX > 24500 && p.PlayerX < 24700 && p.PlayerY > 3100 &&
      p.PlayerY < 3300) {
    constexpr double kDeg = M_PI / 180.0;
    const float x = static_cast<float>(p.PlayerX + 50.0 * std::sin((p.PlayerHeading - 90.0) * kDeg));
    const float y = static_cast<float>(p.PlayerY + 50.0 * std::cos((p.PlayerHeading - 90.0) * kDeg));
    SpawnKate(g, x, y, kWalkingKate, 0, 1, {static_cast<int32_t>(kCableEndX), static_cast<int32_t>(kCableEndY)}, 0.5f);
    MarkObjectiveDone(g, 4);
    Say(g, "So, I must go now. Can we meet this evening?|No, už musím jít. Nemohli bychom se sejít večer?", 2);
    Win(g);
  }
}

}  // namespace orbane
