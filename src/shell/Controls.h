#pragma once
// The key bindings shared by every pilot, the joystick switch and the inertia slider, and
// DATA\Controls.dat that keeps them. Keys are PC scan codes, the numbers the bindings file stores.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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
  // The radio keys stay off L, N and R, which the lights, night vision and radar mode own.
  uint8_t KeyBandDown = 0x33;     // ,
  uint8_t KeyBandUp = 0x34;       // .
  uint8_t KeyRadioToggle = 0x32;  // M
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

// One key binding item of the controls page, in the order of lines 2 to 15 of the file. The three
// radio items keep the captions the page has always shown beside them, although line 12 steps the
// band down, line 13 up and line 14 switches the radio.
struct KeyBindingItem {
  int menuId;
  const char* caption;  // bilingual
  uint8_t KeyBindings::*key;
};
extern const std::array<KeyBindingItem, 14> kKeyBindingItems;

// Everything DATA\Controls.dat holds: the bindings and the highest mission any pilot reached here.
struct ControlsFile {
  uint8_t HighestMission = 1;
  KeyBindings keys;
};

// Reads the 17 lines. A missing file, a missing line or a line other than the joystick switch that
// is not a decimal integer throws GameError naming the file and the line, as does a scan code outside
// 0..255. The highest mission is kept within 0..255 and the inertia within 1..10, as the flight
// model takes its square root.
ControlsFile ReadControls(const std::filesystem::path& file);
// The 17 lines for these values (the joystick switch as "1" or "0").
std::vector<std::string> ControlsLines(const KeyBindings& keys, uint8_t highestMission);
void SaveControls(const std::filesystem::path& file, const KeyBindings& keys, uint8_t highestMission);

// Which keys a binding may take: every scan code 1..255 but Escape, which cancels the capture.
// Nothing stops two actions sharing a key, and Pause binds like any other.
bool CanBindKey(int scanCode);

enum class KeyCaptureResult { kWaiting, kCancelled, kBound };
struct KeyCapture {
  KeyCaptureResult result = KeyCaptureResult::kWaiting;
  uint8_t code = 0;  // the key bound (kBound only)
};
// One frame of an open key binding item: the lowest scan code down decides. Escape cancels and
// leaves the binding as it was; any other key is stored in it. Either closes the item; the caller
// then stamps PauseKeyTick (and the Escape stamp on a cancel) and plays "Klik1" on a binding.
KeyCapture CaptureKey(const std::array<bool, 256>& keysDown, uint8_t& binding);

}  // namespace orbane
