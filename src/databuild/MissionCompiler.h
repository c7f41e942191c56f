#pragma once
// The mission content compiler: editable JSON sources in content/missions become the game's
// MISSIONS\Mission<m>.ech, .ebj and MISSIONS\Mission<k>.ent files.
//
//   templates.json    named weapons and entity templates (fields by their record names)
//   mission<m>.json   weather, player start, terrain set, map, objectives of mission m
//   entities<k>.json  the entities (a template plus overrides each) and checkpoints of file k
//
// content/missions/README.md describes the source format.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "databuild/MissionRequirements.h"
#include "world/MissionFiles.h"

namespace orbane {

struct EntityTemplates {
  std::map<std::string, WeaponRecord> weapons;
  // Each template resolved against the template it names as its base: its own fields win.
  std::map<std::string, nlohmann::json> templates;
};

// Every error is a GameError that names sourceName and the entry at fault.
EntityTemplates ParseTemplates(const nlohmann::json& source, const std::string& sourceName);
EntityFileData CompileEntityFile(const nlohmann::json& source, const EntityTemplates& templates,
                                 const std::string& sourceName);
TVehicle CompileEntity(const nlohmann::json& entity, const EntityTemplates& templates, const std::string& where);

struct CompiledMission {
  MissionHeader header;
  std::vector<uint8_t> mapBlock;
  std::vector<std::string> objectives;  // Windows-1250 bilingual lines
  std::optional<MissionRequirements> requirements;  // checked against the entity files by BuildMissions
};
CompiledMission CompileMission(const nlohmann::json& source, const EntityTemplates& templates,
                               const std::string& sourceName);


// Compiles every source under content/missions into out/MISSIONS (the terrain sets must already be
// in out). Checks that each mission's entity files exist among the sources, that its start entity
// is in one of them, that it meets its requirements, and that checkpoints stand only in the own
// file of a checkpoint-route mission.
void BuildMissions(const std::filesystem::path& content, const std::filesystem::path& out);

}  // namespace orbane
