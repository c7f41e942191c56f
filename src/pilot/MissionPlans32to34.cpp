// The test pilot's plans for the race over the desert circuit.
#include <vector>

#include "pilot/MissionPlans.h"
#include "shell/Game.h"

namespace orbane::pilot {
namespace {

// Mission 34: the helicopter must not stir before the start signal at 5 s.
constexpr uint32_t kStartSignal = 5001;

Until RaceStarted() {
  return [](const Game& g, uint64_t) { return g.mission.MissionTime >= kStartSignal; };
}

}  // namespace

// Still on the grid through the countdown, then the circuit flat out, corner to corner, low over
// the road (the racers fly higher, so their line never crosses ours).
Plan Mission34Plan() {
  std::vector<Step> plan = Opening();
  plan.push_back({"hold still on the grid through the countdown", Idle(), RaceStarted(), 500});
  plan.push_back({"race the circuit", FollowRoute({.aboveGround = 100, .ceiling = 220}), Decided(), 6000});
  return plan;
}

}  // namespace orbane::pilot
