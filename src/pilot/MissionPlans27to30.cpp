// The test pilot's plans for the fight on a cable and the dragonflies.
#include <cmath>
#include <vector>

#include "entities/WorldLists.h"
#include "pilot/MissionPlans.h"
#include "shell/Game.h"

namespace orbane::pilot {
namespace {

// The nearest to the helicopter of the entities drawn with this picture, wrecks left out.
Target NearestWithGraphic(uint16_t graphic) {
  return [graphic](const Game& g) -> const SVehicle* {
    const SVehicle* best = nullptr;
    double bestDistance = 0;
    for (const SVehicle* e : g.world.entityList) {
      if (e->Graphic != graphic || (e->Flags & entity_flag::kWreck)) continue;
      const double d = std::hypot(e->X - g.player.PlayerX, e->Y - g.player.PlayerY);
      if (best == nullptr || d < bestDistance) {
        best = e;
        bestDistance = d;
      }
    }
    return best;
  };
}

Plan Then(std::vector<Step> opening, std::initializer_list<Step> rest) {
  opening.insert(opening.end(), rest.begin(), rest.end());
  return opening;
}

// Mission 27: the cable of 800 hangs from the newest pivot; the aliens come to the helicopter.
constexpr Spot kNewestPivot{7006, 11868};
constexpr double kLeash = 420;  // well inside the cable's 800, whatever way the nose points
constexpr uint16_t kAlien = 9;
constexpr int32_t kAliens = 18;

// Whatever the inner behaviour wants, the helicopter never drifts outwards beyond the leash: out
// there it moves only back towards the centre, nose first or tail first.
Behaviour Leashed(Spot centre, double radius, Behaviour inner) {
  return [centre, radius, inner = std::move(inner)](Cockpit& c) {
    inner(c);
    const double dx = c.heli.PlayerX - centre.x, dy = c.heli.PlayerY - centre.y;
    const double d = std::hypot(dx, dy);
    if (d < radius) return;
    const double h = c.heli.PlayerHeading * 3.14159265358979323846 / 180.0;
    const double outward = (dx * std::sin(h) - dy * std::cos(h)) / d;  // > 0: the nose points away
    const KeyBindings& k = c.game.controls;
    std::erase(c.held, k.KeyForward);
    std::erase(c.held, k.KeyBackward);
    const double wanted = outward > 0 ? -3.0 : 3.0;
    c.KeepSpeed(wanted);
  };
}

// The aliens circle a helicopter that holds still and seldom have it in their sights: the pilot
// hovers low over the socket and turns on the spot to keep the nearest in his, leading it, gun and
// rockets; with none about, back over the socket.
Behaviour DefendTheSocket() {
  const Target alien = NearestWithGraphic(kAlien);
  const AttackStyle turret{
      .standOff = 100000, .aboveGround = 350, .range = 650, .aimTolerance = 5, .steadyTurn = 9, .shotSpeed = 22};
  Behaviour attack = Attack(alien, turret);
  return [alien, attack](Cockpit& c) {
    const SVehicle* e = alien(c.game);
    const double home = c.DistanceTo(kNewestPivot.x, kNewestPivot.y);
    if (e == nullptr || c.DistanceTo(e->X, e->Y) > 1600) {
      if (home > 150) {
        const double error = c.TurnTo(kNewestPivot.x, kNewestPivot.y);
        c.KeepSpeed(std::fabs(error) < 30 ? std::min(6.0, home / 30.0) : 0.0);
      } else {
        c.StopTurning();
        c.KeepSpeed(0);
      }
      c.KeepHeight({.aboveGround = 350});
      return;
    }
    attack(c);
    if (c.DistanceTo(e->X, e->Y) < 650 && std::fabs(c.NoseError(e->X, e->Y)) < 4) c.Hold(Control::Secondary);
  };
}

}  // namespace

// Round the socket on a short leash, each alien shot down as it comes, then a wait over the socket
// for the friend.
Plan Mission27Plan() {
  return Then(Opening(), {
                             {"shoot down the eighteen aliens", Leashed(kNewestPivot, kLeash, DefendTheSocket()),
                              ScoreAtLeast(kAliens), 20000},
                             {"wait over the socket for the friend", Leashed(kNewestPivot, kLeash, DefendTheSocket()),
                              Decided(), 6000},
                         });
}

}  // namespace orbane::pilot
