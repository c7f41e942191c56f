// The fight on a cable over the proving ground, and the dragonflies that come at the helicopter.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "entities/EntityPass.h"
#include "entities/Records.h"
#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "missions/MissionTables.h"
#include "shell/Game.h"
#include "world/Player.h"

namespace orbane {

namespace {

namespace pf = player_flag;
namespace ef = entity_flag;

constexpr int32_t kFriend = 55555;
constexpr double kFriendArrived2 = 400.0 * 400.0;

bool Within(const Game& g, const TVehicle& e, double squared) {
  const double dx = g.player.PlayerX - e.X, dy = g.player.PlayerY - e.Y;
  return dx * dx + dy * dy < squared;
}

void SpawnFriend(Game& g, int32_t x, int32_t y) {
  TVehicle v = FriendlyHelicopterTemplate();
  // The rules name points off the map's edge; he sets out from the nearest point on it.
  const TPoint at = InsideMap(g, x, y);
  v.X = static_cast<float>(at.X);
  v.Y = static_cast<float>(at.Y);
  AddEntity(g.world, v);
}

// Mission 27: the helicopter hangs on the cable of the last of fourteen pivots already planted; the
// aliens come in from far out, one every 8 to 13 s of mission time, eighteen in all.
constexpr int32_t kAliensToCome = 18;
constexpr double kAlienArrival = 12800;
constexpr WanderRect kAlienBeat{6656, 11368, 7456, 12168};  // round the newest pivot
constexpr int32_t kFriendFromX = 18000, kFriendFromY = 0;
constexpr int kPivots = 14;
constexpr float kNewestPivotX = 7006, kNewestPivotY = 11868;
constexpr float kPivotStepX = -600, kPivotStepY = 300;  // towards the older ones
constexpr uint16_t kPivotHeight = 50;

void SpawnAlien(Game& g) {
  TVehicle v = AlienHelicopterTemplate();
  ArriveAtRandomBearing(g, v, kAlienArrival);
  v.Id = 0;
  v.TargetId = kPlayerId;
  v.NearRange = 300;
  v.Altitude = static_cast<uint16_t>(1848 - g.random.Next(500));
  v.Score = 1;
  v.WanderArea = kAlienBeat;
  v.Checkpoints = {{kRouteWander, kRouteWander}};
  AddEntity(g.world, v);
}

// Mission 30: the dragonflies come at the helicopter until 75 are down. Each keeps its state in its
// weapon's picture byte (approaching, armed), the tick it was armed in its wander area's left word
// and its fuse in the right; a top word of 123 orders it to burst.
constexpr uint16_t kDragonfly = 84;
constexpr int32_t kDragonfliesDown = 75;
constexpr double kDragonflyArrival = 14400;
constexpr uint8_t kApproaching = 1, kArmed = 2;
constexpr double kArmingRange2 = 300.0 * 300.0;
constexpr double kGotAway2 = 95000;
constexpr int32_t kBurstOrder = 123;
constexpr int32_t kRescueFromX = 0, kRescueFromY = 0;

bool IsDragonfly(const SVehicle& e) { return e.Graphic == kDragonfly && !(e.Flags & ef::kWreck); }

void SpawnDragonfly(Game& g) {
  TVehicle v = DragonflyTemplate();
  ArriveAtRandomBearing(g, v, kDragonflyArrival);
  v.CruiseSpeed += static_cast<float>(g.random.Next(2));
  v.TurnSpeed += static_cast<float>(g.random.Next(2));
  v.Altitude = static_cast<uint16_t>(std::clamp<long>(std::lround(g.player.PlayerAltitude), 0, 65535));
  v.WanderArea = {0, 0, g.random.Next(3000), 0};
  AddEntity(g.world, v);
}

// Armed within 300, a dragonfly bursts when its fuse has burnt or the helicopter has got away.
void DragonflyStep(Game& g, SVehicle& e, uint32_t now) {
  e.Altitude = static_cast<uint16_t>(std::clamp<long>(std::lround(g.player.PlayerAltitude), 0, 65535));
  const bool near = Within(g, e, kArmingRange2);
  if (e.Weapon.ShotImage == kApproaching && near) {
    e.Weapon.ShotImage = kArmed;
    e.WanderArea.Left = static_cast<int32_t>(now);
  }
  const double dx = g.player.PlayerX - e.X, dy = g.player.PlayerY - e.Y;
  const bool burnt = e.Weapon.ShotImage == kArmed && e.WanderArea.Left != 0 &&
                     (static_cast<int64_t>(now - static_cast<uint32_t>(e.WanderArea.Left)) > e.WanderArea.Right ||
                      dx * dx + dy * dy > kGotAway2);
  if (e.WanderArea.Top == kBurstOrder || burnt) DestroyEntity(g, e, DestroyVariant::Shot);
}

}  // namespace

void Mission27Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const uint32_t t = m.MissionTime;

  if (t < 1500 && m.TalkQueue.empty()) LoadTalk(g, "27");
  TalkStep(g, 2500, t);

  if (m.MissionScore >= kAliensToCome) {
    const SVehicle* buddy = FindEntity(g.world, kFriend);
    if (buddy != nullptr && Within(g, *buddy, kFriendArrived2)) {
      if (g.player.PlayerFlags & pf::kFuelLeak) {
        Say(g, "Oh! You look awful! Anyway, I have arrived - I have the pivots for you...|Oh! Vypadáte strašně! No, "
               "ale už jsem dorazil, mám pro vás ty kolíky...",
            2);
      } else {
        Say(g, "I have arrived - I have the pivots for you...|Tak jsem dorazil, mám pro vás ty kolíky...", 2);
      }
      Win(g);
    }
    if (buddy == nullptr) {
      Say(g, "Hold on, Viror, I'll be soon there!|Vydržte, Ravav, za chvíli tam budu!", 2);
      SpawnFriend(g, kFriendFromX, kFriendFromY);
    }
  }

  if (m.ScriptStep < kAliensToCome && m.ScriptTimer < t) {
    ++m.ScriptStep;
    SpawnAlien(g);
    m.ScriptTimer += 8000 + static_cast<uint32_t>(g.random.Next(5000));
  }

  if (g.player.SpecialKind == 0) {
    Say(g, "Damn! I've ripped the cable...|Kurník! Tak jsem ten kabel přetrh...", 1);
    Lose(g);
  }
}

void Mission27AfterRules(Game& g) {
  if (g.mission.ScriptFlag) return;
  g.mission.ScriptFlag = true;
  // Oldest first, so the newest, the one the helicopter hangs from, is the last in the list. The
  // oldest two stand beyond the map's western edge: the cable comes in from the far side.
  for (int k = kPivots - 1; k >= 0; --k) {
    AddPivot(g.world, kNewestPivotX + kPivotStepX * static_cast<float>(k),
             kNewestPivotY + kPivotStepY * static_cast<float>(k), 0.0f, 0.0f, kPivotHeight, 1);
  }
}

void Mission30Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const uint32_t t = m.MissionTime, now = g.shell.FrameTick;

  if (m.MissionScore >= 1 && !m.ScriptFlag) {
    m.ScriptFlag = true;
    Say(g, "Kamikaze dragonfly!|Vážky kamikadze!", 2);
  }
  if (m.MissionScore >= kDragonfliesDown) {
    const SVehicle* buddy = FindEntity(g.world, kFriend);
    if (buddy != nullptr && Within(g, *buddy, kFriendArrived2)) {
      Say(g, "I am here, Viror! Hope you didn't have to wait long!|Jsem tady, Ravav! Doufám, že jste nemusel čekat "
             "dlouho!",
          2);
      Win(g);
    }
    if (buddy == nullptr) {
      for (SVehicle* e : g.world.entityList)
        if (IsDragonfly(*e)) e->WanderArea.Top = kBurstOrder;
      SpawnFriend(g, kRescueFromX, kRescueFromY);
    }
  }
  g.world.entityList.Walk([&](SVehicle* e) {
    if (IsDragonfly(*e)) DragonflyStep(g, *e, now);
  });
  if (m.MissionScore < kDragonfliesDown && m.ScriptTimer < t) {
    SpawnDragonfly(g);
    m.ScriptTimer += 500 + static_cast<uint32_t>(g.random.Next(3000));
  }
}

}  // namespace orbane
