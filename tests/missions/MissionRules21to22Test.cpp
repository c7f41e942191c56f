// The raid in the smoke and the last flight of the Su-TECH on small fixtures: how each ends, the
// wingmen that turn on the helicopter, the afterburner, the fall and the burning wreck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "entities/EntityPass.h"
#include "world/Player.h"

namespace orbane {
namespace {

using testing::AddStill;
using testing::MissionGame;
using testing::VictoryPiecePlayed;
namespace pf = player_flag;
namespace ef = entity_flag;

// In mission 21, seven points win with award 19. At 123321 ms the helicopter is forced into a
// crash, and fog thins by 1 for each whole second from 32 down to 0.
TEST(TakingFire, EndingsAndTheSmoke) {
  struct Case {
    const char* what;
    uint32_t time;
    int32_t score;
    uint8_t outcome;
    bool synapses;  // the helicopter goes down
  };
  const Case cases[] = {
      {"early, six points", 1000, 6, 0, false},
      {"seven points win", 60000, 7, 1, false},
      {"just before the smoke gets to him", 123320, 6, 0, false},
      {"the smoke gets to him", 123321, 6, 0, true},
      {"seven points in the same frame still win", 123321, 7, 1, true},
  };
  for (const Case& c : cases) {
    MissionGame t(21);
    t.m().MissionTime = c.time;
    t.m().MissionScore = c.score;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    EXPECT_EQ(t.HasAward(19), c.outcome == 1) << c.what;
    // The cabin-smoke line is expected in every case, even after the first frame at 1000 ms.
    EXPECT_TRUE(t.Said("1Uh... That smoke is in the cabin...")) << c.what;
    const uint32_t down = pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kCrashing;
    // All three flags must be set together for the crash to count.
    EXPECT_EQ((t.g().player.PlayerFlags & down) == down, c.synapses) << c.what;
    // Integer division drops the milliseconds. At 1000 ms the fog is 31. At 123321 ms, 32 - 123 is
    // clamped to 0.
    EXPECT_FLOAT_EQ(t.g().weather.FogDensity, std::max(32.0f - static_cast<float>(c.time / 1000), 0.0f)) << c.what;
  }
  // The line comes once, and not again while the helicopter is already going down.
  MissionGame t(21);
  // 130000 ms is past the crash point. Two frames are run and the log lines beginning with the
  // smoke line are counted, using rfind at position 0 as a prefix test.
  t.m().MissionTime = 130000;
  t.Frame();
  t.Frame();
  int said = 0;
  for (const std::string& line : t.g().text.MessageLog) said += line.rfind("1Oh no! The smoke", 0) == 0;
  EXPECT_EQ(said, 1);
}

// Four still vehicles share the same last argument. The two later ones target the first two. Once
// 10100 is removed, only the one that targeted it switches to -1, and the other keeps 10000.
TEST(TakingFire, AWingmanTurnsOnTheHelicopterOnlyOnceItsLeaderIsDown) {
  MissionGame t(21);
  AddStill(t, 10000, 100, 100, 77);
  AddStill(t, 10100, 200, 200, 77);
  SVehicle& first = AddStill(t, 10200, 300, 300, 77);
  SVehicle& second = AddStill(t, 10300, 400, 400, 77);
  first.TargetId = 10000;
  second.TargetId = 10100;
  t.Frame();
  EXPECT_EQ(first.TargetId, 10000);
  EXPECT_EQ(second.TargetId, 10100);
  RemoveEntity(t.g().world, FindEntity(t.g().world, 10100));
  t.Frame();
  EXPECT_EQ(first.TargetId, 10000);
  EXPECT_EQ(second.TargetId, -1);
}

// Starts from the menus on a scratch copy of the game directory and flies the stored plan for
// mission 21. The run must win before 123321 ms, which is before the smoke ends it. EarnedAwards
// is zero-based, so award 19 is at index 18.
TEST(TakingFire, TestPilotWinsFromTheMenusWithTheAward) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 21));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(21));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(g.pilots.EarnedAwards[19 - 1]);
  EXPECT_LT(flight.missionTime, 123321u);
  EXPECT_TRUE(VictoryPiecePlayed(g));
  std::printf("mission 21 won in %llu frames, %u ms, score %d, %d hits taken\n",
              static_cast<unsigned long long>(flight.frames), flight.missionTime, g.mission.MissionScore,
              static_cast<int>(g.player.Hits));
}

// Mission 22: the plane at a height over flat ground, its three escorts about it.
struct LastFlight : MissionGame {
  SVehicle* plane;
  // The plane is at altitude 700 and needs 20 hits. Its three escorts, 217 to 219, start 100 away
  // on each axis, target the plane and have the checkpoint pair {-2, -2}.
  LastFlight() : MissionGame(22) {
    plane = &AddStill(*this, 216, 12000, 6000, 142);
    plane->Class = 2;
    plane->HitsToDestroy = 20;
    plane->CruiseSpeed = plane->TurnSpeed = 5;
    plane->Altitude = 700;
    plane->EngineSound = 20;
    plane->LeavesWreck = 1;
    plane->DebrisCount = 10;
    for (int32_t id : {217, 218, 219}) {
      SVehicle& e = AddStill(*this, id, 12100, 6100, 69);
      e.CruiseSpeed = 5.5f;
      e.TargetId = 216;
      e.Checkpoints = {{-2, -2}};
    }
  }
  // Removes the vehicle by Id, as if it were shot down without leaving a wreck.
  void Down(int32_t id) { RemoveEntity(g().world, FindEntity(g().world, id)); }
};

// The afterburner starts with three hits on the plane, or with all three escorts down. One escort
// down with two hits is not enough.
TEST(LastFlight, TheAfterburnerStartsWhenTheEscortsAreDownOrThePlaneIsHit) {
  struct Case {
    const char* what;
    int escortsDown;
    uint8_t hits;
    bool burning;
  };
  const Case cases[] = {
      {"escorted and unhurt", 0, 0, false},   {"escorted, two hits", 1, 2, false},
      {"escorted, three hits", 0, 3, true},   {"all three escorts down", 3, 0, true},
  };
  for (const Case& c : cases) {
    LastFlight t;
    const int32_t order[] = {217, 218, 219};
    for (int i = 0; i < c.escortsDown; ++i) t.Down(order[i]);
    t.plane->Hits = c.hits;
    t.Frame();
    EXPECT_EQ(t.Said("3AFTERBURNER ON!!"), c.burning) << c.what;
    EXPECT_EQ(t.m().ScriptStep, c.burning ? 1 : 0) << c.what;
    // One burning frame raises the plane from 5 to 5.02, and escort 218 from 5.5 to 5.53 as it
    // drops its target.
    EXPECT_FLOAT_EQ(t.plane->CruiseSpeed, c.burning ? 5.02f : 5.0f) << c.what;
    // FindEntity returns null when 218 was removed, as in the all-down case, and then its checks
    // are skipped.
    if (SVehicle* foxtrot = FindEntity(t.g().world, 218)) {
      EXPECT_EQ(foxtrot->TargetId, c.burning ? -1 : 216) << c.what;
      EXPECT_EQ(t.Said("3Foxtrot over him!"), c.burning) << c.what;
      EXPECT_FLOAT_EQ(foxtrot->CruiseSpeed, c.burning ? 5.53f : 5.5f) << c.what;
    }
  }
  // It is said once; the plane stops gaining at full burn.
  LastFlight t;
  t.plane->Hits = 3;
  // After 600 burning frames the plane is near 14.55 and escort 217 near 13.0, so the speeds stop
  // rising.
  for (int i = 0; i < 600; ++i) t.Frame();
  EXPECT_NEAR(t.plane->CruiseSpeed, 14.55f, 0.03f);
  EXPECT_NEAR(FindEntity(t.g().world, 217)->CruiseSpeed, 13.0f, 0.04f);
  int said = 0;
  for (const std::string& line : t.g().text.MessageLog) said += line == "3AFTERBURNER ON!!";
  EXPECT_EQ(said, 1);
}

// A plane at X 999 counts as escaped and loses the mission. At 19 of 20 hits with two or three
// escorts down, the plane falls instead.
TEST(LastFlight, EscapeIsLostAndTheFallEndsInTheWin) {
  {
    LastFlight t;
    t.plane->X = 999;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, 2);
    EXPECT_TRUE(t.Said("1That damned plane has escaped!"));
  }
  for (int escortsDown : {2, 3}) {
    LastFlight t;
    for (int i = 0; i < escortsDown; ++i) t.Down(217 + i);
    t.m().MissionScore = escortsDown;
    t.plane->Hits = 19;
    t.Frame();
    EXPECT_TRUE(t.m().ScriptFlag);
    EXPECT_TRUE(t.Said("3Mayday! Mayday! Su-TECH going down!!"));
    // The fall changes the engine sound from 20 to 21, and makes the plane proof against
    // collisions and shots.
    EXPECT_EQ(t.plane->EngineSound, 21);
    EXPECT_EQ(t.plane->Flags & (ef::kCollisionProof | ef::kShotProof), ef::kCollisionProof | ef::kShotProof);
    t.plane->X = 800;  // past the edge while falling is no escape
    int frames = 0;
    // The cap of 400 frames keeps a fall that never ends from hanging the test.
    while (t.m().MissionOutcome == 0 && frames < 400) {
      t.Frame();
      ++frames;
    }
    EXPECT_EQ(t.m().MissionOutcome, 1) << escortsDown;
    // (700 - 10) / 4 = 172.5, so the win comes about 173 frames after the fall starts.
    EXPECT_NEAR(frames, 173, 3) << "700 units at 4 a frame, down to 10 over the ground";
    // Both cases win, and award 20 comes only with all three escorts down and a score of 3.
    EXPECT_EQ(t.HasAward(20), escortsDown == 3);
    EXPECT_TRUE(t.Said("3Aarghh..."));
    EXPECT_TRUE(t.Said("1You've ended!"));
    const SVehicle* wreck = FindEntity(t.g().world, 216);
    ASSERT_NE(wreck, nullptr) << "the wreck keeps its Id";
    EXPECT_NE(wreck->Flags & ef::kWreck, 0);
    EXPECT_EQ(wreck->Class, 0);
  }
}

TEST(LastFlight, APlaneDestroyedOutrightStillEndsAsTheFallWould) {
  LastFlight t;
  t.m().MissionScore = 3;
  // Destroying the plane directly still leaves the same entity under Id 216. With a score of 3,
  // the next frame ends the mission as a fall would, with award 20.
  DestroyEntity(t.g(), *t.plane, DestroyVariant::Shot);
  ASSERT_EQ(FindEntity(t.g().world, 216), t.plane);
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 1);
  EXPECT_TRUE(t.HasAward(20));
  EXPECT_TRUE(t.Said("1You've ended!"));
}

TEST(LastFlight, TheWreckBurnsWithExplosionsEvery180To820Ms) {
  LastFlight t;
  t.plane->Hits = 19;
  // At altitude 8 the plane is already below 10, so the fall ends within two frames.
  t.plane->Altitude = 8;
  t.Frame();
  t.Frame();
  ASSERT_EQ(t.m().MissionOutcome, 1);
  // PrecipitationTick changes at each burst, and the gap between changes is the burst interval.
  uint32_t last = t.g().weather.PrecipitationTick;
  int bursts = 0;
  for (int i = 0; i < 500; ++i) {
    t.Frame();
    const uint32_t tick = t.g().weather.PrecipitationTick;
    if (tick != last) {
      EXPECT_GE(tick - last, 180u);
      // The upper bound allows 20 ms past the 820 in the test name, which is one frame of slack.
      EXPECT_LE(tick - last, 840u);
      last = tick;
      ++bursts;
    }
    EXPECT_EQ(t.plane->EmitterPeriod, 1);
  }
  // 500 frames at 20 ms are 10 s, so at least ten bursts are expected at up to 840 ms apart.
  EXPECT_GE(bursts, 10) << "ten seconds of burning";
}

// The same menu run as mission 21, for mission 22. Award 20 is stored at index 19.
TEST(LastFlight, TestPilotWinsFromTheMenusWithTheAward) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 22));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(22));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(g.pilots.EarnedAwards[20 - 1]);
  EXPECT_TRUE(VictoryPiecePlayed(g));
  std::printf("mission 22 won in %llu frames, %u ms, score %d, %d hits taken\n",
              static_cast<unsigned long long>(flight.frames), flight.missionTime, g.mission.MissionScore,
              static_cast<int>(g.player.Hits));
}

}  // namespace
}  // namespace orbane
