// The fight on a cable and the dragonflies on small fixtures: the pivots already planted, the
// arrivals, the dragonflies arming and bursting, the friend who must come within 400, the ripped
// cable; and the winning runs from the menus with their bonus pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "missions/MissionTables.h"
#include "missions/MissionTestSupport.h"
#include "entities/EntityPass.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "world/Player.h"

namespace orbane {
namespace {

using testing::MissionGame;
using testing::VictoryPiecePlayed;

// The friend's id. The tests either add him at that id or expect the mission to add him.
constexpr int32_t kFriend = 55555;

// Collects every entity with the given graphic. The tests count arrivals with the size of this
// list.
std::vector<const SVehicle*> WithGraphic(Game& g, uint16_t graphic) {
  std::vector<const SVehicle*> out;
  for (const SVehicle* e : g.world.entityList)
    if (e->Graphic == graphic) out.push_back(e);
  return out;
}

// Mission 27 with its talk file, the helicopter on its cable beside the newest pivot, on a map of
// 54 x 42 tiles like the proving ground's.
struct Cable : MissionGame {
  Cable() : MissionGame(27) {
    dir.WriteLines("MISSIONS\\Mission27.tlk", {"abFirst|Prvni"});
    // The edge checks below use 400 per tile, so the map spans 21600 by 16800 and arrivals keep at
    // least 400 in from each side.
    g().terrain.MapSizeX = 54;
    g().terrain.MapSizeY = 42;
    g().player.PlayerX = 7000;
    g().player.PlayerY = 11560;
    // SpecialKind 1 is the cable held; the rip test shows that 0 loses the mission.
    g().player.SpecialKind = 1;
    g().shell.Paused = false;
  }
};

TEST(Cable, FourteenPivotsArePlantedOnceTheNewestBesideTheStart) {
  Cable t;
  // The second frame must not plant another set: the count stays at 14.
  t.Frame();
  t.Frame();
  const PivotList& pivots = t.g().world.pivotList;
  ASSERT_EQ(pivots.Size(), 14u);
  const PivotRecord& newest = *pivots.Last();
  EXPECT_FLOAT_EQ(newest.X, 7006);
  // The newest pivot lies 6 east and 308 in Y from the helicopter's start at (7000, 11560).
  EXPECT_FLOAT_EQ(newest.Y, 11868);
  EXPECT_FLOAT_EQ(pivots.First()->X, -794) << "the oldest two stand beyond the map's west edge";
  EXPECT_FLOAT_EQ(pivots.First()->Y, 15768);
  for (const PivotRecord* p : pivots) {
    EXPECT_EQ(p->Landed, 1);
    EXPECT_FLOAT_EQ(p->Height, 50);
  }
}

TEST(Cable, EighteenAliensArriveEightToThirteenSecondsApartAndAPauseDoesNotDelayThem) {
  Cable t;
  std::vector<uint32_t> arrivals;
  size_t seen = 0;
  // The 14000 loops of 20 ms give 280 s. At loop 3000 the frozen clock jumps ten minutes while the
  // mission time runs on unchanged, so a delay measured on that clock would show up as a gap far
  // above 13 s.
  for (int i = 0; i < 14000; ++i) {  // 280 s of mission time
    if (i == 3000) t.g().frozenClock.Shift(600000);  // ten minutes paused
    t.m().MissionTime += 20;
    t.Frame();
    const std::vector<const SVehicle*> aliens = WithGraphic(t.g(), 9);
    if (aliens.size() == seen) continue;
    // At most one alien may arrive in a frame.
    ASSERT_EQ(aliens.size(), seen + 1);
    seen = aliens.size();
    arrivals.push_back(t.m().MissionTime);
    const SVehicle& a = *aliens.back();
    EXPECT_EQ(a.Score, 1);
    EXPECT_EQ(a.TargetId, kPlayerId);
    EXPECT_EQ(a.NearRange, 300);
    EXPECT_GT(a.Altitude, 1348);
    EXPECT_LE(a.Altitude, 1848);
    EXPECT_EQ(a.WanderArea.Left, 6656);
    EXPECT_EQ(a.WanderArea.Bottom, 12168);
    ASSERT_EQ(a.Checkpoints.size(), 1u);
    EXPECT_EQ(a.Checkpoints[0].X, kRouteWander);
    // Far out, or on the map's edge where that lies beyond it.
    const double d = std::hypot(a.X - 7000.0, a.Y - 11560.0);
    const bool onEdge = a.X <= 400 || a.Y <= 400 || a.X >= 53 * 400 - 1 || a.Y >= 41 * 400 - 1;
    // An alien appears 12800 from the start, within 2 of that, unless it is pulled in to the 400
    // margin.
    EXPECT_TRUE(std::fabs(d - 12800) < 2 || onEdge) << a.X << ", " << a.Y;
    EXPECT_GE(a.X, 400);
    EXPECT_GE(a.Y, 400);
  }
  ASSERT_EQ(arrivals.size(), 18u);
  for (size_t k = 1; k < arrivals.size(); ++k) {
    EXPECT_GE(arrivals[k] - arrivals[k - 1], 8000u) << k;
    EXPECT_LE(arrivals[k] - arrivals[k - 1], 13020u) << k;
  }
  // Each of the 18 arrivals advances the script step by one.
  EXPECT_EQ(t.m().ScriptStep, 18);
}

TEST(Cable, TheFriendIsSentAtEighteenAndTheWinWaitsUntilHeIsWithin400) {
  struct Case {
    const char* what;
    float friendDistance;  // north of the helicopter; 0: none yet
    bool leaking;
    int outcome;
    const char* line;
  };
  const Case cases[] = {
      {"no friend yet: he is sent", 0, false, 0, "2Hold on, Viror, I'll be soon there!"},
      {"401 away", 401, false, 0, nullptr},
      {"399 away", 399, false, 1, "2I have arrived - I have the pivots for you..."},
      {"399 away, the tank leaking", 399, true, 1,
       "2Oh! You look awful! Anyway, I have arrived - I have the pivots for you..."},
  };
  for (const Case& c : cases) {
    Cable t;
    // Step 18 with 18 points is the state in which the friend is sent.
    t.m().ScriptStep = 18;
    t.m().MissionScore = 18;
    // The friend is placed north of the helicopter by lowering Y.
    if (c.friendDistance > 0) AddStill(t, kFriend, 7000, 11560 - c.friendDistance, 26);
    if (c.leaking) t.g().player.PlayerFlags |= player_flag::kFuelLeak;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    if (c.line != nullptr) {
      EXPECT_TRUE(t.Said(c.line)) << c.what;
    }
    const SVehicle* buddy = FindEntity(t.g().world, kFriend);
    ASSERT_NE(buddy, nullptr) << c.what;
    if (c.friendDistance == 0) {
      // (18000, 0) lies off the map's top edge: he sets out from the edge above it.
      EXPECT_FLOAT_EQ(buddy->X, 18000) << c.what;
      EXPECT_FLOAT_EQ(buddy->Y, 400) << c.what;
      EXPECT_EQ(buddy->NearRange, 1000);
      // A second frame must not send another friend.
      t.Frame();
      EXPECT_EQ(WithGraphic(t.g(), 26).size(), 1u) << "sent once";
    }
  }
}

// The friend keeps the NearRange of 1000 he is written with: compared with the squared distance as
// it is, he follows the helicopter to within about 32 and so comes within the 400 the win wants.
TEST(Cable, TheFriendFollowsTheHelicopterCloseEnoughToWin) {
  // Once the friend has been sent, the helicopter is moved about 12400 away. Each loop runs the
  // entity pass and then a frame, for up to 600 loops or until the mission is won.
  Cable t;
  t.m().ScriptStep = 18;
  t.m().MissionScore = 18;
  t.Frame();
  ASSERT_NE(FindEntity(t.g().world, kFriend), nullptr);
  t.g().player.PlayerX = 16000;
  t.g().player.PlayerY = 3000;
  for (int i = 0; i < 600 && t.m().MissionOutcome == 0; ++i) {
    UpdateEntities(t.g());
    t.Frame();
  }
  EXPECT_EQ(t.m().MissionOutcome, 1);
}

TEST(Cable, RippingTheCableLosesTheMission) {
  // Kind 1 keeps the cable and changes nothing. Kind 0 loses the mission with the ripped-cable
  // line.
  for (uint8_t kind : {1, 0}) {
    Cable t;
    t.g().player.SpecialKind = kind;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, kind == 0 ? 2 : 0);
    EXPECT_EQ(t.Said("1Damn! I've ripped the cable..."), kind == 0);
  }
}

TEST(Cable, TestPilotWinsFromTheMenusAndTheBonusPieceIsUnpacked) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 27));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(27));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(VictoryPiecePlayed(g));
  EXPECT_EQ(g.player.SpecialKind, 1) << "the cable held";
  std::printf("mission 27 won in %llu frames, %u ms, %d hits taken\n", static_cast<unsigned long long>(flight.frames),
              flight.missionTime, static_cast<int>(g.player.Hits));
  // The bonus piece is checked only after the game has left the mission, waiting at most 400
  // frames.
  for (int i = 0; i < 400 && g.shell.GameState == kStateMission; ++i) run->Frame();
  EXPECT_EQ(g.shell.GameState, kStateMenus);
  EXPECT_TRUE(std::filesystem::is_regular_file(tree.path() / "Bonus" / "Orbane - Eclipse.avs"));
}


// Mission 30 on the same map, the helicopter in the marsh.
constexpr uint16_t kDragonfly = 84;
struct Marsh : MissionGame {
  Marsh() : MissionGame(30) {
    g().terrain.MapSizeX = 54;
    g().terrain.MapSizeY = 42;
    g().player.PlayerX = 15000;
    g().player.PlayerY = 12600;
    g().player.PlayerAltitude = 300;
    g().shell.Paused = false;
    m().ScriptTimer = 1000000;  // no arrivals unless a test wants them
  }
  // Each dragonfly is built from the template at an offset from the helicopter. Its fuse is
  // carried in the third field of WanderArea.
  SVehicle& Dragonfly(float dx, float dy, int32_t fuse) {
    TVehicle v = DragonflyTemplate();
    v.X = 15000 + dx;
    v.Y = 12600 + dy;
    v.WanderArea = {0, 0, fuse, 0};
    return *AddEntity(g().world, v);
  }
};

TEST(Marsh, ADragonflyArmsWithin300AndBurstsAfterItsFuseOrWhenTheHelicopterGetsAway) {
  struct Case {
    const char* what;
    float startDistance, laterDistance;
    int32_t fuse;
    int framesAfterArming;
    bool burst;
  };
  // A dragonfly arms only when it starts closer than 300 (ShotImage 2 against 1). An armed one
  // bursts once 60 frames pass on a 1000 fuse, but not after 100 frames on a 3000 fuse. It also
  // bursts when the helicopter is 309 away, but not at 307.
  const Case cases[] = {
      {"approaching, never armed", 320, 320, 0, 10, false},
      {"armed, fuse still burning", 250, 250, 3000, 100, false},
      {"armed, fuse burnt", 250, 250, 1000, 60, true},
      {"armed, the helicopter 309 away", 250, 309, 3000, 1, true},
      {"armed, the helicopter 307 away", 250, 307, 3000, 1, false},
  };
  for (const Case& c : cases) {
    Marsh t;
    SVehicle& d = t.Dragonfly(c.startDistance, 0, c.fuse);
    t.Frame();
    // The dragonfly takes the helicopter's altitude of 300.
    EXPECT_EQ(d.Altitude, 300) << "it keeps the helicopter's height";
    EXPECT_EQ(d.Weapon.ShotImage, c.startDistance < 300 ? 2 : 1) << c.what;
    d.X = 15000 + c.laterDistance;
    for (int i = 0; i < c.framesAfterArming; ++i) t.Frame();
    t.Frame();  // the first burst is called out the frame after
    EXPECT_EQ(WithGraphic(t.g(), kDragonfly).empty(), c.burst) << c.what;
    // Each burst adds one point to the mission score.
    EXPECT_EQ(t.m().MissionScore, c.burst ? 1 : 0) << c.what;
    EXPECT_EQ(t.Said("2Kamikaze dragonfly!"), c.burst) << c.what;
  }
}

TEST(Marsh, DragonfliesArriveHalfASecondToThreeAndAHalfApartUntil75AreDown) {
  Marsh t;
  // Clearing the timer lets the arrivals begin.
  t.m().ScriptTimer = 0;
  std::vector<uint32_t> arrivals;
  size_t seen = 0;
  for (int i = 0; i < 3000; ++i) {
    t.m().MissionTime += 20;
    // At loop 1500, and 40 ms a loop, the clock stands near 60000 ms when the score reaches 75.
    if (i == 1500) t.m().MissionScore = 75;
    t.Frame();
    const size_t now = WithGraphic(t.g(), kDragonfly).size();
    if (now > seen) arrivals.push_back(t.m().MissionTime);
    seen = now;
  }
  ASSERT_GE(arrivals.size(), 8u);
  for (size_t k = 1; k < arrivals.size(); ++k) {
    // Gaps between arrivals lie between 500 and 3540 ms; the upper bound leaves room for a frame's
    // step.
    EXPECT_GE(arrivals[k] - arrivals[k - 1], 500u);
    EXPECT_LE(arrivals[k] - arrivals[k - 1], 3540u);
  }
  EXPECT_LE(arrivals.back(), 60000u) << "none after the 75th (the clock moves 40 ms a loop here)";
  EXPECT_TRUE(WithGraphic(t.g(), kDragonfly).empty()) << "at 75 every dragonfly bursts";
}

TEST(Marsh, AtSeventyFiveTheFriendIsSentAndTheWinWaitsUntilHeIsWithin400) {
  struct Case {
    const char* what;
    float friendDistance;  // 0: none yet
    int outcome;
  };
  // Each case is copied out of the braced list, so no table is kept.
  for (const Case c : {Case{"none yet", 0, 0}, Case{"401 away", 401, 0}, Case{"399 away", 399, 1}}) {
    Marsh t;
    t.m().MissionScore = 75;
    if (c.friendDistance > 0) AddStill(t, kFriend, 15000, 12600 - c.friendDistance, 26);
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    EXPECT_EQ(t.Said("2I am here, Viror! Hope you didn't have to wait long!"), c.outcome == 1) << c.what;
    const SVehicle* buddy = FindEntity(t.g().world, kFriend);
    ASSERT_NE(buddy, nullptr) << c.what;
    if (c.friendDistance == 0) {
      // The friend is placed at (400, 400), the nearest point that keeps the 400 margin.
      EXPECT_FLOAT_EQ(buddy->X, 400) << "(0, 0) is off the map: he sets out from its corner";
      EXPECT_FLOAT_EQ(buddy->Y, 400);
    }
  }
}

TEST(Marsh, TestPilotWinsAndTheBonusPieceIsUnpacked) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 30));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(30));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(VictoryPiecePlayed(g));
  std::printf("mission 30 won in %llu frames, %u ms, %d hits taken\n", static_cast<unsigned long long>(flight.frames),
              flight.missionTime, static_cast<int>(g.player.Hits));
  for (int i = 0; i < 400 && g.shell.GameState == kStateMission; ++i) run->Frame();
  EXPECT_EQ(g.shell.GameState, kStateMenus);
  EXPECT_TRUE(std::filesystem::is_regular_file(tree.path() / "Bonus" / "Orbane - Citylights.avs"));
}

}  // namespace
}  // namespace orbane
