#pragma once
// DATA\Settings.dat: eight lines, one value each.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace orbane {

struct SettingsState {
  uint8_t InitialState = 1;
  int ScreenWidth = 800;
  int ScreenHeight = 600;
  int ColorDepth = 32;            // 16 or 32
  uint8_t EffectsVolumeRow = 1;   // 1 loudest .. 10 silent
  uint8_t MusicVolumeRow = 5;
  uint8_t GameSpeed = 3;          // 1..6, index into SpeedTable
  uint8_t Language = 1;           // 2 Czech, anything else English
  int ResolutionIndex = 4;        // the selected row of the resolution list (1..8)
};

constexpr std::array<float, 7> SpeedTable = {0.0f, 0.25f, 0.625f, 1.0f, 1.25f, 1.5f, 1.75f};  // 1-based

struct DisplayModeRow {
  const char* text;
  int width, height, depth;
};
constexpr std::array<DisplayModeRow, 8> kDisplayModes = {{
    {"640 x 480, 16b", 640, 480, 16},
    {"640 x 480, 32b", 640, 480, 32},
    {"800 x 600, 16b", 800, 600, 16},
    {"800 x 600, 32b", 800, 600, 32},
    {"1024 x 768, 16b", 1024, 768, 16},
    {"1024 x 768, 32b", 1024, 768, 32},
    {"1280 x 960, 16b", 1280, 960, 16},
    {"1280 x 960, 32b", 1280, 960, 32},
}};

constexpr std::array<const char*, 6> kGameSpeedNames = {
    "Glacier|Ledovec", "Tide|Příliv", "Breeze (default)|Vánek (základní)",
    "Flood|Povodeň",   "Hurricane|Hurikán", "Lightning|Blesk"};

// Reads the file. A missing file or a line that is not a decimal integer throws GameError naming
// the file and line; values outside their ranges are clamped into them (never wrapped), a start
// state the game does not have starts at the title and a language other than 2 is English (1).
SettingsState ReadSettings(const std::filesystem::path& file);
// Rewrites the file from the values (lines 2 to 4 from the resolution row).
void SaveSettings(const std::filesystem::path& file, const SettingsState& settings);
// The resolution row a width selects (16- or 32-bit by depth); other widths keep current.
int ResolutionRowFor(int width, int depth, int current);
float GameSpeedFactor(uint8_t gameSpeed);

}  // namespace orbane
