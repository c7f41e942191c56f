// The whole campaign in one sitting: a fresh pilot, as shipped, wins mission after mission from the
// menus in one run of the game, and each win opens the next mission, adds to the diary and
// leaves its rewards on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "shell/Briefings.h"
#include "shell/FrameLoop.h"
#include "shell/Menus.h"
#include "shell/Pilots.h"
#include "shell/Rewards.h"
#include "world/MissionStart.h"

namespace orbane {
namespace {

int DiaryRows(Game& g) {
  ShowDiary(g);
  const SOvl* diary = FindMenuItem(g.world, menu_id::kTextDiary);
  const int rows = diary != nullptr ? static_cast<int>(diary->Options.size()) : 0;
  ReloadTextPage(g);
  return rows;
}

TEST(Campaign, AFreshPilotWinsMissionAfterMissionFromTheMenus) {
  const auto started = std::chrono::steady_clock::now();
  const pilot::ScratchTree tree(ORBANE_GAME_DIR);  // as built: one pilot at the first mission
  const GamePaths paths(tree.path());
  std::unique_ptr<HeadlessRun> run = pilot::OpenMenus(tree.path());
  Game& g = run->game();
  ASSERT_EQ(CurrentProgress(g.pilots), 1);
  int diary = DiaryRows(g);
  int won = 0;
  for (int mission = 1; mission <= 36; ++mission) {
    const std::optional<pilot::Plan> plan = pilot::PlanFor(mission);
    if (!plan) break;  // the campaign goes no further than the missions the test pilot can fly
    // Every mission starts from the runner's seed, so that a change to one mission's rules or plan
    // does not reshuffle the chances of all the missions after it.
    g.random.Seed(1);
    ASSERT_NO_THROW(pilot::ChooseFromMenus(*run, mission));
    const pilot::Flight flight = pilot::Fly(*run, *plan);
    ASSERT_EQ(flight.outcome, 1) << "mission " << mission << ": " << flight.failure;
    for (int f = 0; f < 2000 && g.shell.GameState != kStateMenus; ++f) run->Frame();
    ASSERT_EQ(g.shell.GameState, kStateMenus) << "mission " << mission << " does not hand back to the menus";
    won = mission;

    const int progress = CurrentProgress(g.pilots);
    if (mission < 26) {
      // A mission whose files are not built yet is not opened.
      if (pilot::PlanFor(mission + 1)) {
        EXPECT_EQ(progress, mission + 1) << "the win of " << mission << " opens the next one";
      }
    } else {
      EXPECT_EQ(progress, 36) << "from mission 26 on, the whole campaign is open";
      EXPECT_EQ(g.shell.HighestMission, 37);
    }
    const int rows = DiaryRows(g);
    if (mission < kMaxDiarySections && progress > mission) {
      EXPECT_GT(rows, diary) << "the diary grows with mission " << mission;
    }
    diary = rows;
    const std::string_view bonus = MissionBonus(mission);
    if (!bonus.empty()) {
      EXPECT_TRUE(std::filesystem::exists(paths.Resolve("Bonus\\" + std::string(bonus) + ".avs"))) << bonus;
    }
    if (mission == 31) {
      const std::vector<std::string> credits = ReadTextLines(paths.Resolve("DATA\\Credits.dat"));
      EXPECT_NE(std::find(credits.begin(), credits.end(), "Rookie"), credits.end()) << "a beta tester now";
    }
    std::printf("campaign: mission %d won in %llu frames\n", mission, static_cast<unsigned long long>(flight.frames));
  }
  if (won >= 26) {
    const SOvl* list = FindMenuItem(g.world, menu_id::kMissionList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Options.size(), 36u) << "every mission is in the list, open";
  }
  // Closing the window writes the pilot's files; they hold what the menus showed.
  FormClose(g);
  PilotsState onDisk;
  LoadPilots(onDisk, paths, "Rookie");
  EXPECT_EQ(ProgressOf(onDisk.PilotLines[0]), CurrentProgress(g.pilots));
  EXPECT_EQ(onDisk.EarnedAwards, g.pilots.EarnedAwards);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("campaign: %d of 36 missions won in order in %.1f s\n", won, seconds);
  EXPECT_GE(won, 19) << "missions 1 to 19 have been won in order before";
  if (pilot::MissionsWithPlans().size() == 36) {
    EXPECT_EQ(won, 36);
  }
}

}  // namespace
}  // namespace orbane
