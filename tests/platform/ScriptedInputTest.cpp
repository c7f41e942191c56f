/*
 * Exercises the text script that drives ScriptedInput. ParseInputScript turns each "FRAME VERB
 * ARGS" line into a ScheduledAction. ScriptedInput applies those actions once BeginFrame reaches
 * their frame, then hands the events over through PumpEvents and the resulting device state
 * through Poll. Parse errors arrive as GameError messages that begin with the file name and line
 * number. InputRecorder writes a session in the same format, and a replay of it must give back the
 * same events and state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/Errors.h"
#include "platform/InputRecorder.h"
#include "platform/ScriptedInput.h"

namespace orbane {
namespace {

// Brace-initialises InputEvent in member order: kind, code, shift, ctrl. Both flags default to
// false for events made with no modifier held.
InputEvent Ev(InputEventKind kind, int code, bool shift = false, bool ctrl = false) {
  return {kind, code, shift, ctrl};
}

std::vector<InputEvent> Pump(ScriptedInput& input) {
  std::vector<InputEvent> out;
  input.PumpEvents(out);
  return out;
}

// Polls into a fresh default InputState, so nothing from an earlier poll carries into the result.
InputState PollOf(ScriptedInput& input) {
  InputState s;
  input.Poll(s);
  return s;
}

TEST(InputScript, ParsesEveryVerb) {
  // Covers comments, blank and whitespace-only lines, a CRLF ending, tabs and repeated spaces as
  // separators, and both hex and decimal codes (0xC8 and 200 are the same key). It also covers a
  // lower-case axis letter and the largest 64-bit frame number.
  const std::string text =
      "# a comment\n"
      "\n"
      "   \t\n"
      "  # an indented comment\n"
      "0 down 0xC8\r\n"
      "0 up 200\n"
      "3\tmove -5  7\n"
      "3 press 1\n"
      "4 release 3\n"
      "5 axis X -1000\n"
      "5 axis z 1000\n"
      "6 joy down 0\n"
      "6 joy up 127\n"
      "7 type  Příliš #1 \n"
      "18446744073709551615 close\n";
  // Axis letters become indices, X as 0 and z as 2. Type keeps everything after the single space
  // that follows the verb, so the leading space, the trailing space and the '#' all stay in the
  // text.
  const std::vector<ScheduledAction> expected = {
      {0, ScriptAction::Down(0xC8)},
      {0, ScriptAction::Up(0xC8)},
      {3, ScriptAction::Move(-5, 7)},
      {3, ScriptAction::Press(1)},
      {4, ScriptAction::Release(3)},
      {5, ScriptAction::Axis(0, -1000)},
      {5, ScriptAction::Axis(2, 1000)},
      {6, ScriptAction::JoyDown(0)},
      {6, ScriptAction::JoyUp(127)},
      {7, ScriptAction::Type(" Příliš #1 ")},
      {18446744073709551615ull, ScriptAction::Close()},
  };
  EXPECT_EQ(ParseInputScript(text, "t"), expected);
  // Type stores its text as the game's code-page bytes, not as the UTF-8 it was given.
  EXPECT_EQ(ScriptAction::Type(" Příliš #1 ").text, " P\xF8\xEDli\x9A #1 ");
}

TEST(InputScript, MalformedLinesNameFileAndLine) {
  // Verbs are case-sensitive ("Down" is refused), while axis letters are not. Hex is accepted only
  // for scan codes, and type refuses text that converts to no character at all.
  const struct {
    const char* line;
    const char* fragment;
  } cases[] = {
      {"x down 1", "bad frame number 'x'"},
      {"-1 down 1", "bad frame number"},
      {"99999999999999999999 close", "bad frame number"},
      {"5", "missing verb"},
      {"1 jump", "unknown verb 'jump'"},
      {"1 Down 1", "unknown verb"},
      {"1 down", "missing scan code"},
      {"1 down 0", "not in 1..255"},
      {"1 down 256", "not in 1..255"},
      {"1 down 0x1G", "bad scan code '0x1G'"},
      {"1 down 12a", "bad scan code"},
      {"1 up 2 3", "unexpected '3'"},
      {"1 move 4", "missing DY"},
      {"1 move 4 y", "bad DY"},
      {"1 move 0x10 1", "bad DX"},  // hex is for scan codes only
      {"1 press 0", "mouse button 0"},
      {"1 release 4", "mouse button 4"},
      {"1 axis W 5", "axis must be X, Y or Z"},
      {"1 axis X", "missing axis value"},
      {"1 axis Y 1001", "not in -1000..1000"},
      {"1 joy left 1", "joy needs down or up"},
      {"1 joy down 128", "not in 0..127"},
      {"1 joy up -1", "not in 0..127"},
      {"1 type", "type needs text"},
      {"1 type ", "type needs text"},
      {"1 type \x8a\x8a\x01", "type has no character the game can type"},  // found by fuzzing
      {"1 close now", "unexpected 'now'"},
  };
  for (const auto& c : cases) {
    // The bad line is placed third, behind a comment and a blank line and ahead of a valid line.
    // This checks that skipped lines are counted and that the error names the bad line rather than
    // a later one.
    const std::string text = std::string("# header\n\n") + c.line + "\n4 close\n";
    try {
      ParseInputScript(text, "moves.txt");
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const GameError& e) {
      const std::string message = e.what();
      // rfind from position 0 can only match at the start, so this is a prefix test: the message
      // must begin with "moves.txt:3: ".
      EXPECT_EQ(message.rfind("moves.txt:3: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.fragment), std::string::npos) << c.line << " -> " << message;
    }
  }
}

TEST(InputScript, FilesAndTheirErrors) {
  // The process id keeps this directory apart from other runs of the test at the same time.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orbane_input_script_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "good.txt").string();
  const std::string bad = (dir / "bad.txt").string();
  std::ofstream(good) << "2 down 0x39\n";
  std::ofstream(bad) << "2 down 0x39\n2 bogus\n";

  ScriptedInput input = ScriptedInput::FromFile(good);
  input.BeginFrame(2);
  EXPECT_TRUE(PollOf(input).keys[key::kSpace]);
  try {
    ScriptedInput::FromFile(bad);
    ADD_FAILURE();
  } catch (const GameError& e) {
    // A file error names the path and the line of the bad verb, which is the second line of
    // bad.txt.
    EXPECT_NE(std::string(e.what()).find(bad + ":2: unknown verb"), std::string::npos) << e.what();
  }
  const std::string missing = (dir / "missing.txt").string();
  try {
    ReadInputScript(missing);
    ADD_FAILURE();
  } catch (const GameError& e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
  }
  std::filesystem::remove_all(dir);
}

TEST(ScriptedInput, EventsHappenBeforeTheirFrameInOrder) {
  // Three actions share frame 2, and two actions each fall on frames 3 and 5. The calls below skip
  // those frames, so several due frames come due at once.
  ScriptedInput input = ScriptedInput::FromString(
      "2 down 0x2A\n"
      "2 down 0x1E\n"
      "2 type ž\n"
      "3 up 0x2A\n"
      "3 down 0x0E\n"
      "5 move 3 4\n"
      "5 move 1 -1\n"
      "9 close\n");
  EXPECT_EQ(input.LastScheduledFrame(), 9u);
  input.BeginFrame(1);
  EXPECT_TRUE(Pump(input).empty());
  EXPECT_FALSE(PollOf(input).keys[0x1E]);

  input.BeginFrame(2);
  InputState s = PollOf(input);
  EXPECT_TRUE(s.keys[0x1E]);
  EXPECT_TRUE(s.keys[key::kLeftShift]);
  // Left shift's own key-down already carries the shift flag, and the flag stays on for the typed
  // character. The type line yields only a character event, with no key events.
  const std::vector<InputEvent> frame2 = {Ev(InputEventKind::kKeyDown, 0x2A, true),
                                          Ev(InputEventKind::kKeyDown, 0x1E, true),
                                          Ev(InputEventKind::kChar, 0x9E, true)};
  EXPECT_EQ(Pump(input), frame2);
  EXPECT_TRUE(Pump(input).empty());  // handed over once

  // Frames 3 and 5 were skipped by the caller: both happen at the next frame, in order.
  input.BeginFrame(7);
  // Both moves of frame 5 add up: dx 3 + 1 = 4 and dy 4 + (-1) = 3.
  s = PollOf(input);
  EXPECT_FALSE(s.keys[key::kLeftShift]);
  EXPECT_TRUE(s.keys[key::kBackspace]);
  EXPECT_EQ(s.mouseDx, 4);
  EXPECT_EQ(s.mouseDy, 3);
  // The key-up of left shift no longer carries the shift flag, and backspace makes a key-down
  // followed by character 8.
  const std::vector<InputEvent> frame7 = {Ev(InputEventKind::kKeyUp, 0x2A), Ev(InputEventKind::kKeyDown, 0x0E),
                                          Ev(InputEventKind::kChar, 8)};
  EXPECT_EQ(Pump(input), frame7);
  EXPECT_EQ(PollOf(input).mouseDx, 0);               // movement is since the previous poll
  EXPECT_TRUE(PollOf(input).keys[key::kBackspace]);  // keys stay down

  // The close at frame 9 is still scheduled. Once it is handed over nothing is pending, but the
  // device stays active.
  EXPECT_TRUE(input.HasPending());
  input.BeginFrame(9);
  EXPECT_EQ(Pump(input), std::vector<InputEvent>{Ev(InputEventKind::kClose, 0)});
  EXPECT_FALSE(input.HasPending());
  EXPECT_TRUE(input.IsActive());
}

TEST(ScriptedInput, ProgrammaticEvents) {
  // A default-constructed ScriptedInput has no script; its actions come from Schedule, Apply and
  // the direct calls below.
  ScriptedInput input;
  EXPECT_FALSE(PollOf(input).joystickPresent);
  input.Schedule(4, ScriptAction::Axis(1, 300));
  input.Schedule(4, ScriptAction::JoyDown(2));
  input.Schedule(4, ScriptAction::Press(2));
  input.Schedule(4, InputEvent{InputEventKind::kActivate, 0, false, false});
  // Actions are checked when they are scheduled or applied: code 300 is outside 1..255, and mouse
  // button 0 is outside the buttons, which are numbered from 1.
  EXPECT_THROW(input.Schedule(4, ScriptAction::Down(300)), GameError);
  EXPECT_THROW(input.Apply(ScriptAction::Press(0)), GameError);

  // Direct calls act at once, with no BeginFrame. Holding right control makes ctrl true on its own
  // key-down and on every event after it.
  input.PressKey(key::kRightCtrl);  // at once
  input.PressKey(key::kB);
  EXPECT_TRUE(PollOf(input).keys[key::kB]);
  input.ReleaseKey(key::kB);
  const std::vector<InputEvent> now = {Ev(InputEventKind::kKeyDown, key::kRightCtrl, false, true),
                                       Ev(InputEventKind::kKeyDown, key::kB, false, true),
                                       Ev(InputEventKind::kKeyUp, key::kB, false, true)};
  EXPECT_EQ(Pump(input), now);

  input.BeginFrame(4);
  const InputState s = PollOf(input);
  // The scheduled actions run only at frame 4. Axis 1 is Y and joystick button 2 is index 2, but
  // mouse button 2 lands at index 1 because script buttons count from 1.
  EXPECT_TRUE(s.joystickPresent);
  EXPECT_EQ(s.joyY, 300);
  EXPECT_TRUE(s.joyButtons[2]);
  EXPECT_TRUE(s.mouseButtons[1]);
  // Axis, joystick and mouse-button actions change only the polled state, so the activate event is
  // the only one handed over.
  EXPECT_EQ(Pump(input), std::vector<InputEvent>{Ev(InputEventKind::kActivate, 0)});

  // The character with no place in the code page is dropped, so only 'o' and 'k' arrive, still
  // with ctrl held from above.
  input.TypeText("ok日");
  input.MoveMouse(-2, 0);
  input.Close();
  const std::vector<InputEvent> typed = {Ev(InputEventKind::kChar, 'o', false, true),
                                         Ev(InputEventKind::kChar, 'k', false, true),
                                         Ev(InputEventKind::kClose, 0, false, true)};
  EXPECT_EQ(Pump(input), typed);
  EXPECT_EQ(PollOf(input).mouseDx, -2);
}

TEST(ScriptedInput, MovementSaturates) {
  // The first move already sits at the int limits, so adding 5 and -5 must hold there instead of
  // wrapping round.
  ScriptedInput input = ScriptedInput::FromString("1 move 2147483647 -2147483648\n1 move 5 -5\n");
  input.BeginFrame(1);
  const InputState s = PollOf(input);
  EXPECT_EQ(s.mouseDx, 2147483647);
  // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
  EXPECT_EQ(s.mouseDy, -2147483647 - 1);
}

// A session as a real device reports it, frame by frame: the window events of the pass before
// the frame's poll, and the state that poll saw.
struct RecordedFrame {
  uint64_t frame;
  std::vector<InputEvent> events;
  InputState state;
};

TEST(InputRecorder, RecordedSessionReplaysTheSame) {
  // Frame 3 is left out, so the replay must also line up across a frame with nothing recorded.
  std::vector<RecordedFrame> session;
  InputState s;
  session.push_back({1, {}, s});
  s.keys[key::kLeftShift] = true;
  s.keys[0x1E] = true;
  s.mouseDx = 12;
  s.mouseDy = -3;
  s.mouseButtons[0] = true;
  session.push_back({2,
                     {Ev(InputEventKind::kKeyDown, key::kLeftShift, true), Ev(InputEventKind::kKeyDown, 0x1E, true),
                      Ev(InputEventKind::kChar, 'A', true), Ev(InputEventKind::kChar, 0x8A, true),
                      Ev(InputEventKind::kActivate, 1, true)},  // a replay is always active: not written
                     s});
  s.keys[key::kLeftShift] = false;
  s.keys[key::kBackspace] = true;
  s.mouseDx = s.mouseDy = 0;
  s.joystickPresent = true;
  s.joyX = -420;
  s.joyZ = 1000;
  s.joyButtons[0] = s.joyButtons[127] = true;
  // Frame 4 presses backspace twice with no release in between and types two spaces. The joystick
  // also appears here for the first time, with axis X at -420, Z at 1000, and buttons 0 and 127
  // down.
  session.push_back({4,
                     {Ev(InputEventKind::kKeyUp, key::kLeftShift), Ev(InputEventKind::kKeyDown, key::kBackspace),
                      Ev(InputEventKind::kChar, 8), Ev(InputEventKind::kKeyDown, key::kBackspace),
                      Ev(InputEventKind::kChar, 8), Ev(InputEventKind::kChar, ' '), Ev(InputEventKind::kChar, ' ')},
                     s});
  s.mouseButtons[0] = false;
  s.mouseButtons[2] = true;
  s.joyX = 0;
  s.joyButtons[127] = false;
  session.push_back({5, {Ev(InputEventKind::kKeyUp, key::kBackspace), Ev(InputEventKind::kClose, 0)}, s});
  s.keys[key::kBackspace] = false;
  // Backspace's release comes with frame 5's events, so frame 5's state is patched afterwards to
  // show the key up.
  session.back().state = s;

  std::ostringstream script;
  InputRecorder recorder(script);
  for (const RecordedFrame& f : session) recorder.RecordFrame(f.frame, f.events, f.state);

  ScriptedInput replay = ScriptedInput::FromString(script.str(), "recorded");
  for (const RecordedFrame& f : session) {
    SCOPED_TRACE("frame " + std::to_string(f.frame) + "\n" + script.str());
    replay.BeginFrame(f.frame);
    std::vector<InputEvent> expected;
    // Activate events are dropped from what the replay must produce, since the recorder does not
    // write them.
    for (const InputEvent& e : f.events)
      if (e.kind != InputEventKind::kActivate) expected.push_back(e);
    EXPECT_EQ(Pump(replay), expected);
    InputState polled = PollOf(replay);
    InputState want = f.state;
    want.joystickPresent = want.joystickPresent || f.frame >= 4;
    // The whole state must match, mouse deltas included, so each frame's movement must come back
    // from the script.
    EXPECT_EQ(polled, want);
  }
  EXPECT_FALSE(replay.HasPending());
}

TEST(InputRecorder, FormatsLinesTheParserReads) {
  const std::vector<ScheduledAction> actions = {
      {0, ScriptAction::Down(0x01)},  {0, ScriptAction::Up(0xC5)},   {1, ScriptAction::Move(-7, 0)},
      {1, ScriptAction::Press(3)},    {2, ScriptAction::Release(1)}, {2, ScriptAction::Axis(1, -5)},
      {3, ScriptAction::JoyDown(64)}, {3, ScriptAction::JoyUp(0)},   {4, ScriptAction::Type("  Ďábel ")},
      {5, ScriptAction::Close()},
  };
  std::string text;
  for (const ScheduledAction& a : actions) text += FormatScriptLine(a) + "\n";
  EXPECT_EQ(ParseInputScript(text, "formatted"), actions);
  // Scan codes are written as two-digit hex, and axes by their upper-case letter.
  EXPECT_EQ(FormatScriptLine({0, ScriptAction::Down(0x01)}), "0 down 0x01");
  EXPECT_EQ(FormatScriptLine({12, ScriptAction::Axis(2, 5)}), "12 axis Z 5");
}

}  // namespace
}  // namespace orbane
