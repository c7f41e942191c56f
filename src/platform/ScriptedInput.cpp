/*
 * Parses, checks and writes back the text form of input scripts, and replays them as an input
 * device. ParseInputScript splits the text into lines, NextWord and ParseArguments turn each line
 * into a ScriptAction, and CheckScriptAction holds the value ranges that every action must keep;
 * FormatScriptLine writes an action back in the same form. ScriptedInput keeps scheduled entries
 * in pending_, keyed by frame. BeginFrame applies whatever is due, changing state_ and filling
 * queued_; PumpEvents then hands the queued events over, and Poll copies state_ and clears the
 * mouse movement it reported.
 */
#include "platform/ScriptedInput.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <fstream>
#include <sstream>

#include "platform/Cp1250.h"
#include "platform/Errors.h"

namespace orbane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits off the next blank-separated word of rest.
std::string_view NextWord(std::string_view& rest) {
  size_t start = 0;
  while (start < rest.size() && IsBlank(rest[start])) ++start;
  size_t end = start;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  const std::string_view word = rest.substr(start, end - start);
  rest.remove_prefix(end);
  return word;
}

// Hex is taken only after a 0x or 0X prefix that has at least one digit behind it; a bare "0x"
// stays base 10 and fails at the 'x'. The whole word must be consumed, so "12a" fails, and a value
// that overflows int fails too.
bool ParseInt(std::string_view word, bool allowHex, int& value) {
  int base = 10;
  if (allowHex && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    word.remove_prefix(2);
    base = 16;
  }
  if (word.empty()) return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  return ec == std::errc() && end == word.data() + word.size();
}

// Frames are unsigned decimal only; from_chars on an unsigned type does not accept a minus sign.
bool ParseFrame(std::string_view word, uint64_t& frame) {
  if (word.empty()) return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), frame, 10);
  return ec == std::errc() && end == word.data() + word.size();
}

// Indexed by axis number 0..2 when a script line is written; the parser finds the number by
// arithmetic instead.
constexpr const char* kAxisNames = "XYZ";

// Parses the arguments of one verb; returns an error text or "".
std::string ParseArguments(std::string_view verb, std::string_view rest, ScriptAction& action) {
  // Consumes the next word of rest, so arguments are read in order, and tells a missing argument
  // apart from a malformed one.
  const auto number = [&](bool allowHex, int& value, const char* what) -> std::string {
    const std::string_view word = NextWord(rest);
    if (word.empty()) return std::string("missing ") + what;
    if (!ParseInt(word, allowHex, value)) return std::string("bad ") + what + " '" + std::string(word) + "'";
    return "";
  };
  std::string error;
  if (verb == "down" || verb == "up") {
    action.verb = verb == "down" ? ScriptVerb::kDown : ScriptVerb::kUp;
    error = number(true, action.a, "scan code");
  } else if (verb == "move") {
    action.verb = ScriptVerb::kMove;
    error = number(false, action.a, "DX");
    if (error.empty()) error = number(false, action.b, "DY");
  } else if (verb == "press" || verb == "release") {
    action.verb = verb == "press" ? ScriptVerb::kPress : ScriptVerb::kRelease;
    error = number(false, action.a, "mouse button");
  } else if (verb == "axis") {
    action.verb = ScriptVerb::kAxis;
    const std::string_view name = NextWord(rest);
    if (name.size() != 1 ||
        (name[0] != 'X' && name[0] != 'Y' && name[0] != 'Z' && name[0] != 'x' && name[0] != 'y' && name[0] != 'z'))
      return "axis must be X, Y or Z, not '" + std::string(name) + "'";
    // Clearing bit 0x20 turns an ASCII lower-case letter into upper case: 'y' (0x79) becomes 'Y'
    // (0x59), and 'Y' - 'X' gives axis 1.
    action.a = (name[0] & ~0x20) - 'X';
    error = number(false, action.b, "axis value");
  } else if (verb == "joy") {
    const std::string_view direction = NextWord(rest);
    if (direction != "down" && direction != "up") return "joy needs down or up, not '" + std::string(direction) + "'";
    action.verb = direction == "down" ? ScriptVerb::kJoyDown : ScriptVerb::kJoyUp;
    error = number(false, action.a, "joystick button");
  } else if (verb == "type") {
    // One blank separates the verb from the text; everything after it is typed, blanks included.
    if (rest.size() < 2) return "type needs text";
    action.verb = ScriptVerb::kType;
    // The stored text is in Windows-1250 bytes, matching the text field of ScriptAction.
    action.text = TypedCharsFromUtf8(rest.substr(1));
    // Text with nothing the keyboard can type would be a line that does nothing, and one that
    // could not be written back.
    if (action.text.empty()) return "type has no character the game can type";
    return "";
  } else if (verb == "close") {
    // Takes no arguments, so any word after "close" is caught by the check for extra words below.
    action.verb = ScriptVerb::kClose;
  } else if (verb == "point" || verb == "click") {
    action.verb = verb == "point" ? ScriptVerb::kPoint : ScriptVerb::kClick;
    error = number(false, action.a, "menu item id");
  } else {
    return "unknown verb '" + std::string(verb) + "'";
  }
  // Only "type" returns before this point; every other verb must end after its arguments, so a
  // trailing "# note" on a line is rejected.
  if (!error.empty()) return error;
  if (const std::string_view extra = NextWord(rest); !extra.empty())
    return "unexpected '" + std::string(extra) + "' after the arguments";
  // Parsed lines go through the same range check as actions built in code, e.g. "down 0x100" fails
  // here and not at replay.
  return CheckScriptAction(action);
}

}  // namespace

// Apply uses a as an index into state_ without any further check, so these ranges are what keep
// those writes within the arrays.
std::string CheckScriptAction(const ScriptAction& action) {
  switch (action.verb) {
    case ScriptVerb::kDown:
    case ScriptVerb::kUp:
      if (action.a < 1 || action.a > 255) return "scan code " + std::to_string(action.a) + " is not in 1..255";
      return "";
    case ScriptVerb::kPress:
    case ScriptVerb::kRelease:
      if (action.a < 1 || action.a > 3) return "mouse button " + std::to_string(action.a) + " is not in 1..3";
      return "";
    case ScriptVerb::kAxis:
      if (action.a < 0 || action.a > 2) return "axis " + std::to_string(action.a) + " is not X, Y or Z";
      if (action.b < -1000 || action.b > 1000)
        return "axis value " + std::to_string(action.b) + " is not in -1000..1000";
      return "";
    case ScriptVerb::kJoyDown:
    case ScriptVerb::kJoyUp:
      if (action.a < 0 || action.a > 127) return "joystick button " + std::to_string(action.a) + " is not in 0..127";
      return "";
    case ScriptVerb::kMove:
    case ScriptVerb::kType:
    case ScriptVerb::kClose:
    case ScriptVerb::kPoint:
    case ScriptVerb::kClick:
      return "";
  }
  // Reached only when verb holds a value that is none of the enumerators.
  return "unknown action";
}

// Parsing stops at the first bad line with a GameError, so the caller never receives a partial
// list.
std::vector<ScheduledAction> ParseInputScript(std::string_view text, const std::string& sourceName) {
  std::vector<ScheduledAction> actions;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    // Every line is counted, blank and comment lines included, so error messages match the line
    // numbers in an editor.
    ++lineNumber;
    // Strips the carriage return of CRLF files, which ReadInputScript keeps by reading in binary
    // mode.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string_view rest = line;
    const std::string_view frameWord = NextWord(rest);
    // Blank lines give an empty first word. '#' is tested only as the first character of that
    // word, so both "#x" and "# x" start a comment.
    if (frameWord.empty() || frameWord[0] == '#') continue;
    const auto fail = [&](const std::string& message) {
      throw GameError(sourceName + ":" + std::to_string(lineNumber) + ": " + message);
    };
    ScheduledAction scheduled;
    // Frames need not be ascending in the file; ScriptedInput sorts them by frame when they are
    // scheduled.
    if (!ParseFrame(frameWord, scheduled.frame)) fail("bad frame number '" + std::string(frameWord) + "'");
    const std::string_view verb = NextWord(rest);
    if (verb.empty()) fail("missing verb");
    if (const std::string error = ParseArguments(verb, rest, scheduled.action); !error.empty()) fail(error);
    actions.push_back(std::move(scheduled));
  }
  return actions;
}

std::vector<ScheduledAction> ReadInputScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GameError("cannot read input script " + path);
  std::ostringstream text;
  text << in.rdbuf();
  // bad() reports a read failure during the copy; an empty file is simply an empty script.
  if (in.bad()) throw GameError("cannot read input script " + path);
  return ParseInputScript(text.str(), path);
}

// For any action that passes CheckScriptAction, the line reads back into an equal action.
std::string FormatScriptLine(const ScheduledAction& scheduled) {
  const ScriptAction& a = scheduled.action;
  std::string line = std::to_string(scheduled.frame) + " ";
  // Upper-case hex with at least two digits: 28 becomes "0x1C", 5 becomes "0x05".
  const auto hex = [](int code) {
    char buffer[8];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, code, 16);
    std::string digits(buffer, end);
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "0x" + std::string(digits.size() < 2 ? "0" : "") + digits;
  };
  switch (a.verb) {
    case ScriptVerb::kDown:
      return line + "down " + hex(a.a);
    case ScriptVerb::kUp:
      return line + "up " + hex(a.a);
    case ScriptVerb::kMove:
      return line + "move " + std::to_string(a.a) + " " + std::to_string(a.b);
    case ScriptVerb::kPress:
      return line + "press " + std::to_string(a.a);
    case ScriptVerb::kRelease:
      return line + "release " + std::to_string(a.a);
    case ScriptVerb::kAxis:
      // An axis outside 0..2 is written as '?', which the parser rejects.
      return line + "axis " + std::string(1, a.a >= 0 && a.a <= 2 ? kAxisNames[a.a] : '?') + " " + std::to_string(a.b);
    case ScriptVerb::kJoyDown:
      return line + "joy down " + std::to_string(a.a);
    case ScriptVerb::kJoyUp:
      return line + "joy up " + std::to_string(a.a);
    case ScriptVerb::kType:
      // Turns the stored Windows-1250 bytes back into the UTF-8 that scripts use.
      return line + "type " + Cp1250ToUtf8(a.text);
    case ScriptVerb::kClose:
      return line + "close";
    case ScriptVerb::kPoint:
      return line + "point " + std::to_string(a.a);
    case ScriptVerb::kClick:
      return line + "click " + std::to_string(a.a);
  }
  // Reached only for a verb outside the enumerators; the line then holds just the frame.
  return line;
}

// Each action goes through Schedule, so an out-of-range action throws while the device is being
// built, before any frame runs.
ScriptedInput::ScriptedInput(const std::vector<ScheduledAction>& actions) {
  for (const ScheduledAction& s : actions) Schedule(s.frame, s.action);
}

ScriptedInput ScriptedInput::FromFile(const std::string& path) { return ScriptedInput(ReadInputScript(path)); }

ScriptedInput ScriptedInput::FromString(std::string_view text, const std::string& sourceName) {
  return ScriptedInput(ParseInputScript(text, sourceName));
}

void ScriptedInput::Schedule(uint64_t frame, const ScriptAction& action) {
  if (const std::string error = CheckScriptAction(action); !error.empty()) throw GameError("input: " + error);
  pending_.emplace(frame, action);
}

// Raw events skip CheckScriptAction and are queued unchanged when their frame begins.
void ScriptedInput::Schedule(uint64_t frame, const InputEvent& event) { pending_.emplace(frame, event); }

void ScriptedInput::BeginFrame(uint64_t frameNumber) {
  frame_ = frameNumber;
  // The click release comes before the due actions, so a press scheduled for the release frame
  // still wins.
  if (clickRelease_ != 0 && frameNumber >= clickRelease_) {
    state_.mouseButtons[0] = false;
    clickRelease_ = 0;
  }
  // upper_bound covers every frame up to frameNumber, so entries for frames that were skipped, or
  // for frames already past, run now. Equal frames run in the order they were scheduled.
  const auto end = pending_.upper_bound(frameNumber);
  for (auto it = pending_.begin(); it != end; ++it) {
    if (const auto* action = std::get_if<ScriptAction>(&it->second))
      Apply(*action);
    else
      queued_.push_back(std::get<InputEvent>(it->second));
  }
  // Erased only after all due entries have run, in one step.
  pending_.erase(pending_.begin(), end);
}

void ScriptedInput::Queue(InputEventKind kind, int code) {
  InputEvent e;
  e.kind = kind;
  e.code = code;
  // Modifiers come from the key state at the moment of queueing, so a Shift "down" applied earlier
  // in the same frame marks the characters typed after it.
  e.shift = state_.keys[key::kLeftShift] || state_.keys[key::kRightShift];
  e.ctrl = state_.keys[key::kLeftCtrl] || state_.keys[key::kRightCtrl];
  queued_.push_back(e);
}

void ScriptedInput::Apply(const ScriptAction& action) {
  // Checked again because Apply is public and is also called directly by the immediate forms.
  if (const std::string error = CheckScriptAction(action); !error.empty()) throw GameError("input: " + error);
  switch (action.verb) {
    case ScriptVerb::kDown:
      state_.keys[action.a] = true;
      Queue(InputEventKind::kKeyDown, action.a);
      // Mirrors the real keyboard path: a key-down also yields its character, while a key-up
      // yields none.
      if (const int ch = KeyPressChar(action.a); ch != 0) Queue(InputEventKind::kChar, ch);
      return;
    case ScriptVerb::kUp:
      state_.keys[action.a] = false;
      Queue(InputEventKind::kKeyUp, action.a);
      return;
    case ScriptVerb::kMove:
      // A script may pile up any amount of movement; it saturates instead of wrapping.
      state_.mouseDx = static_cast<int>(std::clamp<int64_t>(int64_t{state_.mouseDx} + action.a, INT_MIN, INT_MAX));
      state_.mouseDy = static_cast<int>(std::clamp<int64_t>(int64_t{state_.mouseDy} + action.b, INT_MIN, INT_MAX));
      return;
    case ScriptVerb::kPress:
    case ScriptVerb::kRelease:
      // Buttons 1..3 map to indices 0..2 (left, right, middle).
      state_.mouseButtons[action.a - 1] = action.verb == ScriptVerb::kPress;
      return;
    case ScriptVerb::kAxis:
      state_.joystickPresent = true;
      (action.a == 0 ? state_.joyX : action.a == 1 ? state_.joyY : state_.joyZ) = action.b;
      return;
    case ScriptVerb::kJoyDown:
    case ScriptVerb::kJoyUp:
      state_.joystickPresent = true;
      state_.joyButtons[action.a] = action.verb == ScriptVerb::kJoyDown;
      return;
    case ScriptVerb::kType:
      // Typing only queues characters; it leaves the key state unchanged.
      for (const char c : action.text) Queue(InputEventKind::kChar, static_cast<unsigned char>(c));
      return;
    case ScriptVerb::kClose:
      Queue(InputEventKind::kClose, 0);
      return;
    case ScriptVerb::kPoint:
      Queue(InputEventKind::kPointAt, action.a);
      return;
    case ScriptVerb::kClick:
      // The pointer is placed in the message pass, before the frame that sees the button down.
      Queue(InputEventKind::kPointAt, action.a);
      state_.mouseButtons[0] = true;
      // BeginFrame of frame_ + 2 lets the button go, so polls in this frame and the next see it
      // down. A click at frame 10, for example, is released at frame 12.
      clickRelease_ = frame_ + 2;
      return;
  }
}

void ScriptedInput::PumpEvents(std::vector<InputEvent>& out) {
  // Queued events are handed over once, then dropped.
  out.insert(out.end(), queued_.begin(), queued_.end());
  queued_.clear();
}

// Keys and buttons persist between polls; only the mouse movement is reported once and then
// cleared.
void ScriptedInput::Poll(InputState& state) {
  state = state_;
  state_.mouseDx = 0;
  state_.mouseDy = 0;
}

}  // namespace orbane
