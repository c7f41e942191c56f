// The winter fight and the flight on a frozen gear on small fixtures: the fog that swells and
// thins, the way home and its award, and a table of how each mission ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

#include "audio/MusicSystem.h"
#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "world/Player.h"
#include "world/PlayerTestWorld.h"
#include "world/Weather.h"

namespace orbane {
namespace {

using testing::MissionGame;
using testing::VictoryPiecePlayed;
namespace pf = player_flag;

// Entity Id the helicopter must be standing on for mission 15 to be won. The tests set LandedOnId
// to it by hand, and the test pilot's run must end on it.
constexpr int32_t kHomeZone = 999;

// Mission 15 with its talk file and both objectives, a minute into the flight.
struct WinterFight : MissionGame {
  // Both files are read by the mission on its first frame. Fog is switched on so the fog wave has
  // a density to move.
  WinterFight() : MissionGame(15) {
    dir.WriteLines("MISSIONS\\Mission15.tlk", {"abFirst|Prvni", "cbSecond|Druhy"});
    dir.WriteLines("MISSIONS\\Mission15.ebj", {"Score|Body", "All|Vse"});
    LoadObjectives(g());
    g().weather.WeatherFlags = kWeatherFog;
  }
};

TEST(FogWave, SwellsFromTheMarkAndStaysInItsBandWhenTheMarkIsAhead) {
  struct Case {
    const char* what;
    uint32_t mark;   // ScriptTimer, relative to the frame tick (0: never set)
    int64_t since;   // FrameTick - ScriptTimer
    float density;
  };
  // 990 ms: the swells stand at 90, 52 and 34 degrees.
  const Case cases[] = {
      {"at the mark", 1, 0, 16.0f},
      {"990 ms on", 1, 990, 16.0f + 4.0f + 3.15205f + 2.23677f},
      {"mark a little ahead of the clock", 1, -20, 0.0f},
  };
  // Each case builds a fresh fixture, so one case's mark and clock cannot carry into the next.
  for (const Case& c : cases) {
    WinterFight t;
    t.Frame();  // the first frame sets the mark
    // Only a positive gap moves the clock forward. For the negative case the clock stays put and
    // the mark is placed ahead of it instead.
    t.clock.Advance(static_cast<uint32_t>(c.since > 0 ? c.since : 0));
    t.g().shell.FrameTick = t.clock.Tick();
    // Places the mark so that FrameTick minus ScriptTimer equals since. For since -20 the cast
    // wraps and the mark sits 20 ticks past the frame tick.
    t.m().ScriptTimer = static_cast<uint32_t>(t.g().shell.FrameTick - c.since);
    // Base 16 plus three terms of amplitude 4. The angles in the comment above equal the
    // whole-number quotients 990/11 = 90, 990/19 = 52 and 990/29 = 34. Four times their sines
    // gives the 4, 3.15205 and 2.23677 added in the table.
    FogWave(t.g(), 16, std::array<FogTerm, 3>{{{4, 11, 360}, {4, 19, 360}, {4, 29, 360}}});
    // A density of zero in the table means no exact value is expected, so only the band is
    // checked.
    if (c.density > 0) {
      EXPECT_NEAR(t.g().weather.FogDensity, c.density, 1e-3) << c.what;
    } else {
      // The band is 16 minus and plus the three amplitudes, 4 + 4 + 4 = 12, which gives 4 to 28.
      EXPECT_GE(t.g().weather.FogDensity, 4.0f) << c.what;
      EXPECT_LE(t.g().weather.FogDensity, 28.0f) << c.what;
    }
  }
}

TEST(WinterFight, FirstFrameMarksTheStartLoadsTheTalkAndMovesTheFog) {
  WinterFight t;
  t.Frame();
  // The first frame stamps ScriptTimer with the frame tick, and the fog and the talk then measure
  // from that mark.
  EXPECT_EQ(t.m().ScriptTimer, t.g().shell.FrameTick);
  EXPECT_EQ(t.m().TalkQueue.size(), 2u);
  // At the mark every wave term stands at angle zero, so only the base density of 16 is left.
  EXPECT_FLOAT_EQ(t.g().weather.FogDensity, 16.0f);
  // The extremes start outside the 4 to 28 band, so the first sample replaces both.
  float lowest = 100, highest = 0;
  // 3000 frames is long enough for the wave to swing below 10 and above 22, and for both talk
  // lines to be shown.
  for (int i = 0; i < 3000; ++i) {
    t.Frame();
    lowest = std::min(lowest, t.g().weather.FogDensity);
    highest = std::max(highest, t.g().weather.FogDensity);
  }
  EXPECT_TRUE(t.Said("2First")) << "talk runs on the mission clock";
  EXPECT_LT(lowest, 10.0f);
  EXPECT_GT(highest, 22.0f);
  // Each queued line is removed once it has been shown.
  EXPECT_EQ(t.m().TalkQueue.size(), 0u);
}

TEST(WinterFight, FourHundredSendsTheHelicopterHomeAndFourNinetyNineEarnTheAward) {
  struct Case {
    int32_t score;
    bool onZone;
    uint8_t outcome;
    bool award;
    char first, second;  // the objectives' marks after the frame
  };
  // 400 points marks the first objective and calls the helicopter home, but only on the home zone
  // does it win. 499 also marks the second objective and, on the zone, earns award 14. 555 off the
  // zone shows both marks with no ending.
  const Case cases[] = {
      {399, true, 0, false, '-', '-'},  {400, false, 0, false, '+', '-'}, {400, true, 1, false, '+', '-'},
      {498, true, 1, false, '+', '-'},  {499, true, 1, true, '+', '+'},   {555, false, 0, false, '+', '+'},
  };
  for (const Case& c : cases) {
    WinterFight t;
    // The score is set directly before the single frame, so each row tests one evaluation of the
    // rules.
    t.m().MissionScore = c.score;
    if (c.onZone) {
      t.g().player.PlayerLanded = true;
      t.g().player.LandedOnId = kHomeZone;
    }
    t.Frame();
    EXPECT_EQ(t.m().MissionOutcome, c.outcome) << c.score;
    EXPECT_EQ(t.HasAward(14), c.award) << c.score;
    EXPECT_EQ(t.m().Objectives[0][0], c.first) << c.score;
    EXPECT_EQ(t.m().Objectives[1][0], c.second) << c.score;
    // The call home is said whenever the score reaches 400, zone or not. The welcome is said only
    // on a win.
    EXPECT_EQ(t.Said("2Great work, Viror - you can fly back!"), c.score >= 400) << c.score;
    EXPECT_EQ(t.Said("2We're glad to see you again, Viror..."), c.outcome == 1) << c.score;
  }
  // Standing on the zone from the start does nothing until the four hundred are in.
  WinterFight t;
  t.g().player.PlayerLanded = true;
  t.g().player.LandedOnId = kHomeZone;
  for (int i = 0; i < 50; ++i) t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 0);
}

TEST(WinterFight, IsLostOnlyWithTheHelicopter) {
  WinterFight t;
  t.m().MissionScore = 450;
  // Destroyed and out of fuel together, with ScriptFlag set and 450 points, mission 15 still reads
  // as lost and award 15 stays unearned.
  t.g().player.PlayerFlags |= pf::kDestroyed | pf::kOutOfFuel;
  t.m().ScriptFlag = true;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 2) << "no out-of-fuel ending outside mission 16";
  EXPECT_FALSE(t.HasAward(15));
}

TEST(WinterFight, TestPilotWinsFromTheMenusWithTheAward) {
  // Copies the game data into a scratch tree with the campaign opened, so the run writes nothing
  // into the game folder itself.
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  // Starts a headless run and reaches mission 15 through the menus, as a player would.
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 15));
  Game& g = run->game();
  // Flies the stored plan for mission 15. The returned Flight carries the outcome, a failure text,
  // the frame count and the mission time.
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(15));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  // EarnedAwards is indexed from zero, so award 14 sits at index 13.
  EXPECT_TRUE(g.pilots.EarnedAwards[14 - 1]);
  EXPECT_EQ(g.player.LandedOnId, kHomeZone);
  EXPECT_TRUE(VictoryPiecePlayed(g));
  // Prints the run's figures to the log; the test checks none of them.
  std::printf("mission 15 won in %llu frames, %u ms, score %d, %d hits taken\n",
              static_cast<unsigned long long>(flight.frames), flight.missionTime, g.mission.MissionScore,
              static_cast<int>(g.player.Hits));
}

// Mission 16 with both talk files, a minute into the flight, tank half full.
struct FrozenGear : MissionGame {
  // Only 16a is loaded at the start; 16b replaces it at the freeze. The fuel set here is large
  // enough that the drain measured later does not reach zero on its own.
  FrozenGear() : MissionGame(16) {
    dir.WriteLines("MISSIONS\\Mission16a.tlk", {"abBefore|Pred", "cbStill before|Porad pred"});
    dir.WriteLines("MISSIONS\\Mission16b.tlk", {"abAfter one|Po prvni", "bbAfter two|Po druhe"});
    g().player.Fuel = 50000;
  }
};

TEST(FrozenGear, FortySixPointsFreezeTheGearAndSwapTheTalk) {
  // 45 and 46 straddle the freeze threshold.
  for (int32_t score : {45, 46}) {
    FrozenGear t;
    t.Frame();
    ASSERT_EQ(t.m().TalkQueue.size(), 2u) << "16a loads at the start";
    // Moves the mission clock past the first line's due time, so 16a is being shown when the score
    // check runs.
    t.m().MissionTime = 60000;
    t.m().MissionScore = score;
    t.Frame();
    // The freeze sets the climb-disabled bit and ScriptFlag, and says the gear line, all in the
    // frame the score reaches 46.
    const bool frozen = score >= 46;
    EXPECT_EQ((t.g().player.PlayerFlags & pf::kClimbDisabled) != 0, frozen) << score;
    EXPECT_EQ(t.m().ScriptFlag, frozen) << score;
    EXPECT_EQ(t.Said("1Oh damn... the landing gear is frozen..."), frozen) << score;
    if (!frozen) {
      EXPECT_TRUE(t.Said("2Before")) << "16a steps on the mission clock until the freeze";
      continue;
    }
    // The freeze restarts the talk clock. ScriptTimer takes the current frame tick, so 16b's lines
    // fall due from the freeze, not from the start.
    EXPECT_EQ(t.m().ScriptTimer, t.g().shell.FrameTick);
    ASSERT_EQ(t.m().TalkQueue.size(), 2u) << "16a dropped, 16b queued";
    EXPECT_EQ(t.m().TalkQueue.front(), "abAfter one|Po prvni");
    // 200 frames carry the run past both of 16b's lines.
    for (int i = 0; i < 200; ++i) t.Frame();
    EXPECT_FALSE(t.Said("2Still before")) << "the rest of 16a is never shown";
    EXPECT_TRUE(t.Said("2After two"));
  }
}

TEST(FrozenGear, TheTankDrainsOnlyOnceTheSecondTalkIsOver) {
  FrozenGear t;
  t.Frame();
  t.m().MissionScore = 46;
  t.Frame();
  // Fuel at the freeze is the reference point: the freeze alone takes nothing from the tank.
  const float atFreeze = t.g().player.Fuel;
  // Thirty frames leave the first line of 16b still undue, and the tank still untouched.
  for (int i = 0; i < 30; ++i) t.Frame();  // 600 ms: the first line is due at 625
  EXPECT_FLOAT_EQ(t.g().player.Fuel, atFreeze);
  EXPECT_FALSE(t.Said("2After one"));
  while (!t.m().TalkQueue.empty() && t.g().shell.FrameTick - t.m().ScriptTimer < 3000) t.Frame();
  // The loop above runs until 16b is used up, bounded by 3000 ticks after the freeze mark so that
  // a queue that never empties cannot hang the test.
  EXPECT_TRUE(t.Said("2After two"));
  const float drained = t.g().player.Fuel;
  t.Frame();
  t.Frame(40);
  // One default frame and one 40 ms frame take 10 and 20, so the drain grows with frame length:
  // half a unit per millisecond.
  EXPECT_FLOAT_EQ(t.g().player.Fuel, drained - 10 - 20) << "10 a 20 ms frame";
  // From 15 units, the first 20 ms frame leaves 5. The next would go to -5, but the tank stops at
  // 0 and the out-of-fuel bit is set.
  t.g().player.Fuel = 15;
  t.Frame();
  t.Frame();
  EXPECT_EQ(t.g().player.Fuel, 0);
  EXPECT_NE(t.g().player.PlayerFlags & pf::kOutOfFuel, 0u);
  EXPECT_EQ(t.m().MissionOutcome, 0) << "running dry in the air decides nothing yet";
}

// How the flight ends, flown by the flight model: the tank runs dry at a height, with or without
// the gear frozen, fast or slow; or the helicopter is shot down with fuel left.
TEST(FrozenGear, EndingsOfTheFlight) {
  struct Case {
    const char* what;
    bool frozen;
    float altitude;
    float speed;
    bool dry;
    uint8_t outcome;
    bool award;
  };
  // The hard and soft falls differ only in the starting height, 200 or 1, at speed 0. A win needs
  // the freeze and an empty tank, and the award also needs the hard fall. Speed 12 turns the same
  // fall into a crash and a loss.
  const Case cases[] = {
      {"dry and down hard after the freeze", true, 200, 0, true, 1, true},
      {"dry and down softly after the freeze", true, 1, 0, true, 1, false},
      {"dry and down hard before the freeze", false, 200, 0, true, 2, false},
      {"dry and down softly before the freeze", false, 1, 0, true, 2, false},
      {"dry and down too fast: the crash, not the tank", true, 200, 12, true, 2, false},
      {"shot down with fuel left after the freeze", true, 200, 0, false, 2, false},
  };
  for (const Case& c : cases) {
    testing::PlayerWorld w;
    Game& g = w.g();
    // The world fixture is not a MissionGame, so the mission state is set by hand to match the
    // state after a freeze.
    g.mission.MissionNumber = 16;
    g.mission.MissionTime = 60000;  // past the loading of the first talk
    g.mission.ScriptFlag = c.frozen;
    // ScriptTimer is stamped with the frame tick only for the frozen rows, as the freeze itself
    // does.
    g.mission.ScriptTimer = c.frozen ? g.shell.FrameTick : 0;
    w.Hover(2000, 2000, c.altitude);
    PlayerState& p = w.p();
    p.PlayerSpeed = c.speed;
    if (c.frozen) p.PlayerFlags |= pf::kClimbDisabled;
    if (c.dry) {
      p.Fuel = 0;
      p.PlayerFlags |= pf::kOutOfFuel;
    } else {
      p.Fuel = 50000;
      p.PlayerFlags |= pf::kDestroyed;
    }
    // Runs up to 400 steps of the flight model, each followed by the mission rules, and stops at
    // the first decided outcome.
    for (int i = 0; i < 400 && g.mission.MissionOutcome == 0; ++i) {
      w.Step();
      MissionFrame(g);
    }
    EXPECT_EQ(g.mission.MissionOutcome, c.outcome) << c.what;
    EXPECT_EQ(g.pilots.EarnedAwards[15 - 1] != 0, c.award) << c.what;
    if (c.outcome == 1) {
      // A won ending leaves the helicopter neither crashing nor destroyed. It is burning with a
      // fuel leak and a climb rate of zero.
      EXPECT_EQ(p.PlayerFlags & (pf::kCrashing | pf::kDestroyed), 0u) << c.what;
      EXPECT_EQ(p.PlayerFlags & (pf::kBurning | pf::kFuelLeak), pf::kBurning | pf::kFuelLeak) << c.what;
      EXPECT_EQ(p.PlayerClimbRate, 0) << c.what;
    }
  }
}

TEST(FrozenGear, TestPilotWinsFromTheMenusWithTheCrashEndingToTheLossPiece) {
  const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
  std::unique_ptr<HeadlessRun> run;
  ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), 16));
  Game& g = run->game();
  const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(16));
  ASSERT_EQ(flight.outcome, 1) << flight.failure;
  EXPECT_TRUE(g.pilots.EarnedAwards[15 - 1]) << "the crash ending";
  EXPECT_GE(g.mission.MissionScore, 46);
  // Winning mission 16 closes to the loss piece, not the victory piece.
  EXPECT_FALSE(VictoryPiecePlayed(g)) << "this win closes to the loss piece";
  bool lossPiece = false;
  // If the loss device is not the headless MIDI device, lossPiece stays false and the check below
  // fails.
  if (auto* loss = dynamic_cast<HeadlessMidiDevice*>(&g.music.system->Loss()))
    for (const MidiCall& c : loss->Calls()) lossPiece = lossPiece || c.kind == MidiCall::Play;
  EXPECT_TRUE(lossPiece);
  std::printf("mission 16 won in %llu frames, %u ms, score %d, %d hits taken\n",
              static_cast<unsigned long long>(flight.frames), flight.missionTime, g.mission.MissionScore,
              static_cast<int>(g.player.Hits));
}

}  // namespace
}  // namespace orbane
