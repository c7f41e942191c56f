// The night flight to the transmitters on small fixtures: the night that fades, the watchers that
// seal their transmitters, the wreck of a sealed one, and a table of how the mission ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <memory>
#include <vector>

#include "entities/WorldLists.h"
#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "world/Player.h"
#include "world/MissionStart.h"
#include "world/Weather.h"

namespace orbane {
namespace {

using testing::MissionGame;
using testing::VictoryPiecePlayed;

// The two Ids differ by one. The shot-watcher test shows that a watcher given another Id seals
// nothing.
constexpr int32_t kWatcher = 23101, kTransmitter = 23102;
// The message checked when a transmitter is sealed.
constexpr const char* kSealed = "5* TRANSMITTER CLOSED AND SEALED *";

// Builds a vehicle with the values that sealing is seen to change: 4 frames, 200 hit points and
// engine sound 3. Its only checkpoint is its own position. Returns a reference to the entity added
// to the world.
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
    // The transmitter stands 140 units east of the watcher. The tests expect graphic 86 on an open
    // transmitter and 85 on a sealed one.
    watcher = &AddAt(*this, kWatcher, 3000, 3000, 84);
    transmitter = &AddAt(*this, kTransmitter, 3140, 3000, 86);
  }
  SVehicle* watcher;
  SVehicle* transmitter;
  // A single kRouteFollow checkpoint is what the tests treat as the watcher having spotted the
  // player. With only its own position as checkpoint, it seals nothing.
  void Spot() { watcher->Checkpoints.assign(1, TPoint{kRouteFollow, 0}); }
};

TEST(NightFlight, TheNightFadesFromTwentyEightTowardsDay) {
  // The cases match one step of darkness per 9000 ms. 8999 still gives 28 and 9000 gives 27.
  // 125000 gives 28 - 13 = 15. 252000 gives 28 - 28 = 0, and later times stay at 0.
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
  // The first frame runs with the watcher still holding its own point.
  f.Frame();
  EXPECT_EQ(f.transmitter->Graphic, 86) << "a watcher on its round seals nothing";
  f.Spot();
  f.Frame();
  // Sealing swaps the graphic to 85, sets both hit point values to 9600, cuts the frames to one,
  // silences the engine and hides the transmitter from radar.
  EXPECT_EQ(f.transmitter->Graphic, 85);
  EXPECT_EQ(f.transmitter->MaxHitPoints, 9600);
  EXPECT_EQ(f.transmitter->HitPoints, 9600);
  EXPECT_EQ(f.transmitter->FrameCount, 1);
  EXPECT_EQ(f.transmitter->EngineSound, 0);
  EXPECT_NE(f.transmitter->Flags & entity_flag::kRadarHidden, 0);
  // ScriptStep counts seals, and there is one so far.
  EXPECT_EQ(f.m().ScriptStep, 1);
  EXPECT_TRUE(f.Said(kSealed));
  // Clearing the log lets the next frame show that the announcement is not repeated.
  f.g().text.MessageLog.clear();
  f.Frame();
  EXPECT_FALSE(f.Said(kSealed)) << "sealed once";

  // Its wreck is the open transmitter's; then the score still wins, without the award.
  f.transmitter->Flags |= entity_flag::kWreck;
  // 120 points wins, but the seal has already cost award 16.
  f.m().MissionScore = 120;
  f.Frame();
  EXPECT_EQ(f.transmitter->Graphic, 86);
  EXPECT_EQ(f.m().MissionOutcome, 1);
  EXPECT_FALSE(f.HasAward(16));
}

TEST(NightFlight, AWatcherWithoutAnOpenPartnerSealsNothing) {
  NightFlight f;
  // The partner is already a wreck, so nothing is sealed and ScriptStep stays 0.
  f.transmitter->Flags |= entity_flag::kWreck;
  f.Spot();
  f.Frame();
  EXPECT_EQ(f.transmitter->Graphic, 86);
  EXPECT_EQ(f.m().ScriptStep, 0);
  EXPECT_FALSE(f.Said(kSealed));

  // A watcher shot down while following carries the wreck Id: there is nothing numbered after it.
  NightFlight shot;
  shot.Spot();
  shot.watcher->Id = kWreckId;
  shot.watcher->Flags |= entity_flag::kWreck;
  shot.Frame();
  EXPECT_EQ(shot.transmitter->Graphic, 86);
  EXPECT_FALSE(shot.Said(kSealed));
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
  // 120 points before the day wins with award 16. From 210001 ms the day loses the mission, even
  // if the score is reached in that frame; it also seals the transmitter to 85 and says so.
  // Destruction loses at any time.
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
  // Just past 125 s the dawn line is said.
  f.m().MissionTime = 125001;
  f.Frame();
  EXPECT_TRUE(f.Said("2It is dawning, the day will come soon..."));
  // The reply is still missing after 30 frames and present after 60.
  for (int i = 0; i < 30; ++i) f.Frame();
  EXPECT_FALSE(f.Said("1Roger...")) << "not before three quarters of a second";
  for (int i = 0; i < 30; ++i) f.Frame();
  EXPECT_TRUE(f.Said("1Roger..."));
  f.g().text.MessageLog.clear();
  // A further 300 frames repeat neither line.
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

namespace orbane {
namespace {

using testing::AddStill;
using testing::MissionGame;

// Ids of the station and the escort that the mission rules look for.
constexpr int32_t kStation = 150, kEscort = 50;
// The line the escort says as it leaves. A lost cistern sends it too.
constexpr const char* kEnding = "2I'M ENDING HERE! GOOD LUCK, VIROR!";

// Mission 20 with its talk, the station behind its defences and the escort with rounds left.
struct PowerCut : MissionGame {
  PowerCut() : MissionGame(20) {
    // The middle line is replaced at 7.5 s by a line chosen from ScriptStep and is never said as
    // written.
    dir.WriteLines("MISSIONS\\Mission20.tlk", {"abFirst|Prvni", "cb-", "dbLast|Posledni"});
    // The third objective is written as LoadGraphiteBombs writes it for four bombs.
    m().Objectives = {"-defences", "-station", "-special: 4 graphite bombs"};
    station = &AddStill(*this, kStation, 5600, 3600, 138);
    // The station stays shot-proof until five defences have fallen.
    station->Flags = entity_flag::kShotProof | entity_flag::kCollisionProof;
    escort = &AddStill(*this, kEscort, 15000, 3000, 26);
    escort->TargetId = kPlayerId;
    // With a target and rounds left the escort keeps fighting; at zero rounds it leaves.
    escort->Weapon.Ammo = 10;
    // The player starts well west of the home line crossed past 14800. The storm test places a
    // charged entity near this point.
    g().player.PlayerX = 12000;
    g().player.PlayerY = 6000;
    // The untouched row of the ending table keeps HitPoints at this maximum.
    g().player.MaxHitPoints = g().player.HitPoints = 500;
  }
  SVehicle* station;
  SVehicle* escort;
  // Counts world entities with a given graphic, so the test can check the tanks arrive only once.
  int Count(uint8_t graphic) const {
    int n = 0;
    for (const SVehicle* e : game->world.entityList) n += e->Graphic == graphic ? 1 : 0;
    return n;
  }
};

TEST(PowerCut, TheDashLineTellsTheBombsTheCrewWasGiven) {
  const struct {
    int32_t bombs;
    const char* line;
  } cases[] = {
      {1, "2I'VE SEEN YOUR 'EXPERT MARKSMAN' AWARD, SO I THINK ONE SHOULD BE ENOUGH FOR YOU..."},
      {2, "2I'VE HEARD YOU HAVE '1st CLASS MARKSMAN' AWARD, SO TWO BOMBS SHOULD BE ENOUGH."},
      {3, "2WE'VE SEEN YOUR '2nd CLASS MARKSMAN' AWARD, SO WE THINK THREE BOMBS SHOULD SUFFICE."},
      {4, "2WE'VE PREPARED FOUR GRAPHITE BOMBS FOR YOU. HOPE YOU HIT THE STATION WITH ONE OF THEM..."},
  };
  for (const auto& c : cases) {
    PowerCut f;
    // ScriptStep holds the bomb count, as LoadGraphiteBombs sets it.
    f.m().ScriptStep = c.bombs;
    // At 7400 ms, after two frames, the first line has shown but the dash line is not yet due.
    f.m().MissionTime = 7400;
    f.Frame();
    f.Frame();
    EXPECT_TRUE(f.Said("2First")) << c.bombs;
    EXPECT_EQ(f.m().TalkQueue.size(), 2u) << "the dash line is not due before 7.5 s";
    // Just past 7.5 s the dash line is replaced by the line for the bomb count, leaving one line
    // queued.
    f.m().MissionTime = 7501;
    f.Frame();
    EXPECT_TRUE(f.Said(c.line)) << c.bombs;
    EXPECT_FALSE(f.Said("2-"));
    EXPECT_EQ(f.m().TalkQueue.size(), 1u);
  }
}

TEST(PowerCut, FiveDefencesOpenTheStationAndItsFallBringsTheTanks) {
  PowerCut f;
  // Four points is one short of opening the station.
  f.m().MissionScore = 4;
  f.Frame();
  EXPECT_NE(f.station->Flags & entity_flag::kShotProof, 0);
  f.m().MissionScore = 5;
  f.Frame();
  // Opening clears shot-proof and adds radar-bright. It resets the score to 0 and marks only the
  // first objective.
  EXPECT_EQ(f.station->Flags, entity_flag::kCollisionProof | entity_flag::kRadarBright);
  EXPECT_EQ(f.m().MissionScore, 0);
  EXPECT_EQ(f.m().Objectives[0], "+defences");
  EXPECT_EQ(f.m().Objectives[1], "-station");

  // Removing the station entity counts as its fall.
  RemoveEntity(f.g().world, f.station);
  f.Frame();
  EXPECT_TRUE(f.m().ScriptFlag);
  EXPECT_EQ(f.m().Objectives[1], "+station");
  EXPECT_EQ(f.m().Objectives[2], "-special: 4 graphite bombs") << "the bomb line stays as it is";
  EXPECT_TRUE(f.Said("2GREAT JOB! NOW YOU CAN EASILY TAKE THE REST AND RETURN."));
  // Three tanks asking for Id 3 become 3, 4 and 5; the escort is Id 1, all from the east.
  for (const int32_t id : {3, 4, 5}) {
    const SVehicle* tank = FindEntity(f.g().world, id);
    ASSERT_NE(tank, nullptr) << id;
    EXPECT_EQ(tank->Graphic, 10);
    EXPECT_EQ(tank->Checkpoints.size(), 9u);
    EXPECT_EQ(tank->Checkpoints.back(), (TPoint{kRouteStop, kRouteStop}));
  }
  // An entity with Id 1 and the escort's graphic 26 appears at x 16000.
  const SVehicle* cover = FindEntity(f.g().world, 1);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->Graphic, 26);
  EXPECT_EQ(cover->X, 16000);
  EXPECT_EQ(cover->Checkpoints.front(), (TPoint{4216, 4848}));
  f.Frame();
  // A second frame adds no more tanks.
  EXPECT_EQ(f.Count(10), 3) << "sent once";
}

TEST(PowerCut, TheEscortOutOfRoundsSaysGoodbyeOnceAndIsGoneEastOfTheHomeLine) {
  PowerCut f;
  f.Frame();
  EXPECT_FALSE(f.Said(kEnding));
  f.escort->Weapon.Ammo = 0;
  f.Frame();
  EXPECT_TRUE(f.Said(kEnding));
  // The escort drops its target and heads for 16000 with a single checkpoint at (16000, 2000).
  EXPECT_EQ(f.escort->TargetId, 0);
  EXPECT_EQ(f.escort->DestX, 16000);
  EXPECT_EQ(f.escort->Checkpoints, (TCheckPoints{TPoint{16000, 2000}}));
  f.g().text.MessageLog.clear();
  // One unit past 16000 the escort is removed, and the goodbye is not said again.
  f.escort->X = 16001;
  f.Frame();
  EXPECT_FALSE(f.Said(kEnding));
  EXPECT_EQ(FindEntity(f.g().world, kEscort), nullptr);
}

TEST(PowerCut, EndsAsItsRulesSay) {
  struct Case {
    const char* what;
    bool stationDown;
    float x;
    uint32_t t;
    int16_t hitPoints;
    int32_t score;
    bool destroyed;
    uint8_t outcome;
    bool award17, award18;
  };
  // Home means x past 14800 with the station down. A standing station, or x exactly 14800, is not
  // home. Home before 70000 ms on 500 hit points earns awards 17 and 18; the late, scratched row
  // misses both at once. A negative score is a lost cistern and loses, even on the way home.
  const Case cases[] = {
      {"home with the station standing", false, 15000, 50000, 500, 0, false, 0, false, false},
      {"station down, not home yet", true, 14800, 50000, 500, 0, false, 0, false, false},
      {"home quick and untouched", true, 14801, 69999, 500, 0, false, 1, true, true},
      {"home scratched, late", true, 14801, 70000, 499, 0, false, 1, false, false},
      {"a cistern lost", false, 12000, 30000, 500, -20, false, 2, false, false},
      {"a cistern lost on the way home", true, 14801, 60000, 500, -20, false, 2, false, false},
      {"shot down", false, 12000, 30000, 500, 0, true, 2, false, false},
  };
  for (const Case& c : cases) {
    PowerCut f;
    // The station is taken down first and its message cleared, so the row's own frame tests only
    // the ending.
    if (c.stationDown) {
      RemoveEntity(f.g().world, f.station);
      f.Frame();
      f.g().text.MessageLog.clear();
    }
    f.g().player.PlayerX = c.x;
    f.g().player.HitPoints = c.hitPoints;
    f.m().MissionTime = c.t;
    f.m().MissionScore = c.score;
    if (c.destroyed) f.g().player.PlayerFlags |= player_flag::kDestroyed;
    f.Frame();
    EXPECT_EQ(f.m().MissionOutcome, c.outcome) << c.what;
    EXPECT_EQ(f.HasAward(17), c.award17) << c.what;
    EXPECT_EQ(f.HasAward(18), c.award18) << c.what;
    EXPECT_EQ(f.Said("2Oh no! One of the Becherovka cisterns has been destroyed! Abort the mission..."), c.score < 0)
        << c.what;
    EXPECT_EQ(f.Said(kEnding), c.score < 0) << c.what << ": the escort is sent home with the loss";
  }
}

TEST(PowerCut, NightFallsWithRainAndTheStormHurtsOnlyWhileTheStationStands) {
  // Darkness is 0 up to 7999 and then matches whole 8000 ms steps: 127999 gives 15, and 128000
  // gives 16 with rain. At 500000 it stops at 30.
  const struct {
    uint32_t t;
    float darkness;
    bool rain;
  } nights[] = {{0, 0, false}, {7999, 0, false}, {127999, 15, false}, {128000, 16, true}, {500000, 30, true}};
  for (const auto& n : nights) {
    PowerCut f;
    f.m().MissionTime = n.t;
    f.Frame();
    EXPECT_FLOAT_EQ(f.g().weather.Darkness, n.darkness) << n.t;
    EXPECT_EQ((f.g().weather.WeatherFlags & kWeatherRain) != 0, n.rain) << n.t;
  }

  PowerCut f;
  // A still entity with graphic 87, 100 units off the player on both axes.
  AddStill(f, 24021, 12100, 6100, 87);
  f.Frame();
  // Contact with it while the station stands takes hit points.
  EXPECT_TRUE(f.g().player.ElectricContact);
  EXPECT_LT(f.g().player.HitPoints, 500);
  RemoveEntity(f.g().world, f.station);
  f.Frame();
  EXPECT_FALSE(f.g().player.ElectricContact) << "no contact counted once the station is down";
  // The loss of contact also leaves the instruments on.
  EXPECT_EQ(f.g().player.PlayerFlags & player_flag::kInstrumentsOff, 0u);
}

TEST(PowerCut, ABetterMarksmanGetsFewerBombs) {
  // Awards 3, 4 and 5 give 3, 2 and 1 bombs, and none gives 4. Award 5 wins over 3 or 4 held with
  // it. One bomb takes the singular word.
  const struct {
    std::vector<int> awards;
    int bombs;
    const char* line;
  } cases[] = {{{}, 4, "-special: 4 graphite bombs"},
               {{3}, 3, "-special: 3 graphite bombs"},
               {{4}, 2, "-special: 2 graphite bombs"},
               {{5, 3}, 1, "-special: 1 graphite bomb"},
               {{5, 4}, 1, "-special: 1 graphite bomb"}};
  for (const auto& c : cases) {
    // A plain MissionGame starts with two objectives, so the test sees LoadGraphiteBombs append
    // the third.
    MissionGame f(20);
    f.m().Objectives = {"-a", "-b"};
    for (const int k : c.awards) f.g().pilots.EarnedAwards[static_cast<size_t>(k - 1)] = 1;
    LoadGraphiteBombs(f.g());
    EXPECT_EQ(f.g().player.SpecialCount, c.bombs);
    EXPECT_EQ(f.m().ScriptStep, c.bombs);
    ASSERT_EQ(f.m().Objectives.size(), 3u);
    EXPECT_EQ(f.m().Objectives[2], c.line);
  }
}

TEST(PowerCut, TestPilotWinsFromTheMenusUntouchedAndQuick) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 20));
  Game& g = run->game();
  // The bombs are loaded before the flight; this run starts with four.
  EXPECT_EQ(g.player.SpecialCount, 4);
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(20));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(VictoryPiecePlayed(g));
  EXPECT_TRUE(g.pilots.EarnedAwards[17 - 1]) << "not a scratch";
  EXPECT_TRUE(g.pilots.EarnedAwards[18 - 1]) << "home within 70 s";
  // EarnedAwards[16] and [17] hold awards 17 and 18.
  std::printf("mission 20 won in %llu frames, %u ms, awards 17: %d, 18: %d\n",
              static_cast<unsigned long long>(flight.frames), flight.missionTime, g.pilots.EarnedAwards[16],
              g.pilots.EarnedAwards[17]);
}

}  // namespace
}  // namespace orbane
