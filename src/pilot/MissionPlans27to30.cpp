// The test pilot's plans for the fight on a cable and the dragonflies.
#include <algorithm>
#include <cmath>
#include <numbers>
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

// Mission 30: the dragonflies turn slowly (about 1.2 degrees a frame) and fly a little slower than
// the helicopter at full speed: a pilot who keeps moving and sidesteps the ones that come head on
// lets them pass within their arming range and get left behind, where they burst.
constexpr uint16_t kDragonfly = 84;
constexpr int32_t kDragonflies = 75;

struct Mover {
  double x, y, vx, vy;
};

// When (frame units from now, within the horizon) and how near the two pass, both flying straight on.
struct Pass {
  double when, miss;
};
Pass ClosestApproach(const Mover& a, const Mover& b, double horizon) {
  const double rx = b.x - a.x, ry = b.y - a.y, vx = b.vx - a.vx, vy = b.vy - a.vy;
  const double v2 = vx * vx + vy * vy;
  const double t = v2 > 1e-9 ? std::clamp(-(rx * vx + ry * vy) / v2, 0.0, horizon) : 0.0;
  return {t, std::hypot(rx + vx * t, ry + vy * t)};
}

Mover Heading(double x, double y, double headingDegrees, double speed) {
  const double a = headingDegrees * std::numbers::pi / 180.0;
  return {x, y, std::sin(a) * speed, -std::cos(a) * speed};
}

// Full speed on the heading that keeps the dragonflies furthest off over the next two seconds, the
// nearest in time weighing most, away from the map's edges, changing course only when that buys
// room; the gun for any that lines up ahead.
Behaviour Evade() {
  return [](Cockpit& c) {
    const Game& g = c.game;
    const double px = c.heli.PlayerX, py = c.heli.PlayerY;
    const double right = (g.terrain.MapSizeX - 3) * 400.0, bottom = (g.terrain.MapSizeY - 3) * 400.0;
    double bestScore = -1e18, bestHeading = c.heli.PlayerHeading;
    for (int k = 0; k < 36; ++k) {
      const double h = k * 10.0;
      const Mover me = Heading(px, py, h, 14);
      double score = 0;
      for (const SVehicle* e : g.world.entityList) {
        if (e->Graphic != kDragonfly || (e->Flags & entity_flag::kWreck)) continue;
        if (std::hypot(e->X - px, e->Y - py) > 2000) continue;
        const Pass pass = ClosestApproach(me, Heading(e->X, e->Y, e->Heading, e->Speed), 100);
        if (pass.miss < 360) score -= (360 - pass.miss) * (360 - pass.miss) / (1.0 + pass.when / 25.0);
      }
      // Keep off the edges: the helicopter is held inside the play area and would stall there.
      const double ax = px + me.vx * 60, ay = py + me.vy * 60;
      const double margin = std::min({ax - 1800, right - 600 - ax, ay - 1800, bottom - 600 - ay});
      if (margin < 0) score -= margin * margin * 0.5;
      const double turn = std::fabs(std::remainder(h - c.heli.PlayerHeading, 360.0));
      score -= turn * 3;
      if (score > bestScore) {
        bestScore = score;
        bestHeading = h;
      }
    }
    const double a = bestHeading * std::numbers::pi / 180.0;
    c.TurnTo(px + std::sin(a) * 1000, py - std::cos(a) * 1000);
    c.KeepSpeed(14);
    c.KeepHeight({.aboveGround = 120});
    for (const SVehicle* e : g.world.entityList)
      if (e->Graphic == kDragonfly && c.DistanceTo(e->X, e->Y) < 550 && std::fabs(c.NoseError(e->X, e->Y)) < 4)
        c.Hold(Control::Gun);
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

namespace orbane::pilot {

// On the move from the start, sidestepping the dragonflies until 75 are down, then a hover over the
// spot for the friend, who comes to the helicopter.
Plan Mission30Plan() {
  return Then(Opening(), {
                             {"take off and keep the dragonflies off", Evade(), ScoreAtLeast(kDragonflies), 20000},
                             {"hover for the friend", Hover({.aboveGround = 80}), Decided(), 4000},
                         });
}

}  // namespace orbane::pilot
