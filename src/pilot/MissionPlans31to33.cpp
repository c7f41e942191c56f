// The test pilot's plans for the dance among the launchers and the creatures round the sleeper.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "pilot/MissionPlans.h"
#include "shell/Game.h"

namespace orbane::pilot {
namespace {

Plan Then(std::vector<Step> opening, std::initializer_list<Step> rest) {
  opening.insert(opening.end(), rest.begin(), rest.end());
  return opening;
}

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

}  // namespace

// Up from the zone and round inside the ring of launchers, reporting all the way.
Plan Mission31Plan() {
  return Then(Opening(), {
                             {"dance among the missiles and report", DanceAndReport(kRangeCentre, 550, 9, {.aboveGround = 140}),
                              AnyOf({ScoreAtLeast(kReportsWanted), Decided()}), 12000},
                             {"see the trial end", Hover({.aboveGround = 140}), Decided(), 500},
                         });
}

}  // namespace orbane::pilot
