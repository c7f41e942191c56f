// The trucks of Becherovka on small fixtures: the frost, a truck lost, the halt on landing, the depot,
// the engines, the fog; and the winning run from the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "world/Player.h"
#include "world/Weather.h"

namespace orbane {
namespace {

using testing::AddStill;
using testing::MissionGame;
using testing::VictoryPiecePlayed;

// Mission 25 with both trucks on the plain, moving, and the helicopter in the air far from them.
struct Plain : MissionGame {
  SVehicle* leading = nullptr;
  SVehicle* second = nullptr;
  Plain() : MissionGame(25) {
    leading = &Truck(1, 6000, 6000);
    second = &Truck(2, 5900, 5900);
    // Linking the second truck to id 1, the leading truck's id, makes it take its pace from that
    // truck; the engine test depends on this link.
    second->SpeedLinkId = 1;
    // The helicopter starts about 5660 from the leading truck (4000 on each axis), so it is never
    // near either truck.
    g().player.PlayerX = 2000;
    g().player.PlayerY = 2000;
    g().player.PlayerAltitude = 300;
  }
  // Each truck gets graphic 23, class 1, a cruise speed of 2.5 and a two-point route, (9000, 9000)
  // then (-3, -3), and heads for the first point. The landing test expects the first point to be
  // dropped so that only (-3, -3) is left.
  SVehicle& Truck(int32_t id, float x, float y) {
    SVehicle& t = AddStill(*this, id, x, y, 23);
    t.Class = 1;
    t.CruiseSpeed = 2.5f;
    t.Checkpoints = {{9000, 9000}, {-3, -3}};
    t.DestX = t.DestY = 9000;
    return t;
  }
};

TEST(Plain, TheMissionIsLostToTheFrostOrALostTruck) {
  struct Case {
    const char* what;
    uint32_t time;
    int32_t score;
    const char* line;
  };
  // 486594 ms is the first time the frost ends the mission; 486593 is checked after the loop. A
  // score of -130 still draws the one-truck line, so in this table only -200 draws the both-trucks
  // line.
  const Case cases[] = {
      {"frozen", 486594, 0, "1Viror, I have bad news for you: the Becherovka has frozen..."},
      {"one truck lost", 0, -100, "2Oh no! You've lost one of the trucks!"},
      {"one lost, at the edge", 0, -130, "2Oh no! You've lost one of the trucks!"},
      {"both lost", 0, -200, "2Oh no! You've lost both of the trucks!"},
  };
  for (const Case& c : cases) {
    // Every case builds a fresh fixture, so no time or score carries over from the case before.
    Plain t;
    t.m().MissionTime = c.time;
    t.m().MissionScore = c.score;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, 2) << c.what;
    EXPECT_TRUE(t.Said(c.line)) << c.what;
  }
  Plain t;
  t.m().MissionTime = 486593;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 0) << "a moment before the frost";
}

TEST(Plain, LandingHaltsBothTrucksUntilTheNextBeacon) {
  Plain t;
  // The index starts at 1 to show that the landing also sets it back to 0.
  t.leading->CheckpointIndex = 1;
  t.g().player.PlayerLanded = true;
  t.Frame();
  for (const SVehicle* truck : {t.leading, t.second}) {
    ASSERT_EQ(truck->Checkpoints.size(), 1u);
    EXPECT_EQ(truck->Checkpoints[0].X, -3);
    EXPECT_EQ(truck->CheckpointIndex, 0);
    EXPECT_EQ(truck->DestX, -3);
    EXPECT_EQ(truck->DestY, -3);
  }
  t.g().player.PlayerLanded = false;
  // The route is restored by hand; once the pilot is airborne the frame must leave both points in
  // place.
  t.leading->Checkpoints = {{9000, 9000}, {-3, -3}};
  t.Frame();
  EXPECT_EQ(t.leading->Checkpoints.size(), 2u) << "in the air the route is the pilot's again";
}

TEST(Plain, BothTrucksInsideTheDepotWinWithTheAward) {
  struct Case {
    const char* what;
    float leadingX, leadingY, secondX, secondY;
    int outcome;
  };
  // The boxes bound the depot's edges: with the second truck at x 15100 it is inside and at 14936
  // it is not, and with the leading truck at y 15000 it is inside and at 15192 it is not.
  const Case cases[] = {
      {"both in", 15300, 15000, 15100, 14900, 1},
      {"the second one short of the box", 15300, 15000, 14936, 14900, 0},
      {"the leading one past its south edge", 15300, 15192, 15100, 14900, 0},
  };
  for (const Case& c : cases) {
    Plain t;
    t.leading->X = c.leadingX;
    t.leading->Y = c.leadingY;
    t.second->X = c.secondX;
    t.second->Y = c.secondY;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    // The award, the winning line and the inactive flag on the leading truck must all come with
    // the win and never without it.
    EXPECT_EQ(t.HasAward(22), c.outcome == 1) << c.what;
    EXPECT_EQ(t.Said("2Yippie! You've made it, Viror! Becherovka has arrived!"), c.outcome == 1) << c.what;
    EXPECT_EQ((t.leading->Flags & entity_flag::kInactive) != 0, c.outcome == 1) << c.what;
  }
  Plain t;
  // With only one truck left, even a leading truck well inside the box does not win.
  RemoveEntity(t.g().world, t.second);
  t.leading->X = 15300;
  t.leading->Y = 15000;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 0) << "one truck alone does not win";
}

TEST(Plain, TheEnginesRunWhileTheLeadingTruckHasAPaceAndTheFogSwells) {
  Plain t;
  t.Frame();
  // Code 7 while the leading truck has a cruise speed and 2 once that speed is 0. The second truck
  // copies the truck it follows, and runs on at 7 when that truck is gone.
  EXPECT_EQ(t.leading->EngineSound, 7);
  EXPECT_EQ(t.second->EngineSound, 7);
  t.leading->CruiseSpeed = 0;
  t.Frame();
  EXPECT_EQ(t.leading->EngineSound, 2);
  EXPECT_EQ(t.second->EngineSound, 2) << "the second truck idles with the one it follows";
  RemoveEntity(t.g().world, t.leading);
  t.Frame();
  EXPECT_EQ(t.second->EngineSound, 7) << "with no truck ahead it runs on";

  // Both seeds lie outside the expected range, so the first sample replaces them. The 4000 frames
  // of 13 ms cover 52 s of fog.
  float low = 100, high = -100;
  for (int i = 0; i < 4000; ++i) {
    t.Frame(13);
    low = std::min(low, t.g().weather.FogDensity);
    high = std::max(high, t.g().weather.FogDensity);
  }
  EXPECT_GE(low, 1.0f);
  EXPECT_LE(high, 23.0f);
  EXPECT_GT(high - low, 12.0f);
}

TEST(Plain, TestPilotWinsFromTheMenus) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 25));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(25));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(VictoryPiecePlayed(g));
  // The index is the award number minus one, so index 21 is the award the menu run earns.
  EXPECT_NE(g.pilots.EarnedAwards[21], 0);
  std::printf("mission 25 won in %llu frames, %u ms, %d hits taken\n", static_cast<unsigned long long>(flight.frames),
              flight.missionTime, static_cast<int>(g.player.Hits));
}

}  // namespace
}  // namespace orbane
