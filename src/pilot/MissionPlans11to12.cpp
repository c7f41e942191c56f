// The test pilot's plans for the decoy train and the prison siege.
#include <algorithm>
#include <cmath>
#include <vector>

#include "entities/WorldLists.h"
#include "pilot/MissionPlans.h"
#include "shell/Game.h"
#include "world/Terrain.h"

namespace orbane::pilot {
namespace {

// Mission 11.
constexpr int32_t kWaitingZone = 1006, kHomeZone = 999;
const std::vector<int32_t> kTrain = {1000, 13001, 13002, 13003};  // the engine first, then its wagons
const std::vector<int32_t> kAliens = {1, 2};

Until WaitOver() {
  return [](const Game& g, uint64_t) { return g.mission.ScriptFlag && g.mission.ScriptTimer == 0; };
}

// Mission 12.
constexpr int32_t kFirstDefence = 14011, kLastDefence = 14026;  // guard towers and gun pits

// Down on open ground the way a careful pilot sets down beside a wall: never faster than he can
// stop in the room left, the nose kept on the spot, so the helicopter comes to rest facing the way
// it came in (here: towards the gate, with the team set down in front of the nose).
Behaviour SetDownSlowly(Spot spot) {
  return [spot](Cockpit& c) {
    const double d = c.DistanceTo(spot.x, spot.y);
    const float ground = TerrainHeightAt(c.game.terrain, static_cast<int32_t>(spot.x), static_cast<int32_t>(spot.y));
    if (d > 30) {
      c.TurnTo(spot.x, spot.y);
      c.KeepSpeed(std::min(6.0, std::sqrt(0.3 * d)));
      c.KeepAltitude(std::max(ground + 40.0f, c.GroundAhead(300) + 30.0f));
      return;
    }
    c.StopTurning();
    c.KeepSpeed(0);
    if (std::fabs(c.heli.PlayerSpeed) < 1.0f) c.Hold(Control::Dive);
  };
}

Until RescueCounterAtLeast(int c) {
  return [c](const Game& g, uint64_t) { return g.weather.PrecipitationInterval >= c; };
}

}  // namespace

// Land on the zone and sit out the wait there: the aliens that come circle the helicopter at
// their height and seldom have it in their sights. Whatever of them is left is shot down next, and
// the train only once the rules have given their ten points for it, so that the train's ten make
// the award's eighteen.
Plan Mission11Plan() {
  const Height cruise{.aboveGround = 150};
  const AttackStyle dogfight{.standOff = 250, .aboveGround = 80};
  const AttackStyle strafe{.standOff = 220, .aboveGround = 50};
  return Then(Opening(), {
                             {"land on the waiting zone", LandOn(Entity(kWaitingZone), cruise), LandedOn(kWaitingZone), 3000},
                             {"wait on the zone until the trap is sprung", Idle(), WaitOver(), 1500},
                             {"shoot down what is left of the aliens", Attack(FirstOf(kAliens), dogfight),
                              Gone(FirstOf(kAliens)), 6000},
                             {"hover until the train may be shot", Hover({.aboveGround = 150}), ScoreAtLeast(10), 700},
                             {"shoot the train", Attack(FirstOf(kTrain), strafe), Gone(FirstOf(kTrain)), 6000},
                             {"land on the home zone", LandOn(Entity(kHomeZone), cruise), Decided(), 4000},
                         });
}

// Over the water in formation with the escort, the towers and gun pits nearest first, then down on
// the concrete east of the cell block with the nose to its gate, until the doctor and all three
// men are aboard, and south past the line the flight began on.
Plan Mission12Plan() {
  const Height low{.aboveGround = 120};
  // Rockets from beyond the reach of the towers' and pits' guns.
  const AttackStyle siege{.standOff = 750,
                          .aboveGround = 120,
                          .weapon = Weapon::Secondary,
                          .range = 900,
                          .aimTolerance = 2,
                          .shotSpeed = 16};
  return Then(Opening(), {
                             {"fly to the island", FlyTo({5800, 5000}, low), Within({5800, 5000}, 300), 3000},
                             {"silence the towers and gun pits", Attack(NearestOf(kFirstDefence, kLastDefence), siege),
                              Gone(NearestOf(kFirstDefence, kLastDefence)), 12000},
                             {"come round east of the yard", FlyTo({7600, 2800}, low), Within({7600, 2800}, 150), 3000},
                             {"land in the yard", SetDownSlowly({6200, 2800}), Landed(), 3000},
                             {"wait for everybody on board", Idle(), RescueCounterAtLeast(23), 5000},
                             {"fly south past the start", FlyTo({5800, 9800}, low), Decided(), 4000},
                         });
}

}  // namespace orbane::pilot
