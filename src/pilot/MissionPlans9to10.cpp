// The test pilot's plans for the first missions on Meridian: the tour of the hidden signal sources
// and the scouts' pick-up.
#include <string>

#include "pilot/MissionPlans.h"

namespace orbane::pilot {
namespace {

// Mission 10's actors.
constexpr int32_t kHunter = 5;
constexpr int32_t kHomePad = 1000;

}  // namespace

// A round trip from the base: the north coast, the islets of the north-east sea, the bay, the east
// coast, the southern islets, the volcanic hills, the south-western forest and village, the lake
// and the north-western hills (the sources' Ids follow the trip but for 15 and 16).
Plan Mission9Plan() {
  const std::vector<int32_t> tour = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15, 17, 18};
  const AttackStyle source{.standOff = 250, .aboveGround = 80};
  Plan plan = Opening();
  for (int32_t id : tour)
    plan.push_back({"destroy signal source " + std::to_string(id), Attack(Entity(id), source), Gone(Entity(id)), 4000});
  plan.push_back({"hear the general", Idle(), Decided(), 200});
  return plan;
}

// The hunter comes out to meet the helicopter on the way: down with it first (the point award 9
// needs, and no stray rounds near the scouts), then set down beside their camp, wait for all three
// and fly them home.
Plan Mission10Plan() {
  return Then(Opening(), {
                             {"shoot the hunter down", Attack(Entity(kHunter), {.standOff = 250, .aboveGround = 100, .aimTolerance = 4}),
                              Gone(Entity(kHunter)), 3000},
                             {"land by the scouts' camp", LandAt({14580, 12920}, {.aboveGround = 100}), Landed(), 3000},
                             {"wait for the scouts", Idle(), ScoreAtLeast(31), 1500},
                             {"land on the home pad", LandOn(Entity(kHomePad), {.aboveGround = 100}), LandedOn(kHomePad),
                              3000},
                             {"see the win", Idle(), Decided(), 50},
                         });
}

}  // namespace orbane::pilot
