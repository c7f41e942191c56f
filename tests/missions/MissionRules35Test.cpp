// The volcano on small fixtures: the two talks with the being, the generators that will not listen
// and burn, and how the mission ends; then the test pilot's win from the menus with its bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "entities/WorldLists.h"
#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "world/Player.h"

namespace orbane {
namespace {

using testing::AddStill;
using testing::MissionGame;

// Id of the still entity the fixture adds as the being; the tests reach it through the stored
// pointer, not by this id.
constexpr int32_t kBeing = 500000;
// Message log entries as Said compares them, leading digit included: in the first test the
// greeting comes with step 1, the refusal with step 3, the burnt line with step 4 and the return
// line with step 5.
constexpr const char* kGreeting = "3What is it, mortal?!";
constexpr const char* kRefused = "1Listen, generators... Hey! Stop that!! Damned!";
constexpr const char* kBurnt = "1You are hopeless...";
constexpr const char* kBack = "1I tried, but they won't listen!";

// Mission 35 with both talks, one objective, the being and one generator far from it.
struct Volcano : MissionGame {
  Volcano() : MissionGame(35) {
    // Two talk files: the lines of the first are heard after the greeting and those of the second
    // after the return, reaching the log as "3Second" and "3Again" in the first test.
    dir.WriteLines("MISSIONS\\Mission35a.tlk", {"abFirst|Prvni", "bcSecond|Druhy"});
    dir.WriteLines("MISSIONS\\Mission35b.tlk", {"acAgain|Znovu"});
    m().Objectives = {"-talk"};
    // The being sits at (7000, 7000); its pointer is kept so tests can check its wreck flag or
    // remove it.
    being = &AddStill(*this, kBeing, 7000, 7000, 139);
    // The generator, about 4700 units from the being; flying at (10600, 4200), 200 units from it,
    // gives electric contact.
    AddStill(*this, 40001, 10600, 4000, 87);
    PlayerState& p = g().player;
    // Full health; the first test drops it to 0 so that the next burn costs a hit.
    p.MaxHitPoints = p.HitPoints = 60;
    FlyAt(5000, 5000);
  }
  SVehicle* being;
  void FlyAt(float x, float y) {
    g().player.PlayerX = x;
    g().player.PlayerY = y;
    g().player.PlayerLanded = false;
  }
  // FlyAt clears the landed flag, so it has to be set after the call.
  void LandAt(float x, float y) {
    FlyAt(x, y);
    g().player.PlayerLanded = true;
  }
  // Frames until the talk queue has run dry (each line is due within a few seconds).
  void Listen() {
    // The 500-frame cap ends the wait even if the queue never empties; the extra frame runs the
    // rules once with an empty queue.
    for (int i = 0; i < 500 && !m().TalkQueue.empty(); ++i) Frame();
    Frame();
  }
  bool Played(const std::string& name) const {
    const std::vector<std::string>& log = game->audio.PlayLog;
    return std::find(log.begin(), log.end(), name) != log.end();
  }
};

TEST(Volcano, TalkThenTheGeneratorsBurnThenTalkAgainAndTheWayOutOpens) {
  Volcano f;
  f.Frame();
  EXPECT_EQ(f.m().ScriptStep, 0);

  // Landed 80 units from the being, inside the reach below 100 that the second test pins.
  f.LandAt(7000, 7080);
  f.Frame();
  EXPECT_EQ(f.m().ScriptStep, 1);
  EXPECT_TRUE(f.Said(kGreeting));
  EXPECT_EQ(f.m().Objectives[0], "+talk");
  f.Listen();
  EXPECT_TRUE(f.Said("3Second"));
  EXPECT_EQ(f.m().ScriptStep, 2);
  EXPECT_EQ(f.m().ScriptTimer, 0u);
  // Cleared so that a second greeting would show up in the next frame.
  f.g().text.MessageLog.clear();
  f.Frame();
  EXPECT_FALSE(f.Said(kGreeting)) << "the being talks once until the generators have been tried";

  f.FlyAt(10600, 4200);
  f.Frame();
  EXPECT_TRUE(f.g().player.ElectricContact);
  EXPECT_EQ(f.m().ScriptStep, 3);
  EXPECT_TRUE(f.Said(kRefused));
  // In the next frame Hits goes from 0 to 1 and the step from 3 to 4.
  f.g().player.HitPoints = 0;  // the next point burnt costs the level
  f.Frame();
  EXPECT_EQ(f.g().player.Hits, 1);
  EXPECT_EQ(f.m().ScriptStep, 4);
  EXPECT_TRUE(f.Said(kBurnt));

  // Landed about 71 units from the being, which starts the second talk.
  f.LandAt(6950, 7050);
  f.Frame();
  EXPECT_EQ(f.m().ScriptStep, 5);
  EXPECT_TRUE(f.Said(kBack));
  EXPECT_FALSE(f.g().player.ElectricContact) << "far from the generators the controls come free";
  f.Listen();
  EXPECT_TRUE(f.Said("3Again"));
  EXPECT_EQ(f.m().ScriptStep, 6);
  EXPECT_EQ(f.m().MissionOutcome, 1);
  EXPECT_NE(f.being->Flags & entity_flag::kWreck, 0) << "its empty shell stays";
  EXPECT_TRUE(f.Played("DropperDoorOpen"));
}

// Only the distance and the landed flag vary: 99 units starts the talk and 100 does not, so the
// reach is strictly below 100.
TEST(Volcano, OnlyALandingBesideTheBeingStartsATalk) {
  const struct {
    const char* what;
    float x, y;
    bool landed;
    bool being;
    int32_t step;
  } cases[] = {
      {"landed 99 off", 7000, 7099, true, true, 1},
      {"landed 100 off", 7000, 7100, true, true, 0},
      {"hovering over it", 7000, 7020, false, true, 0},
      {"no being", 7000, 7020, true, false, 0},
  };
  for (const auto& c : cases) {
    Volcano f;
    if (!c.being) RemoveEntity(f.g().world, f.being);
    f.LandAt(c.x, c.y);
    // Overrides the flag LandAt set, which gives the hovering case.
    f.g().player.PlayerLanded = c.landed;
    f.Frame();
    EXPECT_EQ(f.m().ScriptStep, c.step) << c.what;
    EXPECT_EQ(f.Said(kGreeting), c.step == 1) << c.what;
  }
}

// Destruction at steps 2 and 3 ends the mission as a loss with outcome 2; without it, steps 0 and
// 4 leave the outcome at 0.
TEST(Volcano, EndsAsItsRulesSay) {
  const struct {
    const char* what;
    int32_t step;
    bool destroyed;
    uint8_t outcome;
  } cases[] = {
      {"early", 0, false, 0},
      {"burnt, not back yet", 4, false, 0},
      {"shot down", 2, true, 2},
      {"burnt down by the generators", 3, true, 2},
  };
  for (const auto& c : cases) {
    Volcano f;
    f.m().ScriptStep = c.step;
    if (c.destroyed) f.g().player.PlayerFlags |= player_flag::kDestroyed;
    f.Frame();
    EXPECT_EQ(f.m().MissionOutcome, c.outcome) << c.what;
  }
}

// Starts from the menus on a scratch copy of the game directory, lets the plan fly, then runs up
// to 400 more frames while the game stays in mission state before looking for the bonus file under
// the write path.
TEST(Volcano, TestPilotWinsAndUnpacksTheBonus) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 35));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(35));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(testing::VictoryPiecePlayed(g));
  for (int i = 0; i < 400 && g.shell.GameState == kStateMission; ++i) run->Frame();
  EXPECT_TRUE(std::filesystem::exists(g.paths().WritePath("Bonus\\Orbane - Electric Volcano.avs")));
  std::printf("mission 35 won in %llu frames, %u ms\n", static_cast<unsigned long long>(flight.frames),
              flight.missionTime);
}

}  // namespace
}  // namespace orbane
