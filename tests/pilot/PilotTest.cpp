// The pilot's landing behaviours, which the training missions' plans do not use: over mission 1's
// valley, off the base pad and back onto it, and down onto open ground.
#include <gtest/gtest.h>

#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"

namespace orbane::pilot {
namespace {

constexpr int32_t kBasePad = 7001;  // at (2600, 9000)

TEST(Pilot, LandsOnAPadAndOnOpenGround) {
  struct Case {
    const char* name;
    Step landing;
    int32_t landedOn;  // LandedOnId: -1 the ground
  };
  const Case cases[] = {
      {"back on the pad", {"land on the pad", LandOn(Entity(kBasePad), {.aboveGround = 150}), LandedOn(kBasePad), 3000},
       kBasePad},
      {"on open ground", {"land in the field", LandAt({2600, 7200}, {.aboveGround = 150}), Landed(), 3000}, -1},
  };
  for (const Case& c : cases) {
    const ScratchTree tree(ORBANE_GAME_DIR);
    std::unique_ptr<HeadlessRun> run = StartAsRunner(tree.path(), 1);
    Plan plan = Opening(5);
    plan.push_back({"lift off", Hover({.aboveGround = 150}), Frames(150)});
    plan.push_back({"fly off", FlyTo({2600, 7400}, {.aboveGround = 150}), Within({2600, 7400}, 200)});
    plan.push_back(c.landing);
    const Flight flight = Fly(*run, plan);
    const PlayerState& p = run->game().player;
    EXPECT_EQ(flight.stepsDone, plan.size()) << c.name << ": " << flight.failure;
    EXPECT_TRUE(p.PlayerLanded) << c.name;
    EXPECT_EQ(p.LandedOnId, c.landedOn) << c.name;
    EXPECT_EQ(p.DeathTick, 0u) << c.name << ": landed hard";
  }
}

}  // namespace
}  // namespace orbane::pilot
