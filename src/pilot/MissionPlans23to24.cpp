// The test pilot's plans for the boats on the delta and the duel with the black gunship.
#include <vector>

#include "pilot/MissionPlans.h"
#include "shell/Game.h"

namespace orbane::pilot {
namespace {

// Mission 23.
constexpr int32_t kLeadingBoat = 100000, kTrailingBoat = 100001;
constexpr int32_t kFirstGunboat = 31002, kLastGunboat = 31003;
constexpr Spot kScout{12600, 3000};
constexpr int32_t kScoreGoal = 15;

// Mission 24: his missiles reach about 632; the rockets reach further.
constexpr int32_t kBoss = 100000;
constexpr AttackStyle kBeyondHisMissiles{.standOff = 720,
                                         .aboveGround = 150,
                                         .weapon = Weapon::Secondary,
                                         .range = 950,
                                         .aimTolerance = 2,
                                         .shotSpeed = 16};

}  // namespace

// Over the scout's jeep first (he bolts in the slow motion), then the boats, leading one first, with
// the gun from close in, and a gunboat for the last points.
Plan Mission23Plan() {
  const AttackStyle gun{.standOff = 260, .aboveGround = 70};
  return Then(Opening(), {
                             {"look for the scout on the north bank", FlyTo(kScout, {.aboveGround = 100}),
                              Within(kScout, 150), 3000},
                             {"sink the leading boat", Attack(Entity(kLeadingBoat), gun), Gone(Entity(kLeadingBoat)), 6000},
                             {"sink the trailing boat", Attack(Entity(kTrailingBoat), gun), Gone(Entity(kTrailingBoat)),
                              6000},
                             {"a gunboat for the last points", Attack(NearestOf(kFirstGunboat, kLastGunboat), gun),
                              AnyOf({ScoreAtLeast(kScoreGoal), Decided()}), 8000},
                             {"see the mission end", Hover({.aboveGround = 100}), Decided(), 500},
                         });
}

// The gunship from beyond the reach of its missiles, with rockets, then the gun if they run out.
Plan Mission24Plan() {
  return Then(Opening(), {
                             {"shoot down the black gunship", Attack(Entity(kBoss), kBeyondHisMissiles), Gone(Entity(kBoss)),
                              12000},
                             {"see the mission end", Hover({.aboveGround = 150}), Decided(), 500},
                         });
}

}  // namespace orbane::pilot
