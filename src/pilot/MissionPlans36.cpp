// The test pilot's plan for the endless raids over the home base.
#include <vector>

#include "pilot/MissionPlans.h"
#include "shell/Game.h"

namespace orbane::pilot {
namespace {

// The raiders take the first free Ids from 0 and 30 up; the base's own Ids start at 1000.
constexpr int32_t kFirstRaider = 0, kLastRaider = 999;
constexpr int32_t kEnough = 100;
constexpr uint16_t kJet = 25;
// A hundred raiders in waves of ten with half-minute lulls: about nine minutes, and the fast jets
// take their time to catch.
constexpr uint64_t kRaidsFrames = 60000;

}  // namespace

// Up off the pad and over the base; then always the nearest raider with the gun, hovering through
// the lulls.
Plan Mission36Plan() {
  const Height watch{.aboveGround = 150};
  // They circle tight round the helicopter: fire whenever the nose comes near one, turning or not.
  const AttackStyle gun{.standOff = 200, .aboveGround = 150, .range = 700, .aimTolerance = 10, .steadyTurn = 100};
  // The jets loop too wide to be chased: wait for them to come round, nose on, and meet them head-on.
  AttackStyle turret = gun;
  turret.standOff = 100000;
  turret.range = 700;
  const Behaviour fight = [attack = Attack(NearestOf(kFirstRaider, kLastRaider), gun),
                           meet = Attack(NearestOf(kFirstRaider, kLastRaider), turret),
                           hover = Hover(watch)](Cockpit& c) {
    if (const SVehicle* e = NearestOf(kFirstRaider, kLastRaider)(c.game); e != nullptr) {
      if (e->Graphic == kJet) {
        meet(c);
      } else {
        attack(c);
      }
    } else {
      hover(c);
    }
  };
  return Then(Opening(), {
                             {"take off", Hover(watch), Frames(150), 200},
                             {"shoot the raiders down as they come", fight, ScoreAtLeast(kEnough), kRaidsFrames},
                             {"see the mission end", Hover(watch), Decided(), 500},
                         });
}

}  // namespace orbane::pilot
