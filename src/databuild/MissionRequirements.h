#pragma once
// What a mission's rules need from its content, written next to its sources as the
// "requirements" object of mission<m>.json, and checked by the data builder once every entity file
// is compiled: a designer who edits a map or an entity file learns at once what the rules need.
// content/missions/README.md describes the object.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/MissionFiles.h"

namespace orbane {

struct TerrainState;

struct MissionRequirements {
  std::map<int32_t, std::string> ids;      // Id -> the role the rules give it
  std::map<int32_t, std::string> freeIds;  // Ids rule spawns request
  std::vector<int32_t> pads;               // Ids the rules test through LandedOnId
  std::optional<int32_t> scoreAtLeast;     // a MissionScore threshold the rules win on
  // Weather values the rules use as counters: exact start values, values to avoid, and bits off.
  std::map<std::string, double> weatherIs;
  std::map<std::string, double> weatherIsNot;
  uint16_t weatherFlagsOff = 0;
  // Boxes where the rules want the helicopter down on plain ground (LandedOnId -1): bare level land.
  struct GroundZone {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::string what;
  };
  std::vector<GroundZone> groundZones;
  // A point the helicopter must start near (the cable's newest pivot: farther off, it rips at once).
  struct StartNear {
    int32_t x = 0, y = 0, radius = 0;
    std::string what;
  };
  std::optional<StartNear> startWithin;
  // Pictures the rules read as a role of their own: no entity of the mission's files may carry them.
  std::map<int32_t, std::string> freeGraphics;
};

// Throws GameError naming `where` and the entry at fault.
MissionRequirements ParseRequirements(const nlohmann::json& source, const std::string& where);

// The content one mission reads: its header and map, and its entity files in load order.
struct MissionContent {
  int mission = 0;
  std::string source;  // the mission's source file, for messages
  const MissionHeader* header = nullptr;
  const TerrainState* terrain = nullptr;  // the map with its tile definitions; null: pads unchecked
  struct File {
    int number = 0;
    std::string source;
    const EntityFileData* data = nullptr;
  };
  std::vector<File> files;
};

// Throws GameError naming the mission, the file and the requirement that is not met.
void CheckRequirements(const MissionContent& content, const MissionRequirements& requirements);

// Checkpoints belong only to the file a checkpoint-route mission (1, 2, 18, 34) owns: a file that
// carries any must be read by that one mission alone. `readers` lists, per entity file, every
// mission that reads it. Throws GameError naming the file.
void CheckCheckpointFiles(const std::map<int, const EntityFileData*>& files, const std::map<int, std::string>& sources,
                          const std::map<int, std::vector<int>>& readers);

}  // namespace orbane
