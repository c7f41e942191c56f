// The boats on the delta on small fixtures: which boat carried Blockenstein, the escape at the end of
// a route, the scout who bolts in the slow motion, and the winning run from the menus.
#include <gtest/gtest.h>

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

using testing::MissionGame;
using testing::VictoryPiecePlayed;

// The Ids that mission 23 and mission 24 look for. kBoss reuses the leading boat's value.
constexpr int32_t kLeadingBoat = 100000, kTrailingBoat = 100001, kScout = 500000;

// Builds a class 6 vehicle with 100 hit points. Its only checkpoint and its destination are its
// own position, so it stays put unless the caller changes them.
SVehicle& AddAt(MissionGame& t, int32_t id, float x, float y) {
  TVehicle v;
  v.Graphic = 39;
  v.Class = 6;
  v.Id = id;
  v.X = x;
  v.Y = y;
  v.MaxHitPoints = v.HitPoints = 100;
  v.Checkpoints = {{static_cast<int32_t>(x), static_cast<int32_t>(y)}};
  v.DestX = static_cast<int32_t>(x);
  v.DestY = static_cast<int32_t>(y);
  return *AddEntity(t.g().world, v);
}

// Mission 23 with its talk file and both objectives; the helicopter far from everything.
struct Delta : MissionGame {
  // Writes a one-line talk file and two objectives, and loads them so Objectives can be marked.
  // The helicopter is placed at (100, 100), far from the boats and the scout.
  Delta() : MissionGame(23) {
    dir.WriteLines("MISSIONS\\Mission23.tlk", {"abFirst|Prvni"});
    dir.WriteLines("MISSIONS\\Mission23.ebj", {"Boats|Cluny", "Points|Body"});
    LoadObjectives(g());
    g().player.PlayerX = 100;
    g().player.PlayerY = 100;
  }
  // The waypoints run westwards along Y 6400, from 5000 to 1200, and end in {-3, -3}. The escape
  // test shows that this last entry, at index 8, is the halt.
  SVehicle& Boat(int32_t id, float x) {
    SVehicle& b = AddAt(*this, id, x, 6400);
    b.Checkpoints = {{5000, 6400}, {4000, 6400}, {3000, 6400}, {2000, 6400}, {1800, 6400},
                     {1600, 6400},  {1400, 6400}, {1200, 6400}, {-3, -3}};
    b.DestX = 5000;
    return b;
  }
  void Sink(int32_t id) { RemoveEntity(g().world, FindEntity(g().world, id)); }
};

// The win needs both boats gone and at least 15 points. 14 points with no boats left does not win,
// and 20 points with the boats still afloat does not win either.
TEST(Delta, TheWinNeedsBothBoatsGoneAndFifteenPoints) {
  struct Case {
    bool boatsGone;
    int32_t score;
    int outcome;
  };
  for (const Case c : {Case{true, 15, 1}, Case{true, 14, 0}, Case{false, 20, 0}}) {
    Delta t;
    t.Boat(kLeadingBoat, 6000);
    t.Boat(kTrailingBoat, 6500);
    // One frame with both boats present comes before any sinking, so the mission has seen them.
    t.Frame();
    if (c.boatsGone) {
      t.Sink(kTrailingBoat);
      t.Sink(kLeadingBoat);
    }
    t.m().MissionScore = c.score;
    t.Frame();
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.score << " " << c.boatsGone;
    EXPECT_EQ(t.Said("2It was a good job, captain Viror!"), c.outcome == 1);
  }
}

// Whichever boat sinks first, 20 frames with only that boat gone start no slow motion. When the
// second boat goes, the last line names the boat that sank first, and the first objective is
// marked with '+'.
TEST(Delta, TheLastWordNamesTheBoatThatWentFirstAndTheSlowMotionIsNotRetriggered) {
  for (bool leadingFirst : {true, false}) {
    Delta t;
    t.Boat(kLeadingBoat, 6000);
    t.Boat(kTrailingBoat, 6500);
    t.Frame();
    t.Sink(leadingFirst ? kLeadingBoat : kTrailingBoat);
    for (int i = 0; i < 20; ++i) t.Frame();
    EXPECT_EQ(t.m().ScriptStep, 0) << "the trailing boat alone must not start a slow motion";
    EXPECT_EQ(t.g().shell.SlowMotionStart, 0u);
    t.Sink(leadingFirst ? kTrailingBoat : kLeadingBoat);
    t.Frame();
    EXPECT_EQ(t.Said("2Good job! We've got rid of Blockenstein! He was in the leading boat."), leadingFirst);
    EXPECT_EQ(t.Said("2Good job! We've got rid of Blockenstein! He was in the trailing boat."), !leadingFirst);
    EXPECT_EQ(t.m().Objectives[0][0], '+');
  }
}

// A boat moves to its next waypoint once it is 30 or more west of the current one. At 4975 it is
// 25 past 5000 and stays. At 4960 it is 40 past and moves to index 1, heading for 4000.
TEST(Delta, ABoatPassingItsWaypointsWestwardsTakesTheNextAndEscapesAtTheHalt) {
  struct Case {
    const char* what;
    uint8_t index;
    float x;  // where the boat is, its waypoint at X 5000 (index 0) or 1200 (index 7)
    uint8_t nextIndex;
    int32_t destX;
    int outcome;
  };
  const Case cases[] = {
      {"not yet 30 past", 0, 4975, 0, 5000, 0},
      {"past it", 0, 4960, 1, 4000, 0},
      {"past the last waypoint: the halt", 7, 1160, 8, 1200, 2},
      {"at the halt nothing moves on", 8, 100, 8, 1200, 0},
  };
  for (const Case& c : cases) {
    Delta t;
    SVehicle& b = t.Boat(kLeadingBoat, c.x);
    // The trailing boat starts far east so it cannot reach a waypoint in this frame.
    t.Boat(kTrailingBoat, 9000);
    b.CheckpointIndex = c.index;
    b.DestX = c.index == 0 ? 5000 : 1200;
    t.Frame();
    EXPECT_EQ(b.CheckpointIndex, c.nextIndex) << c.what;
    EXPECT_EQ(b.DestX, c.destX) << c.what;
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    EXPECT_EQ(t.Said("3It was nice to see you, my dear rescuer, but I must be going! Give Mr. Niven thanks from "
                     "dr. von Blockenstein!"),
              c.outcome == 2)
        << c.what;
    // Every case must leave the boat with emitter kind 3 or 1.
    EXPECT_TRUE(b.EmitterKind == 3 || b.EmitterKind == 1);
  }
}

// Coming within 190 of the scout finds him, while 210 is still too far. Finding him starts the
// slow motion at this frame's tick. At a time scale of 0.25 he stays still; at 0.15 he bolts at
// 15.2 with a line.
TEST(Delta, FindingTheScoutStartsTheSlowMotionAndHeBoltsInItsDepth) {
  Delta t;
  SVehicle& scout = AddAt(t, kScout, 3000, 3000);
  t.g().player.PlayerX = 3000 + 210;
  t.g().player.PlayerY = 3000;
  t.Frame();
  EXPECT_EQ(t.m().ScriptStep, 0) << "210 away is not found";
  t.g().player.PlayerX = 3000 + 190;
  t.Frame();
  EXPECT_TRUE(t.Said("3I've found him!"));
  EXPECT_EQ(t.m().ScriptStep, 1);
  EXPECT_EQ(t.g().shell.SlowMotionStart, t.g().shell.FrameTick);
  t.g().shell.TimeScale = 0.25f;
  t.Frame();
  EXPECT_FLOAT_EQ(scout.CruiseSpeed, 0.0f) << "not deep enough yet";
  t.g().shell.TimeScale = 0.15f;
  t.Frame();
  EXPECT_FLOAT_EQ(scout.CruiseSpeed, 15.2f);
  EXPECT_FLOAT_EQ(scout.TurnSpeed, 15.2f);
  EXPECT_TRUE(t.Said("1Hey! What's that?!"));
  // The destination must be at or below 0 in X.
  EXPECT_LE(scout.DestX, 0) << "no map: the corner as it stands";
}

TEST(Delta, TestPilotWinsFromTheMenus) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 23));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(23));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(VictoryPiecePlayed(g));
  std::printf("mission 23 won in %llu frames, %u ms, score %d, %d hits taken\n",
              static_cast<unsigned long long>(flight.frames), flight.missionTime, g.mission.MissionScore,
              static_cast<int>(g.player.Hits));
}

// Mission 24 with its talk file; the boss over the strait, the helicopter 500 south of him.
constexpr int32_t kBoss = 100000;
// Mission 24: the boss at (5000, 5000) with a 2000-square wander area, and the helicopter 500
// south of him. PrecipitationInterval holds the missiles left to fire, 3 here.
struct Strait : MissionGame {
  SVehicle* boss = nullptr;
  Strait() : MissionGame(24) {
    dir.WriteLines("MISSIONS\\Mission24.tlk", {"abFirst|Prvni"});
    boss = &AddAt(*this, kBoss, 5000, 5000);
    boss->Graphic = 170;
    boss->Altitude = 400;
    boss->BodyHeight = 36;
    boss->WanderArea = {4000, 4000, 6000, 6000};
    g().player.PlayerX = 5000;
    g().player.PlayerY = 5500;
    g().weather.PrecipitationInterval = 3;
    g().shell.TimeScale = 1.0f;
  }
  int Missiles() const {
    int n = 0;
    // Only projectiles with damage 500 are counted as missiles.
    for (const Projectile* s : game->world.projectileList) n += s->Damage == 500 ? 1 : 0;
    return n;
  }
};

// Runs 250 frames and records MissionScore at each frame that adds a missile. Each launch lowers
// PrecipitationInterval by one. Missiles fire at 500 away, but none fire at 633 away or with a
// count of 0.
TEST(Strait, MissilesAlternateTheirLauncherAndStopWhenCountedOutOrOutOfReach) {
  struct Case {
    const char* what;
    float playerY;
    uint8_t count;
    int missiles;  // after 5 s
  };
  const Case cases[] = {
      {"within reach: the three of the count", 5500, 3, 3},
      {"none left", 5500, 0, 0},
      {"633 away: out of reach", 5633, 3, 0},
  };
  for (const Case& c : cases) {
    Strait t;
    t.g().player.PlayerY = c.playerY;
    t.g().weather.PrecipitationInterval = c.count;
    std::vector<float> sides;
    for (int i = 0; i < 250; ++i) {
      const int before = t.Missiles();
      t.Frame();
      if (t.Missiles() > before) sides.push_back(static_cast<float>(t.m().MissionScore));
    }
    EXPECT_EQ(static_cast<int>(sides.size()), c.missiles) << c.what;
    EXPECT_EQ(t.g().weather.PrecipitationInterval, c.count - c.missiles) << c.what;
    // Consecutive launches must read different values, as the launchers take turns.
    for (size_t k = 1; k < sides.size(); ++k) EXPECT_NE(sides[k], sides[k - 1]) << "launchers take turns";
    EXPECT_EQ(t.m().MissionOutcome, 0) << c.what;
  }
}

// Five hits on the boss start a slow motion and give the boss emitter kind 3. A fuel leak starts
// another. Each moment sets its own bit in WanderArea.Left, so it is not shown twice.
TEST(Strait, EachMomentIsShownInSlowMotionOnce) {
  Strait t;
  t.g().player.PlayerY = 9000;  // far off: no face-to-face moment
  t.Frame();
  EXPECT_EQ(t.m().ScriptStep, 0);
  t.boss->Hits = 5;
  t.Frame();
  EXPECT_EQ(t.m().ScriptStep, 1) << "the smoke";
  EXPECT_EQ(t.boss->WanderArea.Left & 2, 2);
  EXPECT_EQ(t.boss->EmitterKind, 3);
  // Setting ScriptStep to 2 by hand ends the current moment, so the next one can start.
  t.m().ScriptStep = 2;
  t.g().player.PlayerFlags |= player_flag::kFuelLeak;
  t.Frame();
  EXPECT_EQ(t.m().ScriptStep, 1) << "the leak";
  t.m().ScriptStep = 2;
  t.Frame();
  EXPECT_EQ(t.m().ScriptStep, 2) << "each moment once";
  // The bits show that both moments were marked: 4000 has bits 2 and 4 clear, so the result is
  // 4006.
  EXPECT_EQ(t.boss->WanderArea.Left, 4000 | 2 | 4);
}

// The first line comes by 1600 ms, and ScriptFlag is set by 2300 ms. The talk follows within 40
// frames. Removing the boss wins the mission with award 21.
TEST(Strait, TheTalkAndTheEnd) {
  Strait t;
  t.g().player.PlayerY = 9000;
  t.m().MissionTime = 1600;
  t.Frame();
  EXPECT_TRUE(t.Said("2Try to be careful, Viror..."));
  t.m().MissionTime = 2300;
  t.Frame();
  EXPECT_TRUE(t.m().ScriptFlag);
  for (int i = 0; i < 40; ++i) t.Frame();
  EXPECT_TRUE(t.Said("2First")) << "the talk runs 625 ms a step from the mark";
  RemoveEntity(t.g().world, t.boss);
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 1);
  EXPECT_TRUE(t.Said("1So long..."));
  EXPECT_TRUE(t.HasAward(21));
}

// The same menu run as mission 22, for mission 24. Award 21 is stored at index 20, and
// PrecipitationInterval is printed as the missiles left.
TEST(Strait, TestPilotWinsFromTheMenusWithTheAward) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 24));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(24));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(g.pilots.EarnedAwards[21 - 1]);
  std::printf("mission 24 won in %llu frames, %u ms, %d missiles left, %d hits taken\n",
              static_cast<unsigned long long>(flight.frames), flight.missionTime,
              static_cast<int>(g.weather.PrecipitationInterval), static_cast<int>(g.player.Hits));
}

}  // namespace
}  // namespace orbane
