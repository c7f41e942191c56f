// The bookkeeping every mission shares: talk queue, objectives, awards, outcome, clock, the
// guide arrow and what the frame wrapper lets run.
#include "missions/MissionScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "missions/MissionTables.h"
#include "missions/MissionTitles.h"
#include "missions/MissionTestSupport.h"
#include "platform/Errors.h"
#include "shell/FileContents.h"
#include "shell/StateDump.h"
#include "world/Hud.h"
#include "world/Terrain.h"

namespace orbane {
namespace {

using testing::MissionGame;

// Each talk line starts with two codes: the first letter times it, the second gives its kind. With
// a unit of 2500 ms, 'a' falls due once mission time passes 2500 and 'b' once it passes 5000.
// Kinds count lowercase from 'a' as 1, so 'b' is 2 and 'c' is 3, and uppercase carries on after
// 'z', so 'E' gives 31.
TEST(MissionTalk, TimeAndKindCodesDecideWhenAndHowALineIsShown) {
  struct Case {
    std::string line;
    uint32_t missionTime;
    bool shown;
    std::string entry;  // the log entry when shown
  };
  // A one-letter or empty line is still shown, as kind 0 with empty text; a time letter outside
  // the alphabet makes the line due at once, here by mission time 1.
  const Case cases[] = {
      {"bEStorm warning|Varování", 5000, false, ""},
      {"bEStorm warning|Varování", 5001, true, "31Storm warning"},  // kind 31 has no colour of its own
      {"abTower here|Věž", 2500, false, ""},
      {"abTower here|Věž", 2501, true, "2Tower here"},
      {"a", 2501, true, "0"},           // too short: empty text, kind 0
      {"", 1, true, "0"},               // time code 0: due at once
      {"?cOut of the alphabet", 1, true, "3Out of the alphabet"},
  };
  for (const Case& c : cases) {
    MissionGame t(5);
    t.m().TalkQueue = {c.line};
    t.m().MissionTime = c.missionTime;
    TalkStep(t.g(), 2500, t.m().MissionTime);
    // Each case queues exactly one line, so an emptied queue is how a shown line is detected.
    EXPECT_EQ(t.m().TalkQueue.empty(), c.shown) << c.line << " at " << c.missionTime;
    if (c.shown) {
      EXPECT_EQ(t.g().text.MessageLog.back(), c.entry) << c.line;
    } else {
      EXPECT_TRUE(t.g().text.MessageLog.empty()) << c.line;
    }
  }
}

// At 6000 ms the 'b' lines (due after 5000) and the 'a' line (due after 2500) are all due, yet
// each TalkStep shows only one, in queue order; 'z' is due after 26 × 2500 = 65000 ms.
TEST(MissionTalk, OneLineAFrameAndAnEarlierCodeFollowsAtOnce) {
  MissionGame t(5);
  t.m().TalkQueue = {"bbFirst", "bbSecond", "abThird", "zbLast"};
  t.m().MissionTime = 6000;
  TalkStep(t.g(), 2500, t.m().MissionTime);
  EXPECT_EQ(t.g().text.MessageLog.size(), 1u);
  TalkStep(t.g(), 2500, t.m().MissionTime);
  TalkStep(t.g(), 2500, t.m().MissionTime);
  TalkStep(t.g(), 2500, t.m().MissionTime);
  EXPECT_EQ(std::vector<std::string>(t.g().text.MessageLog.begin(), t.g().text.MessageLog.end()),
            (std::vector<std::string>{"2First", "2Second", "2Third"}));
  EXPECT_EQ(t.m().TalkQueue.size(), 1u);  // "z" is 65 s away
}

// Loading appends the file's lines behind what is already queued, so one queued line plus four
// read lines makes five; with Language 2 the text after '|' is the one shown.
TEST(MissionTalk, LoadAppendsTheFileAndPicksTheLanguage) {
  MissionGame t(5);
  t.dir.WriteLines("MISSIONS\\Mission16b.tlk", {"abHello|Ahoj", "bcBye|Nashle", "a", "?bNo time code"});
  t.g().settings.Language = 2;
  t.m().TalkQueue = {"aeQueued"};
  ::testing::internal::CaptureStderr();
  LoadTalk(t.g(), "16b");
  // Lines without their codes are queued as read, and named once each.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "orbane: MISSIONS\\Mission16b.tlk, line 3: no time and kind code at its start\n"
            "orbane: MISSIONS\\Mission16b.tlk, line 4: no time and kind code at its start\n");
  ASSERT_EQ(t.m().TalkQueue.size(), 5u);
  // Dropping the line that was queued before the load puts the file's first line in front; its 'a'
  // code with a 625 ms unit is due at 626.
  t.m().TalkQueue.pop_front();
  TalkStep(t.g(), 625, 626);
  EXPECT_EQ(t.g().text.MessageLog.back(), "2Ahoj");
  // No talk file was written for "99", and a missing file throws GameError.
  EXPECT_THROW(LoadTalk(t.g(), "99"), GameError);
}

// Loaded objectives get a leading '-' and turn to '+' once done; with the language left at its
// default, the part before '|' is kept.
TEST(MissionObjectives, LoadedOpenMeasuredAndMarkedOnlyOnce) {
  MissionGame t(12);
  t.dir.WriteLines("MISSIONS\\Mission12.ebj", {"Free the prisoner|Osvoboďte vězně", "Go home|Domů"});
  LoadObjectives(t.g());
  ASSERT_EQ(t.m().Objectives, (std::vector<std::string>{"-Free the prisoner", "-Go home"}));
  // The width is the longest text without its mark, "Free the prisoner" at 17 characters, times
  // the 8-pixel advance of the fake PowerFont1.
  EXPECT_EQ(t.m().ObjectivesWidth, 17 * 8);

  // The index is zero-based, so 1 is the second objective; marking it twice changes nothing more.
  MarkObjectiveDone(t.g(), 1);
  MarkObjectiveDone(t.g(), 1);
  MarkObjectiveDone(t.g(), 7);  // past the end: ignored
  EXPECT_EQ(t.m().Objectives, (std::vector<std::string>{"-Free the prisoner", "+Go home"}));

  // Mission 13 has no objectives file: loading clears the old list and width instead of throwing.
  MissionGame none(13);
  none.m().Objectives = {"-left over"};
  none.m().ObjectivesWidth = 99;
  LoadObjectives(none.g());
  EXPECT_TRUE(none.m().Objectives.empty());
  EXPECT_EQ(none.m().ObjectivesWidth, 0);

  // 9000 characters of 8 pixels: wider than the width field holds, which must not wrap round.
  LoadObjectiveLines(none.g(), {"Short", std::string(9000, 'x')});
  // 9000 × 8 = 72000 is past 65535, so the width is clamped to 0xFFFF rather than wrapping round
  // to 6464.
  EXPECT_EQ(none.m().ObjectivesWidth, 0xFFFF);
}

TEST(MissionReset, ClearsTheBookkeepingAndPausesAllButTheStoryMissions) {
  for (int mission : {1, 8, 17, 26}) {
    MissionGame t(mission);
    MissionBookkeeping& m = t.m();
    // Every field is first given a nonzero value, so each check below shows that
    // ResetMissionScript cleared it.
    m.MissionOutcome = 2;
    m.OutcomeTick = m.ScriptTimer = t.g().weather.FlashTick = m.DisturbanceTick = 5;
    m.MissionTime = 9000;
    m.MissionScore = -3;
    m.ScriptFlag = true;
    m.ScriptStep = 4;
    m.ScriptAux = 8;
    m.TalkQueue = {"abx"};
    t.g().shell.SlowMotionStart = 77;
    t.g().text.MessageLog = {"1old"};
    ResetMissionScript(t.g());
    EXPECT_EQ(m.MissionOutcome, 0);
    // The terms are unsigned, so the sum is 0 only when each of them is 0.
    EXPECT_EQ(m.OutcomeTick + m.ScriptTimer + t.g().weather.FlashTick + m.DisturbanceTick + m.MissionTime, 0u);
    EXPECT_EQ(m.MissionScore + m.ScriptStep + m.ScriptAux, 0);
    EXPECT_FALSE(m.ScriptFlag);
    EXPECT_TRUE(m.TalkQueue.empty());
    EXPECT_TRUE(t.g().text.MessageLog.empty());
    EXPECT_EQ(t.g().shell.SlowMotionStart, 0u);
    // Of the missions tried, 8 and 17 start running and 1 and 26 start paused.
    EXPECT_EQ(t.g().shell.Paused, mission != 8 && mission != 17) << mission;
  }
}

// Mission time grows by the frame's milliseconds, so 1000 plus a 33 ms frame gives 1033. The
// reverse cheat subtracts instead and stops at 0 rather than wrapping, so 15 minus 20 gives 0.
TEST(MissionFrame, ClockFollowsTheFrameFactorOnlyWhileTheMissionIsOpen) {
  struct Case {
    const char* what;
    bool paused;
    uint8_t outcome;
    bool frozen;
    bool backwards;
    uint32_t start;
    uint32_t ms;
    uint32_t expected;
  };
  const Case cases[] = {
      {"running", false, 0, false, false, 1000, 20, 1020},
      {"odd frame", false, 0, false, false, 1000, 33, 1033},
      {"paused", true, 0, false, false, 1000, 20, 1000},
      {"won", false, 1, false, false, 1000, 20, 1000},
      {"lost", false, 2, false, false, 1000, 20, 1000},
      {"clock-stop cheat", false, 0, true, false, 1000, 20, 1000},
      {"clock-reverse cheat", false, 0, false, true, 1000, 20, 980},
      {"reverse stops at 0", false, 0, false, true, 15, 20, 0},
  };
  for (const Case& c : cases) {
    MissionGame t(0);
    t.g().shell.Paused = c.paused;
    t.m().MissionOutcome = c.outcome;
    // OutcomeTick is stamped in every case, so the won and lost cases carry a decision tick along
    // with their outcome.
    t.m().OutcomeTick = t.clock.Tick();
    t.g().cheats.MissionClockFrozen = c.frozen;
    t.g().cheats.MissionClockBackwards = c.backwards;
    t.m().MissionTime = c.start;
    t.Frame(c.ms);
    EXPECT_EQ(t.m().MissionTime, c.expected) << c.what;
  }
}

TEST(MissionFrame, DestroyedHelicopterLosesAndPauseHoldsTheRules) {
  MissionGame t(1);
  t.Route({{5000, 5000}});
  // The route is complete from the start, so only the pause stops the first frame from deciding
  // the mission.
  t.CompleteRoute();
  t.g().shell.Paused = true;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 0) << "rules ran while paused";

  t.g().shell.Paused = false;
  t.g().player.PlayerFlags |= player_flag::kDestroyed;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 2) << "the wreck should lose before the route can win";
  // The deciding frame stamps OutcomeTick with that frame's FrameTick.
  EXPECT_EQ(t.m().OutcomeTick, t.g().shell.FrameTick);

  // Decided: the rules stay silent even though the route is complete.
  t.g().player.PlayerFlags = 0;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 2);
}

TEST(MissionFrame, LaterRuleOverwritesTheOutcomeAndAwardsNeedAWin) {
  // Mission 3: sixteen points with too little ammunition left end lost, without award 3.
  MissionGame t(3);
  t.m().MissionScore = 16;
  // 999 rounds is one short of the 1000 that mission 3 wants left, so the ammunition rule turns
  // the 16-point win into a loss.
  t.g().player.PrimaryWeapon.Ammo = 999;
  t.Frame();
  EXPECT_EQ(t.m().MissionOutcome, 2);
  EXPECT_FALSE(t.HasAward(3));
  EXPECT_FALSE(t.Said("5You have been awarded"));

  // This game keeps the 5000 rounds MissionGame sets, so the win stands and award 3 and its
  // message follow.
  MissionGame won(3);
  won.m().MissionScore = 16;
  won.Frame();
  EXPECT_EQ(won.m().MissionOutcome, 1);
  EXPECT_TRUE(won.HasAward(3));
  EXPECT_TRUE(won.Said("5You have been awarded"));
}

TEST(MissionFrame, LostMissionDarkensTheSky) {
  MissionGame t(1);
  t.m().MissionOutcome = 2;
  // The loss is stamped 1080 ms back, and the frame adds 20 ms: 1100 ms gives darkness 10. After a
  // long wait it stops at 32, and it never lowers a darker value already set.
  t.m().OutcomeTick = t.clock.Tick() - 1080;
  t.Frame();  // 1100 ms after the loss
  EXPECT_FLOAT_EQ(t.g().weather.Darkness, 10.0f);
  t.g().weather.Darkness = 20;
  t.Frame();
  EXPECT_FLOAT_EQ(t.g().weather.Darkness, 20.0f) << "never lighter than it was";
  t.clock.Advance(100000);
  t.Frame();
  EXPECT_FLOAT_EQ(t.g().weather.Darkness, 32.0f);

  MissionGame won(1);
  won.m().MissionOutcome = 1;
  won.m().OutcomeTick = won.clock.Tick() - 5000;
  won.Frame();
  // A won mission leaves the sky untouched even 5000 ms after the decision.
  EXPECT_FLOAT_EQ(won.g().weather.Darkness, 0.0f);
}

TEST(MissionFrame, GuideArrowPointsAtTheActiveCheckpoint) {
  struct Case {
    int mission;
    uint32_t time;
    bool paused;
    bool shown;
  };
  // The arrow shows on missions 1 and 2 while running, never on 3 or while paused, and on 18 and
  // 34 only once mission time passes 39000 and 5000 ms.
  const Case cases[] = {{1, 0, false, true},     {2, 0, false, true},      {1, 0, true, false},
                        {3, 0, false, false},    {18, 39000, false, false}, {18, 39001, false, true},
                        {34, 5000, false, false}, {34, 5001, false, true}};
  for (const Case& c : cases) {
    MissionGame t(c.mission);
    t.g().player.PlayerX = 1000;
    t.g().player.PlayerY = 1000;
    // The first checkpoint is reached; the second lies up and to the right: bearing 45.
    t.Route({{900, 900}, {1500, 500}});
    MissionCheckpoint* first = t.g().world.missionCheckpointList.First();
    // The arrow follows the checkpoint flagged current, not the first one in the list.
    first->CheckpointFlags = kCheckpointReached;
    first->Newer->CheckpointFlags = kCheckpointCurrent;
    t.m().MissionTime = c.time;
    t.g().shell.Paused = c.paused;
    t.Frame();
    const DrawCall* arrow = nullptr;
    for (const DrawCall& call : t.recorder.calls)
      if (call.op == DrawOp::kDrawImageRotated && call.image == &t.g().gfx.ui.arrow) arrow = &call;
    ASSERT_EQ(arrow != nullptr, c.shown) << "mission " << c.mission << " at " << c.time;
    if (arrow == nullptr) continue;
    // The arrow is drawn at the centre of the 800 x 600 surface.
    EXPECT_EQ(arrow->x, 400);
    EXPECT_EQ(arrow->y, 300);
    EXPECT_EQ(arrow->angle, 32);  // 45 degrees of 256 steps
    EXPECT_FALSE(t.surface.Antialias()) << "smoothing is for the arrow alone";
  }
}

TEST(MissionFrame, RandomMalfunctionFromMissionEightAndNeverMendedInTwentyOne) {
  struct Case {
    int mission;
    bool startBroken;
    bool expectBroken;
  };
  // A malfunction clears by chance (1 in 1000 a frame of 20 ms), except in mission 21; before
  // mission 8 none ever comes.
  const Case cases[] = {{7, false, false}, {8, true, false}, {21, true, true}};
  for (const Case& c : cases) {
    MissionGame t(c.mission);
    t.dir.WriteLines("MISSIONS\\Mission8.tlk", {});  // mission 8's scene loads its talk at once
    if (c.startBroken) t.g().player.PlayerFlags |= player_flag::kInstrumentsOff;
    // The loop stops as soon as the flag leaves its starting state, or after 20000 frames. At 1 in
    // 1000 a frame, staying unmended that long has a chance of about 0.999^20000 ≈ e^-20, so a
    // flag still set in mission 21 shows it is never mended.
    for (int i = 0; i < 20000 && ((t.g().player.PlayerFlags & player_flag::kInstrumentsOff) != 0) == c.startBroken;
         ++i)
      t.Frame();
    EXPECT_EQ((t.g().player.PlayerFlags & player_flag::kInstrumentsOff) != 0, c.expectBroken) << c.mission;
  }
  // A frame in which no time passed draws nothing.
  MissionGame still(8);
  still.dir.WriteLines("MISSIONS\\Mission8.tlk", {});
  // Fifty frames of 0 ms give the chance nothing to act on, so mission 8 stays sound.
  for (int i = 0; i < 50; ++i) still.Frame(0);
  EXPECT_EQ(still.g().player.PlayerFlags & player_flag::kInstrumentsOff, 0u);
}

TEST(MissionFrame, ScriptWindowFiresOnceAndPullsTheChainForward) {
  MissionGame t(6);
  // The mark is the clock's tick, 100000. The hundred 20 ms steps reach elapsed times 20 to 2000,
  // and five of them (1020 to 1100) fall inside 1001..1100, yet only one call reports true. The
  // mark ends at 99900, 100 ms earlier, the width of the window.
  t.m().ScriptTimer = t.clock.Tick();
  int fired = 0;
  for (int i = 0; i < 100; ++i) {
    t.clock.Advance(20);
    t.g().shell.FrameTick = t.clock.Tick();
    fired += ScriptWindow(t.g(), 1001, 1100);
  }
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(t.m().ScriptTimer, 100000u - 100);
  t.m().ScriptTimer = 0;
  // A mark of 0 opens no window, even across the whole range.
  EXPECT_FALSE(ScriptWindow(t.g(), 0, 0xFFFFFFFF)) << "an unset mark opens no window";
}

TEST(MissionFrame, ArrivalAtARandomBearingComesFromFarOutHeadingForTheHelicopter) {
  MissionGame t(30);
  t.g().player.PlayerX = 6000;
  t.g().player.PlayerY = 7000;
  // Each of 50 arrivals lands 14400 from the helicopter, give or take 1.5. Its heading lies in [0,
  // 360) and points back at the helicopter; 300 units of slack at 14400 allow about 1.2 degrees of
  // error.
  for (int i = 0; i < 50; ++i) {
    TVehicle v = FriendlyHelicopterTemplate();
    ArriveAtRandomBearing(t.g(), v, 14400);
    const double dx = v.X - 6000, dy = v.Y - 7000;
    EXPECT_NEAR(std::hypot(dx, dy), 14400, 1.5);
    ASSERT_GE(v.Heading, 0);
    ASSERT_LT(v.Heading, 360);
    // Heading h points along (sin h, cos h): straight back at the helicopter.
    const double h = v.Heading * std::numbers::pi / 180;
    EXPECT_NEAR(std::sin(h) * 14400, -dx, 300);
    EXPECT_NEAR(std::cos(h) * 14400, -dy, 300);
  }
  // Near the edge of a small map the newcomer is kept on it.
  t.g().terrain.MapSizeX = t.g().terrain.MapSizeY = 40;
  TVehicle v = FriendlyHelicopterTemplate();
  ArriveAtRandomBearing(t.g(), v, 14400);
  EXPECT_GE(v.X, kTileSize);
  EXPECT_LT(v.X, 39 * kTileSize);
  EXPECT_GE(v.Y, kTileSize);
  EXPECT_LT(v.Y, 39 * kTileSize);
}

TEST(MissionDump, ShowsTheRulesState) {
  MissionGame t(5);
  t.m().MissionOutcome = 1;
  t.m().OutcomeTick = 4242;
  t.m().ScriptFlag = true;
  t.m().ScriptTimer = 777;
  t.m().ScriptAux = -9;
  t.m().TalkQueue = {"ab\x8Elu\x9D"};
  t.m().Objectives = {"+Done", "-Open"};
  t.g().pilots.EarnedAwards[0] = t.g().pilots.EarnedAwards[22] = 1;
  // Awards are dumped as one-based numbers of the set entries, so indices 0 and 22 give 1 and 23.
  // The non-ASCII bytes of the queued talk come out as UTF-8 text.
  const nlohmann::json j = DumpState(t.g());
  EXPECT_EQ(j["MissionOutcome"], 1);
  EXPECT_EQ(j["OutcomeTick"], 4242);
  EXPECT_EQ(j["ScriptFlag"], true);
  EXPECT_EQ(j["ScriptTimer"], 777);
  EXPECT_EQ(j["ScriptAux"], -9);
  EXPECT_EQ(j["EarnedAwards"], nlohmann::json::array({1, 23}));
  EXPECT_EQ(j["TalkQueue"], nlohmann::json::array({"abŽluť"}));
  EXPECT_EQ(j["Objectives"], nlohmann::json::array({"+Done", "-Open"}));
}

TEST(MissionTables, TitlesAwardsAndTalkFiles) {
  EXPECT_EQ(MissionTitle(1), "FIRST STEPS|PRVNÍ KROKY");
  EXPECT_EQ(MissionTitle(36), "* WE'LL BE BACK! *|* ONI SE VRÁTÍ! *");
  EXPECT_EQ(kAwardMission[6], 5);
  EXPECT_EQ(kAwardMission[23], 26);
  // Mission 11 reuses talk file "8", mission 35 has two talk files and mission 1 has none.
  EXPECT_EQ(TalkFileNames(11), std::vector<std::string_view>{"8"});
  EXPECT_EQ(TalkFileNames(35), (std::vector<std::string_view>{"35a", "35b"}));
  EXPECT_TRUE(TalkFileNames(1).empty());
  // The soldier carries no ammunition, and its sight range is stored squared: 1500 × 1500 =
  // 2250000.
  const TVehicle soldier = PersonTemplate(32);
  EXPECT_EQ(soldier.Weapon.Ammo, 0);
  EXPECT_EQ(soldier.SightRange2, 1500 * 1500);
  const TVehicle alien = AlienHelicopterTemplate();
  EXPECT_EQ(alien.Weapon.Ammo, -1);
  EXPECT_EQ(alien.Flags, 0x1020);
}

TEST(MissionBanner, PulsesBetweenOneAndAQuarterAndOneAndThreeQuartersEvery1800Ms) {
  struct Case {
    uint32_t tick;
    float scale;
  };
  // The cases sample each quarter of the 1800 ms period: 1.5 at 0, 1.75 at 450, 1.5 at 900 and
  // 1.25 at 1350. From 1800 the same values come round again.
  const Case cases[] = {{0, 1.5f}, {450, 1.75f}, {900, 1.5f}, {1350, 1.25f}, {1800, 1.5f}, {1800 + 450, 1.75f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(BannerScale(c.tick), c.scale) << c.tick;
}

}  // namespace
}  // namespace orbane
