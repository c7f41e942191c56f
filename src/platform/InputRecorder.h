#pragma once
// Writes what a real session's input devices reported as an input script (the format read by
// ScriptedInput), so that the session can be replayed headless.
//
// Call RecordFrame once per frame with the state the frame polled and the window events handed
// over in the message pass just before that poll. Key, character and close events become their
// lines in their order; mouse movement, mouse buttons and the joystick are written from the
// changes of the polled state. Activation events have no line: a replay is always active.
// The characters that Backspace and Enter send are not written, since replaying the key sends
// them again.
#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/Input.h"
#include "platform/ScriptedInput.h"

namespace orbane {

class InputRecorder {
 public:
  explicit InputRecorder(std::ostream& out);

  void RecordFrame(uint64_t frame, const std::vector<InputEvent>& events, const InputState& state);

  // The actions RecordFrame writes, without writing them (the previous state moves on the same way).
  std::vector<ScheduledAction> Capture(uint64_t frame, const std::vector<InputEvent>& events, const InputState& state);

 private:
  std::ostream& out_;
  InputState previous_;
};

}  // namespace orbane
