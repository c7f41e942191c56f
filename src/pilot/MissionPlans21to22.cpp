// The test pilot's plans for the raid in the smoke and the chase of the Su-TECH.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "pilot/MissionPlans.h"
#include "shell/Game.h"

namespace orbane::pilot {
namespace {

// The nearest to the helicopter of the entities with one of these Ids.
Target NearestAmong(std::vector<int32_t> ids) {
  return [ids = std::move(ids)](const Game& g) -> const SVehicle* {
    const SVehicle* best = nullptr;
    double bestD = std::numeric_limits<double>::max();
    for (const SVehicle* e : g.world.entityList) {
      bool wanted = false;
      for (int32_t id : ids) wanted = wanted || e->Id == id;
      if (!wanted) continue;
      const double dx = e->X - g.player.PlayerX, dy = e->Y - g.player.PlayerY;
      if (dx * dx + dy * dy < bestD) {
        bestD = dx * dx + dy * dy;
        best = e;
      }
    }
    return best;
  };
}

// Mission 21: the raid, helicopters and tanks.
const std::vector<int32_t> kRaidHelicopters = {10000, 10100, 10200, 10300};
const std::vector<int32_t> kRaidJeeps = {32001, 32002, 32003, 32004, 32005};
constexpr int32_t kRaidRepelled = 7;

// Mission 22: the plane and its escorts.
constexpr int32_t kPlane = 216;
const std::vector<int32_t> kEscorts = {217, 218, 219};
constexpr int32_t kWholeFormation = 3;

// The gun from close behind, and a rocket whenever the nose is near enough on the target.
Behaviour GunAndRockets(Target target, AttackStyle style) {
  return [target, gun = Attack(target, style)](Cockpit& c) {
    gun(c);
    const SVehicle* e = target(c.game);
    if (e != nullptr && c.DistanceTo(e->X, e->Y) < 1100 && std::abs(c.NoseError(e->X, e->Y)) < 6)
      c.Hold(Control::Secondary);
  };
}

Until Falling() {
  return [](const Game& g, uint64_t) { return g.mission.ScriptFlag; };
}

}  // namespace

// Out of the smoke towards the raid; the helicopters first, always the nearest, then the jeeps.
Plan Mission21Plan() {
  const AttackStyle close{.standOff = 250, .aboveGround = 90, .aimTolerance = 4};
  return Then(Opening(), {
                             {"fly towards the raid", FlyTo({11600, 7600}, {.aboveGround = 120}), Within({11600, 7600}, 1200),
                              2500},
                             {"down the raiding helicopters", GunAndRockets(NearestAmong(kRaidHelicopters), close),
                              Gone(NearestAmong(kRaidHelicopters)), 4000},
                             {"break up the jeeps", GunAndRockets(NearestAmong(kRaidJeeps), close), ScoreAtLeast(kRaidRepelled),
                              3000},
                             {"see the win", Idle(), Decided(), 50},
                         });
}

// The escorts first while the plane is slow (the award wants all three), then the plane, which
// runs on its afterburner from then on: its zig-zag course lets the helicopter cut across its legs.
Plan Mission22Plan() {
  const AttackStyle close{.standOff = 220, .aboveGround = 120, .aimTolerance = 4};
  return Then(Opening(), {
                             {"down the three escorts", GunAndRockets(NearestAmong(kEscorts), close),
                              ScoreAtLeast(kWholeFormation), 6000},
                             {"bring the Su-TECH down", GunAndRockets(Entity(kPlane), close), Falling(), 6000},
                             {"watch it fall", Hover({.aboveGround = 120}), Decided(), 1500},
                         });
}

}  // namespace orbane::pilot
