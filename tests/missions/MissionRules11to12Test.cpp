// The decoy train and the prison siege on small fixtures: the wait on the zone and its trap, the
// team's way in and out of the cell block, and a table of the ways each mission is lost.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "entities/WorldLists.h"
#include "missions/MissionTables.h"
#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "platform/MidiDevice.h"

namespace orbane {
namespace {

using testing::AddStill;
using testing::MissionGame;
using testing::VictoryPiecePlayed;

// Drives missions 11 and 12 through MissionGame fixtures. Each fixture writes its talk and
// objective files into the scratch directory, loads the objectives, places entities with fixed Ids
// and then calls Frame. The assertions read the mission state: ScriptFlag and ScriptTimer for the
// scripted phases, a leading '+' on each marked objective, Said for spoken lines, and
// MissionOutcome 1 for a win and 2 for a loss. LandOn and TakeOff set the landed flag and the Id
// underneath together. The last test starts both missions from the menus and lets the scripted
// pilot fly them.
constexpr int32_t kTrain = 1000, kWaitingZone = 1006, kHomeZone = 999;

void LandOn(MissionGame& t, int32_t id) {
  t.g().player.PlayerLanded = true;
  t.g().player.LandedOnId = id;
}

// Resets LandedOnId to 0 together with the flag, so no zone stays recorded under the helicopter.
void TakeOff(MissionGame& t) {
  t.g().player.PlayerLanded = false;
  t.g().player.LandedOnId = 0;
}

// Mission 11 with the borrowed talk file of mission 8, the train and both zones.
struct DecoyTrain : MissionGame {
  SVehicle* train;
  // Only Mission8.tlk is written as talk, so any line the mission queues must come from that file.
  // The helicopter starts right on the waiting zone at (13000, 4900).
  DecoyTrain() : MissionGame(11) {
    dir.WriteLines("MISSIONS\\Mission8.tlk", {"abFirst line|Prvni", "bbSecond line|Druhy"});
    dir.WriteLines("MISSIONS\\Mission11.ebj", {"Land|Pristan", "Wait|Cekej"});
    LoadObjectives(g());
    train = &AddStill(*this, kTrain, 6000, 5400, 56);
    AddStill(*this, kWaitingZone, 13000, 4900);
    AddStill(*this, kHomeZone, 4400, 10400);
    g().player.PlayerX = 13000;
    g().player.PlayerY = 4900;
    m().MissionTime = 2000;  // past the opening line
  }
  // Counts 20 ms per Frame and rounds up: FramesFor(560) runs 28 frames and FramesFor(10020) runs
  // 501.
  void FramesFor(uint32_t ms) {
    for (uint32_t gone = 0; gone < ms; gone += 20) Frame();
  }
};

// At MissionTime 1001 the opening line is spoken and both lines of Mission8.tlk are queued. 500
// more frames leave the queue untouched.
TEST(DecoyTrain, OpeningLineLoadsMissionEightsTalkWhichIsNeverShown) {
  DecoyTrain t;
  t.m().MissionTime = 1001;
  t.Frame();
  EXPECT_TRUE(t.Said("2The train is westwards from the landing zone, Mr. Viror."));
  ASSERT_EQ(t.m().TalkQueue.size(), 2u);
  for (int i = 0; i < 500; ++i) t.Frame();
  EXPECT_EQ(t.m().TalkQueue.size(), 2u) << "nothing steps the borrowed talk";
  EXPECT_FALSE(t.Said("1First line"));
}

// One frame on the waiting zone stamps ScriptTimer, marks objective 0 and speaks the wait line.
// 560 ms later an alien with Id 1 and graphic 9 appears 2200 west and 1000 south of the
// helicopter, with TargetId -2.
TEST(DecoyTrain, WaitOnTheZoneSpringsTheTrapAndTheTrainBecomesFairGame) {
  DecoyTrain t;
  LandOn(t, kWaitingZone);
  t.Frame();
  const uint32_t mark = t.m().ScriptTimer;
  ASSERT_NE(mark, 0u);
  EXPECT_EQ(t.m().Objectives[0][0], '+');
  EXPECT_TRUE(t.Said("2Wait here until I return with dr. Blockenstein! I'll try to be quick."));

  t.FramesFor(560);
  const SVehicle* alien = FindEntity(t.g().world, 1);
  ASSERT_NE(alien, nullptr) << "half a second after landing";
  EXPECT_EQ(alien->Graphic, 9);
  EXPECT_FLOAT_EQ(alien->X, 13000 - 2200);
  EXPECT_FLOAT_EQ(alien->Y, 4900 + 1000);
  EXPECT_EQ(alien->TargetId, -2);
  EXPECT_TRUE(t.Said("3Watch out! Alien helicopter!"));

  // Taking off to fight does not stop the clock, and coming back picks the wait up again.
  TakeOff(t);
  // Leaving the zone clears ScriptFlag at once and draws a complaint. ScriptTimer is not
  // restamped: on return it reads the old mark minus 100.
  t.Frame();
  EXPECT_FALSE(t.m().ScriptFlag);
  EXPECT_TRUE(t.Said("2What are you doing, Viror? Get back, I'm still here!"));
  t.FramesFor(9000);
  LandOn(t, kWaitingZone);
  t.Frame();
  EXPECT_TRUE(t.m().ScriptFlag);
  EXPECT_EQ(t.m().ScriptTimer, mark - 100) << "the spawn window moved the mark back";
  while (t.m().ScriptTimer != 0 && t.g().shell.FrameTick - mark < 20000) t.Frame();
  // The wait counts from the moved mark and includes the 9000 ms spent away. It ends only after
  // more than 15000 ms, then marks objective 1 and spawns a second alien 2000 east.
  EXPECT_GE(t.g().shell.FrameTick - (mark - 100), 15001u);
  EXPECT_EQ(t.m().Objectives[1][0], '+');
  EXPECT_TRUE(t.Said("3You idiots! He escaped!"));
  const SVehicle* second = FindEntity(t.g().world, 2);
  ASSERT_NE(second, nullptr) << "the first alien still holds Id 1, so the second gets 2";
  EXPECT_EQ(second->Graphic, 9);
  EXPECT_FLOAT_EQ(second->X, 13000 + 2000);

  // The bonus comes on the next whole ten seconds of the clock, once.
  t.FramesFor(10020);
  // After another 10020 ms the total is 10 + 8 = 18, so the bonus did not repeat.
  EXPECT_EQ(t.m().MissionScore, 10);
  EXPECT_TRUE(t.Said("2At least you can destroy the train now..."));
  // X 24500 is past the 24000 line that loses before the wait ends; after the wait it costs
  // nothing.
  t.train->X = 24500;
  t.m().MissionScore += 8;  // the train destroyed
  t.FramesFor(10020);
  EXPECT_EQ(t.m().MissionScore, 18);
  EXPECT_EQ(t.m().MissionOutcome, 0) << "the train is no longer the point";

  // Landing on the home zone after the wait wins, and the 18 points earn award 10.
  LandOn(t, kHomeZone);
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 1);
  EXPECT_TRUE(t.HasAward(10));
}

// Without ScriptFlag the home zone does nothing. With the flag set and ScriptTimer at 0, every
// score wins, but award 10 needs at least 18: 11 and 17 win without it.
TEST(DecoyTrain, HomeZoneWinsOnlyAfterTheWaitAndTheAwardNeedsEighteen) {
  DecoyTrain early;
  LandOn(early, kHomeZone);
  early.Frame();
  EXPECT_EQ(early.m().MissionOutcome, 0) << "no win before the wait";
  for (int32_t score : {11, 17, 18}) {
    DecoyTrain t;
    LandOn(t, kHomeZone);
    t.m().ScriptFlag = true;
    t.m().MissionScore = score;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, 1);
    EXPECT_EQ(t.HasAward(10), score >= 18) << score;
  }
}

// ScriptFlag and ScriptTimer select the phase. Both clear is before landing, a timer alone is time
// away during the wait, both set is waiting on the zone, and the flag alone is after the wait. A
// train past 24000, or any score, which the cases treat as a hit on the train, loses in the first
// three phases and never after.
TEST(DecoyTrain, LosingRules) {
  struct Case {
    const char* what;
    bool flag;
    bool timer;
    float trainX;  // < 0: no train entity at all
    int32_t score;
    uint8_t outcome;
    const char* said;
  };
  const char* escaped = "2Abort the mission - the train will escape...";
  const char* fool = "2You fool! You shouldn't destroy the train! Abort the mission!";
  const Case cases[] = {
      {"train past 24000 before landing", false, false, 24001, 0, 2, escaped},
      {"train at 24000 exactly", false, false, 24000, 0, 0, ""},
      {"train past 24000 while away from the zone", false, true, 24001, 0, 2, escaped},
      {"train past 24000 during the wait", true, true, 24001, 0, 2, escaped},
      {"train past 24000 after the wait", true, false, 24001, 0, 0, ""},
      {"a hit before the wait", false, false, 6000, 1, 2, fool},
      {"a hit during the wait", true, true, 6000, 2, 2, fool},
      {"a hit after the wait", true, false, 6000, 4, 0, ""},
      {"no train in the file", false, false, -1, 0, 0, ""},
  };
  for (const Case& c : cases) {
    DecoyTrain t;
    if (c.trainX < 0) RemoveEntity(t.g().world, t.train);
    else t.train->X = c.trainX;
    t.m().ScriptFlag = c.flag;
    // The timer is stamped with the current tick, so it is nonzero and the wait has just begun.
    t.m().ScriptTimer = c.timer ? t.g().shell.FrameTick : 0;
    t.m().MissionScore = c.score;
    // Away from the ten-second mark of the bonus, and off the ground so the wait does not start.
    while ((t.clock.Tick() + 20) / 1000 % 10 == 0) t.clock.Advance(500);
    // Only the waiting case lands. Off the zone, a running timer clears ScriptFlag, as the wait
    // test shows.
    if (c.flag && c.timer) LandOn(t, kWaitingZone);
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    if (*c.said) {
      EXPECT_TRUE(t.Said(c.said)) << c.what;
    }
  }
}

// On a 40 × 20 map with 400-unit tiles, the spawn would fall at (-700, 8800). It is pulled in to X
// 400 and Y 19 × 400 − 1 = 7599.
TEST(DecoyTrain, AlienSpawnedBeyondTheMapEdgeStartsOnIt) {
  DecoyTrain t;
  t.g().terrain.MapSizeX = 40;
  t.g().terrain.MapSizeY = 20;
  t.g().player.PlayerX = 1500;  // the first alien comes from 2200 west of here
  t.g().player.PlayerY = 7800;  // and 1000 south, past the bottom edge at 8000
  LandOn(t, kWaitingZone);
  t.FramesFor(600);
  const SVehicle* alien = FindEntity(t.g().world, 1);
  ASSERT_NE(alien, nullptr);
  EXPECT_FLOAT_EQ(alien->X, 400);
  EXPECT_FLOAT_EQ(alien->Y, 19 * 400 - 1);
}

// Mission 12 with the talk file, four objectives and the two escorts in formation.
struct PrisonSiege : MissionGame {
  // Escorts Id 1 and 2 start at X 6100 and 6700, tied to the helicopter's speed and heading. The
  // helicopter must come south to HeaderCopy.Y 9400 to leave. PrecipitationInterval is zeroed
  // because it carries the rescue counter.
  PrisonSiege() : MissionGame(12) {
    dir.WriteLines("MISSIONS\\Mission12.tlk", {"abEscort here|Doprovod"});
    dir.WriteLines("MISSIONS\\Mission12.ebj", {"Island|Ostrov", "Towers|Veze", "Yard|Nadvori", "Out|Ven"});
    LoadObjectives(g());
    for (int32_t id : {1, 2}) {
      SVehicle& escort = AddStill(*this, id, 5500.0f + 600 * id, 9500, 26);
      escort.SpeedLinkId = escort.HeadingLinkId = kPlayerId;
    }
    g().player.HeaderCopy.Y = 9400;
    g().player.PlayerX = 5800;
    g().player.PlayerY = 9400;
    g().weather.PrecipitationInterval = 0;
  }
  // The rescue counter adds 1 per soldier inside, is set to 10 at the breakout, adds 10 when the
  // doctor boards and 1 per soldier aboard, as the tests below trace.
  uint8_t Counter() { return g().weather.PrecipitationInterval; }
  // Down in the yard east of the cell block, nose towards its gate.
  void LandInTheYard() {
    // LandOn with Id -1 means the ground with no entity below, and one Frame then runs the
    // landing.
    g().player.PlayerX = 6200;
    g().player.PlayerY = 2800;
    g().player.PlayerHeading = 270;
    LandOn(*this, -1);
    Frame();
  }
};

// Formation breaks when PlayerY reaches 5200 at X 4800, but not at 5300. Both escorts drop their
// speed and heading links, and objective 0 is marked.
TEST(PrisonSiege, EscortBreaksFormationOverTheIsland) {
  PrisonSiege t;
  t.g().player.PlayerX = 4800;
  t.g().player.PlayerY = 5300;
  t.Frame();
  EXPECT_EQ(FindEntity(t.g().world, 1)->SpeedLinkId, kPlayerId) << "still south of the island";
  t.g().player.PlayerY = 5200;
  t.Frame();
  for (int32_t id : {1, 2}) {
    EXPECT_EQ(FindEntity(t.g().world, id)->SpeedLinkId, 0) << id;
    EXPECT_EQ(FindEntity(t.g().world, id)->HeadingLinkId, 0) << id;
  }
  EXPECT_EQ(t.m().Objectives[0][0], '+');
}

// Landing in the yard marks objective 2 and sets down soldiers 1000 to 1002, all west of X 6160
// and with a first checkpoint at (5760, 2720).
TEST(PrisonSiege, TeamGoesInBreaksOutWithTheDoctorAndEverybodyAboardEarnsBothAwards) {
  PrisonSiege t;
  t.LandInTheYard();
  EXPECT_TRUE(t.Said("2Go!"));
  EXPECT_EQ(t.m().Objectives[2][0], '+');
  for (int i = 0; i < 3; ++i) {
    const SVehicle* s = FindEntity(t.g().world, 1000 + i);
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(s->Graphic, 32);
    EXPECT_LT(s->X, 6200 - 40) << "in front of the nose, clear of the tail";
    EXPECT_EQ(s->Checkpoints.front().X, 5760);
    EXPECT_EQ(s->Checkpoints.front().Y, 2720);
  }
  t.Frame();
  EXPECT_EQ(t.Counter(), 0) << "standing in the yard is not being in";

  // Two men come to a stop at the east wall, the third at the south wall.
  const std::pair<float, float> stops[] = {{5910, 2760}, {5912, 2800}, {5700, 2950}};
  // Holding them still at the walls counts them in. The counter goes to 3, and ScriptTimer holds
  // the time the last man got in.
  for (int i = 0; i < 3; ++i) {
    SVehicle* s = FindEntity(t.g().world, 1000 + i);
    s->X = stops[i].first;
    s->Y = stops[i].second;
    s->Speed = 0;
  }
  t.Frame();
  EXPECT_EQ(t.Counter(), 3);
  EXPECT_TRUE(t.Said("2Building infiltrated!"));
  const uint32_t lastIn = t.m().ScriptTimer;
  // For 20000 ms the counter stays at 3. After that the breakout sets it to 10, marks objective 3,
  // and spawns soldiers 1003 to 1005 and the doctor 1006, who heads for the helicopter.
  while (t.g().shell.FrameTick - lastIn < 20001) {
    EXPECT_EQ(t.Counter(), 3);
    t.Frame();
  }
  EXPECT_EQ(t.Counter(), 10);
  EXPECT_TRUE(t.Said("2Run!"));
  EXPECT_EQ(t.m().Objectives[3][0], '+');
  for (int32_t id = 1003; id <= 1005; ++id) ASSERT_NE(FindEntity(t.g().world, id), nullptr) << id;
  const SVehicle* doctor = FindEntity(t.g().world, 1006);
  ASSERT_NE(doctor, nullptr);
  EXPECT_EQ(doctor->Graphic, 31);
  EXPECT_EQ(doctor->TargetId, kPlayerId);

  // They reach the helicopter: the doctor first, then the three soldiers.
  SVehicle* d = FindEntity(t.g().world, 1006);
  d->X = 6150;
  d->Y = 2800;
  // The doctor at (6150, 2800) counts as aboard and adds 10, making 20. Each soldier then adds 1,
  // making 23.
  t.Frame();
  EXPECT_EQ(t.Counter(), 20);
  EXPECT_TRUE(t.Said("2Well done, lad. And make it a smooth flight - I'm still eating!"));
  for (int32_t id = 1003; id <= 1005; ++id) {
    SVehicle* s = FindEntity(t.g().world, id);
    s->X = 6160;
    s->Y = 2820;
  }
  t.Frame();
  EXPECT_EQ(t.Counter(), 23);
  EXPECT_EQ(t.m().MissionOutcome, 0) << "still north of the way out";

  // Score 16 with everyone aboard earns awards 11 and 12. At Y 9399, one short of HeaderCopy.Y,
  // objective 1 is marked but the mission is not won; at 9400 it is.
  t.m().MissionScore = 16;
  TakeOff(t);
  t.g().player.PlayerY = 9399;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 0);
  EXPECT_EQ(t.m().Objectives[1][0], '+');
  t.g().player.PlayerY = 9400;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 1);
  EXPECT_TRUE(t.HasAward(11));
  EXPECT_TRUE(t.HasAward(12));
}

// Each case sets the phase by hand: ScriptFlag for the team set down, the counter, a ScriptTimer
// stamp, and the helicopter north of the way out. The mission is lost if the team is gone while
// the counter is 0. It is also lost if the doctor is gone after the breakout (10 or 11) but before
// he boards (21). One man inside, a team not yet set down, or a living doctor loses nothing.
TEST(PrisonSiege, LosingRulesAndWhatDoesNotLose) {
  struct Case {
    const char* what;
    bool landed;       // the team has been set down
    uint8_t counter;   // the rescue counter
    bool soldiers;     // the three of the team still exist
    bool doctor;       // e1006 exists
    uint8_t outcome;
    const char* said;
  };
  const char* teamDead = "2Oh no, the team has been killed!";
  const char* doctorDead = "2Retreat! Blockenstein is dead!";
  const Case cases[] = {
      {"the team killed before anyone got in", true, 0, false, false, 2, teamDead},
      {"the team alive", true, 0, true, false, 0, ""},
      {"one inside, the others killed", true, 1, false, false, 0, ""},
      {"nobody set down yet", false, 0, false, false, 0, ""},
      {"the doctor killed after the breakout", true, 10, false, false, 2, doctorDead},
      {"the doctor killed after a soldier boarded", true, 11, false, false, 2, doctorDead},
      {"the doctor on board", true, 21, false, false, 0, ""},
      {"the doctor alive", true, 12, false, true, 0, ""},
  };
  for (const Case& c : cases) {
    PrisonSiege t;
    t.m().ScriptFlag = c.landed;
    t.g().weather.PrecipitationInterval = c.counter;
    t.m().ScriptTimer = t.g().shell.FrameTick;
    t.g().player.PlayerY = 5000;  // north of the way out
    if (c.soldiers)
      for (int32_t id = 1000; id <= 1002; ++id) AddStill(t, id, 6100, 2500, 32);
    if (c.doctor) AddStill(t, 1006, 6100, 2300, 31);
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    if (*c.said) {
      EXPECT_TRUE(t.Said(c.said)) << c.what;
    }
  }
}

// Id 1001 is already held by a graphic-13 entity, which pushes the team to 1000, 1002 and 1003;
// 1001 keeps its own graphic.
TEST(PrisonSiege, TakenIdsPushTheSpawnsOnAndOneManLostStillWinsWithoutTheAward) {
  PrisonSiege t;
  AddStill(t, 1001, 4000, 2000, 13);  // a crafted file holding an Id the team needs
  t.LandInTheYard();
  ASSERT_NE(FindEntity(t.g().world, 1003), nullptr) << "1001 was taken: the team is 1000, 1002, 1003";
  EXPECT_EQ(FindEntity(t.g().world, 1001)->Graphic, 13);
  SVehicle* in = FindEntity(t.g().world, 1000);
  in->X = 5910;
  in->Speed = 0;
  t.Frame();
  EXPECT_EQ(t.Counter(), 1) << "only 1000..1002 are the team";
  for (int32_t id : {1002, 1003}) {  // the two left outside wait by the north wall
    SVehicle* s = FindEntity(t.g().world, id);
    s->X = 5700;
    s->Y = 2400;
  }
  // Stamping ScriptTimer 20001 ms back sets off the breakout on the next frame without running out
  // the wait.
  t.m().ScriptTimer = t.g().shell.FrameTick - 20001;
  t.Frame();
  EXPECT_EQ(t.Counter(), 10);
  for (int32_t id : {1002, 1004, 1006}) {  // 1003 of the team never makes it back
    SVehicle* s = FindEntity(t.g().world, id);
    ASSERT_NE(s, nullptr) << id;
    s->X = 6150;
    s->Y = 2800;
  }
  // The doctor and two soldiers aboard give 10 + 10 + 2 = 22. The mission still wins at Y 9500,
  // but neither award comes with one man short.
  t.Frame();
  EXPECT_EQ(t.Counter(), 22);
  TakeOff(t);
  t.g().player.PlayerY = 9500;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 1);
  EXPECT_FALSE(t.HasAward(11));
  EXPECT_FALSE(t.HasAward(12));
}

// Each mission is copied into a scratch game tree, started from the menus and flown by its plan,
// and a failed flight reports why. Awards are looked up in EarnedAwards at index award − 1, and
// the closing print only logs the run.
TEST(DecoyTrainAndPrisonSiege, TestPilotWinsBothFromTheMenusWithTheirAwards) {
  struct Case {
    int mission;
    std::vector<int> awards;
  };
  const Case cases[] = {{11, {10}}, {12, {11, 12}}};
  for (const Case& c : cases) {
    const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
    std::unique_ptr<HeadlessRun> run;
    ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), c.mission)) << "mission " << c.mission;
    Game& g = run->game();
    const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(c.mission));
    ASSERT_EQ(flight.outcome, 1) << "mission " << c.mission << ": " << flight.failure;
    for (int award : c.awards)
      EXPECT_TRUE(g.pilots.EarnedAwards[static_cast<size_t>(award - 1)]) << "mission " << c.mission << " award " << award;
    EXPECT_TRUE(VictoryPiecePlayed(g)) << "mission " << c.mission;
    // Mission 11 must end landed on the home zone with the train gone. Mission 12 must end with
    // the counter at 23 and the helicopter at or past the way-out line.
    if (c.mission == 11) {
      EXPECT_EQ(g.player.LandedOnId, kHomeZone);
      EXPECT_EQ(FindEntity(g.world, kTrain), nullptr) << "the train was shot up after the wait";
    } else {
      EXPECT_EQ(g.weather.PrecipitationInterval, 23) << "the doctor and all three men aboard";
      EXPECT_GE(g.player.PlayerY, g.player.HeaderCopy.Y);
    }
    std::printf("mission %d won in %llu frames, %u ms, score %d, %d hits taken\n", c.mission,
                static_cast<unsigned long long>(flight.frames), flight.missionTime, g.mission.MissionScore,
                static_cast<int>(g.player.Hits));
  }
}

}  // namespace
}  // namespace orbane
