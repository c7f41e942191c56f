// The trial of the launchers and the creatures round the sleeper on small fixtures: the test
// pilot's reports and how each mission ends; and both won from the menus with their rewards.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "entities/Projectiles.h"
#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "shell/Pilots.h"
#include "world/Player.h"

namespace orbane {
namespace {

using testing::AddStill;
using testing::MissionGame;
namespace pf = player_flag;

constexpr uint8_t kSpaceKey = 57;

// Mission 31: the helicopter over the middle of the range with the report key, the trial started.
struct Trial : MissionGame {
  Trial() : MissionGame(31) {
    g().controls.KeySpecial = kSpaceKey;
    g().player.SpecialKind = 5;
    g().player.PlayerX = 5000;
    g().player.PlayerY = 5000;
    m().ScriptStep = 1;
  }
  void HoldReportKey(bool down = true) { g().shell.Input.keys[kSpaceKey] = down; }
  void ShotAt(float dx, float dy) {
    AddProjectile(g(), -1, 1, 2, 5000 + dx, 5000 + dy, 0, 0, 0, 0, 0, 40, 100, 0, 0, 0, 0, 0, 0);
  }
  size_t Lines() const { return game->text.MessageLog.size(); }
};

TEST(DanceInFire, AReportCountsOnlyUnderFire) {
  struct Case {
    const char* what;
    std::function<void(Trial&)> setUp;
    int32_t score;     // after one frame with the key
    bool calm;         // a calm line was said
  };
  const Case cases[] = {
      {"nothing about him", [](Trial&) {}, 0, true},
      {"a missile 299 away", [](Trial& t) { t.ShotAt(299, 0); }, 1, false},
      {"a missile 300 away", [](Trial& t) { t.ShotAt(0, 300); }, 0, true},
      {"hit 1499 ms ago", [](Trial& t) { t.g().player.LastHitTick = t.clock.Tick() + 20 - 1499; }, 1, false},
      {"hit 1500 ms ago", [](Trial& t) { t.g().player.LastHitTick = t.clock.Tick() + 20 - 1500; }, 0, true},
      {"the tank leaks", [](Trial& t) { t.g().player.PlayerFlags |= pf::kFuelLeak; }, 1, false},
      {"no key, a malfunction presses it", [](Trial& t) {
         t.HoldReportKey(false);
         t.g().player.PlayerFlags |= pf::kForcedSpecial | pf::kFuelLeak;
       }, 1, false},
  };
  for (const Case& c : cases) {
    Trial t;
    t.HoldReportKey();
    c.setUp(t);
    t.Frame();
    EXPECT_EQ(t.m().MissionScore, c.score) << c.what;
    bool calm = false;
    for (const std::string& line : t.g().text.MessageLog)
      for (const char* l : {"1Quite boring", "1Are you going", "1I'm okay", "1This is easy", "1Looks like", "1Now it looks",
                            "1Good job, I'm"})
        calm = calm || line.rfind(l, 0) == 0;
    EXPECT_EQ(calm, c.calm) << c.what;
    EXPECT_EQ(t.g().player.LastSpecialTick, t.clock.Tick()) << c.what;
  }
}

TEST(DanceInFire, NoReportWhenTheKeyCannotBeUsed) {
  struct Case {
    const char* what;
    std::function<void(Trial&)> setUp;
  };
  const Case cases[] = {
      {"the key not held", [](Trial& t) { t.HoldReportKey(false); }},
      {"999 ms after the last", [](Trial& t) { t.g().player.LastSpecialTick = t.clock.Tick() + 20 - 999; }},
      {"special disabled", [](Trial& t) { t.g().player.PlayerFlags |= pf::kSpecialDisabled; }},
      {"out of fuel", [](Trial& t) { t.g().player.PlayerFlags |= pf::kOutOfFuel; }},
      {"going down", [](Trial& t) { t.g().player.PlayerFlags |= pf::kCrashing; }},
      {"other equipment", [](Trial& t) { t.g().player.SpecialKind = 4; }},
      {"paused", [](Trial& t) { t.g().shell.Paused = true; }},
  };
  for (const Case& c : cases) {
    Trial t;
    t.HoldReportKey();
    t.g().player.PlayerFlags |= pf::kFuelLeak;
    c.setUp(t);
    const uint32_t before = t.g().player.LastSpecialTick;
    t.Frame();
    EXPECT_EQ(t.m().MissionScore, 0) << c.what;
    EXPECT_EQ(t.g().player.LastSpecialTick, before) << c.what;
  }
  // At a faster game speed the interval is shorter: 1000 / 1.25 = 800 ms.
  Trial t;
  t.HoldReportKey();
  t.g().player.PlayerFlags |= pf::kFuelLeak;
  t.g().settings.GameSpeed = 4;
  t.Frame();
  for (int i = 0; i < 40; ++i) t.Frame();  // 800 ms later
  EXPECT_EQ(t.m().MissionScore, 2);
}

TEST(DanceInFire, PanicGrowsWithTheTrialAndPastTheCrashMostlySilence) {
  // Early on (step 1) the draw is 0..4: every report under fire is said, with one of the first five.
  Trial early;
  early.HoldReportKey();
  early.g().player.PlayerFlags |= pf::kFuelLeak;
  for (int i = 0; i < 10; ++i) {
    const size_t before = early.Lines();
    early.Frame(1000);
    EXPECT_EQ(early.Lines(), before + 1);
    const std::string& said = early.g().text.MessageLog.back();
    EXPECT_TRUE(said == "1Help me!" || said == "1Damn!" || said == "1Oh, hell!" || said == "1Save me!" ||
                said == "1Becher, help me!")
        << said;
  }
  EXPECT_EQ(early.m().MissionScore, 10);
  // Going down: said once, and from then on most draws (0..103) say nothing, but every one counts.
  Trial down;
  down.HoldReportKey();
  down.g().player.PlayerFlags |= pf::kFuelLeak;
  down.m().ScriptStep = 4;
  down.g().player.PlayerFlags |= pf::kCrashing;
  down.Frame();
  EXPECT_EQ(down.m().ScriptStep, 100);
  EXPECT_TRUE(down.Said("2Seems we have overdone that a bit, boys..."));
  down.g().player.PlayerFlags &= ~pf::kCrashing;  // a report needs him out of the crash
  size_t said = 0;
  for (int i = 0; i < 50; ++i) {
    const size_t before = down.Lines();
    down.Frame(1000);
    said += down.Lines() - before;
  }
  EXPECT_EQ(down.m().MissionScore, 50);
  EXPECT_LT(said, 20u);
}

TEST(DanceInFire, ProgressLinesAndTheEnd) {
  struct Case {
    const char* what;
    int32_t step, score;
    int32_t stepAfter;
    const char* line;  // said this frame, or null
    uint8_t outcome;
  };
  const Case cases[] = {
      {"the start", 0, 0, 1, "2And don't forget to report your feelings up there.", 0},
      {"10 reports", 1, 10, 1, nullptr, 0},
      {"11 reports", 1, 11, 2, "2We have begun, Viror! Have you noticed?", 0},
      {"21 reports at the right step", 2, 21, 3, "2You are quite good, man...", 0},
      {"31 reports", 3, 31, 4, "2We need to know more of your impressions, Viror!", 0},
      {"41 reports", 4, 41, 5, "2You have to show more effort, captain.", 0},
      {"51 reports", 5, 51, 6, "2Hold on, Viror...", 0},
      {"61 reports", 6, 61, 7, "2We are making a great progress! What do you think about it?", 0},
      {"41 reports after the crash", 100, 41, 100, nullptr, 0},
      {"69 reports", 7, 69, 7, nullptr, 0},
      {"70 reports", 7, 70, 200, "2That was exactly what we wanted, Viror! You were great! The launchers are probably functional!", 1},
      {"70 reports after the crash still win", 100, 70, 200, "5* You have been included in the credits of the game as a beta-tester *", 1},
  };
  for (const Case& c : cases) {
    Trial t;
    SVehicle& launcher = AddStill(t, 36011, 6000, 5000, 81);
    launcher.Weapon.Ammo = -1;
    t.m().ScriptStep = c.step;
    t.m().MissionScore = c.score;
    t.Frame();
    EXPECT_EQ(t.m().ScriptStep, c.stepAfter) << c.what;
    if (c.line != nullptr) {
      EXPECT_TRUE(t.Said(c.line)) << c.what;
    } else {
      EXPECT_TRUE(t.g().text.MessageLog.empty()) << c.what;
    }
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    EXPECT_EQ(launcher.Weapon.Ammo, c.outcome == 1 ? 0 : -1) << c.what << ": the launchers fall silent";
  }
  // Destroyed: lost by the frame wrapper, whatever the reports.
  Trial t;
  t.m().MissionScore = 69;
  t.g().player.PlayerFlags |= pf::kDestroyed;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 2);
}

// From the menus over the shipped data: seventy reports under fire, then back in the menus the
// pilot stands among the beta testers of the credits, once, and the bonus track is unpacked.
TEST(DanceInFire, TestPilotWinsFromTheMenusAndJoinsTheCredits) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 31));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(31));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_GE(g.mission.MissionScore, 70);
  EXPECT_TRUE(testing::VictoryPiecePlayed(g));
  const std::string pilotName = CurrentPilotName(g.pilots);
  for (int i = 0; i < 400 && g.shell.GameState == kStateMission; ++i) run->Frame();
  ASSERT_EQ(g.shell.GameState, kStateMenus);
  EXPECT_TRUE(std::filesystem::exists(g.paths().WritePath("Bonus\\Orbane - Searchlight.avs")));
  const std::vector<std::string> credits = ReadTextLines(g.paths().Resolve("DATA\\Credits.dat"));
  size_t heading = 0, listed = 0, end = 0;
  for (size_t i = 0; i < credits.size(); ++i) {
    if (credits[i] == "BETA - TESTING") heading = i;
    if (credits[i] == pilotName) listed = i, ++end;
  }
  EXPECT_EQ(end, 1u) << "listed once";
  EXPECT_GT(listed, heading);
  for (size_t i = heading; i < listed; ++i) EXPECT_FALSE(credits[i].empty()) << "inside the testers' section";
  std::printf("mission 31 won in %llu frames, %u ms, %d hits taken\n", static_cast<unsigned long long>(flight.frames),
              flight.missionTime, static_cast<int>(g.player.Hits));
}

// Mission 33: crawlers placed at a distance from the sleeper, music at a slider row.
struct Silence : MissionGame {
  Silence() : MissionGame(33) {}
  SVehicle& Crawler(int32_t id, double distance, int32_t targetId = 0) {
    SVehicle& e = AddStill(*this, id, static_cast<float>(5200 + distance), 6800, 74);
    e.MaxHitPoints = e.HitPoints = 400;
    e.TargetId = targetId;
    return e;
  }
};

TEST(EnjoyTheSilence, TheMusicMustBeTurnedDown) {
  struct Case {
    const char* what;
    int32_t step;
    uint32_t time;
    int row;  // 1 loudest .. 10 silent; rows 1 and 2 keep the bar below a quarter
    int32_t stepAfter;
    const char* line;
    uint8_t outcome;
  };
  const Case cases[] = {
      {"loud, before the first check", 0, 8000, 1, 0, nullptr, 0},
      {"loud at the first check", 0, 8001, 2, 1, "2Hist! Viror, that music is too loud! Turn it down.", 0},
      {"quiet at the first check", 0, 8001, 3, 0, nullptr, 0},
      {"still loud, before the second check", 1, 16000, 1, 1, nullptr, 0},
      {"still loud at the second check", 1, 16001, 1, 2, "2You damfool! That music has roused him!", 2},
      {"turned down by the second check", 1, 16001, 5, 2, "2All right. That's better.", 0},
      {"checked already", 2, 30000, 1, 2, nullptr, 0},
  };
  for (const Case& c : cases) {
    Silence t;
    t.g().settings.MusicVolumeRow = static_cast<uint8_t>(c.row);
    t.m().ScriptStep = c.step;
    t.m().MissionTime = c.time;
    t.Frame();
    EXPECT_EQ(t.m().ScriptStep, c.stepAfter) << c.what;
    if (c.line != nullptr) {
      EXPECT_TRUE(t.Said(c.line)) << c.what;
    } else {
      EXPECT_TRUE(t.g().text.MessageLog.empty()) << c.what;
    }
    // The log holds what is drawn, in the game's code page; the giant's words are the same in both languages.
    EXPECT_EQ(t.Said("3" + Utf8ToCp1250("KENĚLÁLA! Mizuri la kra' vál!")), c.outcome == 2) << c.what;
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    EXPECT_GE(t.g().weather.FogDensity, 4.0f) << c.what;
    EXPECT_LE(t.g().weather.FogDensity, 28.0f) << c.what;
  }
}

TEST(EnjoyTheSilence, AWoundedCrawlerMakesForItsLair) {
  Silence t;
  SVehicle& hurt = t.Crawler(39101, 500);
  SVehicle& whole = t.Crawler(39102, 600);
  hurt.HitPoints = 199;
  whole.HitPoints = 200;
  hurt.X = 5700.4f;
  t.Frame();
  EXPECT_EQ(hurt.TargetId, 40101);
  EXPECT_EQ(hurt.DestX, 5700);
  EXPECT_EQ(hurt.Checkpoints[0], (TPoint{-2, -2}));
  EXPECT_FLOAT_EQ(hurt.CruiseSpeed, 1.75f);
  EXPECT_FLOAT_EQ(hurt.TurnSpeed, 1.75f);
  EXPECT_TRUE(t.Said("3Huuu!"));
  EXPECT_EQ(whole.TargetId, 0);
  // Once on its way it is not sent again.
  t.Frame();
  int cries = 0;
  for (const std::string& line : t.g().text.MessageLog) cries += line == "3Huuu!";
  EXPECT_EQ(cries, 1);
}

TEST(EnjoyTheSilence, AKilledCrawlerLiesWhereItFell) {
  // Its wreck Id is the largest there is; sending it off to a lair numbered above that overflowed.
  Silence t;
  SVehicle& dead = t.Crawler(kWreckId, 4000);
  dead.HitPoints = -18830;
  dead.Flags |= entity_flag::kWreck;
  t.Frame();
  t.Frame();
  EXPECT_EQ(dead.TargetId, 0);
  EXPECT_FALSE(t.Said("3Huuu!"));
  EXPECT_EQ(t.m().MissionOutcome, 0) << "a wreck never counts as driven away";
}

TEST(EnjoyTheSilence, EighteenDrivenAwayWinAndAnyKillLoses) {
  struct Case {
    const char* what;
    int away;          // crawlers 3601 out with a lair
    bool edge;         // one more exactly 3600 out
    bool idleFar;      // one more far out that was never sent (TargetId 0)
    int32_t score;
    uint8_t outcome;
  };
  const Case cases[] = {
      {"seventeen away", 17, true, true, 0, 0},
      {"eighteen away", 18, false, false, 0, 1},
      {"a kill", 0, false, false, 1, 2},
      {"eighteen away and a kill in the same frame", 18, false, false, 1, 2},
  };
  for (const Case& c : cases) {
    Silence t;
    for (int i = 0; i < c.away; ++i) t.Crawler(39101 + i, 3601, 40101 + i);
    if (c.edge) t.Crawler(39150, 3600, 40150);
    if (c.idleFar) t.Crawler(39151, 5000);
    t.m().MissionScore = c.score;
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.what;
    EXPECT_EQ(t.Said("2You've made it! Husara(h) is still sleeping!"), c.away >= 18) << c.what;
    EXPECT_EQ(t.Said("2You bonehead! You have roused him from his dream!"), c.score >= 1) << c.what;
  }
}

TEST(EnjoyTheSilence, BlowingUpIsRemarkedOnOnce) {
  Silence t;
  t.g().player.PlayerFlags |= pf::kDestroyed;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 2);
  t.Frame();
  t.Frame();
  int said = 0;
  for (const std::string& line : t.g().text.MessageLog) said += line == "2You idiot! Can't you just explode quitely?!";
  EXPECT_EQ(said, 1);
}

// From the menus over the shipped data: every crawler wounded once and none killed, the music left
// as the settings have it, and the bonus piece unpacked once back in the menus.
TEST(EnjoyTheSilence, TestPilotWinsFromTheMenus) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 33));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(33));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_EQ(g.mission.MissionScore, 0);
  EXPECT_TRUE(testing::VictoryPiecePlayed(g));
  for (int i = 0; i < 400 && g.shell.GameState == kStateMission; ++i) run->Frame();
  ASSERT_EQ(g.shell.GameState, kStateMenus);
  EXPECT_TRUE(std::filesystem::exists(g.paths().WritePath("Bonus\\Orbane - Hypnotic.avs")));
  std::printf("mission 33 won in %llu frames, %u ms\n", static_cast<unsigned long long>(flight.frames),
              flight.missionTime);
}

}  // namespace
}  // namespace orbane
