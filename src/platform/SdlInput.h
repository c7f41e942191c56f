#pragma once
// Keyboard, mouse and joystick of a real session, read through SDL.
//
// What the owner of the window must have done first: SDL_Init with SDL_INIT_VIDEO (which brings
// the event queue) and, for a joystick, SDL_INIT_JOYSTICK; without the latter the joystick is
// simply never present. SdlInput drains the whole SDL event queue in PumpEvents; whoever else
// needs SDL events (the window owner for resizes and exposes) gets every one of them through
// SetEventObserver before SdlInput looks at it.
//
// The mouse is read as relative motion (xrel/yrel of the motion events), so the software pointer
// moves by the same amount whatever the window's scale; SetRelativeMouse additionally captures the
// pointer so that it never stops at the edge of the desktop.
//
// The first joystick is opened when SdlInput is made or when one is plugged in, and let go when it
// is pulled out: through SDL's game controller layer when SDL knows the device as a gamepad (see
// Gamepad.h; needs SDL_INIT_GAMECONTROLLER), as a raw joystick otherwise. While the window lacks
// the focus the joystick reads centred with no button down, and keys and mouse buttons held when
// the focus went count as released.
#include <SDL.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "platform/Gamepad.h"
#include "platform/Input.h"

namespace orbane {

// The part of the SDL layer that needs no SDL initialisation: it turns events into InputEvents and
// keeps the keyboard and mouse state they imply. Kept apart so that it can be driven by hand-made
// events.
struct SdlEventTranslator {
  bool active = true;  // no focus event has said otherwise yet
  std::array<bool, 256> keys{};
  std::array<bool, 3> mouseButtons{};  // left, right, middle
  int mouseDx = 0;
  int mouseDy = 0;
  bool closeSent = false;  // within the current batch
  int fullscreenToggles = 0;  // Alt+Enter presses, which the game itself never sees

  // Starts one message pass.
  void BeginBatch() { closeSent = false; }
  // Appends what the event means to the game to out and updates the state.
  void Translate(const SDL_Event& event, std::vector<InputEvent>& out);
};

class SdlInput : public InputDevice {
 public:
  SdlInput();
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void PumpEvents(std::vector<InputEvent>& out) override;  // appends to out
  void Poll(InputState& state) override;
  bool IsActive() const override { return translator_.active; }

  void SetGamepadActionKeys(const GamepadActionKeys& keys) override { actionKeys_ = keys; }

  void SetEventObserver(std::function<void(const SDL_Event&)> observer) { observer_ = std::move(observer); }
  void SetRelativeMouse(bool on);
  // Whether the open device is read as a gamepad.
  bool GamepadOpen() const { return controller_ != nullptr; }
  // Whether Alt+Enter was pressed since the last call.
  bool TakeFullscreenToggle() { return std::exchange(translator_.fullscreenToggles, 0) % 2 == 1; }

 private:
  void OpenFirstJoystick();
  void CloseJoystick();
  void GamepadButton(int button, bool down, std::vector<InputEvent>& out);

  SdlEventTranslator translator_;
  SDL_Joystick* joystick_ = nullptr;
  SDL_GameController* controller_ = nullptr;  // owns joystick_ when set
  GamepadActionKeys actionKeys_{};
  GamepadActionKeys pressedKeys_{};  // what each held button pressed, to let go of the same key
  StickPointer pointer_;
  uint32_t lastPollTick_ = 0;
  std::function<void(const SDL_Event&)> observer_;
};

}  // namespace orbane
