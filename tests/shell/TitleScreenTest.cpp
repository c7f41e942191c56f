/*
 * Tests the title screen in three ways. The iris size and the picture phase are pure functions of
 * elapsed milliseconds. One title frame must record a fixed sequence of draw calls. Any key, mouse
 * button or joystick button moves the game to the menus. The fixture writes a minimal data tree,
 * builds a TestGame on it and runs StartUp, so each test starts on the title state, and the checks
 * read the draw recorder and the audio play log.
 */
#include <gtest/gtest.h>

#include "shell/FrameLoop.h"
#include "shell/Screens.h"
#include "shell/TestGame.h"

namespace orbane {
namespace {

// The table covers one 10800 ms cycle. The phase steps every 3600 ms through 0, 1 and 2, then back
// to 0. Within each phase the iris rises from 0 to 1200 at the midpoint and sinks to 21 just
// before the phase ends; it is still 0 at 19 ms.
TEST(TitleScreen, IrisAndPhaseTiming) {
  struct Case {
    uint32_t t;
    int iris;
    int phase;
  };
  const Case cases[] = {
      {0, 0, 0},       {19, 0, 0},      {900, 849, 0},   {1800, 1200, 0}, {3599, 21, 0},
      {3600, 0, 1},    {5400, 1200, 1}, {7200, 0, 2},    {9000, 1200, 2}, {10800, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TitleIris(c.t), c.iris) << c.t;
    EXPECT_EQ(TitlePhase(c.t), c.phase) << c.t;
  }
}

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteMinimalTree(dir);
    t = std::make_unique<testing::TestGame>(dir.path());
    StartUp(*t->game);
  }
  Game& g() { return *t->game; }
  testing::TempDir dir;
  std::unique_ptr<testing::TestGame> t;
};

TEST_F(TitleTest, DrawsTheIrisOverThePhasePicture) {
  // Give the pictures a size, as if loaded, so the layout can be checked without data files.
  for (Image* im : {&g().gfx.ui.bramble, &g().gfx.ui.irisMask}) {
    im->loaded = true;
    im->width = im->patternWidth = 64;
    im->height = im->patternHeight = 64;
  }
  t->Frame(1800);  // t = 1820 ms: phase 0, iris (91 degrees) almost fully open
  const auto& calls = t->recorder.calls;
  ASSERT_GE(calls.size(), 10u);
  EXPECT_EQ(calls[0].op, DrawOp::kBeginFrame);
  EXPECT_EQ(calls[1].op, DrawOp::kClearScreen);
  EXPECT_EQ(calls[2].op, DrawOp::kDrawImage);
  EXPECT_EQ(calls[2].image, &g().gfx.ui.bramble);
  // The bramble picture is centred on the 800-pixel screen: 400 minus half its 64-pixel width.
  EXPECT_EQ(calls[2].x, 400 - 32);
  const DrawCall& mask = calls[3];
  EXPECT_EQ(mask.op, DrawOp::kDrawImageRotatedTinted);
  EXPECT_EQ(mask.angle, 64);
  EXPECT_EQ(mask.scale, TitleIris(1820) * 4);
  EXPECT_EQ(mask.blend, blend::kDarken);
  // The bands start where the scaled mask ends: w = 64 * 2 * z / 256.
  const int w = 64 * 2 * TitleIris(1820) / 256;
  EXPECT_EQ(calls[4].op, DrawOp::kFillRect);
  // The left band ends one pixel inside the scaled mask's left edge, and the right band, the next
  // call, starts one pixel inside its right edge.
  EXPECT_EQ(calls[4].x2, 400 - w + 1);
  EXPECT_EQ(calls[5].x, 400 + w - 1);
  EXPECT_EQ(calls.back().op, DrawOp::kPresentFrame);
}

TEST_F(TitleTest, AnyInputLeavesTheTitleInEveryPhase) {
  struct Case {
    uint32_t at;
    ScriptAction press;
    bool mouse;
  };
  const Case cases[] = {
      {100, ScriptAction::Down(key::kSpace), false},
      {3700, ScriptAction::Press(1), true},
      {7300, ScriptAction::JoyDown(5), false},  // phase 2 shows no picture, and still listens
      {7300, ScriptAction::Down(key::kPause), false},
  };
  for (const Case& c : cases) {
    // SetUp is called again by hand, which replaces the TestGame so that each case starts from a
    // fresh title screen.
    SetUp();
    t->Frame(c.at);
    EXPECT_EQ(g().shell.GameState, kStateTitle);
    // The press is scheduled for the following frame, so the title has already run at the case's
    // time when the input arrives.
    t->input.Schedule(t->frame + 1, c.press);
    t->Frame();
    EXPECT_EQ(g().shell.GameState, kStateMenus);
    EXPECT_EQ(g().audio.PlayLog, std::vector<std::string>{"Klik1"});
    EXPECT_EQ(g().music.Style, 1);
    // A mouse press sets IgnoreMouse and leaves MenuEntryTick at zero; a key or joystick press
    // sets MenuEntryTick instead.
    EXPECT_EQ(g().shell.IgnoreMouse, c.mouse);
    EXPECT_EQ(g().shell.MenuEntryTick != 0, !c.mouse);
  }
}

}  // namespace
}  // namespace orbane
