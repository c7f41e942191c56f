// The test pilot's plan for leading the two trucks through the fog with beacons.
#include <vector>

#include "pilot/MissionPlans.h"
#include "shell/Game.h"

namespace orbane::pilot {
namespace {

// Round the head of the fjord, between the bay and the lake, up the depot road and onto the apron,
// far enough into the goal box that the second truck, one truck's length behind, stops inside it too.
constexpr Spot kBeacons[] = {{10600, 7400}, {11000, 10400}, {12200, 13600}, {15380, 15000}};
constexpr int32_t kFirstPicket = 30010, kLastPicket = 30015;
constexpr Spot kDepot{15200, 14600};

}  // namespace

// The beacons first, all the way to the depot, while the trucks wait in the yard; then the pickets
// on the way, before the trucks reach them; then a watch over the depot.
Plan Mission25Plan() {
  std::vector<Step> steps = Opening();
  const Height low{.aboveGround = 120};
  for (const Spot& b : kBeacons) {
    steps.push_back({"fly to the next beacon's place", FlyTo(b, low), Within(b, 60), 3000});
    steps.push_back({"drop a beacon", Press(Control::Special, 3), Frames(4), 10});
  }
  const AttackStyle rockets{.standOff = 600, .aboveGround = 150, .weapon = Weapon::Secondary, .range = 800};
  return Then(steps, {
                         {"clear the pickets off the way", Attack(NearestOf(kFirstPicket, kLastPicket), rockets),
                          Gone(NearestOf(kFirstPicket, kLastPicket)), 9000},
                         {"fly to the depot", FlyTo(kDepot, {.aboveGround = 200}), Within(kDepot, 200), 3000},
                         {"watch the trucks come in", Hover({.aboveGround = 200}), Decided(), 20000},
                     });
}

}  // namespace orbane::pilot
