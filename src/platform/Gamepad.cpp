/*
 * Turns one SDL pad reading into the game's joystick, keys and mouse button, moves the menu
 * pointer with the left stick, and checks a player's mappings file before SDL sees it.
 * ApplyGamepad only ever sets flags in an InputState, so it can be merged with keyboard and mouse
 * input read the same frame. StickPointer keeps the fractional pixels of each reading for the next
 * call. LoadGamepadMappings reads the file, runs CheckGamepadMappings over the whole text and
 * hands it to SDL only when every line passes, so a file is taken whole or not at all.
 */
#include "platform/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace orbane {
namespace {

// Indexed by SDL button number, in the order of pad::Button; GamepadButtonName reaches it as code
// - kGamepadKeyBase.
constexpr const char* kButtonNames[kGamepadButtonCount] = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "Left stick", "Right stick", "Left shoulder", "Right shoulder",
    "D-pad up", "D-pad down", "D-pad left", "D-pad right"};

// The fields of a mapping that name an input of the device, and so need "b3", "a1", "h0.4", ...
constexpr std::string_view kInputFields[] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad",
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// "b3", "a1", "+a2", "a3~", "h0.4".
bool DeviceInput(std::string_view v) {
  // A leading sign selects half of an axis and a trailing '~' inverts it; both are dropped before
  // the kind letter and number are checked. "b" alone, "h0." and "x3" all fail.
  if (!v.empty() && (v.front() == '+' || v.front() == '-')) v.remove_prefix(1);
  if (!v.empty() && v.back() == '~') v.remove_suffix(1);
  if (v.size() < 2) return false;
  const char kind = v.front();
  v.remove_prefix(1);
  if (kind == 'a' || kind == 'b') return AllDigits(v);
  if (kind != 'h') return false;
  const size_t dot = v.find('.');
  return dot != std::string_view::npos && AllDigits(v.substr(0, dot)) && AllDigits(v.substr(dot + 1));
}

std::string CheckLine(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Only one trailing empty field is dropped; an empty field elsewhere still fails the name:input
  // test below.
  if (!fields.empty() && fields.back().empty()) fields.pop_back();  // a trailing comma is usual
  if (fields.size() < 3) return "a mapping needs a device id, a name and its inputs";
  const std::string_view guid = fields[0];
  // The device id is either the literal "xinput" or exactly 32 hex digits.
  if (guid != "xinput" && (guid.size() != 32 || !std::all_of(guid.begin(), guid.end(), [](unsigned char c) {
                             return std::isxdigit(c) != 0;
                           })))
    return "'" + std::string(guid) + "' is not a device id";
  if (fields[1].empty()) return "the device has no name";
  for (size_t i = 2; i < fields.size(); ++i) {
    const std::string_view f = fields[i];
    const size_t colon = f.find(':');
    if (colon == std::string_view::npos || colon == 0) return "'" + std::string(f) + "' is not name:input";
    std::string_view key = f.substr(0, colon);
    // Output keys may carry a half-axis sign as well ("+leftx:a0"). Keys not in kInputFields, such
    // as "platform:Windows", pass with any value.
    if (!key.empty() && (key.front() == '+' || key.front() == '-')) key.remove_prefix(1);
    const bool input = std::find(std::begin(kInputFields), std::end(kInputFields), key) != std::end(kInputFields);
    if (input && !DeviceInput(f.substr(colon + 1))) return "'" + std::string(f) + "' names no button, axis or hat";
  }
  return {};
}

int Clamp16(int v) { return std::clamp(v, -32768, 32767); }

}  // namespace

std::string GamepadButtonName(int code) {
  return IsGamepadKey(code) ? kButtonNames[code - kGamepadKeyBase] : std::string();
}

void ApplyGamepad(const GamepadSnapshot& pad, InputState& state) {
  using namespace pad;
  state.joystickPresent = true;
  state.joyX = ScaleJoystickAxis(pad.axes[kLeftX], kGamepadDeadZone);
  state.joyY = ScaleJoystickAxis(pad.axes[kLeftY], kGamepadDeadZone);
  // Throttle: the right trigger pushes forward (negative, as a throttle lever pushed away), the
  // left one pulls back; the right stick does both, up being forward.
  const int z = Clamp16(pad.axes[kRightY] + pad.axes[kLeftTrigger] - pad.axes[kRightTrigger]);
  state.joyZ = ScaleJoystickAxis(z, kGamepadDeadZone);
  // Pairs of pad button and joystick button number.
  constexpr std::array<std::pair<int, int>, 4> kJoyButtons = {{{kA, 0}, {kB, 1}, {kX, 2}, {kDpadUp, 3}}};
  for (const auto& [button, joy] : kJoyButtons)
    if (pad.buttons[button]) state.joyButtons[joy] = true;
  for (int b = 0; b < kGamepadButtonCount; ++b)
    if (pad.buttons[b]) state.keys[kGamepadKeyBase + b] = true;
  if (pad.buttons[kA]) state.mouseButtons[0] = true;
}

void StickPointer::Move(const GamepadSnapshot& pad, uint32_t elapsedMs, int& dx, int& dy) {
  // Capped at 100 ms so that a stalled frame does not fling the pointer across the screen.
  const float ms = static_cast<float>(std::min<uint32_t>(elapsedMs, 100));
  auto speed = [](int raw) {
    const float v = ScaleJoystickAxis(raw, kGamepadDeadZone) / 1000.0f;
    // Squaring keeps the sign and gives fine control near the centre: half deflection moves 0.5 *
    // 0.5 * 0.8 = 0.2 px/ms, full deflection 0.8 px/ms, 800 pixels a second.
    return v * std::abs(v) * 0.8f;  // pixels per millisecond
  };
  restX += speed(pad.axes[pad::kLeftX]) * ms;
  restY += speed(pad.axes[pad::kLeftY]) * ms;
  // The cast truncates toward zero, so the remainder keeps the sign: 2.7 moves 2 and keeps 0.7,
  // -1.3 moves -1 and keeps -0.3.
  const int mx = static_cast<int>(restX), my = static_cast<int>(restY);
  restX -= static_cast<float>(mx);
  restY -= static_cast<float>(my);
  dx += mx;
  dy += my;
}

std::string CheckGamepadMappings(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string line;
  // n counts every line, skipped ones included, so the reported number matches the file.
  for (int n = 1; std::getline(in, line); ++n) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    // Leading blanks are skipped before the '#' test and before checking; trailing blanks stay
    // part of the last field.
    if (first == std::string::npos || line[first] == '#') continue;
    if (const std::string why = CheckLine(std::string_view(line).substr(first)); !why.empty())
      return "line " + std::to_string(n) + ": " + why;
  }
  return {};
}

std::string LoadGamepadMappings(const std::filesystem::path& file) {
  std::error_code ec;
  // A missing file, or one whose status cannot be read, is silent: the empty result means no error
  // to report.
  if (!std::filesystem::is_regular_file(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // After rdbuf the stream state tells whether the read failed, in which case nothing is handed to
  // SDL.
  if (!in) return file.string() + ": cannot be read; gamepads use the built-in mappings";
  const std::string all = text.str();
  if (const std::string why = CheckGamepadMappings(all); !why.empty())
    return file.string() + ", " + why + "; the file is ignored";
  // SDL keeps the lines meant for this platform and skips the others.
  if (SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(all.data(), static_cast<int>(all.size())), 1) < 0)
    return file.string() + ": " + SDL_GetError() + "; the file is ignored";
  return {};
}

}  // namespace orbane
