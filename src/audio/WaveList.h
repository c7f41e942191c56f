#pragma once
// The game's 58 sound effects in list order. Positions 0 to 48 are fixed: code and data tables
// (the engine sound slots, the gun sound table) refer to those items by position.
#include <array>
#include <string>
#include <string_view>

#include "platform/Files.h"
#include "platform/SoundDevice.h"

namespace orbane {

struct WaveListEntry {
  int position;
  std::string_view name;
  bool looped;
  int maxCount;  // one-shot items: most voices at once, 0 = unlimited
};

inline constexpr int kWaveCount = 58;

const std::array<WaveListEntry, kWaveCount>& WaveListTable();

// "SOUNDS\<name>.wav": where an item's recording lives in the game's tree.
std::string WaveFileName(std::string_view name);

// Defines all items in the device and loads each recording. An item whose file is missing or
// unusable stays silent; the result is then one message naming them, else it is empty.
std::string LoadWaveList(SoundDevice& device, const GamePaths& paths);

// The two halves of LoadWaveList: reading and decoding every recording (no device needed, so any
// thread may do it, e.g. while the window opens), then handing them to the device.
struct DecodedWaveList {
  std::array<WaveData, kWaveCount> waves;
  std::array<bool, kWaveCount> usable{};
};
DecodedWaveList DecodeWaveList(const GamePaths& paths);
std::string InstallWaveList(SoundDevice& device, DecodedWaveList decoded);

}  // namespace orbane
