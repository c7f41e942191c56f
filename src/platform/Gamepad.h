#pragma once
// Gamepads through SDL's game controller layer: any pad SDL knows (its own mapping database, the
// SDL_GAMECONTROLLERCONFIG variable, or a mappings file the player drops into DATA) reads as the
// game's joystick, with the sticks and buttons where a player expects them:
//
//   left stick            joystick X (turn) and Y (pull back to climb, push to dive)
//   right trigger / left  joystick Z: forward / backward (the right stick's up and down as well)
//   A, B, X               joystick buttons 0, 1, 2: primary fire, secondary fire, special move
//   D-pad up              joystick button 3: radar mode
//   every button          also a key of its own (kGamepadKeyBase + SDL button), so that the
//                         controls page can bind any action to it and names it ("A", "Left shoulder")
//   in the menus          the left stick moves the pointer and A clicks
//
// Buttons that stand for a key the game reads (Start for Pause, Back for Escape, Y for the radio)
// come from a table the game hands over each frame, as bindings change on the controls page.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Input.h"

namespace orbane {

// SDL's buttons A .. D-pad right, in SDL's order.
inline constexpr int kGamepadButtonCount = 15;
// Scan codes no keyboard sends; 0xF0 + SDL button number.
inline constexpr int kGamepadKeyBase = 0xF0;
namespace pad {
enum Button { kA, kB, kX, kY, kBack, kGuide, kStart, kLeftStick, kRightStick, kLeftShoulder, kRightShoulder,
              kDpadUp, kDpadDown, kDpadLeft, kDpadRight };
enum Axis { kLeftX, kLeftY, kRightX, kRightY, kLeftTrigger, kRightTrigger, kAxisCount };
}  // namespace pad

inline constexpr bool IsGamepadKey(int code) { return code >= kGamepadKeyBase && code < kGamepadKeyBase + kGamepadButtonCount; }
// "A", "Left shoulder", ...; empty for a code that is no gamepad button.
std::string GamepadButtonName(int code);

// The scan code each button also presses (0: none), by SDL button.
using GamepadActionKeys = std::array<uint8_t, kGamepadButtonCount>;

// One reading of a pad, in SDL's units (sticks -32768..32767, triggers 0..32767).
struct GamepadSnapshot {
  std::array<int, pad::kAxisCount> axes{};
  std::array<bool, kGamepadButtonCount> buttons{};
};

// Dead zone of both sticks, in the joystick's -1000..1000: pads rest a little off centre.
inline constexpr int kGamepadDeadZone = 240;

// The pad as the game's joystick: axes, buttons 0..3, the keys of its buttons and A as the left
// mouse button. Adds to what state already holds (keys and buttons are only ever set).
void ApplyGamepad(const GamepadSnapshot& pad, InputState& state);

// The left stick as pointer movement: full deflection crosses an 800-pixel screen in about a
// second, gently near the centre. Carries the fractions over from one reading to the next.
struct StickPointer {
  float restX = 0, restY = 0;
  void Move(const GamepadSnapshot& pad, uint32_t elapsedMs, int& dx, int& dy);
};

// The player's mappings, in SDL's text format (one pad a line, as SDL_GAMECONTROLLERCONFIG holds).
inline constexpr const char* kGamepadMappingsFile = "DATA\\gamecontrollerdb.txt";

// Checks a mappings file line by line ("GUID,name,a:b0,leftx:a0,..."; blank lines and lines
// starting with # are skipped). Empty when every line is a mapping, else "line N: why".
std::string CheckGamepadMappings(std::string_view text);
// Hands a mappings file to SDL's game controller layer (after SDL_INIT_GAMECONTROLLER). A missing
// file is no error. A malformed one is ignored whole; the result is then one line saying why.
std::string LoadGamepadMappings(const std::filesystem::path& file);

}  // namespace orbane
