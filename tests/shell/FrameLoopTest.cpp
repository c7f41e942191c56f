#include "shell/FrameLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "databuild/MidiWriter.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/Menus.h"
#include "shell/Screens.h"
#include "shell/TestGame.h"

namespace orbane {
namespace {

using testing::TempDir;
using testing::TestGame;

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteMinimalTree(dir);
    // Missions 23 and 24 (the slow-motion ones) read their talk in the first frames.
    dir.WriteLines("MISSIONS\\Mission23.tlk", {"aaBase.|Base."});
    dir.WriteLines("MISSIONS\\Mission24.tlk", {"aaBase.|Base."});
    t = std::make_unique<TestGame>(dir.path());
    StartUp(g());
  }
  Game& g() { return *t->game; }
  // Puts the game into a running mission without loading one: the preamble only needs the state.
  void EnterMission(uint8_t number) {
    g().shell.GameState = kStateMission;
    g().mission.MissionNumber = number;
    g().mission.MissionOpen = true;
  }

  // One piece in the music directory of a style.
  void PutMusic(const char* style) const {
    MidiSong song;
    song.tracks.emplace_back("Lead");
    song.tracks[0].Note(0, 960, 0, 60, 100);
    std::filesystem::create_directories(dir.path() / "MUSIC" / style);
    WriteBinaryFile(dir.path() / "MUSIC" / style / "piece.mid", EncodeMidiSong(song));
  }

  TempDir dir;
  std::unique_ptr<TestGame> t;
};

TEST_F(FrameLoopTest, FirstFrameFactorCountsFromStartUp) {
  t->clock.Advance(100);  // time spent after start-up before the first frame
  t->Frame(20);
  EXPECT_FLOAT_EQ(g().shell.FrameFactor, 6.0f);
}

TEST_F(FrameLoopTest, GameSpeedScalesTheFrameExceptInMissions8And17) {
  struct Case {
    uint8_t speed;
    uint8_t mission;
    float expected;
  };
  const Case cases[] = {{3, 0, 1.0f}, {1, 0, 0.25f}, {6, 0, 1.75f}, {1, 8, 1.0f}, {6, 17, 1.0f}, {6, 9, 1.75f}};
  for (const Case& c : cases) {
    g().settings.GameSpeed = c.speed;
    g().mission.MissionNumber = c.mission;
    t->Frame(20);
    EXPECT_FLOAT_EQ(g().shell.FrameFactor, c.expected) << +c.speed << " " << +c.mission;
  }
}

TEST_F(FrameLoopTest, LongFramesAreCappedOnlyInMissions11_23_25) {
  // Mission 10 asks for no talk file in its first frame, so it serves as the uncapped one.
  for (uint8_t m : {11, 23, 25, 10}) {
    EnterMission(m);
    t->Frame(100);
    EXPECT_FLOAT_EQ(g().shell.FrameFactor, m == 10 ? 5.0f : 2.0f) << +m;
  }
}

TEST_F(FrameLoopTest, TickWrapStillGivesTheSmallDifference) {
  t->clock.Set(0xFFFFFFF0u);
  g().shell.PrevFrameTick = 0xFFFFFFF0u;
  t->clock.Advance(40);  // wraps to 0x18
  FramePreamble(g());
  EXPECT_FLOAT_EQ(g().shell.FrameFactor, 2.0f);
}

TEST_F(FrameLoopTest, InactiveGameFreezesMissionTime) {
  EnterMission(0);  // no rules: mission 5's would ask for its talk file
  t->Frame();
  g().text.MessageAge = g().shell.FrameTick - 1000;  // a message 1 s old
  g().shell.SlowMotionStart = 0;
  t->input.Schedule(t->frame + 1, InputEvent{InputEventKind::kActivate, 0});
  t->Frame();  // the focus goes in the message pass before this frame
  for (int i = 0; i < 10; ++i) t->Frame(50);
  EXPECT_FLOAT_EQ(g().shell.FrameFactor, 0.0f);
  EXPECT_EQ(g().shell.FrameTick - g().text.MessageAge, 1000u);
}

TEST_F(FrameLoopTest, SlowMotionStartedWhilePausedIsPostponed) {
  EnterMission(23);
  t->Frame();
  g().shell.Paused = true;
  const uint32_t start = g().shell.FrameTick;
  g().shell.SlowMotionStart = start;
  for (int i = 0; i < 50; ++i) t->Frame();
  EXPECT_EQ(g().shell.SlowMotionStart, start + 50 * 20);  // moved with the frozen clock
  EXPECT_FLOAT_EQ(g().shell.TimeScale, 1.0f);
}

TEST_F(FrameLoopTest, SlowMotionCurve) {
  EnterMission(24);
  t->Frame();
  g().shell.SlowMotionStart = g().shell.FrameTick;
  // P = 500 ms: t = pi after 1571 ms, where time runs at 0.05 of its speed.
  t->Frame(1571);
  EXPECT_NEAR(g().shell.TimeScale, 0.05f, 1e-4);
  EXPECT_NEAR(g().shell.FrameFactor, 1571 / 20.0 * 0.05, 1e-3);
  t->Frame(1571 + 1);  // past 2 pi: over
  EXPECT_EQ(g().shell.SlowMotionStart, 0u);
  EXPECT_FLOAT_EQ(g().shell.TimeScale, 1.0f);
}

TEST_F(FrameLoopTest, PauseTwiceWithin250msSwitchesOnce) {
  EnterMission(0);
  t->Frame();
  t->input.Schedule(t->frame + 1, InputEvent{InputEventKind::kKeyDown, key::kPause});
  t->input.Schedule(t->frame + 5, InputEvent{InputEventKind::kKeyDown, key::kPause});  // 80 ms later
  for (int i = 0; i < 6; ++i) t->Frame();
  EXPECT_TRUE(g().shell.Paused);
  t->input.Schedule(t->frame + 20, InputEvent{InputEventKind::kKeyDown, key::kPause});
  for (int i = 0; i < 21; ++i) t->Frame();
  EXPECT_FALSE(g().shell.Paused);
}

TEST_F(FrameLoopTest, EscapeInADecidedMissionEndsItAtOnce) {
  EnterMission(5);
  g().mission.MissionOutcome = 1;
  t->input.Schedule(1, InputEvent{InputEventKind::kKeyDown, key::kEscape});
  t->Frame();
  EXPECT_EQ(g().shell.GameState, kStateMenus);
  EXPECT_FALSE(g().mission.MissionOpen);  // closed, so nothing is offered to continue

  EnterMission(5);
  g().mission.MissionOutcome = 0;
  t->input.Schedule(t->frame + 1, InputEvent{InputEventKind::kKeyDown, key::kEscape});
  t->Frame();
  EXPECT_EQ(g().shell.GameState, kStateMenus);
  EXPECT_TRUE(g().mission.MissionOpen);  // suspended: the menus can continue it
}

TEST_F(FrameLoopTest, MenusAndAwardsSwitchOnPauseWithDebounce) {
  g().shell.GameState = kStateMenus;
  t->Frame(300);
  auto press = [&](int key) {
    t->input.Schedule(t->frame + 1, InputEvent{InputEventKind::kKeyDown, key});
    t->Frame();
  };
  press(key::kPause);
  EXPECT_EQ(g().shell.GameState, kStateAwards);
  press(key::kEscape);  // Escape has its own stamp, long past
  EXPECT_EQ(g().shell.GameState, kStateMenus);
  press(key::kPause);  // 20 ms after the last switch
  EXPECT_EQ(g().shell.GameState, kStateMenus);
  t->Frame(300);
  press(key::kPause);
  EXPECT_EQ(g().shell.GameState, kStateAwards);
  EXPECT_EQ(g().audio.PlayLog, (std::vector<std::string>{"Klik1", "Klik1", "Klik1"}));
}

TEST_F(FrameLoopTest, CloseButtonShutsDown) {
  t->input.Schedule(1, ScriptAction::Close());
  t->Frame();
  EXPECT_TRUE(g().shell.Terminating);
}

// The stop of a decided mission silences the background music only until the game leaves it: the
// menus play again, and so does a mission continued after a stop.
TEST_F(FrameLoopTest, MusicPlaysAgainAfterADecidedMission) {
  PutMusic("Game");
  PutMusic("Menu");
  t = std::make_unique<TestGame>(dir.path());  // the player finds its pieces at start-up
  StartUp(g());
  SelectMusicStyle(g(), kMusicStyleMenu);
  MidiDevice& music = g().music.system->Background();
  // Generous: the player is a worker thread, and a busy machine may keep it waiting for seconds.
  auto waitFor = [&](MidiStatus status) {
    for (int i = 0; i < 2000 && music.Status() != status; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return music.Status() == status;
  };
  ASSERT_TRUE(waitFor(MidiStatus::Playing));

  // Lost: the frame of the decision stops the music, Escape leaves for the menus.
  EnterMission(1);
  g().mission.MissionOutcome = 2;
  g().mission.OutcomeTick = t->clock.Tick() + 20;
  t->Frame();
  ASSERT_TRUE(waitFor(MidiStatus::Stopped));
  t->input.Schedule(t->frame + 1, InputEvent{InputEventKind::kKeyDown, key::kEscape});
  t->Frame();
  ASSERT_EQ(g().shell.GameState, kStateMenus);
  EXPECT_TRUE(waitFor(MidiStatus::Playing)) << "the menus are silent after a lost mission";
  EXPECT_EQ(music.File().parent_path().filename(), "Menu");

  // Stopped again (as inside a mission), then a suspended mission is continued.
  EnterMission(1);
  g().mission.MissionOutcome = 0;
  g().music.system->Player().RequestStop();
  ASSERT_TRUE(waitFor(MidiStatus::Stopped));
  g().shell.GameState = kStateMenus;
  SOvl continueButton;
  continueButton.Action = 3;
  RunMenuAction(g(), continueButton);
  EXPECT_EQ(g().shell.GameState, kStateMission);
  EXPECT_TRUE(waitFor(MidiStatus::Playing)) << "a continued mission is silent";
  EXPECT_EQ(music.File().parent_path().filename(), "Game");
}

TEST_F(FrameLoopTest, ClosingAMissionPutsTheNormalFontsBack) {
  EnterMission(3);
  g().fonts.NoNameActive = true;  // the font cheat, typed during the mission
  LoadGameFonts(g().fonts, g().paths(), g().surface());
  CloseMission(g());
  EXPECT_FALSE(g().fonts.NoNameActive);
  EXPECT_EQ(g().fonts.PowerFont1.file, kMainFontFile);
  EXPECT_EQ(g().fonts.Digits.file, kDigitsFontFile);
}

TEST(FrameLoopStartUp, MissingAwardsFileStopsStartUp) {
  TempDir dir;
  dir.WriteLines("DATA\\Settings.dat", {"1", "800", "600", "32", "1", "5", "3", "1"});
  TestGame t(dir.path());
  EXPECT_THROW(StartUp(*t.game), GameError);
}

TEST(FrameLoopStartUp, CountsConsecutiveMissionFiles) {
  TempDir dir;
  testing::WriteMinimalTree(dir);
  for (const char* f : {"MISSIONS\\Mission1.ech", "MISSIONS\\Mission2.ech", "MISSIONS\\Mission4.ech"}) dir.WriteLines(f, {""});
  TestGame t(dir.path());
  StartUp(*t.game);
  EXPECT_EQ(t.game->shell.MissionCount, 2);
}

}  // namespace
}  // namespace orbane
