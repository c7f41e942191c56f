#pragma once
// The key bindings shared by every pilot, the joystick switch and the inertia slider. Keys are PC
// scan codes, the numbers the bindings file stores.
#include <cstdint>

#include "platform/Input.h"

namespace orbane {

struct KeyBindings {
  // "Tail left" swings the tail left, so the nose turns right: it sits on the right arrow.
  uint8_t KeyTailLeft = key::kRight;
  uint8_t KeyTailRight = key::kLeft;
  uint8_t KeyForward = key::kUp;
  uint8_t KeyBackward = key::kDown;
  uint8_t KeyClimb = 0x1E;  // A
  uint8_t KeyDive = 0x2C;   // Z
  uint8_t KeyFirePrimary = key::kLeftCtrl;
  uint8_t KeySpecial = key::kSpace;
  uint8_t KeyRadarZoom = 0x4E;    // keypad +
  uint8_t KeyRadarUnzoom = 0x4A;  // keypad -
  uint8_t KeyBandDown = 0x12;     // E
  uint8_t KeyBandUp = 0x14;       // T
  uint8_t KeyRadioToggle = 0x13;  // R
  uint8_t KeyFireSecondary = key::kLeftShift;
  uint8_t JoystickEnabled = 0;
  // 1..10; the turn rate dies away by its square root when the turn keys are let go.
  int32_t InertiaSetting = 4;
};

// Whether the joystick steers: switched on and one is attached. A switched-on joystick that is
// not there would otherwise leave the helicopter without any steering at all.
inline bool JoystickSteers(const KeyBindings& k, bool joystickPresent) {
  return k.JoystickEnabled != 0 && joystickPresent;
}

}  // namespace orbane
