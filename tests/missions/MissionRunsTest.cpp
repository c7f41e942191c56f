// Whole missions over the shipped data, flown by the test pilot (src/pilot) from each mission's
// plan: the checkpoint routes (1, 2), the shooting range (3) and the three duels (4-6) are won
// headless with a fixed seed, fast enough for their awards. Each is entered the way a player
// enters it, through the menus.
#include <gtest/gtest.h>

#include <cstdio>

#include "missions/MissionScript.h"
#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "platform/MidiDevice.h"
#include "shell/TestGame.h"
#include "world/MissionStart.h"

namespace orbane {
namespace {

using testing::VictoryPiecePlayed;

TEST(MissionRuns, TestPilotWinsTheTrainingMissionsFromTheMenusWithTheirAwards) {
  struct Case {
    int mission;
    std::vector<int> awards;
    uint32_t within;  // ms of mission time, where an award asks for speed
  };
  // A training duel ends one hit short of downing Ianson, inside a minute for its award.
  const Case cases[] = {{1, {1}, 52000}, {2, {2}, 44000}, {3, {3}, 37000},
                        {4, {4}, 60000}, {5, {5, 6}, 60000}, {6, {7}, 0}};
  for (const Case& c : cases) {
    const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
    std::unique_ptr<HeadlessRun> run;
    ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), c.mission)) << "mission " << c.mission;
    Game& g = run->game();
    const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(c.mission));
    ASSERT_EQ(flight.outcome, 1) << "mission " << c.mission << ": " << flight.failure;
    if (c.within != 0) {
      EXPECT_LT(flight.missionTime, c.within) << "mission " << c.mission;
    }
    for (int award : c.awards)
      EXPECT_TRUE(g.pilots.EarnedAwards[static_cast<size_t>(award - 1)]) << "mission " << c.mission << " award " << award;
    EXPECT_TRUE(VictoryPiecePlayed(g)) << "mission " << c.mission;
    switch (c.mission) {
      case 1:
      case 2:
        EXPECT_TRUE(RouteComplete(g));
        if (c.mission == 2) {
          EXPECT_LT(flight.highest, 125.0f) << "the mission is lost at 132";
        }
        break;
      case 3:
        EXPECT_GE(g.mission.MissionScore, 16);
        EXPECT_GE(g.player.PrimaryWeapon.Ammo, 1000);
        break;
      default:
        break;
    }
    std::printf("mission %d won in %llu frames, %u ms, %d hits taken\n", c.mission,
                static_cast<unsigned long long>(flight.frames), flight.missionTime, static_cast<int>(g.player.Hits));
    // The clock stands still once decided, and the shell closes the mission after 6 s.
    if (c.mission == 1) {
      const uint32_t decided = g.mission.MissionTime;
      for (int i = 0; i < 320 && g.shell.GameState == kStateMission; ++i) run->Frame();
      EXPECT_EQ(g.mission.MissionTime, decided);
      EXPECT_EQ(g.shell.GameState, kStateMenus);
    }
  }
}

TEST(MissionRuns, ShippedTalkAndObjectivesLoadForTheTrainingMissions) {
  testing::TestGame t(ORBANE_GAME_DIR);
  Game& g = *t.game;
  StartUp(g);
  for (int mission = 1; mission <= 6; ++mission) {
    g.mission.MissionNumber = static_cast<uint8_t>(mission);
    LoadObjectives(g);
    EXPECT_GE(g.mission.Objectives.size(), 2u) << "mission " << mission;
    for (const std::string& line : g.mission.Objectives) EXPECT_EQ(line.find('|'), std::string::npos) << line;
  }
  g.mission.TalkQueue.clear();
  LoadTalk(g, "5");
  EXPECT_GE(g.mission.TalkQueue.size(), 5u);
}

}  // namespace
}  // namespace orbane

