// The night flight to the transmitters on small fixtures: the night that fades, the watchers that
// seal their transmitters, the wreck of a sealed one, and a table of how the mission ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <memory>

#include "entities/WorldLists.h"
#include "missions/MissionTestSupport.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "world/Player.h"
#include "world/Weather.h"

namespace orbane {
namespace {

using testing::MissionGame;
using testing::VictoryPiecePlayed;

constexpr int32_t kWatcher = 23101, kTransmitter = 23102;
constexpr const char* kSealed = "5* TRANSMITTER CLOSED AND SEALED *";

SVehicle& AddAt(MissionGame& t, int32_t id, float x, float y, uint8_t graphic) {
  TVehicle v;
  v.Graphic = graphic;
  v.Id = id;
  v.X = x;
  v.Y = y;
  v.FrameCount = 4;
  v.MaxHitPoints = v.HitPoints = 200;
  v.EngineSound = 3;
  v.Checkpoints = {{static_cast<int32_t>(x), static_cast<int32_t>(y)}};
  return *AddEntity(t.g().world, v);
}

// Mission 19 with its talk file, one transmitter and its watcher.
struct NightFlight : MissionGame {
  NightFlight() : MissionGame(19) {
    dir.WriteLines("MISSIONS\\Mission19.tlk", {"abFirst|Prvni"});
    watcher = &AddAt(*this, kWatcher, 3000, 3000, 84);
    transmitter = &AddAt(*this, kTransmitter, 3140, 3000, 86);
  }
  SVehicle* watcher;
  SVehicle* transmitter;
  void Spot() { watcher->Checkpoints.assign(1, TPoint{kRouteFollow, 0}); }
};

TEST(NightFlight, TheNightFadesFromTwentyEightTowardsDay) {
  const struct {
    uint32_t t;
    float darkness;
  } cases[] = {{0, 28}, {8999, 28}, {9000, 27}, {125000, 15}, {252000, 0}, {300000, 0}};
  for (const auto& c : cases) {
    NightFlight f;
    f.m().MissionTime = c.t;
    f.Frame();
    EXPECT_FLOAT_EQ(f.g().weather.Darkness, c.darkness) << c.t;
  }
}

TEST(NightFlight, ASeeingWatcherSealsItsTransmitterOnceAndCostsTheAward) {
  NightFlight f;
  f.Frame();
  EXPECT_EQ(f.transmitter->Graphic, 86) << "a watcher on its round seals nothing";
  f.Spot();
  f.Frame();
  EXPECT_EQ(f.transmitter->Graphic, 85);
  EXPECT_EQ(f.transmitter->MaxHitPoints, 9600);
  EXPECT_EQ(f.transmitter->HitPoints, 9600);
  EXPECT_EQ(f.transmitter->FrameCount, 1);
  EXPECT_EQ(f.transmitter->EngineSound, 0);
  EXPECT_NE(f.transmitter->Flags & entity_flag::kRadarHidden, 0);
  EXPECT_EQ(f.m().ScriptStep, 1);
  EXPECT_TRUE(f.Said(kSealed));
  f.g().text.MessageLog.clear();
  f.Frame();
  EXPECT_FALSE(f.Said(kSealed)) << "sealed once";

  // Its wreck is the open transmitter's; then the score still wins, without the award.
  f.transmitter->Flags |= entity_flag::kWreck;
  f.m().MissionScore = 120;
  f.Frame();
  EXPECT_EQ(f.transmitter->Graphic, 86);
  EXPECT_EQ(f.m().MissionOutcome, 1);
  EXPECT_FALSE(f.HasAward(16));
}

TEST(NightFlight, AWatcherWithoutAnOpenPartnerSealsNothing) {
  NightFlight f;
  f.transmitter->Flags |= entity_flag::kWreck;
  f.Spot();
  f.Frame();
  EXPECT_EQ(f.transmitter->Graphic, 86);
  EXPECT_EQ(f.m().ScriptStep, 0);
  EXPECT_FALSE(f.Said(kSealed));
}

TEST(NightFlight, EndsAsItsRulesSay) {
  struct Case {
    const char* what;
    uint32_t t;
    int32_t score;
    bool destroyed;
    uint8_t outcome;
    bool award;
  };
  const Case cases[] = {
      {"short of the score", 100000, 119, false, 0, false},
      {"the last one down", 100000, 120, false, 1, true},
      {"day breaks", 210001, 110, false, 2, false},
      {"the day beats a win in the same frame", 210001, 120, false, 2, false},
      {"shot down", 50000, 60, true, 2, false},
  };
  for (const Case& c : cases) {
    NightFlight f;
    f.m().MissionTime = c.t;
    f.m().MissionScore = c.score;
    if (c.destroyed) f.g().player.PlayerFlags |= player_flag::kDestroyed;
    f.Frame();
    EXPECT_EQ(f.m().MissionOutcome, c.outcome) << c.what;
    EXPECT_EQ(f.HasAward(16), c.award) << c.what;
    EXPECT_EQ(f.Said("2The day is here, all transmitters just have been closed..."), c.t >= 210001) << c.what;
    EXPECT_EQ(f.transmitter->Graphic, c.t >= 210001 ? 85 : 86) << c.what;
  }
}

TEST(NightFlight, DawnIsAnnouncedAndAnsweredOnce) {
  NightFlight f;
  f.m().MissionTime = 125001;
  f.Frame();
  EXPECT_TRUE(f.Said("2It is dawning, the day will come soon..."));
  for (int i = 0; i < 30; ++i) f.Frame();
  EXPECT_FALSE(f.Said("1Roger...")) << "not before three quarters of a second";
  for (int i = 0; i < 30; ++i) f.Frame();
  EXPECT_TRUE(f.Said("1Roger..."));
  f.g().text.MessageLog.clear();
  for (int i = 0; i < 300; ++i) f.Frame();
  EXPECT_FALSE(f.Said("1Roger..."));
  EXPECT_FALSE(f.Said("2It is dawning, the day will come soon..."));
}

TEST(NightFlight, TestPilotWinsFromTheMenusWithTheAward) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 19));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(19));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(g.pilots.EarnedAwards[16 - 1]);
  EXPECT_TRUE(VictoryPiecePlayed(g));
  std::printf("mission 19 won in %llu frames, %u ms, score %d\n", static_cast<unsigned long long>(flight.frames),
              flight.missionTime, g.mission.MissionScore);
}

}  // namespace
}  // namespace orbane
