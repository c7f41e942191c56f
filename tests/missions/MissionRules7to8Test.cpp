// The defence of the Aurora and the scene after the transfer, on small fixtures: what wins, what
// loses, who the raiders go for, and that a file without the named cast does not break the rules.
#include <gtest/gtest.h>

#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "platform/MidiDevice.h"
#include "world/Player.h"

namespace orbane {
namespace {

using testing::MissionGame;
using testing::VictoryPiecePlayed;
namespace pf = player_flag;

SVehicle& AddCast(MissionGame& t, int32_t id, float x = 5000, float y = 7000) {
  TVehicle v;
  v.Id = id;
  v.X = x;
  v.Y = y;
  v.MaxHitPoints = v.HitPoints = 100;
  v.HitsToDestroy = 5;
  v.Class = id == 1 ? 6 : 4;
  v.Altitude = id == 1 ? 12 : 400;
  v.BodyHeight = 30;
  return *AddEntity(t.g().world, v);
}

// Boris's call already made, so only the rule under test speaks.
void BorisHasCalled(MissionGame& t) { t.g().weather.PrecipitationInterval = 168; }

TEST(DefendingAurora, LosingRules) {
  struct Case {
    const char* what;
    float auroraX;  // 0: no Aurora in the file at all
    bool destroyed;
    uint8_t outcome;
    const char* said;
  };
  const Case cases[] = {
      {"the Aurora sails past the line", 13000.5f, false, 2, "2Captain is dead, we'll surrender."},
      {"the Aurora on the line", 13000.0f, false, 0, ""},
      {"the helicopter destroyed", 9000.0f, true, 2, ""},
      {"a file without the Aurora cannot lose by her", 0.0f, false, 0, ""},
  };
  for (const Case& c : cases) {
    MissionGame t(7);
    BorisHasCalled(t);
    if (c.auroraX != 0) AddCast(t, 1, c.auroraX);
    if (c.destroyed) t.g().player.PlayerFlags |= pf::kDestroyed;
    t.m().MissionTime = 60000;
    t.m().ScriptTimer = 1;  // the sighting has been reported
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    if (*c.said) {
      EXPECT_TRUE(t.Said(c.said)) << c.what;
      EXPECT_EQ(t.g().player.PrimaryWeapon.Ammo, 0) << c.what;
    }
  }
}

TEST(DefendingAurora, ThreePointsSetTheShipOnFireAndALandingTransfersTheHelicopter) {
  MissionGame t(7);
  BorisHasCalled(t);
  AddCast(t, 1, 6000);
  t.m().MissionTime = 60000;
  t.m().ScriptTimer = 1;
  t.g().player.PlayerLanded = true;  // on the deck all along: nothing happens before the fire
  t.m().MissionScore = 2;
  t.Frame();
  EXPECT_FALSE(t.m().ScriptFlag);
  EXPECT_EQ(t.m().MissionOutcome, 0);

  t.g().player.PlayerLanded = false;
  t.m().MissionScore = 3;
  t.Frame();
  EXPECT_TRUE(t.m().ScriptFlag);
  EXPECT_TRUE(t.Said("2We've got fire on the board!"));
  EXPECT_EQ(t.m().MissionOutcome, 0) << "still in the air";
  size_t smoke = 0;
  for (int i = 0; i < 200 && smoke == 0; ++i) {
    t.Frame();
    smoke = t.g().world.effectList.Size();
  }
  EXPECT_GT(smoke, 0u) << "the ship burns";
  for (int i = 0; i < 150; ++i) t.Frame();  // 1.5 s and more after the fire
  EXPECT_TRUE(t.Said("2Return here and get immediately transferred!"));

  t.g().player.PlayerLanded = true;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 1);
  const uint32_t transfer = pf::kDestroyed | pf::kSunk;
  EXPECT_EQ(t.g().player.PlayerFlags & transfer, transfer);
  EXPECT_EQ(t.g().player.DeathTick, t.g().shell.FrameTick) << "the fade starts with the transfer";
  for (int k = 1; k <= 23; ++k) EXPECT_FALSE(t.HasAward(k)) << "no award in mission 7: " << k;

  // The transfer field keeps sparkling after the decision, paused or not decided any more.
  bool sparkled = false;
  for (int i = 0; i < 300 && !sparkled; ++i) {
    const size_t before = t.g().world.effectList.Size();
    t.Frame();
    sparkled = t.g().world.effectList.Size() > before;
  }
  EXPECT_TRUE(sparkled);
}

TEST(DefendingAurora, BorisCallsOnceAndTheSightingNamesTheLeader) {
  MissionGame t(7);
  SVehicle& lead = AddCast(t, 30, 8000, 4000);
  t.m().MissionTime = 3001;
  t.Frame();
  EXPECT_TRUE(t.Said("2Can you hear me, Viror? Here is Boris, I've got some problems with the copter..."));
  EXPECT_EQ(t.g().weather.PrecipitationInterval, 168);
  const size_t lines = t.g().text.MessageLog.size();
  t.Frame();
  EXPECT_EQ(t.g().text.MessageLog.size(), lines) << "said once";
  lead.X = 8004;  // 1000.5 rounds to even
  t.m().MissionTime = 4001;
  t.Frame();
  EXPECT_TRUE(t.Said("2We've spotted enemy aircrafts at 1000.500"));
  EXPECT_NE(t.m().ScriptTimer, 0u);
}

TEST(DefendingAurora, RaidersGoForTheDefendersInTurnThenForTheHelicopter) {
  struct Case {
    bool damaged;
    std::vector<int32_t> present;  // of 3, 4, 5, 30, 31, 32
    int32_t leadTarget, leftTarget, rightLink;
  };
  const Case cases[] = {
      {false, {3, 4, 5, 30, 31, 32}, 77, 0, 30},
      {true, {3, 4, 5, 30, 31, 32}, 5, 0, 30},
      {false, {3, 4, 30, 31, 32}, 4, 0, 30},
      {false, {3, 30, 31, 32}, 3, 0, 30},
      {false, {30, 31, 32}, -1, 0, 30},
      {false, {3, 4, 5, 31, 32}, 0, -1, 31},  // the lead is down: the left wingman leads
      {false, {3, 4, 5, 32}, 0, 0, 0},        // both down: the last one hunts alone
  };
  for (const Case& c : cases) {
    MissionGame t(7);
    BorisHasCalled(t);
    for (int32_t id : c.present) {
      SVehicle& e = AddCast(t, id);
      e.TargetId = 77;
      if (id == 30 && c.damaged) e.HitPoints = 99;
      if (id == 31 || id == 32) e.SpeedLinkId = e.HeadingLinkId = 30;
    }
    t.Frame();
    const std::string what = "case with lead target " + std::to_string(c.leadTarget);
    if (SVehicle* lead = FindEntity(t.g().world, 30)) {
      EXPECT_EQ(lead->TargetId, c.leadTarget) << what;
    }
    if (SVehicle* left = FindEntity(t.g().world, 31)) {
      if (c.leftTarget != 0) {
        EXPECT_EQ(left->TargetId, c.leftTarget) << what;
      }
      EXPECT_EQ(left->SpeedLinkId, c.leftTarget == -1 ? 0 : 30) << what;
    }
    if (SVehicle* right = FindEntity(t.g().world, 32)) {
      EXPECT_EQ(right->SpeedLinkId, c.rightLink) << what;
      EXPECT_EQ(right->HeadingLinkId, c.rightLink) << what;
      if (c.rightLink == 0) {
        EXPECT_EQ(right->TargetId, -1) << what;
      }
    }
  }
}

// Mission 8 on a short talk file: the lines run on into the blackout, and the scene ends won with
// award 8 once nothing is left to say or to read.
TEST(AfterTheTransfer, BlackoutAtNinetyThreeSecondsThenWonWhenTheTalkIsOver) {
  MissionGame t(8);
  t.dir.WriteLines("MISSIONS\\Mission8.tlk", {"bbFirst|Prvni", "Lalast|Posledni"});
  t.g().shell.Paused = false;
  t.Frame();
  EXPECT_EQ(t.m().TalkQueue.size(), 2u) << "loaded in the first frame";
  t.m().MissionTime = 93000;
  t.Frame();
  EXPECT_FALSE(t.m().ScriptFlag);
  EXPECT_TRUE(t.Said("2First"));
  t.Frame();
  EXPECT_TRUE(t.m().ScriptFlag) << "dark from 93001 ms on";
  EXPECT_EQ(t.m().MissionOutcome, 0) << "a line is still due";
  for (int i = 0; i < 500 && !t.m().TalkQueue.empty(); ++i) {
    t.m().MissionTime += 20;
    t.Frame();
  }
  EXPECT_TRUE(t.Said("1last"));
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 0) << "the last line is still being read";
  t.g().text.MessageLog.clear();  // the log has faded
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 1);
  EXPECT_TRUE(t.HasAward(8));
  EXPECT_TRUE(t.m().TalkQueue.empty());
}

TEST(AfterTheTransfer, OnlyDestructionLoses) {
  MissionGame t(8);
  t.dir.WriteLines("MISSIONS\\Mission8.tlk", {"bbFirst|Prvni"});
  t.g().shell.Paused = false;
  t.m().MissionTime = 80000;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 0);
  t.g().player.PlayerFlags |= pf::kDestroyed;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 2);
  EXPECT_FALSE(t.HasAward(8));
}

// Both missions from the menus over the shipped data, flown by the test pilot: the raiders shot
// down and the transfer on the Aurora's deck in time; the scene after it sat through to its end.
TEST(MissionRuns, TestPilotDefendsTheAuroraAndSitsOutTheTransferScene) {
  for (int mission : {7, 8}) {
    const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
    std::unique_ptr<HeadlessRun> run;
    ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), mission)) << "mission " << mission;
    Game& g = run->game();
    EXPECT_EQ(g.shell.Paused, mission == 7) << "mission 8 starts at once";
    const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(mission));
    ASSERT_EQ(flight.outcome, 1) << "mission " << mission << ": " << flight.failure;
    EXPECT_TRUE(VictoryPiecePlayed(g)) << "mission " << mission;
    for (int k = 1; k <= 23; ++k)
      EXPECT_EQ(g.pilots.EarnedAwards[static_cast<size_t>(k - 1)] != 0, mission == 8 && k == 8)
          << "mission " << mission << " award " << k;
    if (mission == 7) {
      EXPECT_GE(g.mission.MissionScore, 3);
      EXPECT_EQ(g.player.LandedOnId, 1) << "on the Aurora's deck";
      EXPECT_EQ(g.player.PlayerFlags & (pf::kDestroyed | pf::kSunk), pf::kDestroyed | pf::kSunk) << "transferred";
      const SVehicle* aurora = FindEntity(g.world, 1);
      ASSERT_NE(aurora, nullptr);
      EXPECT_LE(aurora->X, 13000.0f);
    } else {
      EXPECT_TRUE(g.mission.ScriptFlag) << "the blackout came first";
      EXPECT_GT(g.mission.MissionTime, 93000u);
      EXPECT_EQ(g.music.Style, 3);
      EXPECT_TRUE(g.player.PlayerLanded) << "the helicopter never left the pad";
    }
    std::printf("mission %d won in %u ms\n", mission, flight.missionTime);
  }
}

}  // namespace
}  // namespace orbane
