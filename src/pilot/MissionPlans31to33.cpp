// The test pilot's plans for the dance among the launchers and the creatures round the sleeper.
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "pilot/MissionPlans.h"
#include "entities/WorldLists.h"
#include "shell/Game.h"

namespace orbane::pilot {
namespace {

// Mission 31: the ring of launchers round the start zone.
constexpr Spot kRangeCentre{8600, 7000};
constexpr int32_t kReportsWanted = 70;

// Round and round the point at a steady speed, which makes the slow missiles miss more often than
// not, with the report key held: the test pilot speaks once a second.
Behaviour DanceAndReport(Spot centre, double radius, double speed, Height height) {
  return [=](Cockpit& c) {
    const double dx = c.heli.PlayerX - centre.x, dy = c.heli.PlayerY - centre.y;
    const double bearing = std::atan2(dx, -dy);  // from the centre, clockwise from up
    const double r = std::hypot(dx, dy);
    // A point a little further round the circle, pulled in or out towards its radius.
    const double ahead = bearing + 0.5;
    const double aim = radius + (radius - r) * 0.5;
    if (std::fabs(c.TurnTo(centre.x + aim * std::sin(ahead), centre.y - aim * std::cos(ahead))) < 60) c.KeepSpeed(speed);
    c.KeepHeight(height);
    c.Hold(Control::Special);
  };
}

// Mission 33: the crawlers round the sleeper. A burst wounds one and it walks off by itself.
constexpr uint8_t kCrawler = 74;

// The nearest crawler that has not been sent off yet.
const SVehicle* NearestUnsent(const Game& g) {
  const SVehicle* best = nullptr;
  double bestD = std::numeric_limits<double>::max();
  for (const SVehicle* e : g.world.entityList) {
    if (e->Graphic != kCrawler || e->TargetId != 0) continue;
    const double dx = e->X - g.player.PlayerX, dy = e->Y - g.player.PlayerY;
    if (dx * dx + dy * dy < bestD) {
      bestD = dx * dx + dy * dy;
      best = e;
    }
  }
  return best;
}

}  // namespace

// Up from the zone and round inside the ring of launchers, reporting all the way.
Plan Mission31Plan() {
  return Then(Opening(), {
                             {"dance among the missiles and report", DanceAndReport(kRangeCentre, 550, 9, {.aboveGround = 140}),
                              AnyOf({ScoreAtLeast(kReportsWanted), Decided()}), 12000},
                             {"see the trial end", Hover({.aboveGround = 140}), Decided(), 500},
                         });
}

// A short burst into each crawler in turn, the nearest first, never at the sleeper; then wait while
// they walk off to their lairs.
Plan Mission33Plan() {
  const AttackStyle burst{.standOff = 260, .aboveGround = 70, .aimTolerance = 4};
  return Then(Opening(), {
                             {"wound every crawler once", Attack(NearestUnsent, burst),
                              AnyOf({Gone(NearestUnsent), Decided()}), 12000},
                             {"wait while they walk off", Hover({.aboveGround = 120}), Decided(), 6000},
                         });
}

}  // namespace orbane::pilot
