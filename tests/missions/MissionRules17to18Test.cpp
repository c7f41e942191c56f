// The waking in the new machine and its first flight, on small fixtures: the two seconds of light,
// the music, the talk that sets the scene's length; the link waking, the speed that loses the
// machine, the disturbances and the two ways home. Then both from the menus, flown by the test pilot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "missions/MissionTestSupport.h"
#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "world/Hud.h"
#include "world/Player.h"

namespace orbane {
namespace {

using testing::MissionGame;
namespace pf = player_flag;

// Linear search of the audio play log for an exact sound name.
bool Played(const Game& g, const std::string& name) {
  return std::find(g.audio.PlayLog.begin(), g.audio.PlayLog.end(), name) != g.audio.PlayLog.end();
}

// Mission 17 on a two-line talk file that runs past the light and the music's end.
struct Waking : MissionGame {
  // Not paused, so frames run the mission from the very first one.
  Waking() : MissionGame(17) {
    dir.WriteLines("MISSIONS\\Mission17.tlk", {"bbFirst|Prvni", "Uelast|Posledni"});
    g().shell.Paused = false;
  }
  // Sets the mission clock directly and then runs one frame; the tests jump through time instead
  // of stepping through it.
  void At(uint32_t t) {
    m().MissionTime = t;
    Frame();
  }
};

TEST(TheNewWorld, LightOnlyFromSeventyFourToSeventySixSecondsWithRotorsAndJeep) {
  Waking w;
  // At time 0 the first frame loads the talk file, and the screen starts blacked out.
  w.At(0);
  EXPECT_EQ(w.m().TalkQueue.size(), 2u) << "loaded in the first frame";
  EXPECT_TRUE(BlackoutActive(w.g()));
  struct Case {
    uint32_t t;
    bool light;
  };
  // Edges of the window: 74000 and 76000 are dark, while 74001 and 75999 are lit. So the light
  // strictly follows 74 s and ends before 76 s, and ScriptFlag follows it.
  for (const Case c : {Case{74000, false}, Case{74001, true}, Case{75999, true}, Case{76000, false}}) {
    w.At(c.t);
    EXPECT_EQ(w.m().ScriptFlag, c.light) << c.t;
    EXPECT_EQ(BlackoutActive(w.g()), !c.light) << c.t;
  }
  // Both sounds must have been played during these frames; the test does not pin when.
  EXPECT_TRUE(Played(w.g(), "RotorSound1"));
  EXPECT_TRUE(Played(w.g(), "Jeep_-_Musi_zustat_na_pozici_1"));
  EXPECT_EQ(w.m().MissionOutcome, 0);
}

TEST(TheNewWorld, MusicRestartsInTheSpecialStyleUntilItSettlesAndStopsNearTheEnd) {
  Waking w;
  w.At(100);
  w.At(200);
  // Two frames before settling give two next-piece requests, one each frame.
  EXPECT_EQ(w.g().music.Style, 2);
  EXPECT_EQ(w.g().music.NextPieceRequests, 2) << "every frame before it settles";
  // After the frame at 5501 the count stays at 3 through 6000 and 111000, so the settled step asks
  // for no further pieces.
  w.At(5501);
  EXPECT_EQ(w.m().ScriptStep, 2);
  w.At(6000);
  EXPECT_EQ(w.g().music.NextPieceRequests, 3);
  // 110500 is the last moment of the settled step; one millisecond later ScriptStep becomes 3.
  w.At(110500);
  EXPECT_EQ(w.m().ScriptStep, 2);
  w.At(110501);
  EXPECT_EQ(w.m().ScriptStep, 3) << "the music stopped";
  w.At(111000);
  EXPECT_EQ(w.g().music.NextPieceRequests, 3);
}

TEST(TheNewWorld, WonWhenTheTalkRunsOutWithoutAnAward) {
  Waking w;
  w.At(0);
  // At 112 s the first line has been shown, but the last is not yet due.
  w.At(112000);
  EXPECT_TRUE(w.Said("2First"));
  EXPECT_EQ(w.m().MissionOutcome, 0) << "the last line is due at 117.5 s";
  // One millisecond past 117.5 s the last line is shown, and the emptied talk wins the mission in
  // that same frame.
  w.At(117501);
  EXPECT_TRUE(w.Said("5last"));
  EXPECT_EQ(w.m().MissionOutcome, 1);
  // Every award from 1 to 23 is checked unearned.
  for (int k = 1; k <= 23; ++k) EXPECT_FALSE(w.HasAward(k)) << k;
}

TEST(TheNewWorld, OnlyDestructionLoses) {
  Waking w;
  w.At(0);
  // Destruction at 20 s, while talk is still queued, loses at once.
  w.g().player.PlayerFlags |= pf::kDestroyed;
  w.At(20000);
  EXPECT_EQ(w.m().MissionOutcome, 2);
}

// Mission 18 on a one-line talk file, with a route of two checkpoints.
struct FirstFlight : MissionGame {
  FirstFlight() : MissionGame(18) {
    dir.WriteLines("MISSIONS\\Mission18.tlk", {"bbFirst|Prvni"});
    g().shell.Paused = false;
    // The two checkpoints give CompleteRoute and RouteComplete a route to work on.
    Route({{7800, 3400}, {9600, 3000}});
  }
  void At(uint32_t t) {
    m().MissionTime = t;
    Frame();
  }
  // Lands on the given entity Id. The tests use 1000 for the pad and -1 for plain ground.
  void OnPad(int32_t id = 1000) {
    g().player.PlayerLanded = true;
    g().player.LandedOnId = id;
  }
};

TEST(LearningToFly, TheLinkWakesAtThirtyNineSeconds) {
  FirstFlight f;
  // The start flags mix the constant's bits with instruments-off, so the wake can be shown to
  // clear only the former.
  const uint32_t start = 0x5600F | pf::kInstrumentsOff;
  f.g().player.PlayerFlags = start;
  f.At(39000);
  // At exactly 39000 nothing changes; the wake comes strictly after it.
  EXPECT_EQ(f.g().player.PlayerFlags, start);
  EXPECT_TRUE(BlackoutActive(f.g()));
  f.At(39001);
  // Every bit of the constant is cleared, while instruments-off stays set.
  EXPECT_EQ(f.g().player.PlayerFlags, pf::kInstrumentsOff) << "only the link's bits go";
  EXPECT_TRUE(f.m().ScriptFlag);
  EXPECT_FALSE(BlackoutActive(f.g()));
  EXPECT_TRUE(Played(f.g(), "RotorSound1"));
}

TEST(LearningToFly, LosingRules) {
  struct Case {
    const char* what;
    float speed;
    uint32_t flags;
    bool crashes;
  };
  // The limit is 7.0, and only a strictly higher speed crashes. A negative speed never counts. A
  // helicopter that is already crashing is not crashed again, so it gets no special-disabled bit.
  const Case cases[] = {
      {"faster than the link", 7.01f, 0, true},
      {"at the limit", 7.0f, 0, false},
      {"backwards", -4.0f, 0, false},
      {"already crashing", 9.0f, pf::kCrashing, false},
  };
  for (const Case& c : cases) {
    FirstFlight f;
    f.At(40000);
    // An extra queued line lets the test see that a crash empties the talk queue.
    f.m().TalkQueue.push_back("zbLater|Pozdeji");
    f.g().player.PlayerSpeed = c.speed;
    f.g().player.PlayerFlags |= c.flags;
    f.At(45000);
    EXPECT_EQ((f.g().player.PlayerFlags & pf::kSpecialDisabled) != 0, c.crashes) << c.what;
    // Crashing is expected either from the rule or from the case's own flags.
    EXPECT_EQ((f.g().player.PlayerFlags & pf::kCrashing) != 0, c.crashes || c.flags != 0) << c.what;
    EXPECT_EQ(f.Said("1I- I can't manage it!") && f.Said("2You are too fast!"), c.crashes) << c.what;
    EXPECT_EQ(f.m().TalkQueue.empty(), c.crashes) << c.what;
    EXPECT_EQ(f.m().MissionOutcome, 0) << c.what << ": the crash itself decides";
  }
  FirstFlight f;
  // At 300 s, with no route done and no landing, the mission is still open.
  f.At(300000);
  EXPECT_EQ(f.m().MissionOutcome, 0) << "an unfinished route never ends the mission";
  f.g().player.PlayerFlags |= pf::kDestroyed;
  f.At(300020);
  EXPECT_EQ(f.m().MissionOutcome, 2);
}

TEST(LearningToFly, TwoWaysHome) {
  struct Case {
    const char* what;
    uint32_t t;
    bool routeDone;
    int32_t landedOn;  // 0: in the air
    int32_t score;      // after the frame
    uint8_t outcome;
    const char* said;
  };
  // Done route on pad 1000 at 150001 wins with 100 points; 150000 is too early. An unfinished
  // route on the pad waits until 180 s, when the call back adds 100 points without a win. Plain
  // ground with the route done gets only the call back. Still in the air at 240 s wins only with
  // the route done.
  const Case cases[] = {
      {"route done, on the pad at 150 s", 150001, true, 1000, 100, 1, "2You will fly again as you used to..."},
      {"on the pad too early", 150000, true, 1000, 0, 0, ""},
      {"on the pad, route unfinished", 170000, false, 1000, 0, 0, ""},
      {"route unfinished at 180 s: called back anyway", 180001, false, 1000, 100, 0, "2All right, we can return..."},
      {"route done, on plain ground", 160000, true, -1, 100, 0, "2All right, we can return..."},
      {"route done, still flying at 240 s", 240001, true, 0, 100, 1,
       "2It doesn't matter... I'll turn you off and then we'll drag you to the hangar..."},
      {"route unfinished at 240 s", 240001, false, 0, 100, 0, ""},
  };
  for (const Case& c : cases) {
    FirstFlight f;
    f.At(40000);
    // The route is completed after the 40 s frame, once the link has woken.
    if (c.routeDone) f.CompleteRoute();
    if (c.landedOn != 0) f.OnPad(c.landedOn);
    f.At(c.t);
    EXPECT_EQ(f.m().MissionScore, c.score) << c.what;
    EXPECT_EQ(f.m().MissionOutcome, c.outcome) << c.what;
    // An empty said string means the row checks no message.
    if (*c.said) {
      EXPECT_TRUE(f.Said(c.said)) << c.what;
    }
  }
}

TEST(LearningToFly, DisturbancesFromFiftySecondsAtLeastTwoSecondsApart) {
  FirstFlight f;
  f.At(40000);
  f.At(50000);
  // ScriptTimer holds the time of the last disturbance and stays 0 until 50 s.
  EXPECT_EQ(f.m().ScriptTimer, 0u) << "none before 50 s";
  const uint32_t disturbances = pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kForcedBackward |
                                pf::kForcedClimb | pf::kForcedDive;
  // A disturbance may add any single one of these bits, or both turns at once.
  const std::set<uint32_t> allowed = {pf::kForcedTurnRight, pf::kForcedTurnLeft, pf::kForcedBackward,
                                      pf::kForcedTurnRight | pf::kForcedTurnLeft, pf::kForcedClimb, pf::kForcedDive};
  uint32_t last = 0;
  int events = 0, calmed = 0;
  // Ten minutes of mission time in 20 ms steps.
  for (uint32_t t = 50001; t < 50001 + 600000; t += 20) {
    const uint32_t before = f.g().player.PlayerFlags & disturbances;
    f.At(t);
    // An unchanged ScriptTimer means no disturbance happened this frame.
    if (f.m().ScriptTimer == last) continue;
    if (events > 0) {
      // Each disturbance after the first comes at least 2001 ms after the one before.
      EXPECT_GE(f.m().ScriptTimer - last, 2001u);
    }
    last = f.m().ScriptTimer;
    ++events;
    const uint32_t after = f.g().player.PlayerFlags & disturbances;
    // When a turn bit was set before the event, the event clears every disturbance bit instead of
    // adding one.
    if (before & (pf::kForcedTurnRight | pf::kForcedTurnLeft)) {
      EXPECT_EQ(after, 0u) << "a steering disturbance is calmed";
      ++calmed;
    } else {
      EXPECT_TRUE(allowed.count(after & ~before) == 1 || after == before) << std::hex << after;
    }
  }
  EXPECT_GT(events, 10);
  EXPECT_GT(calmed, 0);
}

// Both from the menus over the shipped data: the scene sat out to its end (won, no award, the loss
// piece, the bonus track unpacked); the first flight slowly round the route and back onto the pad.
TEST(MissionRuns, TestPilotWakesInTheNewMachineAndLearnsToFly) {
  // Each mission gets its own scratch tree and run, so the two cannot affect each other.
  for (int mission : {17, 18}) {
    const pilot::ScratchTree tree(ORBANE_GAME_DIR, pilot::ScratchTree::kOpenCampaign);
    std::unique_ptr<HeadlessRun> run;
    ASSERT_NO_THROW(run = pilot::StartFromMenus(tree.path(), mission)) << "mission " << mission;
    Game& g = run->game();
    // After the menus mission 18 waits paused, while mission 17 is already running.
    EXPECT_EQ(g.shell.Paused, mission == 18) << "mission 17 starts at once";
    const pilot::Flight flight = pilot::Fly(*run, *pilot::PlanFor(mission));
    ASSERT_EQ(flight.outcome, 1) << "mission " << mission << ": " << flight.failure;
    for (int k = 1; k <= 23; ++k)
      EXPECT_EQ(g.pilots.EarnedAwards[static_cast<size_t>(k - 1)], 0) << "mission " << mission << " award " << k;
    if (mission == 17) {
      EXPECT_FALSE(testing::VictoryPiecePlayed(g)) << "the loss piece, even won";
      EXPECT_GT(g.mission.MissionTime, 110501u) << "past the music's end";
      EXPECT_TRUE(g.player.PlayerLanded) << "the machine never left the pad";
      // Keeps running frames, up to 400, until the game leaves mission state; only then is the
      // bonus file expected under the write path.
      for (int i = 0; i < 400 && g.shell.GameState == kStateMission; ++i) run->Frame();
      EXPECT_TRUE(std::filesystem::exists(g.paths().WritePath("Bonus\\Orbane - Hyperspace Battle.avs")));
    } else {
      EXPECT_TRUE(testing::VictoryPiecePlayed(g));
      EXPECT_TRUE(RouteComplete(g));
      EXPECT_EQ(g.player.LandedOnId, 1000);
      EXPECT_GE(g.mission.MissionTime, 150001u);
      EXPECT_EQ(g.player.PlayerFlags & pf::kCrashing, 0u);
    }
    std::printf("mission %d won in %u ms\n", mission, flight.missionTime);
  }
}

}  // namespace
}  // namespace orbane
