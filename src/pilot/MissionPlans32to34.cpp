// The test pilot's plans for the mech party and the race over the desert circuit.
#include <vector>

#include "pilot/MissionPlans.h"
#include "shell/Game.h"

namespace orbane::pilot {
namespace {

// Mission 32.
constexpr int32_t kFirstLoudspeaker = 5000, kLastLoudspeaker = 5006;
constexpr int32_t kPartyLeader = 9000;
constexpr int32_t kFirstDancer = 41001, kLastDancer = 41010;
constexpr int32_t kScoreGoal32 = 85;

// Mission 34: the helicopter must not stir before the start signal at 5 s.
constexpr uint32_t kStartSignal = 5001;

Until RaceStarted() {
  return [](const Game& g, uint64_t) { return g.mission.MissionTime >= kStartSignal; };
}

}  // namespace

// Across the delta to the party: the loudspeakers first, nearest first, then the leader with the
// lights, then the dancers and the bouncers until the points are there.
Plan Mission32Plan() {
  const AttackStyle gun{.standOff = 300, .aboveGround = 120};
  std::vector<Step> plan = Opening();
  plan.push_back({"silence the loudspeakers", Attack(NearestOf(kFirstLoudspeaker, kLastLoudspeaker), gun),
                  Gone(NearestOf(kFirstLoudspeaker, kLastLoudspeaker)), 9000});
  plan.push_back({"put the lights out", Attack(Entity(kPartyLeader), gun), AnyOf({Gone(Entity(kPartyLeader)), Decided()}),
                  4000});
  plan.push_back({"the dancers for the last points", Attack(NearestOf(kFirstDancer, kLastDancer), gun),
                  AnyOf({ScoreAtLeast(kScoreGoal32), Decided()}), 6000});
  plan.push_back({"see the mission end", Hover({.aboveGround = 150}), Decided(), 500});
  return plan;
}

// Still on the grid through the countdown, then the circuit flat out, corner to corner, low over
// the road (the racers fly higher, so their line never crosses ours).
Plan Mission34Plan() {
  std::vector<Step> plan = Opening();
  plan.push_back({"hold still on the grid through the countdown", Idle(), RaceStarted(), 500});
  plan.push_back({"race the circuit", FollowRoute({.aboveGround = 100, .ceiling = 220}), Decided(), 6000});
  return plan;
}

}  // namespace orbane::pilot
