// The test pilot's plans for the training missions: the two checkpoint routes, the shooting range
// and the three duels.
#include "pilot/MissionPlans.h"

namespace orbane::pilot {
namespace {

constexpr int32_t kIanson = 1;  // the duel opponent

// A duel ends once Ianson is down (a training duel one hit short of it); the gun is led onto him.
Plan Duel(float aboveGround) {
  return Then(Opening(), {
                             {"shoot Ianson down", Attack(Entity(kIanson), {.standOff = 220, .aboveGround = aboveGround}),
                              Gone(Entity(kIanson)), 6000},
                             {"see the duel end", Idle(), Decided(), 50},
                         });
}

}  // namespace

// Flown high over everything.
Plan Mission1Plan() {
  return Then(Opening(), {{"fly the checkpoint route", FollowRoute({.aboveGround = 700, .ceiling = 700}), Decided(), 10000}});
}

// Flown low (the mission is lost at 132), round the south-eastern hills and east of the mast in
// the gap between them and the sea.
Plan Mission2Plan() {
  return Then(Opening(), {{"fly the checkpoint route under the ceiling",
                           FollowRoute({.aboveGround = 75, .ceiling = 120}, {{4, {12100, 7400}}}), Decided(), 10000}});
}

// The standing panels in a sweep from the start (the group, the row, the ring), then the towed
// ones, nearest first.
Plan Mission3Plan() {
  const AttackStyle range{.standOff = 330, .aboveGround = 60};
  const std::vector<int32_t> standing = {308, 309, 310, 301, 302, 303, 304, 305, 306, 307, 313, 314, 315, 311, 312};
  return Then(Opening(), {
                             {"shoot the standing panels", Attack(FirstOf(standing), range), Gone(FirstOf(standing)), 5000},
                             {"shoot the towed panels", Attack(NearestOf(316, 321), range), Decided(), 5000},
                         });
}

Plan Mission4Plan() { return Duel(100); }
Plan Mission5Plan() { return Duel(100); }
// Over the higher ground of the last duel's arena.
Plan Mission6Plan() { return Duel(200); }

}  // namespace orbane::pilot
