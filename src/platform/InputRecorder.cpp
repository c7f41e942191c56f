/*
 * Turns each frame's input into script actions: typed characters join into one type line, key,
 * close and pointer events keep their order, then mouse movement and the changes in mouse buttons,
 * joystick axes and joystick buttons follow, found by comparing with previous_. Capture advances
 * previous_, so it must see every frame once and in order; RecordFrame writes its actions as
 * lines.
 */
#include "platform/InputRecorder.h"

#include <string>

#include "platform/Cp1250.h"

namespace orbane {
namespace {

// Control characters (Backspace's 8, Enter's 13) and bytes with no Unicode mapping are dropped.
bool Writable(unsigned char c) { return c >= 0x20 && c != 0x7F && Cp1250ToUnicode(c) != 0; }

}  // namespace

InputRecorder::InputRecorder(std::ostream& out) : out_(&out) { *out_ << "# orbane input script\n"; }

std::vector<ScheduledAction> InputRecorder::Capture(uint64_t frame, const std::vector<InputEvent>& events,
                                                    const InputState& state) {
  std::vector<ScheduledAction> actions;
  const auto add = [&](ScriptAction action) { actions.push_back({frame, std::move(action)}); };
  std::string typed;  // consecutive characters share one line
  // Flushing before any other event keeps the order: chars a, b, a key-down, then c give type
  // "ab", down, type "c".
  const auto flushTyped = [&] {
    if (typed.empty()) return;
    add({ScriptVerb::kType, 0, 0, typed});
    typed.clear();
  };
  for (const InputEvent& e : events) {
    if (e.kind == InputEventKind::kChar) {
      if (e.code >= 0 && e.code <= 255 && Writable(static_cast<unsigned char>(e.code)))
        typed += static_cast<char>(e.code);
      continue;
    }
    flushTyped();
    if (e.kind == InputEventKind::kKeyDown && e.code >= 1 && e.code <= 255) add(ScriptAction::Down(e.code));
    if (e.kind == InputEventKind::kKeyUp && e.code >= 1 && e.code <= 255) add(ScriptAction::Up(e.code));
    if (e.kind == InputEventKind::kClose) add(ScriptAction::Close());
    // A scripted pointer jump (a session driven by an input script) replays as the same line.
    if (e.kind == InputEventKind::kPointAt) add(ScriptAction::Point(e.code));
  }
  flushTyped();

  if (state.mouseDx != 0 || state.mouseDy != 0) add(ScriptAction::Move(state.mouseDx, state.mouseDy));
  for (int i = 0; i < 3; ++i) {
    // Script buttons count from 1: left 1, right 2, middle 3.
    if (state.mouseButtons[i] != previous_.mouseButtons[i])
      add(state.mouseButtons[i] ? ScriptAction::Press(i + 1) : ScriptAction::Release(i + 1));
  }
  // The first frame compares against a zeroed state, so a centred stick writes nothing.
  const int axes[3] = {state.joyX, state.joyY, state.joyZ};
  const int previousAxes[3] = {previous_.joyX, previous_.joyY, previous_.joyZ};
  for (int i = 0; i < 3; ++i) {
    if (axes[i] != previousAxes[i]) add(ScriptAction::Axis(i, axes[i]));
  }
  for (int i = 0; i < static_cast<int>(state.joyButtons.size()); ++i) {
    if (state.joyButtons[i] != previous_.joyButtons[i])
      add(state.joyButtons[i] ? ScriptAction::JoyDown(i) : ScriptAction::JoyUp(i));
  }
  previous_ = state;
  return actions;
}

void InputRecorder::RecordFrame(uint64_t frame, const std::vector<InputEvent>& events, const InputState& state) {
  // Capture runs before the stream check, so a recorder without a stream still advances previous_.
  const std::vector<ScheduledAction> actions = Capture(frame, events, state);
  if (out_ == nullptr) return;
  for (const ScheduledAction& a : actions) *out_ << FormatScriptLine(a) << '\n';
  // A session that ends in a crash is the one most worth replaying.
  if (!actions.empty()) out_->flush();
}

}  // namespace orbane
