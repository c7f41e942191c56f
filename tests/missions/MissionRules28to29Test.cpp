// The three shouting comrades and the rontah herd on small fixtures: who shouts when, the lemon
// shouted down, the pilot's answers and how each mission ends; and both won from the menus.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "entities/WorldLists.h"
#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"

namespace orbane {
namespace {

using testing::AddStill;
using testing::MissionGame;
using testing::VictoryPiecePlayed;

// The three comrades' ids. The tests leave out any of them to stand for that comrade being down.
constexpr int32_t kMilk = 100000, kTea = 200000, kChocolate = 300000;

// Counts exact matches in the message log, however many times the line appears.
int Count(const MissionGame& t, const std::string& entry) {
  int n = 0;
  for (const std::string& line : t.game->text.MessageLog) n += line == entry;
  return n;
}

struct ThreeFaces : MissionGame {
  explicit ThreeFaces(const std::vector<int32_t>& present = {kMilk, kTea, kChocolate}) : MissionGame(28) {
    // The log is cleared first, so counts hold only lines from the test's own frames.
    g().text.MessageLog.clear();
    // Every comrade stands at (6000, 9000) with graphic 175.
    for (int32_t id : present) AddStill(*this, id, 6000, 9000, 175);
  }
  // The log keeps only its last lines: count each frame's lines and clear it.
  int Run(uint32_t ms, const std::string& entry) {
    int n = 0;
    // Each frame stands for 20 ms, so 60000 ms is 3000 frames.
    for (uint32_t done = 0; done < ms; done += 20) {
      Frame();
      n += Count(*this, entry);
      g().text.MessageLog.clear();
    }
    return n;
  }
};

TEST(FaceToThreeFaces, EachComradeShoutsEveryTwoToFiveSecondsAndThePilotAnswers) {
  ThreeFaces t;
  t.Frame();
  // The first frame sets the script flag, sets step 1000, and stamps the milk drinker's
  // LastEmitTick with the current frame tick.
  EXPECT_TRUE(t.m().ScriptFlag);
  EXPECT_EQ(t.m().ScriptStep, 1000);
  EXPECT_EQ(FindEntity(t.g().world, kMilk)->LastEmitTick, static_cast<int32_t>(t.g().shell.FrameTick));
  // Over a minute each voice comes 12 to 30 times.
  for (const char* shout : {"3Milk!", "3Tea!", "1Becherovka!"}) {
    // A fresh fixture for each voice. Between 12 and 30 shouts in 60 s means one every 2 to 5
    // seconds.
    ThreeFaces run;
    const int n = run.Run(60000, shout);
    EXPECT_GE(n, 12) << shout;
    EXPECT_LE(n, 30) << shout;
  }
  // The pilot's first answer comes a second in.
  ThreeFaces first;
  // Nothing in the first 50 frames; exactly one answer in the next five.
  EXPECT_EQ(first.Run(1000, "1Becherovka!"), 0);
  EXPECT_EQ(first.Run(100, "1Becherovka!"), 1);
  // The lemon is asked for until 18 s, plain chocolate after.
  ThreeFaces lemon;
  // The lemon is asked for more than twice in the first 18 s and never in the next 20 s. A fixture
  // starting at 18001 ms hears plain chocolate more than three times in 20 s.
  EXPECT_GT(lemon.Run(18000, "3Hot chocolate with lemon!"), 2);
  EXPECT_EQ(lemon.Run(20000, "3Hot chocolate with lemon!"), 0);
  ThreeFaces later;
  later.m().MissionTime = 18001;
  EXPECT_GT(later.Run(20000, "3Hot chocolate!"), 3);
}

TEST(FaceToThreeFaces, TheLemonIsShoutedDownOnceWhileAnotherComradeListens) {
  const std::string hush = "3Oh, Jesus! Shut up! Everyone knows chocolate with lemon is disgusting!";
  struct Case {
    const char* what;
    uint32_t time;
    std::vector<int32_t> present;
    bool said;
  };
  // The lemon is shouted down only when the time is past 18 s, the chocolate drinker is present,
  // and at least one of the other two is present to hear him.
  const Case cases[] = {
      {"too early", 17960, {kMilk, kTea, kChocolate}, false},
      {"all three at 18 s", 18001, {kMilk, kTea, kChocolate}, true},
      {"only the milk drinker to hear him", 18001, {kMilk, kChocolate}, true},
      {"only the tea drinker", 30000, {kTea, kChocolate}, true},
      {"nobody left to object", 30000, {kChocolate}, false},
      {"the chocolate drinker is down", 30000, {kMilk, kTea}, false},
  };
  for (const Case& c : cases) {
    ThreeFaces t(c.present);
    t.m().MissionTime = c.time;
    t.Frame();
    // Two frames let the reply come. Exactly one line is expected, so it is never repeated.
    t.Frame();
    EXPECT_EQ(Count(t, hush), c.said ? 1 : 0) << c.what;
    if (const SVehicle* choc = FindEntity(t.g().world, kChocolate)) {
      // A chocolate drinker who has been shouted down has his score set to 2.
      EXPECT_EQ(choc->Score, c.said ? 2 : 0) << c.what;
    }
  }
}

TEST(FaceToThreeFaces, WonWhenNoneIsLeftWhateverTheFileHeld) {
  const std::string last = "1Becherovka! I hope I convinced you!";
  {
    // With only the tea drinker present the mission runs on. Removing him wins on the next frame,
    // with the closing line spoken once.
    ThreeFaces t({kTea});
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, 0);
    RemoveEntity(t.g().world, FindEntity(t.g().world, kTea));
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, 1);
    EXPECT_EQ(Count(t, last), 1);
  }
  // A file without any of the three ends at the first frame, without a crash.
  ThreeFaces empty(std::vector<int32_t>{});
  empty.Frame();
  EXPECT_EQ(empty.m().MissionOutcome, 1);
}

TEST(FaceToThreeFaces, TestPilotWinsFromTheMenusAndUnpacksTheBonusTrack) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 28));
  Game& g = run->game();
  // The menus give the helicopter a maximum speed of 14.05.
  EXPECT_EQ(g.player.MaxSpeed, 14.05f) << "the school's old scout";
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(28));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(VictoryPiecePlayed(g));
  // Awards 1 to 23, at indices 0 to 22, must all stay unearned in this mission.
  for (int k = 1; k <= 23; ++k) EXPECT_EQ(g.pilots.EarnedAwards[static_cast<size_t>(k - 1)], 0) << "award " << k;
  for (int i = 0; i < 400 && g.shell.GameState == kStateMission; ++i) run->Frame();
  // The bonus file is checked under the write path once the game has left the mission.
  EXPECT_TRUE(std::filesystem::exists(g.paths().WritePath("Bonus\\Orbane - Space Mill.avs")));
  std::printf("mission 28 won in %llu frames, %u ms, %d hits taken\n", static_cast<unsigned long long>(flight.frames),
              flight.missionTime, static_cast<int>(g.player.Hits));
}

// Mission 29: rontahs standing where the test puts them (the mission logic alone runs).
struct Herd : MissionGame {
  Herd() : MissionGame(29) {}
  SVehicle& Rontah(float x, float y, float speed = 0.9f) {
    // Ids start at 38100 plus the current entity count, so each new rontah gets the next free id.
    // Each one stands with graphic 60 and turns at 2.4.
    SVehicle& e = AddStill(*this, 38100 + static_cast<int32_t>(g().world.entityList.Size()), x, y, 60);
    e.CruiseSpeed = speed;
    e.TurnSpeed = 2.4f;
    return e;
  }
};

TEST(FeedEmAll, ARontahOnTheFeedingGroundSettlesToFeed) {
  struct Case {
    const char* what;
    float x, y;
    uint8_t blocked;
    bool fed;
  };
  // x 6705 and y 5153 lie inside the feeding ground; x 6704, x 7169 and y 5456 lie outside. A
  // rontah shying from the helicopter (Blocked 1) still feeds.
  const Case cases[] = {
      {"in the middle", 6936, 5304, 0, true},     {"just inside the corner", 6705, 5153, 0, true},
      {"on the west edge", 6704, 5304, 0, false}, {"on the south edge", 6936, 5456, 0, false},
      {"just east of it", 7169, 5304, 0, false},  {"shying from the helicopter", 6936, 5304, 1, true},
  };
  for (const Case& c : cases) {
    Herd t;
    SVehicle& r = t.Rontah(c.x, c.y);
    r.Blocked = c.blocked;
    t.Frame();
    EXPECT_EQ(t.Said("1It's feeding!"), c.fed) << c.what;
    // A fed rontah slows to 0.35 and its radar mark turns bright. It wanders within 100 of its
    // spot, rounded to whole units, and heads for that rounded spot.
    EXPECT_FLOAT_EQ(r.CruiseSpeed, c.fed ? 0.35f : 0.9f) << c.what;
    if (c.fed) {
      EXPECT_FLOAT_EQ(r.TurnSpeed, 0.35f) << c.what;
      EXPECT_NE(r.Flags & entity_flag::kRadarBright, 0) << c.what;
      const int32_t x = static_cast<int32_t>(std::lrint(c.x)), y = static_cast<int32_t>(std::lrint(c.y));
      EXPECT_EQ(r.WanderArea, (WanderRect{x - 100, y - 100, x + 100, y + 100})) << c.what;
      EXPECT_EQ(r.DestX, x) << c.what;
      EXPECT_EQ(r.DestY, y) << c.what;
    }
  }
  // Fed once: it is not fed again, and a dead one lying there never feeds.
  Herd t;
  // Two rontahs stand on the ground, but one of them is a wreck. After five frames the line has
  // come only once, and the wreck keeps its speed of 0.9.
  t.Rontah(6900, 5300);
  SVehicle& dead = t.Rontah(7000, 5300);
  dead.Flags |= entity_flag::kWreck;
  for (int i = 0; i < 5; ++i) t.Frame();
  EXPECT_EQ(Count(t, "1It's feeding!"), 1);
  EXPECT_FLOAT_EQ(dead.CruiseSpeed, 0.9f);
}

TEST(FeedEmAll, ElevenFeedingWinAndAnyLostPointLoses) {
  const std::string won = "2Good job, Viror! You've fed 'em almost all - that seems enough.";
  const std::string lost = "2Are you mad!? You've ended!";
  struct Case {
    const char* what;
    int fed;
    float lastSpeed;  // one more rontah at this speed
    int shying;
    int32_t score;
    uint8_t outcome;
  };
  // A rontah counts as fed by its speed: 0.6 counts and 0.61 does not. Eleven blocked rontahs at
  // 0.9 count for nothing. A negative score loses, unless the eleventh feeds in the same frame;
  // then the win stands and both lines are spoken.
  const Case cases[] = {
      {"ten feeding", 10, 0.9f, 0, 0, 0},
      {"eleven feeding", 11, 0.9f, 0, 0, 1},
      {"ten feeding and one slowed to 0.6", 10, 0.6f, 0, 0, 1},
      {"ten feeding and one at 0.61", 10, 0.61f, 0, 0, 0},
      {"eleven shying from the helicopter count for nothing", 0, 0.9f, 11, 0, 0},
      {"a rontah killed", 3, 0.9f, 0, -10, 2},
      {"killed in the frame of the eleventh: the later win stands", 11, 0.9f, 0, -10, 1},
  };
  for (const Case& c : cases) {
    Herd t;
    // The fed rontahs stand 50 apart at y 3000, off the feeding ground, so only their 0.35 speed
    // marks them as fed.
    for (int i = 0; i < c.fed; ++i) t.Rontah(3000 + 50 * i, 3000, 0.35f);
    t.Rontah(2000, 2000, c.lastSpeed);
    for (int i = 0; i < c.shying; ++i) t.Rontah(9000 + 50 * i, 3000).Blocked = 1;
    t.m().MissionScore = c.score;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    EXPECT_EQ(t.Said(won), c.outcome == 1) << c.what;
    EXPECT_EQ(t.Said(lost), c.score < 0) << c.what;
  }
}

TEST(FeedEmAll, TestPilotHerdsElevenFromTheMenusAndUnpacksTheBonusTrack) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 29));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(29));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(VictoryPiecePlayed(g));
  // The score must stay at 0, which shows no rontah lost a point in the run.
  EXPECT_EQ(g.mission.MissionScore, 0) << "not one rontah hurt";
  for (int i = 0; i < 400 && g.shell.GameState == kStateMission; ++i) run->Frame();
  EXPECT_TRUE(std::filesystem::exists(g.paths().WritePath("Bonus\\Orbane - Amoeba.avs")));
  std::printf("mission 29 won in %llu frames, %u ms\n", static_cast<unsigned long long>(flight.frames), flight.missionTime);
}

}  // namespace
}  // namespace orbane
