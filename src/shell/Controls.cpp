#include "shell/Controls.h"

#include <algorithm>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/FileContents.h"

namespace orbane {

// Menu ids run 24 to 38 without 35's neighbour 34. The order of entries sets the file lines, so
// reordering them would move every stored key.
const std::array<KeyBindingItem, 14> kKeyBindingItems = {{
    {24, "Tail left|Ocas doleva", &KeyBindings::KeyTailLeft},
    {25, "Tail right|Ocas doprava", &KeyBindings::KeyTailRight},
    {26, "Fly forward|Dopředu", &KeyBindings::KeyForward},
    {27, "Fly backward|Dozadu", &KeyBindings::KeyBackward},
    {28, "Climb|Stoupat", &KeyBindings::KeyClimb},
    {29, "Dive|Klesat", &KeyBindings::KeyDive},
    {30, "Fire primary|Primár. střelba", &KeyBindings::KeyFirePrimary},
    {31, "Special move|Speciální akce", &KeyBindings::KeySpecial},
    {32, "Radar zoom|Radar přiblížit", &KeyBindings::KeyRadarZoom},
    {33, "Radar unzoom|Radar oddálit", &KeyBindings::KeyRadarUnzoom},
    {35, "Radio on / off|Rádio zap / vyp", &KeyBindings::KeyBandDown},
    {36, "Next band|Další stanice", &KeyBindings::KeyBandUp},
    {37, "Previous band|Předchozí stanice", &KeyBindings::KeyRadioToggle},
    {38, "Fire secondary|Sekundár. střelba", &KeyBindings::KeyFireSecondary},
}};

namespace {
// One mission line, fourteen key lines, the joystick line and the inertia line.
constexpr int kControlsLines = 17;
}  // namespace

ControlsFile ReadControls(const std::filesystem::path& file) { return ParseControls(ReadTextLines(file), file); }

ControlsFile ParseControls(const std::vector<std::string>& lines, const std::filesystem::path& file) {
  // Line numbers are counted from 1. A file shorter than the requested line throws, and extra
  // lines past 17 are ignored.
  auto line = [&](int n) -> const std::string& {
    if (static_cast<size_t>(n) > lines.size())
      throw GameError(file.string() + ", line " + std::to_string(n) + ": missing (the file needs 17 lines)");
    return lines[static_cast<size_t>(n - 1)];
  };
  auto number = [&](int n) { return ParseDecimalLine(line(n), file, n); };
  ControlsFile c;
  // A mission count past what a byte holds still means "everything reached"; it must not wrap
  // round to the first missions.
  c.HighestMission = static_cast<uint8_t>(std::clamp(number(1), 0, 255));
  int n = 2;
  for (const KeyBindingItem& item : kKeyBindingItems) {
    // A number outside the byte is no key at all; the low byte would bind some unrelated key.
    const int code = number(n);
    if (code < 0 || code > 255)
      throw GameError(file.string() + ", line " + std::to_string(n) + ": " + std::to_string(code) +
                      " is not a key (scan codes are 0 to 255)");
    c.keys.*item.key = static_cast<uint8_t>(code);
    ++n;
  }
  // The joystick line is compared as text rather than parsed. Exactly "0" means off; anything
  // else, even a blank line, means on.
  c.keys.JoystickEnabled = line(16) == "0" ? 0 : 1;
  // A value below 1 would give the flight model the square root of a negative number.
  c.keys.InertiaSetting = std::clamp(number(kControlsLines), 1, 10);
  return c;
}

std::vector<std::string> ControlsLines(const KeyBindings& keys, uint8_t highestMission) {
  std::vector<std::string> lines;
  lines.push_back(std::to_string(highestMission));
  for (const KeyBindingItem& item : kKeyBindingItems) lines.push_back(std::to_string(keys.*item.key));
  lines.push_back(keys.JoystickEnabled != 0 ? "1" : "0");
  lines.push_back(std::to_string(keys.InertiaSetting));
  return lines;
}

void SaveControls(const std::filesystem::path& file, const KeyBindings& keys, uint8_t highestMission) {
  WriteTextLines(file, ControlsLines(keys, highestMission));
}

// Codes 0 and 1 are refused; CaptureKey treats a held 1 as a cancel.
bool CanBindKey(int scanCode) { return scanCode >= 2 && scanCode <= 255; }

KeyCapture CaptureKey(const std::array<bool, 256>& keysDown, uint8_t& binding) {
  // The scan starts at 1, so code 0 is never read. With Escape (1) and A (0x1E) both down, Escape
  // wins and the capture cancels.
  for (int code = 1; code <= 255; ++code) {
    if (!keysDown[static_cast<size_t>(code)]) continue;
    if (!CanBindKey(code)) return {KeyCaptureResult::kCancelled, 0};
    binding = static_cast<uint8_t>(code);
    return {KeyCaptureResult::kBound, binding};
  }
  // With no key down the result stays kWaiting and the binding is untouched.
  return {};
}

}  // namespace orbane
