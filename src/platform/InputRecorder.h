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
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "platform/ScriptedInput.h"

namespace orbane {

class InputRecorder {
 public:
  explicit InputRecorder(std::ostream& out);
  // A recorder that only captures (Capture), writing nothing.
  InputRecorder() = default;

  void RecordFrame(uint64_t frame, const std::vector<InputEvent>& events, const InputState& state);

  // The actions RecordFrame writes, without writing them (the previous state moves on the same way).
  std::vector<ScheduledAction> Capture(uint64_t frame, const std::vector<InputEvent>& events, const InputState& state);

 private:
  std::ostream* out_ = nullptr;
  InputState previous_;
};

// Hands everything through and keeps the window events of the last message pass, so that the
// recorder can write them with the frame that follows.
class RecordingInput final : public InputDevice {
 public:
  explicit RecordingInput(InputDevice& inner) : inner_(inner) {}
  void PumpEvents(std::vector<InputEvent>& out) override {
    const size_t first = out.size();
    inner_.PumpEvents(out);
    pumped_.insert(pumped_.end(), out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  }
  void Poll(InputState& state) override { inner_.Poll(state); }
  bool IsActive() const override { return inner_.IsActive(); }
  void SetGamepadActionKeys(const std::array<uint8_t, 15>& keys) override { inner_.SetGamepadActionKeys(keys); }
  std::vector<InputEvent> TakeEvents() { return std::exchange(pumped_, {}); }

 private:
  InputDevice& inner_;
  std::vector<InputEvent> pumped_;
};

}  // namespace orbane
