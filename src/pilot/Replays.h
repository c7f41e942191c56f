#pragma once
// Replays: the test pilot's winning run of a mission, written as an input script that
// `orbane --headless --mission N --seed 1 --input FILE` plays back to the same win. The script's
// `#` header names the mission, the seed and the awards the run earned; its last line comes a
// second after the win, before the game would leave to the menus, so the runner (which stops
// after the script's last line) ends with the mission won.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ScriptedInput.h"

namespace orbane::pilot {

struct Replay {
  int mission = 0;
  uint32_t seed = 1;
  std::vector<int> awards;  // every award held at the end, ascending
  uint32_t missionTime = 0; // when the mission was won
  std::vector<ScheduledAction> script;
};

// Flies the mission's plan from the runner's start over the game tree at root, recording, and
// plays the recording back in a fresh game to prove it wins the same. Throws PilotError when the
// mission has no plan, the plan does not win, or the playback differs.
Replay RecordReplay(const std::filesystem::path& root, int mission);

// The replay file: the header, then one script line an event.
std::string FormatReplay(const Replay& replay);
// The header's mission, seed and awards, and the script (GameError for a malformed file).
Replay ParseReplay(std::string_view text, const std::string& sourceName);

// A scratch game tree for runs that must not touch the player's files: the folders a run writes
// (DATA, Bonus, HTML) are copied, everything else is linked. Removed with the object. With kOpenCampaign its one pilot has every
// mission open (for runs that start from the menus).
class ScratchTree {
 public:
  enum Roster { kAsBuilt, kOpenCampaign };
  explicit ScratchTree(const std::filesystem::path& root, Roster roster = kAsBuilt);
  ~ScratchTree();
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace orbane::pilot
