// The test pilot's plans for the three shouting comrades and the rontah herd.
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

// Mission 28: the three comrades, Ids 100000, 200000 and 300000 (nothing else in their range).
constexpr int32_t kFirstComrade = 100000, kLastComrade = 300000;
constexpr Spot kTownSquare{6600, 9000};

}  // namespace

// Over to the town, then the nearest comrade each time until the square is quiet.
Plan Mission28Plan() {
  const AttackStyle close{.standOff = 230, .aboveGround = 150, .aimTolerance = 4};
  const Target nearest = NearestOf(kFirstComrade, kLastComrade);
  return Then(Opening(), {
                             {"fly towards the square", FlyTo(kTownSquare, {.aboveGround = 200}), Within(kTownSquare, 1500),
                              2500},
                             {"bring the three scouts down", Attack(nearest, close), Gone(nearest), 9000},
                             {"see the win", Idle(), Decided(), 50},
                         });
}

}  // namespace orbane::pilot
