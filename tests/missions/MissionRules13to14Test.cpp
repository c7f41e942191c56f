// The cargo train and the cable on small fixtures: the guards, the Extinguisher and its flash, the
// pivots at both connectors, the rontahs, Kate's way aboard and ashore, and a table of the ways
// each mission is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "entities/WorldLists.h"
#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "world/Player.h"

namespace orbane {
namespace {

using testing::MissionGame;
using testing::VictoryPiecePlayed;

// Drives missions 13 and 14 through MissionGame fixtures. They place entities with AddAt and
// pivots with AddPivot, step Frame, then read MissionOutcome, the '+' marks on objectives, spoken
// lines and the draw recorder. CargoTrain sets up the train, its cargo, three guards and the home
// zone. CableLaying sets up the connector, gives the helicopter 60 pivots to lay, and reads Kate's
// trip from the counter in PrecipitationInterval. The last test flies both missions from the menus
// with the scripted pilot.
constexpr int32_t kTrain = 1000, kCargo = 1001, kHomeZone = 999;
constexpr int32_t kConnector = 1, kKate = 2000;

// Builds a vehicle with 100 of 100 hit points, weapon ammo -1 and one checkpoint at its own
// position truncated to whole units, and returns the entity that AddEntity gives back.
SVehicle& AddAt(MissionGame& t, int32_t id, float x, float y, uint8_t graphic = 7) {
  TVehicle v;
  v.Graphic = graphic;
  v.Id = id;
  v.X = x;
  v.Y = y;
  v.MaxHitPoints = v.HitPoints = 100;
  v.Weapon.Ammo = -1;
  v.Checkpoints = {{static_cast<int32_t>(x), static_cast<int32_t>(y)}};
  return *AddEntity(t.g().world, v);
}

void LandOn(MissionGame& t, int32_t id) {
  t.g().player.PlayerLanded = true;
  t.g().player.LandedOnId = id;
}

// Mission 13: the train with its cargo, three guards and the home zone.
struct CargoTrain : MissionGame {
  SVehicle* train;
  // Guards Id 1 to 3 stand at X 10300, 10600 and 10900, aimed at the train. The cargo sits 130
  // east of the train. The helicopter starts on the home zone with 16 secondary rounds, which
  // losing the cargo must bring to zero.
  CargoTrain() : MissionGame(13) {
    dir.WriteLines("MISSIONS\\Mission13.ebj", {"Guards|Straze", "Train|Vlak"});
    LoadObjectives(g());
    train = &AddAt(*this, kTrain, 10000, 5400, 56);
    AddAt(*this, kCargo, 10130, 5400, 122);
    for (int32_t id : {1, 2, 3}) AddAt(*this, id, 10000.0f + 300 * id, 5000, 123).TargetId = kTrain;
    AddAt(*this, kHomeZone, 4400, 10400);
    g().player.PlayerX = 4400;
    g().player.PlayerY = 10400;
    g().player.SecondaryWeapon.Ammo = 16;
  }
};

// A guard whose HitPoints fall below 100 marks objective 0 and turns on the helicopter, while
// unhurt guards keep TargetId kTrain.
TEST(CargoTrain, AHitGuardMarksTheObjectiveAndTurnsOnTheHelicopter) {
  CargoTrain t;
  t.Frame();
  EXPECT_EQ(t.m().Objectives[0][0], '-');
  FindEntity(t.g().world, 2)->HitPoints = 70;
  t.Frame();
  EXPECT_EQ(t.m().Objectives[0][0], '+');
  EXPECT_EQ(FindEntity(t.g().world, 2)->TargetId, kPlayerId);
  EXPECT_EQ(FindEntity(t.g().world, 1)->TargetId, kTrain) << "the unhurt guards stay with the train";
}

// Winning needs both a landing on the home zone and a MissionScore of at least 100; award 13 needs
// 103. Objective 1 follows the score alone, so 103 on the ground (Id -1) marks it without winning.
TEST(CargoTrain, WinsLandedOnTheHomeZoneWithTheScoreAndTheAwardAtThree) {
  struct Case {
    int32_t score;
    int32_t landedOn;
    uint8_t outcome;
    bool award;
  };
  const Case cases[] = {{99, kHomeZone, 0, false}, {100, kHomeZone, 1, false}, {103, kHomeZone, 1, true},
                        {113, kHomeZone, 1, true},  {103, -1, 0, false}};
  for (const Case& c : cases) {
    CargoTrain t;
    t.m().MissionScore = c.score;
    LandOn(t, c.landedOn);
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.score << " on " << c.landedOn;
    EXPECT_EQ(t.HasAward(13), c.award) << c.score;
    EXPECT_EQ(t.m().Objectives[1][0], c.score >= 100 ? '+' : '-') << c.score;
  }
}

// Losing the cargo loses silently, even when there is no train. The train loses, with a message,
// only when its X is below 800, and a missing train never escapes.
TEST(CargoTrain, LosingRules) {
  struct Case {
    const char* what;
    bool cargo;
    float trainX;  // < 0: no train
    uint8_t outcome;
    const char* said;
  };
  const char* escaped = "2The train escaped, abort the mission...";
  const Case cases[] = {
      {"the cargo destroyed", false, 10000, 2, ""},
      {"the train west of 800", true, 799, 2, escaped},
      {"the train at 800", true, 800, 0, ""},
      {"no train (destroyed): nothing escapes", true, -1, 0, ""},
      {"no cargo in a crafted file: lost at once", false, -1, 2, ""},
  };
  for (const Case& c : cases) {
    CargoTrain t;
    if (!c.cargo) RemoveEntity(t.g().world, FindEntity(t.g().world, kCargo));
    if (c.trainX < 0) RemoveEntity(t.g().world, t.train);
    else t.train->X = c.trainX;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    if (*c.said) {
      EXPECT_TRUE(t.Said(c.said)) << c.what;
    } else {
      EXPECT_TRUE(t.g().text.MessageLog.empty()) << c.what << ": the cargo goes without a word";
    }
  }
}

// Losing the cargo plays N once and empties both player weapons and every entity's ammo. From
// OutcomeTick on, a full-screen fill with blend 1 is drawn, coloured (elapsed ms / 2) × 0x010101
// until it stays at 0xFFFFFF; ten more seconds later it is still drawn.
TEST(CargoTrain, TheCargoGoneDisarmsEverybodyAndTheSkyTurnsWhiteForGood) {
  CargoTrain t;
  RemoveEntity(t.g().world, FindEntity(t.g().world, kCargo));
  t.g().shell.TimeScale = 0.5f;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 2);
  EXPECT_EQ(std::count(t.g().audio.PlayLog.begin(), t.g().audio.PlayLog.end(), "N"), 1);
  EXPECT_EQ(t.g().player.PrimaryWeapon.Ammo, 0);
  EXPECT_EQ(t.g().player.SecondaryWeapon.Ammo, 0);
  for (const SVehicle* e : t.g().world.entityList) EXPECT_EQ(e->Weapon.Ammo, 0) << e->Id;

  auto flash = [&t]() -> const DrawCall* {
    for (const DrawCall& c : t.recorder.calls)
      if (c.op == DrawOp::kFillRect && c.x == 0 && c.y == 0 && c.x2 == 800 && c.y2 == 600 && c.blend == 1) return &c;
    return nullptr;
  };
  const uint32_t decided = t.m().OutcomeTick;
  t.Frame(200);
  ASSERT_NE(flash(), nullptr);
  EXPECT_EQ(flash()->color & 0xFFFFFF, ((t.g().shell.FrameTick - decided) / 2) * 0x010101u);
  for (int i = 0; i < 10; ++i) t.Frame(1000);
  ASSERT_NE(flash(), nullptr) << "the flash never ends";
  EXPECT_EQ(flash()->color & 0xFFFFFF, 0xFFFFFFu);

  CargoTrain escaped;  // lost another way: no flash
  escaped.train->X = 500;
  escaped.Frame();
  escaped.Frame(200);
  EXPECT_EQ(escaped.m().MissionOutcome, 2);
  for (const DrawCall& c : escaped.recorder.calls) EXPECT_NE(c.op, DrawOp::kFillRect);
}

// Mission 14: the connector, the talk file, five objectives, the helicopter carrying pivots.
struct CableLaying : MissionGame {
  // The helicopter carries SpecialKind 1 with 60 pivots and starts 200 south of the connector at
  // (3200, 3200). PrecipitationInterval is zeroed because it counts Kate's trip.
  CableLaying() : MissionGame(14) {
    dir.WriteLines("MISSIONS\\Mission14.tlk", {"bbHello|Ahoj", "fbSecond|Druhy"});
    dir.WriteLines("MISSIONS\\Mission14.ebj", {"First|Prvni", "Cable|Kabel", "End|Konec", "Kate|Kate", "Station|Stanice"});
    LoadObjectives(g());
    AddAt(*this, kConnector, 3200, 3200, 124);
    g().player.SpecialKind = 1;
    g().player.SpecialCount = 60;
    g().player.PlayerX = 3200;
    g().player.PlayerY = 3400;
    g().weather.PrecipitationInterval = 0;
  }
  // A landed pivot gets 0 in the fourth AddPivot argument and 1 in the last; a pivot still falling
  // gets -24 and 0.
  PivotRecord& Pivot(float x, float y, bool landed = true) {
    return *AddPivot(g().world, x, y, 0, landed ? 0.0f : -24.0f, 0, landed ? 1 : 0);
  }
  uint8_t Counter() { return g().weather.PrecipitationInterval; }
  // Lays one pivot in the connector and one in the station's socket at (24600, 3200), then runs a
  // frame near the station so the cable counts as complete.
  void CompleteCable() {
    Pivot(3200, 3200);
    Pivot(24600, 3200);
    g().player.PlayerX = 24400;
    Frame();
  }
};

// A pivot at (3206, 3194) still counts as in the connector. A mid-route pivot finishes nothing.
// The pivot at (24594, 3206), with the helicopter 200 west, sets ScriptFlag, marks objectives 1
// and 2 and empties SpecialCount.
TEST(CableLaying, FirstPivotInTheConnectorAndTheLastInTheStationsSocket) {
  CableLaying t;
  t.Pivot(3206, 3194);
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 0);
  EXPECT_EQ(t.m().Objectives[0][0], '+');
  t.Pivot(3700, 3200);
  t.g().player.PlayerX = 3800;
  t.Frame();
  EXPECT_FALSE(t.m().ScriptFlag);
  t.Pivot(24594, 3206);
  t.g().player.PlayerX = 24400;
  t.Frame();
  EXPECT_TRUE(t.m().ScriptFlag);
  EXPECT_EQ(t.m().Objectives[1][0], '+');
  EXPECT_EQ(t.m().Objectives[2][0], '+');
  EXPECT_EQ(t.g().player.SpecialCount, 0);
  EXPECT_TRUE(t.Said("2Good work, Viror! We're done here - fly back and take miss Brook to the station."));
  // The helicopter pulls free of the finished cable: no loss for that now.
  t.g().player.SpecialKind = 0;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 0);
}

// A graphic-60 creature 54 from the second pivot tears only that pivot. Whether that loses depends
// on the helicopter's distance: at 600 it does not, at 399 it does.
TEST(CableLaying, RontahsTearPivotsAndATornPivotNearbyLoses) {
  CableLaying t;
  t.Pivot(3200, 3200);
  PivotRecord& far = t.Pivot(3700, 3200);
  t.g().player.PlayerX = 4300;  // 600 from the second pivot
  t.g().player.PlayerY = 3200;
  AddAt(t, 17010, 3700 + 54, 3200, 60);
  t.Frame();
  EXPECT_EQ(far.Torn, 1);
  EXPECT_EQ(t.g().world.pivotList.First()->Torn, 0);
  EXPECT_EQ(t.m().MissionOutcome, 0) << "torn 600 away";
  t.g().player.PlayerX = 4099;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 2);
  EXPECT_TRUE(t.Said("1Oh no! One rontah has torn the cable..."));

  CableLaying clear;  // 55 away does not tear, nor does another creature
  clear.Pivot(3200, 3200);
  PivotRecord& p = clear.Pivot(3700, 3200);
  AddAt(clear, 17010, 3700 + 55, 3200, 60);
  AddAt(clear, 17011, 3700, 3201, 74);
  clear.Frame();
  EXPECT_EQ(p.Torn, 0);
}

// First-pivot placement is judged only when the pivot has landed and the connector exists: 7 off
// in X loses, 6 off does not. With SpecialKind 0 the cable counts as ripped, whether or not a
// pivot was laid.
TEST(CableLaying, LosingRules) {
  struct Case {
    const char* what;
    float firstX;     // the first pivot's X (Y 3200); 0: no pivot
    bool landed;
    uint8_t special;  // SpecialKind
    bool connector;   // e1 exists
    uint8_t outcome;
    const char* said;
  };
  const char* offConnector =
      "2No, no! Viror, it's simple - the first pivot has to be deployed at the connector!";
  const char* ripped = "1Damned! Seems I've ripped the cable...";
  const Case cases[] = {
      {"the first pivot 7 off the connector", 3207, true, 1, true, 2, offConnector},
      {"the first pivot 6 off", 3194, true, 1, true, 0, ""},
      {"the first pivot still falling", 3400, false, 1, true, 0, ""},
      {"no connector in a crafted file", 3400, true, 1, false, 0, ""},
      {"the cable ripped", 3200, true, 0, true, 2, ripped},
      {"no pivot, no cable", 0, false, 0, true, 2, ripped},
  };
  for (const Case& c : cases) {
    CableLaying t;
    if (!c.connector) RemoveEntity(t.g().world, FindEntity(t.g().world, kConnector));
    if (c.firstX > 0) t.Pivot(c.firstX, 3200, c.landed);
    t.g().player.SpecialKind = c.special;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    if (*c.said) {
      EXPECT_TRUE(t.Said(c.said)) << c.what;
    }
  }
}

// Landing on entity 17001 at the landing ground does nothing. Landing on the ground (-1) sets the
// counter to 1, marks objective 3 and spawns Kate, Id 2000, at (5920, 2800), heading for the
// helicopter.
TEST(CableLaying, KateComesAboardAtTheLandingGroundAndIsSetDownAtTheStation) {
  CableLaying t;
  t.CompleteCable();
  t.g().player.PlayerX = 6200;
  t.g().player.PlayerY = 2900;
  LandOn(t, 17001);  // on something: not the landing ground
  t.Frame();
  EXPECT_EQ(t.Counter(), 0);
  LandOn(t, -1);
  t.Frame();
  EXPECT_EQ(t.Counter(), 1);
  EXPECT_EQ(t.m().Objectives[3][0], '+');
  SVehicle* kate = FindEntity(t.g().world, kKate);
  ASSERT_NE(kate, nullptr);
  EXPECT_EQ(kate->Graphic, 31);
  EXPECT_EQ(kate->Side, -3);
  EXPECT_EQ(kate->TargetId, kPlayerId);
  EXPECT_FLOAT_EQ(kate->X, 5920);
  EXPECT_FLOAT_EQ(kate->Y, 2800);

  // Next to the helicopter Kate boards: the counter becomes 2, entity 2000 is removed and two talk
  // lines are queued. 70 frames of 20 ms cover the 1.25 s before the first line.
  kate->X = 6160;
  kate->Y = 2900;
  t.Frame();
  EXPECT_EQ(t.Counter(), 2);
  EXPECT_EQ(FindEntity(t.g().world, kKate), nullptr);
  EXPECT_TRUE(t.Said("5Kate on board"));
  EXPECT_EQ(t.m().TalkQueue.size(), 2u);
  for (int i = 0; i < 70; ++i) t.Frame();  // the first line is due 1.25 s after boarding
  EXPECT_TRUE(t.Said("2Hello"));

  // Near the socket with heading 0 the mission is won and objective 4 is marked. A walking Kate
  // appears 50 west of the helicopter with CruiseSpeed 0.5, bound for X 24600.
  t.g().player.PlayerX = 24560;
  t.g().player.PlayerY = 3160;
  t.g().player.PlayerHeading = 0;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 1);
  EXPECT_EQ(t.m().Objectives[4][0], '+');
  const SVehicle* ashore = FindEntity(t.g().world, 1);
  ASSERT_NE(ashore, nullptr) << "the connector holds Id 1";
  ashore = FindEntity(t.g().world, 2);
  ASSERT_NE(ashore, nullptr) << "so the walking Kate takes the next free Id";
  EXPECT_FLOAT_EQ(ashore->X, 24560 - 50);
  EXPECT_FLOAT_EQ(ashore->CruiseSpeed, 0.5f);
  EXPECT_EQ(ashore->Checkpoints.front().X, 24600);
  EXPECT_TRUE(t.Said("2So, I must go now. Can we meet this evening?"));
}

// Removing Kate before she boards loses at once, speaks the cry and sets every flag in collapse on
// the pilot.
TEST(CableLaying, KateKilledBreaksThePilotDownAndLosesOnce) {
  CableLaying t;
  t.CompleteCable();
  t.g().player.PlayerX = 6200;
  t.g().player.PlayerY = 2900;
  LandOn(t, -1);
  t.Frame();
  RemoveEntity(t.g().world, FindEntity(t.g().world, kKate));
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 2) << "landed, the breakdown alone would never end the mission";
  EXPECT_TRUE(t.Said("1NOOO!"));
  namespace pf = player_flag;
  const uint32_t collapse = pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kOutOfFuel | pf::kPrimaryDisabled |
                            pf::kSecondaryDisabled | pf::kSpecialDisabled;
  EXPECT_EQ(t.g().player.PlayerFlags & collapse, collapse);
}

// Flies missions 13 and 14 from the menus with their plans. Mission 13 must earn award 13; mission
// 14 expects no award.
TEST(CargoTrainAndCable, TestPilotWinsBothFromTheMenus) {
  struct Case {
    int mission;
    std::vector<int> awards;
  };
  const Case cases[] = {{13, {13}}, {14, {}}};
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
  }
}

}  // namespace
}  // namespace orbane
