#pragma once
// Keyboard, mouse and joystick as the game reads them: keys by their PC scan codes (the numbers the
// key bindings file stores), mouse movement as deltas, the first joystick's axes in -1000..1000,
// and window events (keys, typed characters, the close button) delivered in the message pass.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbane {

// Scan codes the game itself names (the rest come from the bindings file).
namespace key {
constexpr int kEscape = 0x01;
constexpr int k1 = 0x02;
constexpr int kBackspace = 0x0E;
constexpr int kTab = 0x0F;
constexpr int kEnter = 0x1C;
constexpr int kLeftCtrl = 0x1D;
constexpr int kB = 0x30;
constexpr int kLeftShift = 0x2A;
constexpr int kRightShift = 0x36;
constexpr int kSpace = 0x39;
constexpr int kF1 = 0x3B;
constexpr int kPause = 0xC5;
constexpr int kNumpad7 = 0x47;
constexpr int kNumpad8 = 0x48;
constexpr int kNumpad9 = 0x49;
constexpr int kNumpad4 = 0x4B;
constexpr int kNumpad5 = 0x4C;
constexpr int kNumpad6 = 0x4D;
constexpr int kNumpad1 = 0x4F;
constexpr int kNumpad2 = 0x50;
constexpr int kNumpad3 = 0x51;
constexpr int kNumpadEnter = 0x9C;
constexpr int kRightCtrl = 0x9D;
constexpr int kUp = 0xC8;
constexpr int kLeft = 0xCB;
constexpr int kRight = 0xCD;
constexpr int kDown = 0xD0;
constexpr int kDelete = 0xD3;
}  // namespace key

enum class InputEventKind {
  kKeyDown,   // code: scan code
  kKeyUp,     // code: scan code
  kChar,      // code: Windows-1250 byte of a typed character
  kClose,     // the window's close button
  kActivate,  // code: 1 the game became the active application, 0 it lost that
  kPointAt,   // code: a menu item's id; scripts put the game's pointer on its centre (no device sends it)
};

struct InputEvent {
  InputEventKind kind = InputEventKind::kKeyDown;
  int code = 0;
  bool shift = false;
  bool ctrl = false;
  bool operator==(const InputEvent&) const = default;
};

// What a poll of the devices sees.
struct InputState {
  std::array<bool, 256> keys{};          // by scan code
  int mouseDx = 0;                       // movement since the previous poll
  int mouseDy = 0;
  std::array<bool, 3> mouseButtons{};    // left, right, middle
  bool joystickPresent = false;
  int joyX = 0;                          // -1000..1000, after the dead zones
  int joyY = 0;
  int joyZ = 0;
  std::array<bool, 128> joyButtons{};
  bool operator==(const InputState&) const = default;
};

class InputDevice {
 public:
  virtual ~InputDevice() = default;
  // The message pass: hands over the window events that arrived since the last call.
  virtual void PumpEvents(std::vector<InputEvent>& out) = 0;
  // Reads the devices into state; the mouse movement is what accumulated since the last poll.
  virtual void Poll(InputState& state) = 0;
  // Whether the game is the active application (the window has the focus).
  virtual bool IsActive() const = 0;
  // The key each gamepad button also presses from now on, by SDL button number (0: none); devices
  // without gamepads ignore it.
  virtual void SetGamepadActionKeys(const std::array<uint8_t, 15>& keys) { (void)keys; }
};

// The joystick's dead zones on the axes X, Y and Z, in the -1000..1000 range.
constexpr int kJoyDeadZoneX = 0;
constexpr int kJoyDeadZoneY = 50;
constexpr int kJoyDeadZoneZ = 5;
// Maps a raw axis value (-32768..32767) to -1000..1000 with a dead zone around the centre.
// Outside the dead zone the rest of the travel is stretched back over the whole range, so the
// value grows smoothly from 0 at the zone's edge to +-1000 at the stops.
int ScaleJoystickAxis(int raw, int deadZone);

// The character a key-press handler sees for keys that type a control character (Backspace 8,
// Enter and keypad Enter 13), or 0. Every input device sends it as a kChar right after the key's
// kKeyDown, repeats included.
int KeyPressChar(int scanCode);

// Typed text (UTF-8) as the Windows-1250 bytes the game keeps. Characters the code page cannot
// hold, control characters and malformed bytes are dropped: a key the game cannot show should not
// arrive as some other character.
std::string TypedCharsFromUtf8(std::string_view utf8);

}  // namespace orbane
