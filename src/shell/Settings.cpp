#include "shell/Settings.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/FileContents.h"

namespace orbane {

SettingsState ReadSettings(const std::filesystem::path& file) { return ParseSettings(ReadTextLines(file), file); }

SettingsState ParseSettings(const std::vector<std::string>& lines, const std::filesystem::path& file) {
  auto line = [&](int n) -> const std::string& {
    if (static_cast<size_t>(n) > lines.size())
      throw GameError(file.string() + ", line " + std::to_string(n) + ": missing (the file needs 8 lines)");
    return lines[static_cast<size_t>(n - 1)];
  };
  auto number = [&](int n) { return ParseDecimalLine(line(n), file, n); };
  SettingsState s;
  // The game writes "1", the title screen; a state it does not have would show nothing at all.
  const int initial = number(1);
  s.InitialState = static_cast<uint8_t>(initial >= 1 && initial <= 4 ? initial : 1);
  s.ScreenWidth = number(2);
  s.ScreenHeight = number(3);
  // Anything but "16" means 32-bit colour.
  s.ColorDepth = line(4) == "16" ? 16 : 32;
  // The game never writes values outside these ranges; clamping the whole value (not its low
  // byte, which would turn 257 into 1) keeps every table index valid and near what was meant.
  s.EffectsVolumeRow = static_cast<uint8_t>(std::clamp(number(5), 1, 10));
  s.MusicVolumeRow = static_cast<uint8_t>(std::clamp(number(6), 1, 10));
  s.GameSpeed = static_cast<uint8_t>(std::clamp(number(7), 1, 6));
  s.Language = number(8) == 2 ? 2 : 1;
  // A size no window can have would leave nothing to draw on.
  if (s.ScreenWidth < 320 || s.ScreenWidth > 8192 || s.ScreenHeight < 240 || s.ScreenHeight > 8192)
    throw GameError(file.string() + ": display size " + std::to_string(s.ScreenWidth) + " x " +
                    std::to_string(s.ScreenHeight) + " is not usable");
  s.ResolutionIndex = ResolutionRowFor(s.ScreenWidth, s.ColorDepth, 4);
  return s;
}

int ResolutionRowFor(int width, int depth, int current) {
  const int bit = depth == 16 ? 0 : 1;
  switch (width) {
    case 640: return 1 + bit;
    case 800: return 3 + bit;
    case 1024: return 5 + bit;
    case 1280: return 7 + bit;
    default: return current;
  }
}

void SaveSettings(const std::filesystem::path& file, const SettingsState& s) { WriteTextLines(file, SettingsLines(s)); }

std::vector<std::string> SettingsLines(const SettingsState& s) {
  const DisplayModeRow& mode = kDisplayModes[static_cast<size_t>(std::clamp(s.ResolutionIndex, 1, 8) - 1)];
  return {"1", std::to_string(mode.width), std::to_string(mode.height), std::to_string(mode.depth),
          std::to_string(s.EffectsVolumeRow), std::to_string(s.MusicVolumeRow),
          std::to_string(s.GameSpeed), std::to_string(s.Language)};
}

float GameSpeedFactor(uint8_t gameSpeed) { return SpeedTable[std::clamp<size_t>(gameSpeed, 1, 6)]; }

}  // namespace orbane
