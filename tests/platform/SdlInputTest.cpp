/*
 * Tests SdlEventTranslator and SdlInput. SdlEventTranslator turns single SDL events into the
 * game's InputEvents and keeps key, mouse-button, movement, focus and fullscreen-toggle state in
 * fields the tests read directly. SdlInput drains SDL's real queue through that translation. The
 * helpers build synthetic SDL events that set only the fields these tests need. The last test runs
 * on SDL's dummy video driver and skips itself if video is already up or that driver cannot start.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/SdlInput.h"

namespace orbane {
namespace {

// state follows the event type, as SDL sets it; a non-zero repeat marks an auto-repeated key-down.
SDL_Event Key(Uint32 type, SDL_Scancode sdl, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.scancode = sdl;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Text(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copying at most size - 1 bytes into the zeroed event keeps the text terminated even when it is
  // cut.
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

InputEvent Ev(InputEventKind kind, int code, bool shift = false, bool ctrl = false) {
  return {kind, code, shift, ctrl};
}

TEST(SdlEventTranslator, KeysCarryScanCodesAndModifiers) {
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), out);
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_B, KMOD_LSHIFT | KMOD_RCTRL), out);
  EXPECT_TRUE(t.keys[0x30]);
  EXPECT_TRUE(t.keys[key::kLeftShift]);
  t.Translate(Key(SDL_KEYUP, SDL_SCANCODE_B, KMOD_RCTRL), out);
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_F24), out);  // no PC scan code: nothing at all
  // Shift and ctrl come from the SDL modifier mask, and right control alone is enough for ctrl, as
  // on B's key-up. F24 has no code, so it adds neither an event nor key state.
  const std::vector<InputEvent> expected = {Ev(InputEventKind::kKeyDown, 0x2A, true),
                                            Ev(InputEventKind::kKeyDown, 0x30, true, true),
                                            Ev(InputEventKind::kKeyUp, 0x30, false, true)};
  EXPECT_EQ(out, expected);
  EXPECT_FALSE(t.keys[0x30]);
}

TEST(SdlEventTranslator, RepeatsAndControlCharacters) {
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), out);
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 1), out);
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER), out);
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), out);
  // An auto-repeated key-down still yields a key-down and a character. Both Enter keys type
  // character 13 under their own codes, 0x1C and 0x9C.
  const std::vector<InputEvent> expected = {Ev(InputEventKind::kKeyDown, 0x0E), Ev(InputEventKind::kChar, 8),
                                            Ev(InputEventKind::kKeyDown, 0x0E), Ev(InputEventKind::kChar, 8),
                                            Ev(InputEventKind::kKeyDown, 0x9C), Ev(InputEventKind::kChar, 13),
                                            Ev(InputEventKind::kKeyDown, 0x1C), Ev(InputEventKind::kChar, 13)};
  EXPECT_EQ(out, expected);
}

TEST(SdlEventTranslator, AltEnterTogglesTheWindowAndTheGameNeverSeesIt) {
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT), out);
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, 1), out);  // held: one toggle
  t.Translate(Key(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT), out);
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, KMOD_RALT), out);
  // Each Alt+Enter press counts one toggle, with either Alt and either Enter; the repeat and the
  // key-up add none, giving 2. None of these presses reaches the game as an event or as key state.
  EXPECT_EQ(t.fullscreenToggles, 2);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(t.keys[key::kEnter]);
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), out);  // Enter alone is the game's
  EXPECT_EQ(t.fullscreenToggles, 2);
  EXPECT_EQ(out.front(), Ev(InputEventKind::kKeyDown, key::kEnter));
}

TEST(SdlEventTranslator, TypedTextArrivesAsCodePageBytes) {
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, KMOD_RSHIFT), out);
  out.clear();
  t.Translate(Text("Žluť日"), out);
  // Text arrives as one character event per code-page byte, carrying the shift still held from the
  // right-shift key-down. The character with no code-page byte is dropped.
  const std::vector<InputEvent> expected = {Ev(InputEventKind::kChar, 0x8E, true), Ev(InputEventKind::kChar, 'l', true),
                                            Ev(InputEventKind::kChar, 'u', true),
                                            Ev(InputEventKind::kChar, 0x9D, true)};
  EXPECT_EQ(out, expected);
}

TEST(SdlEventTranslator, MouseMotionAccumulatesAndButtonsMap) {
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 3;
  motion.motion.yrel = -2;
  t.Translate(motion, out);
  motion.motion.xrel = 4;
  motion.motion.yrel = 1;
  t.Translate(motion, out);
  // Relative motion adds up across events: dx 3 + 4 = 7 and dy -2 + 1 = -1.
  EXPECT_EQ(t.mouseDx, 7);
  EXPECT_EQ(t.mouseDy, -1);

  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_RIGHT;
  t.Translate(button, out);
  button.button.button = SDL_BUTTON_X1;  // beyond the three the game reads
  t.Translate(button, out);
  // The array holds three buttons, with right at index 1; X1 lies beyond them and changes nothing.
  // Mouse input only updates state and produces no events.
  EXPECT_EQ(t.mouseButtons, (std::array<bool, 3>{false, true, false}));
  button.type = SDL_MOUSEBUTTONUP;
  button.button.button = SDL_BUTTON_RIGHT;
  t.Translate(button, out);
  EXPECT_EQ(t.mouseButtons, (std::array<bool, 3>{}));
  EXPECT_TRUE(out.empty());
}

TEST(SdlEventTranslator, OneClosePerPass) {
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // BeginBatch starts a pass. Within one pass, a window close and the quit that follows it give a
  // single Close, and a quit in the next pass gives another.
  t.BeginBatch();
  t.Translate(Window(SDL_WINDOWEVENT_CLOSE), out);
  t.Translate(quit, out);  // closing the last window also posts a quit
  EXPECT_EQ(out, std::vector<InputEvent>{Ev(InputEventKind::kClose, 0)});
  t.BeginBatch();
  t.Translate(quit, out);
  EXPECT_EQ(out.size(), 2u);
}

TEST(SdlEventTranslator, FocusChangesActivationAndReleasesEverything) {
  SdlEventTranslator t;
  std::vector<InputEvent> out;
  EXPECT_TRUE(t.active);
  t.Translate(Key(SDL_KEYDOWN, SDL_SCANCODE_UP), out);
  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_LEFT;
  t.Translate(button, out);
  out.clear();
  t.Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST), out);
  // Losing focus releases every held key and mouse button; a second loss in a row adds no event.
  t.Translate(Window(SDL_WINDOWEVENT_FOCUS_LOST), out);
  EXPECT_FALSE(t.active);
  EXPECT_FALSE(t.keys[key::kUp]);
  EXPECT_FALSE(t.mouseButtons[0]);
  t.Translate(Window(SDL_WINDOWEVENT_FOCUS_GAINED), out);
  EXPECT_TRUE(t.active);
  // Activate carries 0 when focus is lost and 1 when it comes back.
  const std::vector<InputEvent> expected = {Ev(InputEventKind::kActivate, 0), Ev(InputEventKind::kActivate, 1)};
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace orbane

namespace orbane {
namespace {

// The whole device over SDL's own queue, on the display-less video driver.
TEST(SdlInput, PumpsTheQueueAndPollsWhatItImplies) {
  // Skipping when video is already up leaves another test's setup untouched. The dummy driver is
  // forced with override priority, and the hint is reset if video cannot start with it.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "video already set up by another test";
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
  }
  {
    SdlInput input;
    int observed = 0;
    // The observer sees every SDL event that is drained, including events that produce no
    // InputEvent.
    input.SetEventObserver([&](const SDL_Event&) { ++observed; });
    std::vector<InputEvent> drained;
    // Draining first clears whatever the driver queued at start, so the counts below see only the
    // five pushed events.
    input.PumpEvents(drained);  // whatever the driver queued on start
    observed = 0;
    drained.clear();

    SDL_Event events[] = {Key(SDL_KEYDOWN, SDL_SCANCODE_KP_8), Text("á"), {}, Window(SDL_WINDOWEVENT_CLOSE), {}};
    events[2].type = SDL_MOUSEMOTION;
    events[2].motion.xrel = -6;
    events[2].motion.yrel = 2;
    events[4].type = SDL_QUIT;
    for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

    std::vector<InputEvent> out;
    input.PumpEvents(out);
    EXPECT_EQ(observed, 5);
    // Five SDL events give three InputEvents: the motion only changes state, and the window close
    // and the quit merge into one Close.
    const std::vector<InputEvent> expected = {Ev(InputEventKind::kKeyDown, key::kNumpad8),
                                              Ev(InputEventKind::kChar, 0xE1), Ev(InputEventKind::kClose, 0)};
    EXPECT_EQ(out, expected);

    InputState state;
    input.Poll(state);
    EXPECT_TRUE(state.keys[key::kNumpad8]);
    EXPECT_EQ(state.mouseDx, -6);
    EXPECT_EQ(state.mouseDy, 2);
    EXPECT_FALSE(state.joystickPresent);  // the joystick subsystem was never started
    // A second poll reports no movement, since movement is counted from the previous poll.
    input.Poll(state);
    EXPECT_EQ(state.mouseDx, 0);
    EXPECT_TRUE(input.IsActive());
  }
  // The inner block has already destroyed the SdlInput before video is shut down and the hint is
  // reset.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
}  // namespace orbane
