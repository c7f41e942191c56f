#pragma once
// The game's loaders for a file's contents already in memory. Each loader that reads a file hands
// what it read to one of these, so the game and the fuzz targets run the same code, the targets
// without a file per input.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Controls.h"
#include "shell/Pilots.h"
#include "shell/Settings.h"

namespace orbane {

class Game;

// DATA\Settings.dat as ReadSettings reads it; file only names it in the messages.
SettingsState ParseSettings(const std::vector<std::string>& lines, const std::filesystem::path& file);
// The eight lines SaveSettings writes.
std::vector<std::string> SettingsLines(const SettingsState& settings);

// DATA\Controls.dat as ReadControls reads it.
ControlsFile ParseControls(const std::vector<std::string>& lines, const std::filesystem::path& file);

// A pilot's record file: its first kPilotRecordSize bytes (more are ignored); fewer throw GameError
// naming file.
PilotRecord ParsePilotRecord(const std::vector<uint8_t>& bytes, const std::filesystem::path& file);

// A bonus file's bytes packed or unpacked, as UnlockBonus converts them; a file of kBonusSizeLimit
// bytes or more is refused (false) and left as it is.
bool ConvertBonus(std::vector<uint8_t>& bytes);

// A talk file's lines into the talk queue, as LoadTalk queues them; file names it in the messages.
void LoadTalkLines(Game& game, std::vector<std::string> lines, std::string_view file);
// An objectives file's lines, as LoadObjectives loads them.
void LoadObjectiveLines(Game& game, const std::vector<std::string>& lines);
// One radio station's lines put on a band, as a mission start puts them.
void LoadStationLines(Game& game, int band, int32_t mode, const std::vector<std::string>& lines);

}  // namespace orbane
