// The rules of the signal-source hunt and of the scouts' pick-up on small fixtures: what loses,
// what wins, the direction finder, the talk over water, the radio going quiet, the boarding.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/Radio.h"
#include "missions/MissionTables.h"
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

// A source standing on its own spot as its single checkpoint, worth 1 point on side 2; graphic 29
// is what the last mission 9 test uses to find the sources.
SVehicle& AddSource(MissionGame& t, int32_t id, float x, float y) {
  TVehicle v;
  v.Graphic = 29;
  v.Id = id;
  v.X = x;
  v.Y = y;
  v.Side = 2;
  v.Score = 1;
  v.Checkpoints = {{static_cast<int32_t>(x), static_cast<int32_t>(y)}};
  return *AddEntity(t.g().world, v);
}

// A scout waiting on his own spot; a hunter following nobody yet.
SVehicle& AddScout(MissionGame& t, int32_t id, float x, float y) {
  // Its score of -50 matches the loss the mission 10 losing rules set for one scout; the
  // checkpoint on its own position is what the call to the helicopter overwrites with (-2, -2).
  TVehicle v = PersonTemplate(32);
  v.Id = id;
  v.X = x;
  v.Y = y;
  v.Side = -3;
  v.Score = -50;
  v.Checkpoints = {{static_cast<int32_t>(x), static_cast<int32_t>(y)}};
  return *AddEntity(t.g().world, v);
}

// Id 5 at (17000, 15000) with AttackSide 0; the first boarding sets that to 1 and its target to
// -2.
SVehicle& AddHunter(MissionGame& t) {
  TVehicle v = AlienHelicopterTemplate();
  v.Id = 5;
  v.X = 17000;
  v.Y = 15000;
  v.AttackSide = 0;
  v.Score = 1;
  v.Checkpoints = {{kRouteFollow, kRouteFollow}};
  return *AddEntity(t.g().world, v);
}

// LandedOnId is set only while landed, to the given Id (-1 by default), and is 0 in the air; in
// the home pad test only 1000 wins.
void PlaceHelicopter(MissionGame& t, float x, float y, bool landed, int32_t on = -1) {
  PlayerState& p = t.g().player;
  p.PlayerX = x;
  p.PlayerY = y;
  p.PlayerLanded = landed;
  p.LandedOnId = landed ? on : 0;
}

// ---- Mission 9

TEST(SignalSources, LosingRules) {
  struct Case {
    const char* what;
    int32_t score;
    bool destroyed;
    uint8_t outcome;
    const char* said;
  };
  const Case cases[] = {
      {"a settler shot", -1, false, 2, "2You fool! What are you doing?!"},
      {"the helicopter destroyed", 3, true, 2, ""},
      {"sources still standing", 17, false, 0, ""},
  };
  for (const Case& c : cases) {
    MissionGame t(9);
    t.m().MissionScore = c.score;
    // The step is kept equal to the score so the frame sees no new point to act on; a score of -1
    // is a settler shot and loses.
    t.m().ScriptStep = c.score;
    if (c.destroyed) t.g().player.PlayerFlags |= player_flag::kDestroyed;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    if (*c.said) {
      EXPECT_TRUE(t.Said(c.said)) << c.what;
    }
  }
}

TEST(SignalSources, DirectionFinderNamesTheMainDirectionOfTheNearestStandingSource) {
  struct Case {
    float x, y;        // the nearest source, the helicopter being at (5000, 5000)
    int32_t id;
    bool wreck;
    const char* said;  // empty: nothing said
  };
  // The helicopter is at (5000, 5000) and y grows southwards: (6000, 5500) lies 1000 east and 500
  // south, so east is named; at (5500, 5500) the tie is named southwards.
  const Case cases[] = {
      {6000, 5500, 3, false, "5Signal eastwards"},
      {4000, 5500, 3, false, "5Signal westwards"},
      {5500, 6000, 3, false, "5Signal southwards"},
      {5500, 4000, 3, false, "5Signal northwards"},
      {5500, 5500, 3, false, "5Signal southwards"},  // a tie goes north or south
      {6000, 5500, 0, false, ""},                     // an Id below 1 is not named
      {6000, 5500, 3, true, "5Signal northwards"},    // a wreck is passed over for the far one
  };
  for (const Case& c : cases) {
    MissionGame t(9);
    PlaceHelicopter(t, 5000, 5000, false);
    // A second source far north, so a wreck nearby still leaves one standing; with Id 0 on the
    // near one nothing is said at all, although this one stands.
    AddSource(t, 9, 5000, 1000);  // far to the north
    SVehicle& near = AddSource(t, c.id, c.x, c.y);
    if (c.wreck) near.Flags |= entity_flag::kWreck;
    t.m().MissionTime = 5000;  // past the talk's loading
    // Restarts the hint clock from this frame, as the talk loading does.
    t.g().weather.PrecipitationTick = t.g().shell.FrameTick;
    int hints = 0;
    for (int i = 0; i < 700; ++i) {  // 14 s: at most 12 s between hints
      const size_t before = t.g().text.MessageLog.size();
      t.Frame();
      // A hint is any frame that grows the message log.
      hints += t.g().text.MessageLog.size() > before ? 1 : 0;
    }
    const std::string what = std::to_string(c.x) + ", " + std::to_string(c.y);
    if (*c.said) {
      EXPECT_GE(hints, 1) << what;
      // The first message logged must be the expected hint.
      EXPECT_EQ(t.g().text.MessageLog.front(), c.said) << what;
    } else {
      EXPECT_EQ(hints, 0) << what;
    }
  }
}

TEST(SignalSources, HintsComeSevenToTwelveSecondsApart) {
  MissionGame t(9);
  AddSource(t, 1, 9000, 5000);
  t.m().MissionTime = 5000;
  // Hint clock restarted from this frame.
  t.g().weather.PrecipitationTick = t.g().shell.FrameTick;
  std::vector<uint32_t> at;
  for (int i = 0; i < 3000; ++i) {  // a minute
    const size_t before = t.g().text.MessageLog.size();
    t.Frame();
    if (t.g().text.MessageLog.size() > before) at.push_back(t.g().shell.FrameTick);
  }
  ASSERT_GE(at.size(), 4u);
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GT(at[i] - at[i - 1], 7000u);
    // More than seven seconds, and at most twelve plus one 20 ms frame of slack.
    EXPECT_LE(at[i] - at[i - 1], 12020u);
  }
}

// Tile (2, 2) of a small map (X and Y 800..1200) is deep sea, everything else open land.
void SeaTile(MissionGame& t) {
  TerrainState& ter = t.g().terrain;
  // A 10 by 10 map with one tile definition, set only on cell (2, 2).
  ter.MapSizeX = ter.MapSizeY = 10;
  ter.TileDefCount = 1;
  for (TerrainVertex& v : ter.TileDefs[1].vertices) v = {10, 2, 0};
  ter.SetCell(2, 2, 1, 1);
}

TEST(SignalSources, TalkIsLoadedEarlyAndStepsFromTheFirstFlightOverWater) {
  MissionGame t(9);
  SeaTile(t);
  t.dir.WriteLines("MISSIONS\\Mission9.tlk", {"baOver the sea|Nad mořem", "caStill over it|Pořád nad ním"});
  PlaceHelicopter(t, 3000, 3000, false);
  t.m().MissionTime = 1500;
  t.Frame();
  // The talk loads at 1501 ms, not at 1500.
  EXPECT_TRUE(t.m().TalkQueue.empty()) << "not before 1501 ms";
  t.m().MissionTime = 1501;
  t.Frame();
  ASSERT_EQ(t.m().TalkQueue.size(), 2u);
  EXPECT_TRUE(t.Said("2You don't need to hurry, Mr. Viror - you can make it a little trip, if you want to..."));
  // Loading also resets the hint clock to the current frame.
  EXPECT_EQ(t.g().weather.PrecipitationTick, t.g().shell.FrameTick) << "the direction finder starts afresh";
  for (int i = 0; i < 200; ++i) t.Frame();
  // 200 frames over land leave the queue as it was.
  EXPECT_EQ(t.m().TalkQueue.size(), 2u) << "no talk over land";
  EXPECT_FALSE(t.m().ScriptFlag);

  // The ground point lies ShadowOffset right and down of the drawn helicopter.
  t.g().player.ShadowOffset = 30;
  // Drawn at 1190, its ground point is at 1220, past the sea's edge at 1200.
  PlaceHelicopter(t, 1190, 1190, false);
  t.Frame();
  EXPECT_FALSE(t.m().ScriptFlag) << "drawn over the sea, its ground point still on land";
  // Ground point at 1030, inside the sea: the talk starts and the timer takes this frame's tick.
  PlaceHelicopter(t, 1000, 1000, false);
  t.Frame();
  ASSERT_TRUE(t.m().ScriptFlag);
  const uint32_t mark = t.m().ScriptTimer;
  EXPECT_EQ(mark, t.g().shell.FrameTick);
  PlaceHelicopter(t, 3000, 3000, false);  // back over land: the talk goes on
  while (t.g().shell.FrameTick - mark <= 1250) t.Frame();
  EXPECT_TRUE(t.Said("1Over the sea"));
  EXPECT_EQ(t.m().ScriptTimer, mark) << "the mark is set once";
}

TEST(SignalSources, EighteenSourcesWinOneSecondAfterTheGeneralSpeaks) {
  // Run with and without a talk in progress; both must end the same way.
  for (bool talking : {false, true}) {
    MissionGame t(9);
    t.dir.WriteLines("MISSIONS\\Mission9.tlk", {"zaLate line|Pozdě"});
    // The talk is loaded so the queue afterwards has a line that is never said.
    LoadTalk(t.g(), "9");
    if (talking) {
      t.m().ScriptFlag = true;
      t.m().ScriptTimer = t.g().shell.FrameTick;
    }
    t.m().MissionScore = 18;
    t.m().ScriptStep = 18;
    t.Frame();
    const uint32_t spoke = t.g().shell.FrameTick;
    EXPECT_TRUE(t.Said("2General Niven speaking: I'm getting no signal - You've succeded, Mr. Viror.")) << talking;
    // Speaking clears the talk flag and sets the timer to the speaking frame.
    EXPECT_FALSE(t.m().ScriptFlag);
    EXPECT_EQ(t.m().ScriptTimer, spoke);
    // Frames run while the next one would still fall under 1000 ms after the speech, 20 ms apart;
    // the frame after that wins.
    while (t.g().shell.FrameTick + 20 - spoke < 1000) {
      t.Frame();
      ASSERT_EQ(t.m().MissionOutcome, 0) << talking;
    }
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, 1) << talking;
    EXPECT_EQ(t.m().TalkQueue.size(), 1u) << "the talk stops with the last source";
    EXPECT_EQ(std::count(t.g().text.MessageLog.begin(), t.g().text.MessageLog.end(),
                         "2General Niven speaking: I'm getting no signal - You've succeded, Mr. Viror."),
              1);
  }
}

TEST(SignalSources, EachNewPointSilencesOneLineOfTheSourcesStation) {
  MissionGame t(9);
  // Band 0 is the station that loses lines; band 1 shows that other bands keep theirs.
  RadioBand& chatter = t.g().radio.bands[0];
  chatter.lines = {"one|jedna", "two|dva", "three|tři"};
  chatter.mode = kStationRandom;
  t.g().radio.bands[1].lines = {"other|jiná"};
  t.Frame();
  EXPECT_EQ(chatter.lines.size(), 3u);
  // A new point drops the first line of the band.
  t.m().MissionScore = 1;
  t.Frame();
  ASSERT_EQ(chatter.lines.size(), 2u);
  EXPECT_EQ(chatter.lines.front(), "two|dva");
  t.Frame();
  EXPECT_EQ(chatter.lines.size(), 2u) << "once per point";
  t.m().MissionScore = 4;  // two sources in one frame still take one line
  t.Frame();
  EXPECT_EQ(chatter.lines.size(), 1u);
  // The step catches up with the score, so 4 is the last point seen.
  EXPECT_EQ(t.m().ScriptStep, 4);
  t.m().MissionScore = 5;
  t.Frame();
  t.m().MissionScore = 6;
  t.Frame();
  // Point 5 takes the last line; point 6 finds the band already empty and leaves it so.
  EXPECT_TRUE(chatter.lines.empty()) << "an empty station stays empty";
  EXPECT_EQ(t.g().radio.bands[1].lines.size(), 1u);
}

// ---- Mission 10

constexpr float kBoxX = 15000, kBoxY = 13050;  // inside the pick-up box

TEST(ScoutPickup, LosingRules) {
  struct Case {
    const char* what;
    int32_t score;
    bool destroyed;
    uint8_t outcome;
  };
  // Scores count 10 for each scout aboard, 1 for the hunter and -50 for a lost scout: 20 + 1 - 50
  // = -29 still loses.
  const Case cases[] = {
      {"a scout lost before the pick-up", -50, false, 2},
      {"a scout lost with two aboard and the hunter down", 20 + 1 - 50, false, 2},
      {"the helicopter destroyed", 0, true, 2},
      {"two aboard", 20, false, 0},
  };
  for (const Case& c : cases) {
    MissionGame t(10);
    t.m().MissionScore = c.score;
    // A positive score stands for scouts already called.
    t.m().ScriptFlag = c.score > 0;
    if (c.destroyed) t.g().player.PlayerFlags |= player_flag::kDestroyed;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    if (c.score < 0) {
      EXPECT_TRUE(t.Said("2Stop! Abort the mission and return here! You will suffer the consequences!")) << c.what;
    }
  }
}

TEST(ScoutPickup, LandingInTheBoxCallsTheScouts) {
  struct Case {
    const char* what;
    float x, y;
    bool landed;
    bool called;
  };
  // The box runs from x 14400 to 15600 and y 12700 to 13400, each edge excluded, so (14401, 13399)
  // is inside.
  const Case cases[] = {
      {"landed in the box", kBoxX, kBoxY, true, true},
      {"hovering over it", kBoxX, kBoxY, false, false},
      {"on its west edge", 14400, kBoxY, true, false},
      {"on its east edge", 15600, kBoxY, true, false},
      {"on its north edge", kBoxX, 12700, true, false},
      {"on its south edge", kBoxX, 13400, true, false},
      {"just inside a corner", 14401, 13399, true, true},
  };
  for (const Case& c : cases) {
    MissionGame t(10);
    SVehicle& scout = AddScout(t, 2, 15300, 13000);
    PlaceHelicopter(t, c.x, c.y, c.landed);
    t.Frame();
    EXPECT_EQ(t.m().ScriptFlag, c.called) << c.what;
    EXPECT_EQ(t.Said("2Hey, guys, they have sent a copter for us!"), c.called) << c.what;
    if (c.called) {
      // Called scouts get target -2 and (-2, -2) as checkpoint and destination; uncalled ones keep
      // their own spot.
      EXPECT_EQ(scout.TargetId, -2);
      EXPECT_EQ(scout.Checkpoints[0], (TPoint{-2, -2}));
      EXPECT_EQ(scout.DestX, -2);
      EXPECT_EQ(scout.DestY, -2);
    } else {
      EXPECT_EQ(scout.Checkpoints[0], (TPoint{15300, 13000})) << c.what;
    }
  }
}

TEST(ScoutPickup, ScoutsWithinReachBoardAndTheHunterTurnsHostile) {
  MissionGame t(10);
  SVehicle& hunter = AddHunter(t);
  AddScout(t, 1, kBoxX + 63, kBoxY);          // 3969: aboard
  AddScout(t, 2, kBoxX, kBoxY + 63.25f);      // 4000.6: not yet
  AddScout(t, 3, kBoxX - 40, kBoxY - 40);     // 3200: aboard
  PlaceHelicopter(t, kBoxX, kBoxY, true);
  t.m().ScriptFlag = true;
  t.Frame();
  // Two boarded scouts at 10 points each make 20, and each boarding is logged once.
  EXPECT_EQ(t.m().MissionScore, 20);
  EXPECT_EQ(FindEntity(t.g().world, 1), nullptr);
  EXPECT_NE(FindEntity(t.g().world, 2), nullptr);
  EXPECT_EQ(FindEntity(t.g().world, 3), nullptr);
  EXPECT_EQ(std::count(t.g().text.MessageLog.begin(), t.g().text.MessageLog.end(), "5Man on board"), 2);
  EXPECT_TRUE(t.Said("2Hi, guy! I hope we'll get some Becherovka when we arrive..."));
  // The first boarding turns the hunter on side 1 with target -2.
  EXPECT_EQ(hunter.AttackSide, 1);
  EXPECT_EQ(hunter.TargetId, -2);

  t.g().player.PlayerLanded = false;  // nobody climbs into a hovering helicopter
  // Scout 2 moved within reach, but it boards only once the helicopter is landed again.
  FindEntity(t.g().world, 2)->Y = kBoxY;
  t.Frame();
  EXPECT_EQ(t.m().MissionScore, 20);
  t.g().player.PlayerLanded = true;
  t.Frame();
  EXPECT_EQ(t.m().MissionScore, 30);
  EXPECT_TRUE(t.Said("2Well done, captain Viror. Get them here now."));
  // With all three aboard, the call is over and the flag is cleared.
  EXPECT_FALSE(t.m().ScriptFlag);
  EXPECT_EQ(t.m().MissionOutcome, 0) << "not landed on the home pad";
}

TEST(ScoutPickup, AllAboardMarksTheSecondObjectiveOnce) {
  MissionGame t(10);
  t.m().Objectives = {"-Bring them home", "-Pick them up"};
  t.m().MissionScore = 30;
  t.m().ScriptFlag = true;
  // Far from the box and in the air: marking the objective does not wait for a landing.
  PlaceHelicopter(t, 20000, 2000, false);
  t.Frame();
  EXPECT_EQ(t.m().Objectives, (std::vector<std::string>{"-Bring them home", "+Pick them up"}));
  // A second frame with the same score says nothing more.
  t.Frame();
  EXPECT_EQ(std::count(t.g().text.MessageLog.begin(), t.g().text.MessageLog.end(),
                       "2Well done, captain Viror. Get them here now."),
            1);
}

TEST(ScoutPickup, LandingOnTheHomePadWinsAndTheHunterDownEarlyEarnsAwardNine) {
  struct Case {
    int32_t score;
    uint32_t time;
    int32_t on;
    uint8_t outcome;
    bool award;
  };
  // Rows are score, time, pad, outcome, award: the win needs 30 or more and landing on 1000; 31,
  // the hunter down as well, before 55000 ms earns award 9.
  const Case cases[] = {
      {31, 54999, 1000, 1, true},  {31, 55000, 1000, 1, false}, {30, 20000, 1000, 1, false},
      {31, 20000, -1, 0, false},   {31, 20000, 7, 0, false},     {29, 20000, 1000, 0, false},
  };
  for (const Case& c : cases) {
    MissionGame t(10);
    t.m().MissionScore = c.score;
    t.m().MissionTime = c.time;
    // Every case lands at (7800, 5000); only the landed-on Id varies.
    PlaceHelicopter(t, 7800, 5000, true, c.on);
    t.Frame();
    const std::string what = std::to_string(c.score) + " at " + std::to_string(c.time) + " on " + std::to_string(c.on);
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << what;
    EXPECT_EQ(t.HasAward(9), c.award) << what;
    if (c.outcome == 1) {
      EXPECT_TRUE(t.Said("2All material will be transported tomorrow. You have done a good work.")) << what;
    }
  }
}

TEST(ScoutPickup, MissingScoutsAndHunterAreSkipped) {
  // An entity file without the Ids the rules name: nothing to call, board or turn hostile.
  MissionGame t(10);
  // Only scout 3, 10 units off: the first frame calls it, the second boards it for 10 points.
  AddScout(t, 3, kBoxX + 10, kBoxY);
  PlaceHelicopter(t, kBoxX, kBoxY, true);
  t.Frame();
  EXPECT_TRUE(t.m().ScriptFlag);
  t.Frame();
  EXPECT_EQ(t.m().MissionScore, 10);
  EXPECT_EQ(t.m().MissionOutcome, 0);
  // A person with Id 1 and no checkpoints, 300 units from the landing, in a fixture of its own.
  TVehicle routeless = PersonTemplate(32);
  routeless.Id = 1;
  routeless.X = kBoxX + 300;
  routeless.Y = kBoxY;
  MissionGame u(10);
  AddEntity(u.g().world, routeless);
  PlaceHelicopter(u, kBoxX, kBoxY, true);
  u.Frame();
  EXPECT_EQ(FindEntity(u.g().world, 1)->Checkpoints, (TCheckPoints{{-2, -2}})) << "a scout without a route gets one";
}

// ---- The winning runs, from the menus, over the shipped data

struct Won {
  // The run is kept alongside the flight so its game can still be read after the flight.
  std::unique_ptr<HeadlessRun> run;
  pilot::Flight flight;
};

// Starts the mission from the menus, then flies the plan for the same mission number.
Won FlyFromTheMenus(const pilot::ScratchTree& tree, int mission) {
  Won w;
  w.run = pilot::StartFromMenus(tree.path(), mission);
  w.flight = pilot::Fly(*w.run, *pilot::PlanFor(mission));
  return w;
}

TEST(SignalSources, TestPilotSilencesAllEighteenFromTheMenus) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  Won w;
  ASSERT_NO_THROW(w = FlyFromTheMenus(tree, 9));
  Game& g = w.run->game();
  ASSERT_EQ(w.flight.outcome, 1) << w.flight.failure;
  // All 18 sources down, each having taken one line off band 0.
  EXPECT_EQ(g.mission.MissionScore, 18);
  EXPECT_TRUE(g.radio.bands[0].lines.empty()) << "every source took its line off the station";
  for (const SVehicle* e : g.world.entityList) {
    // Sources are found by graphic 29, the one AddSource gives.
    if (e->Graphic == 29) {
      EXPECT_NE(e->Flags & entity_flag::kWreck, 0) << "a source still stands";
    }
  }
  EXPECT_TRUE(VictoryPiecePlayed(g));
  std::printf("mission 9 won in %u ms\n", w.flight.missionTime);
}

TEST(ScoutPickup, TestPilotBringsTheScoutsHomeFromTheMenusWithAwardNine) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  Won w;
  ASSERT_NO_THROW(w = FlyFromTheMenus(tree, 10));
  Game& g = w.run->game();
  ASSERT_EQ(w.flight.outcome, 1) << w.flight.failure;
  EXPECT_EQ(g.mission.MissionScore, 31) << "three scouts and the hunter";
  EXPECT_LT(w.flight.missionTime, 55000u);
  // Index 8 holds award 9.
  EXPECT_TRUE(g.pilots.EarnedAwards[8]);
  ASSERT_EQ(g.mission.Objectives.size(), 2u);
  EXPECT_EQ(g.mission.Objectives[1][0], '+');
  EXPECT_TRUE(VictoryPiecePlayed(g));
  std::printf("mission 10 won in %u ms\n", w.flight.missionTime);
}

}  // namespace
}  // namespace orbane
