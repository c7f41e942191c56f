#pragma once
// The input device of headless runs and tests: a script of input events, each tied to the frame
// before which it happens.
//
// Script format, one event a line, "FRAME VERB ARGS":
//   down SCANCODE / up SCANCODE   a key by its scan code (decimal or 0x hex, 1..255)
//   move DX DY                    mouse movement
//   press BUTTON / release BUTTON mouse button 1 left, 2 right, 3 middle
//   axis X|Y|Z VALUE              joystick axis, -1000..1000 (the value after the dead zones)
//   joy down|up BUTTON            joystick button 0..127
//   type TEXT                     the rest of the line after one blank, UTF-8, typed as characters
//   close                         the window's close button
//   point ID                      puts the game's pointer on the centre of menu item ID
//   click ID                      point ID, the left button down, and up again two frames later
// Blank lines and lines whose first non-blank character is '#' are ignored.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Input.h"

namespace orbane {

enum class ScriptVerb { kDown, kUp, kMove, kPress, kRelease, kAxis, kJoyDown, kJoyUp, kType, kClose, kPoint, kClick };

struct ScriptAction {
  ScriptVerb verb = ScriptVerb::kClose;
  int a = 0;         // scan code, mouse button 1..3, joystick button, axis 0..2 (X, Y, Z), or DX
  int b = 0;         // DY or the axis value
  std::string text;  // kType: Windows-1250 bytes

  static ScriptAction Down(int scanCode) { return {ScriptVerb::kDown, scanCode, 0, {}}; }
  static ScriptAction Up(int scanCode) { return {ScriptVerb::kUp, scanCode, 0, {}}; }
  static ScriptAction Move(int dx, int dy) { return {ScriptVerb::kMove, dx, dy, {}}; }
  static ScriptAction Press(int button) { return {ScriptVerb::kPress, button, 0, {}}; }
  static ScriptAction Release(int button) { return {ScriptVerb::kRelease, button, 0, {}}; }
  static ScriptAction Axis(int axis, int value) { return {ScriptVerb::kAxis, axis, value, {}}; }
  static ScriptAction JoyDown(int button) { return {ScriptVerb::kJoyDown, button, 0, {}}; }
  static ScriptAction JoyUp(int button) { return {ScriptVerb::kJoyUp, button, 0, {}}; }
  static ScriptAction Type(std::string_view utf8) { return {ScriptVerb::kType, 0, 0, TypedCharsFromUtf8(utf8)}; }
  static ScriptAction Close() { return {ScriptVerb::kClose, 0, 0, {}}; }
  static ScriptAction Point(int itemId) { return {ScriptVerb::kPoint, itemId, 0, {}}; }
  static ScriptAction Click(int itemId) { return {ScriptVerb::kClick, itemId, 0, {}}; }

  bool operator==(const ScriptAction&) const = default;
};

struct ScheduledAction {
  uint64_t frame = 0;
  ScriptAction action;
  bool operator==(const ScheduledAction&) const = default;
};

// Why an action cannot be applied (a value out of its range), or "" when it can.
std::string CheckScriptAction(const ScriptAction& action);

// Throws GameError naming sourceName and the line for anything that is not a valid line.
std::vector<ScheduledAction> ParseInputScript(std::string_view text, const std::string& sourceName);
// Reads and parses a script file; an unreadable file is a GameError too.
std::vector<ScheduledAction> ReadInputScript(const std::string& path);
// One script line, without the line end.
std::string FormatScriptLine(const ScheduledAction& scheduled);

class ScriptedInput : public InputDevice {
 public:
  ScriptedInput() = default;
  explicit ScriptedInput(const std::vector<ScheduledAction>& actions);
  static ScriptedInput FromFile(const std::string& path);
  static ScriptedInput FromString(std::string_view text, const std::string& sourceName = "input script");

  // Everything scheduled for frames up to this one happens now: the state changes, and the
  // window events wait for the next PumpEvents.
  void BeginFrame(uint64_t frameNumber);

  // Throws GameError for an action out of range.
  void Schedule(uint64_t frame, const ScriptAction& action);
  // A window event handed over as it is, without touching the device state.
  void Schedule(uint64_t frame, const InputEvent& event);

  // Immediate forms: they act at once, as if scheduled for the frame that has begun.
  void Apply(const ScriptAction& action);
  void PressKey(int scanCode) { Apply(ScriptAction::Down(scanCode)); }
  void ReleaseKey(int scanCode) { Apply(ScriptAction::Up(scanCode)); }
  void TypeText(std::string_view utf8) { Apply(ScriptAction::Type(utf8)); }
  void MoveMouse(int dx, int dy) { Apply(ScriptAction::Move(dx, dy)); }
  void Close() { Apply(ScriptAction::Close()); }

  // Whether anything is still scheduled, and the frame of the last scheduled entry (0 if none).
  bool HasPending() const { return !pending_.empty(); }
  uint64_t LastScheduledFrame() const { return pending_.empty() ? 0 : pending_.rbegin()->first; }

  void PumpEvents(std::vector<InputEvent>& out) override;  // appends to out
  void Poll(InputState& state) override;
  bool IsActive() const override { return true; }

 private:
  using Entry = std::variant<ScriptAction, InputEvent>;

  void Queue(InputEventKind kind, int code);

  std::multimap<uint64_t, Entry> pending_;  // equal frames keep their order of scheduling
  uint64_t frame_ = 0;                      // the frame begun last
  uint64_t clickRelease_ = 0;               // the frame at which a click's button goes up (0: none)
  InputState state_;
  std::vector<InputEvent> queued_;
};

}  // namespace orbane
