// The test pilot's plan for the volcano: talk to the being, take the generators' current, talk again.
#include <vector>

#include "pilot/MissionPlans.h"
#include "shell/Game.h"

namespace orbane::pilot {
namespace {

// File 40: the being on the crater floor, the generators on the north-east plateau.
constexpr Spot kBeside{7000, 7060};
// The generators stand round (10600, 4000); the crossings run from one side of them to the other.
constexpr Spot kShort{9400, 5000};
constexpr Spot kBeyond{11800, 3000};

}  // namespace

// Down beside the being for the first talk, across the generators until their current has cost a
// damage level, and down beside it again for the second.
Plan Mission35Plan() {
  // The current jams the controls (a forced dive among them), so the pilot never hangs over the
  // generators: he crosses the field high and fast, back and forth, until a level has burnt.
  bool outbound = true;
  const Behaviour crossings = [outbound](Cockpit& c) mutable {
    const Spot end = outbound ? kBeyond : kShort;
    if (c.DistanceTo(end.x, end.y) < 300) outbound = !outbound;
    FlyTo(end, {.aboveGround = 500})(c);
  };
  return Then(Opening(), {
                             {"land beside the being and hear it out", LandAt(kBeside, {.aboveGround = 200}),
                              ScriptStepAtLeast(2), 4000},
                             {"fly to the generators", FlyTo(kShort, {.aboveGround = 500}), Within(kShort, 300), 3000},
                             {"cross the generators until their current burns", crossings, ScriptStepAtLeast(4), 3000},
                             {"back to the being for the second talk", LandAt(kBeside, {.aboveGround = 250}), Decided(), 5000},
                         });
}

}  // namespace orbane::pilot
