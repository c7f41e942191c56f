// The endless raids on small fixtures: the raids and their lulls, the tens announced, the score in
// the middle of the screen, the dusk, the seven raiders; and the winning run from the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "missions/MissionTables.h"
#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "world/Weather.h"

namespace orbane {
namespace {

using testing::MissionGame;
using testing::VictoryPiecePlayed;

// Mission 36 with the helicopter in the middle of a world with no map.
struct Raids : MissionGame {
  // The raiders' distances in the first test are measured from this position.
  Raids() : MissionGame(36) {
    g().player.PlayerX = 8000;
    g().player.PlayerY = 8000;
  }
  // Counts every entity on side 2 in the list, wrecks included.
  size_t Raiders() const {
    size_t n = 0;
    for (const SVehicle* e : game->world.entityList) n += e->Side == 2 ? 1 : 0;
    return n;
  }
  // Hides the fixture's Said with one that returns how many times the entry is in the log, so
  // repeated announcements can be counted.
  int Said(const std::string& entry) const {
    int n = 0;
    for (const std::string& line : game->text.MessageLog) n += line == entry ? 1 : 0;
    return n;
  }
};

TEST(Raids, TenRaidersComeAtRandomBearingsThenALullAndNeverMoreThanAHundred) {
  Raids t;
  // Every raider is due at once when mission time runs far ahead of the timer: one a frame.
  uint32_t beforeTenth = 0;
  for (int i = 0; i < 10; ++i) {
    // Each frame's time lies far past the timer, so one raider is due per frame; beforeTenth keeps
    // the timer from before the tenth spawn.
    t.m().MissionTime = 1000 + 4000 * static_cast<uint32_t>(i);
    beforeTenth = t.m().ScriptTimer;
    t.Frame();
  }
  EXPECT_EQ(t.m().ScriptStep, 10);
  EXPECT_EQ(t.Raiders(), 10u);
  for (const SVehicle* e : t.g().world.entityList) {
    const double d = std::hypot(e->X - 8000, e->Y - 8000);
    // Every raider appears 12000 units from the helicopter, give or take one, with score 1, no
    // target and an altitude from 410 up to below 1610.
    EXPECT_NEAR(d, 12000, 1.0);
    EXPECT_EQ(e->Score, 1);
    EXPECT_EQ(e->TargetId, -1);
    EXPECT_GE(e->Altitude, 410);
    EXPECT_LT(e->Altitude, 1610);
  }
  const uint32_t lullEnds = t.m().ScriptTimer;
  // After the tenth spawn the timer stands 30500 to under 34000 ms past its value before it.
  EXPECT_GE(lullEnds, beforeTenth + 30500) << "the tenth is followed by a half-minute lull";
  EXPECT_LT(lullEnds, beforeTenth + 34000);
  EXPECT_EQ(t.Said("3       WE ARE HERE!!"), 0);
  t.m().MissionTime = lullEnds + 1;
  t.Frame();
  EXPECT_EQ(t.Said("3       WE ARE HERE!!"), 1) << "the eleventh opens a new wave";

  // A hundred at most, alive or not.
  for (int i = 0; i < 200; ++i) {
    // One past the timer each frame gives exactly one raider a frame; spawning stops at 100, and
    // the nine announcements belong to raiders 11, 21 and so on up to 91, the first wave having
    // none.
    t.m().MissionTime = t.m().ScriptTimer + 1;
    t.Frame();
  }
  EXPECT_EQ(t.m().ScriptStep, 100);
  EXPECT_EQ(t.Raiders(), 100u);
  EXPECT_EQ(t.Said("3       WE ARE HERE!!"), 9);
  EXPECT_EQ(t.m().MissionOutcome, 0);
}

TEST(Raids, EveryTenIsAnnouncedOnceAndExactlySixtyTaunts) {
  struct Case {
    const char* what;
    int32_t from, to;
    uint8_t tens;
    const char* line;
  };
  const Case cases[] = {
      {"the first ten", 9, 10, 1, "3       WE'LL BE BACK!!"},
      {"sixty exactly", 59, 60, 6, "3       WE ARE TOO MANY FOR YOU, VIROR!"},
      {"past sixty in one jump", 59, 61, 6, "3       WE'LL BE BACK!!"},
      {"two tens in one jump", 18, 31, 3, "3       WE'LL BE BACK!!"},
  };
  for (const Case& c : cases) {
    Raids t;
    t.m().ScriptStep = 100;  // no more raids
    t.m().MissionScore = c.from;
    // The interval field holds how many tens have been announced, so starting it at from / 10
    // marks the earlier tens as done.
    t.g().weather.PrecipitationInterval = static_cast<uint8_t>(c.from / 10);
    t.Frame();
    t.m().MissionScore = c.to;
    t.Frame();
    t.Frame();
    EXPECT_EQ(t.g().weather.PrecipitationInterval, c.tens) << c.what;
    // The count is the tens crossed: 9 to 10 gives 1, 18 to 31 gives 3 - 1 = 2, and 59 to 61 gives
    // 1 with the ordinary line, as the sixty line needs a score of exactly 60.
    EXPECT_EQ(t.Said(c.line), c.to / 10 - c.from / 10) << c.what;
    // Both lines together add up to the same count, so no other announcement is made.
    EXPECT_EQ(t.Said("3       WE ARE TOO MANY FOR YOU, VIROR!") + t.Said("3       WE'LL BE BACK!!"),
              c.to / 10 - c.from / 10)
        << c.what;
  }
}

TEST(Raids, AHundredDownWins) {
  for (const int32_t score : {99, 100}) {
    Raids t;
    t.m().ScriptStep = 100;
    t.m().MissionScore = score;
    t.g().weather.PrecipitationInterval = 9;
    t.Frame();
    // A score of 99 leaves the outcome at 0; 100 wins and says the closing line once.
    EXPECT_EQ(t.m().MissionOutcome, score >= 100 ? 1 : 0);
    EXPECT_EQ(t.Said("1You won't be back anymore..."), score >= 100 ? 1 : 0);
  }
}

TEST(Raids, TheScorePopsUpGrowingAndFadingForASecond) {
  Raids t;
  t.m().ScriptStep = 100;
  t.m().MissionScore = 7;
  t.Frame();
  // The pop-up is timed from the tick of the frame in which the score changed.
  const uint32_t mark = t.g().weather.PrecipitationTick;
  EXPECT_EQ(mark, t.g().shell.FrameTick);
  bool drawn = false;
  for (const DrawCall& call : t.recorder.calls) drawn |= call.op == DrawOp::kDrawText && call.text == "7";
  EXPECT_TRUE(drawn);
  t.Frame(500);
  Color color = 0;
  for (const DrawCall& call : t.recorder.calls)
    if (call.op == DrawOp::kDrawText && call.text == "7") color = call.color;
  // 500 ms in, the alpha byte is 255 - 125 = 130 over the colour FFCCCC.
  EXPECT_EQ(color, ((255u - 125u) << 24) | 0xFFCCCCu) << "half-way: half faded";
  // 1020 ms in all: the tick is reset to 0 and the next frame draws no "7".
  t.Frame(520);
  EXPECT_EQ(t.g().weather.PrecipitationTick, 0u) << "over a second: gone";
  t.Frame();
  for (const DrawCall& call : t.recorder.calls) EXPECT_FALSE(call.op == DrawOp::kDrawText && call.text == "7");
}

TEST(Raids, DuskFallsAndLifts) {
  Raids t;
  t.m().ScriptStep = 100;
  // Darkness is sampled at three mission times and must match 0, 16 and 32 within 0.01.
  for (const auto& [time, darkness] : {std::pair{0u, 0.0f}, std::pair{235619u, 16.0f}, std::pair{471239u, 32.0f}}) {
    t.m().MissionTime = time;
    t.Frame();
    EXPECT_NEAR(t.g().weather.Darkness, darkness, 0.01f) << time;
  }
}

TEST(Raids, TheSevenRaidersAreTheDesignedCraft) {
  struct Expected {
    uint8_t graphic, rotor, kind, hits;
    int16_t hitPoints;
    float speed;
    int32_t sight;
  };
  // One row for each of the kRaiderDraws templates; sight is given as a range and compared
  // squared, so 1500 stands for 2250000.
  const Expected expected[kRaiderDraws] = {{9, 0, 2, 1, 1000, 12, 500},   {25, 0, 2, 7, 400, 22, 1500},
                                           {145, 0, 2, 1, 4200, 10, 400}, {5, 2, 4, 5, 400, 12, 1500},
                                           {121, 19, 4, 5, 400, 12, 1500}, {161, 20, 4, 5, 400, 13, 1500},
                                           {26, 7, 4, 7, 400, 9, 1500}};
  for (int draw = 0; draw < kRaiderDraws; ++draw) {
    const TVehicle v = RaiderTemplate(draw);
    const Expected& e = expected[draw];
    EXPECT_EQ(v.Graphic, e.graphic) << draw;
    EXPECT_EQ(v.RotorGraphic, e.rotor) << draw;
    EXPECT_EQ(v.Class, e.kind) << draw;
    EXPECT_EQ(v.HitsToDestroy, e.hits) << draw;
    EXPECT_EQ(v.MaxHitPoints, e.hitPoints) << draw;
    EXPECT_FLOAT_EQ(v.CruiseSpeed, e.speed) << draw;
    EXPECT_EQ(v.SightRange2, e.sight * e.sight) << draw;
    // Every template has the single checkpoint (-2, -2) and is worth one point.
    EXPECT_EQ(v.Checkpoints, (TCheckPoints{TPoint{-2, -2}})) << draw;
    EXPECT_EQ(v.Score, 1) << draw;
  }
  EXPECT_EQ(RaiderTemplate(5).Weapon.Ammo, 12) << "the fantasy craft's missiles are counted";
  EXPECT_EQ(RaiderTemplate(6).CollisionPoints.size(), 11u);
}

TEST(Raids, TestPilotWinsFromTheMenusAndTheBonusPieceIsUnpacked) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 36));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(36));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(VictoryPiecePlayed(g));
  // Runs up to 400 more frames until the game is back in the menus, then looks for the bonus file
  // inside the scratch tree.
  for (int i = 0; i < 400 && g.shell.GameState != kStateMenus; ++i) run->Frame();
  EXPECT_TRUE(std::filesystem::is_regular_file(tree.path() / "Bonus" / "Orbane - Digital Age.avs"));
  std::printf("mission 36 won in %llu frames, %u ms, %d hits taken\n", static_cast<unsigned long long>(flight.frames),
              flight.missionTime, static_cast<int>(g.player.Hits));
}

}  // namespace
}  // namespace orbane
