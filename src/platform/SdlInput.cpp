/*
 * Turns SDL events and device readings into the game's InputEvents and InputState.
 * SdlEventTranslator keeps the keyboard and mouse state that events imply. PumpEvents drains SDL's
 * queue: it hands each event to the observer first, deals with joystick plugging and gamepad
 * buttons itself, and passes everything else to the translator. Poll copies the translator's
 * state, clears the mouse movement, and reads the joystick live, either as a gamepad through
 * ApplyGamepad and StickPointer or as raw axes and buttons. Gamepad buttons become key events for
 * a fixed key range plus the configured action keys, and pressedKeys_ records which key each held
 * button pressed.
 */
#include "platform/SdlInput.h"

#include <algorithm>

#include "platform/ScanCodes.h"

namespace orbane {
namespace {

InputEvent MakeEvent(InputEventKind kind, int code, bool shift, bool ctrl) {
  InputEvent e;
  e.kind = kind;
  e.code = code;
  e.shift = shift;
  e.ctrl = ctrl;
  return e;
}

// Maps an SDL button to its index in mouseButtons; any other button gives -1 and is ignored.
int MouseButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

void SdlEventTranslator::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int code = ScanCodeFromSdl(event.key.keysym.scancode);
      // Keys with no set-1 code change no state and produce no event.
      if (code == 0) return;
      const bool down = event.type == SDL_KEYDOWN;
      // Alt+Enter belongs to the window (full screen or not), as in every game on this desktop.
      if ((code == key::kEnter || code == key::kNumpadEnter) && (event.key.keysym.mod & KMOD_ALT) != 0) {
        if (down && event.key.repeat == 0) ++fullscreenToggles;
        return;
      }
      const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
      const bool ctrl = (event.key.keysym.mod & KMOD_CTRL) != 0;
      keys[code] = down;
      out.push_back(MakeEvent(down ? InputEventKind::kKeyDown : InputEventKind::kKeyUp, code, shift, ctrl));
      // Held keys repeat as further key-downs (event.key.repeat), each with its character.
      if (down) {
        if (const int ch = KeyPressChar(code); ch != 0)
          out.push_back(MakeEvent(InputEventKind::kChar, ch, shift, ctrl));
      }
      return;
    }
    case SDL_TEXTINPUT: {
      // Text events carry no modifiers, so they are taken from the key state built up by earlier
      // key events.
      const bool shift = keys[key::kLeftShift] || keys[key::kRightShift];
      const bool ctrl = keys[key::kLeftCtrl] || keys[key::kRightCtrl];
      for (const char c : TypedCharsFromUtf8(event.text.text))
        out.push_back(MakeEvent(InputEventKind::kChar, static_cast<unsigned char>(c), shift, ctrl));
      return;
    }
    case SDL_MOUSEMOTION:
      // Motion adds up across events until Poll reports it and resets it.
      mouseDx += event.motion.xrel;
      mouseDy += event.motion.yrel;
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const int i = MouseButtonIndex(event.button.button); i >= 0)
        mouseButtons[i] = event.type == SDL_MOUSEBUTTONDOWN;
      return;
    case SDL_QUIT:
      // Closing the last window also posts a quit; the game hears one close per pass.
      if (!closeSent) out.push_back(MakeEvent(InputEventKind::kClose, 0, false, false));
      closeSent = true;
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          if (!closeSent) out.push_back(MakeEvent(InputEventKind::kClose, 0, false, false));
          closeSent = true;
          return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Focus events are reported only when the focus actually changes.
          if (!active) out.push_back(MakeEvent(InputEventKind::kActivate, 1, false, false));
          active = true;
          return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (active) out.push_back(MakeEvent(InputEventKind::kActivate, 0, false, false));
          active = false;
          // Releases may go to the window that took the focus; nothing must stay held.
          keys.fill(false);
          mouseButtons.fill(false);
          return;
        default:
          return;
      }
    default:
      return;
  }
}

SdlInput::SdlInput() {
  // Text input is started only once the video subsystem is up.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && !SDL_IsTextInputActive()) SDL_StartTextInput();
  OpenFirstJoystick();
}

SdlInput::~SdlInput() { CloseJoystick(); }

void SdlInput::SetRelativeMouse(bool on) { SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE); }

// Does nothing while a device is open or the joystick subsystem is down. Each index is tried as a
// gamepad first, then as a raw joystick; the loop ends at the first device that opens.
void SdlInput::OpenFirstJoystick() {
  if (joystick_ != nullptr || SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
  const bool pads = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count && joystick_ == nullptr; ++i) {
    if (pads && SDL_IsGameController(i) == SDL_TRUE) {
      controller_ = SDL_GameControllerOpen(i);
      if (controller_ != nullptr) {
        // This joystick belongs to the controller, which is why CloseJoystick closes only the
        // controller in that case.
        joystick_ = SDL_GameControllerGetJoystick(controller_);
        continue;
      }
    }
    joystick_ = SDL_JoystickOpen(i);
  }
}

void SdlInput::CloseJoystick() {
  if (controller_ != nullptr) SDL_GameControllerClose(controller_);
  else if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
  controller_ = nullptr;
  joystick_ = nullptr;
  // Whatever the pad held goes up with it.
  for (int b = 0; b < kGamepadButtonCount; ++b) {
    translator_.keys[kGamepadKeyBase + b] = false;
    if (pressedKeys_[b] != 0) translator_.keys[pressedKeys_[b]] = false;
  }
  pressedKeys_.fill(0);
}

void SdlInput::GamepadButton(int button, bool down, std::vector<InputEvent>& out) {
  if (button < 0 || button >= kGamepadButtonCount) return;
  auto send = [&](int code) {
    // Code 0 means no key. A key already in the requested state sends nothing, so a repeated down
    // or up produces no duplicate event.
    if (code == 0 || translator_.keys[code] == down) return;
    translator_.keys[code] = down;
    InputEvent e;
    e.kind = down ? InputEventKind::kKeyDown : InputEventKind::kKeyUp;
    e.code = code;
    out.push_back(e);
  };
  send(kGamepadKeyBase + button);
  if (down) {
    pressedKeys_[button] = actionKeys_[button];
    send(pressedKeys_[button]);
  } else {
    // Releases the key stored at press time rather than the current binding, so a change of action
    // keys while the button is held still lets go of the right key.
    send(pressedKeys_[button]);
    pressedKeys_[button] = 0;
  }
}

void SdlInput::PumpEvents(std::vector<InputEvent>& out) {
  translator_.BeginBatch();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // The observer sees every event, including the joystick events handled here.
    if (observer_) observer_(event);
    if (event.type == SDL_JOYDEVICEADDED) {
      OpenFirstJoystick();
    } else if (event.type == SDL_JOYDEVICEREMOVED) {
      // Only the removal of the device that is open matters; unplugging another device changes
      // nothing.
      if (joystick_ != nullptr && SDL_JoystickInstanceID(joystick_) == event.jdevice.which) {
        CloseJoystick();
        OpenFirstJoystick();  // another one may still be plugged in
      }
    } else if (event.type == SDL_CONTROLLERDEVICEREMAPPED) {
      // A mapping that arrived late makes a raw joystick a gamepad.
      if (controller_ == nullptr && joystick_ != nullptr && SDL_JoystickInstanceID(joystick_) == event.cdevice.which) {
        CloseJoystick();
        OpenFirstJoystick();
      }
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
      // Buttons count only from the open controller and only while the window has focus, the same
      // rule Poll applies to the stick.
      if (controller_ != nullptr && translator_.active && SDL_JoystickInstanceID(joystick_) == event.cbutton.which)
        GamepadButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, out);
    } else {
      translator_.Translate(event, out);
    }
  }
}

void SdlInput::Poll(InputState& state) {
  state.keys = translator_.keys;
  state.mouseButtons = translator_.mouseButtons;
  state.mouseDx = translator_.mouseDx;
  state.mouseDy = translator_.mouseDy;
  translator_.mouseDx = 0;
  translator_.mouseDy = 0;

  state.joystickPresent = joystick_ != nullptr && SDL_JoystickGetAttached(joystick_) == SDL_TRUE;
  // Joystick values are cleared before the early return, so a missing device or a window without
  // focus reads centred with no button down.
  state.joyX = state.joyY = state.joyZ = 0;
  state.joyButtons.fill(false);
  const uint32_t now = SDL_GetTicks();
  // Unsigned subtraction gives the right interval even when the tick counter wraps. The tick is
  // updated even on an early return, so the pointer does not receive one long interval when the
  // focus comes back.
  const uint32_t elapsed = now - lastPollTick_;
  lastPollTick_ = now;
  // Like the keyboard, the stick speaks only to the active application.
  if (!state.joystickPresent || !translator_.active) return;
  if (controller_ != nullptr) {
    GamepadSnapshot pad;
    for (int a = 0; a < pad::kAxisCount; ++a)
      pad.axes[a] = SDL_GameControllerGetAxis(controller_, static_cast<SDL_GameControllerAxis>(a));
    for (int b = 0; b < kGamepadButtonCount; ++b)
      pad.buttons[b] = SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(b)) != 0;
    ApplyGamepad(pad, state);
    // The time since the previous Poll goes to pointer_ together with the mouse movement fields
    // already copied.
    pointer_.Move(pad, elapsed, state.mouseDx, state.mouseDy);
    return;
  }
  const int axes = SDL_JoystickNumAxes(joystick_);
  const auto axis = [&](int index, int deadZone) {
    // Axes the device lacks read 0.
    return index < axes ? ScaleJoystickAxis(SDL_JoystickGetAxis(joystick_, index), deadZone) : 0;
  };
  state.joyX = axis(0, kJoyDeadZoneX);
  state.joyY = axis(1, kJoyDeadZoneY);
  state.joyZ = axis(2, kJoyDeadZoneZ);
  // Buttons beyond the size of joyButtons are ignored.
  const int buttons = std::min(SDL_JoystickNumButtons(joystick_), static_cast<int>(state.joyButtons.size()));
  for (int i = 0; i < buttons; ++i) state.joyButtons[i] = SDL_JoystickGetButton(joystick_, i) != 0;
}

}  // namespace orbane
