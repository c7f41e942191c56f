// The test pilot's plans for the waking in the new machine and its first flight.
#include "pilot/MissionPlans.h"

namespace orbane::pilot {
namespace {

constexpr int32_t kHomePad = 1000;
// Well under the 7 at which the link loses the machine, with room for a disturbance's push.
constexpr double kLinkSafeSpeed = 5.0;

Until LinkAwake() {
  return [](const Game& g, uint64_t) { return g.mission.ScriptFlag; };
}

}  // namespace

// Nothing to fly: the machine stands on the pad while the talk runs out.
Plan Mission17Plan() { return {{"listen to the waking", Idle(), Decided(), 7000}}; }

// In the dark until the link wakes at 39 s, then the route slowly (well clear of the forced
// crash), back onto the pad, and held there through every disturbance until the return is called.
Plan Mission18Plan() {
  const Height low{.aboveGround = 200};
  std::vector<Step> plan = Opening();
  plan.push_back({"wait for the link to wake", Idle(), LinkAwake(), 2500});
  plan.push_back({"fly the test route slowly", NoFasterThan(kLinkSafeSpeed, FollowRoute(low)), RouteDone(), 9000});
  plan.push_back({"come back to the pad", NoFasterThan(kLinkSafeSpeed, LandOn(Entity(kHomePad), low)),
                  LandedOn(kHomePad), 4000});
  plan.push_back({"stay on the pad until the return is called",
                  NoFasterThan(kLinkSafeSpeed, LandOn(Entity(kHomePad), low)), Decided(), 8000});
  return plan;
}

}  // namespace orbane::pilot
