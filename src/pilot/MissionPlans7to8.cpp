// The test pilot's plans for the defence of the Aurora and the scene after the transfer.
#include "pilot/MissionPlans.h"

namespace orbane::pilot {
namespace {

constexpr int32_t kAurora = 1;
constexpr int32_t kFirstRaider = 30;  // the lead, his wingmen and the second pair: 30 to 34
constexpr int32_t kLastRaider = 34;

}  // namespace

// Three raiders down, nearest first, set the Aurora on fire; then down onto her deck, where the
// transfer takes the helicopter.
Plan Mission7Plan() {
  return Then(Opening(), {
                             {"shoot three raiders down",
                              Attack(NearestOf(kFirstRaider, kLastRaider), {.standOff = 260, .aboveGround = 380}),
                              ScoreAtLeast(3), 9000},
                             {"land on the Aurora's deck", LandOn(Entity(kAurora), {.aboveGround = 150}), Decided(), 3000},
                         });
}

// Nothing to fly: the helicopter stands on the pad until the talk is over.
Plan Mission8Plan() { return {{"listen to the talk", Idle(), Decided(), 9000}}; }

}  // namespace orbane::pilot
