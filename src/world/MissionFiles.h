#pragma once
// The mission's files: the mission file (".ech": weather, the player's start, the terrain set and
// the map block), the entity files (".ent": entities and checkpoints) and the objectives (".ebj").
// Readers work on bytes already in memory and check every length: a short or malformed file gives
// a GameError naming the file and what was wrong. Writers are for the data builder and the tests.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "entities/Records.h"

namespace orbane {

class GamePaths;
struct WorldLists;

struct MissionWeather {
  uint16_t WeatherFlags = 0;
  float FogDensity = 0;
  float Darkness = 0;
  uint8_t PrecipitationInterval = 0;
  uint8_t LightningChance = 0;
  bool operator==(const MissionWeather&) const = default;
};

// The player's start values; the mission keeps them to rebuild the helicopter after a crash.
struct PlayerStart {
  float Altitude = 0;
  float X = 0, Y = 0;
  float Speed = 0;
  float Heading = 0;
  float Fuel = 500000;
  uint8_t Hits = 0;
  uint8_t SpecialKind = 0;
  WeaponRecord PrimaryWeapon;
  WeaponRecord SecondaryWeapon;
  int16_t MaxHitPoints = 0;
  int16_t HitPoints = 0;
  uint16_t SpecialCount = 0;
  uint32_t PlayerFlags = 0;
  int32_t StartEntityId = 0;  // the entity the helicopter starts standing on; 0 = none
  bool operator==(const PlayerStart&) const = default;
};

struct MissionHeader {
  MissionWeather weather;
  PlayerStart player;
  uint16_t TerrainSet = 1;
  uint16_t TerrainPictureCount = 0;
  uint16_t TileDefCount = 0;
  bool operator==(const MissionHeader&) const = default;
};

constexpr size_t kMissionHeaderSize = 122;  // the map block starts here
constexpr size_t kStoredWeaponSize = 32;
constexpr size_t kEntityBlockFixedSize = 222;  // plus 8 bytes per collision and route point
constexpr size_t kCheckpointRecordSize = 16;

struct MissionFileData {
  MissionHeader header;
  // The map block exactly as stored (sizes and cells), for the terrain's map block reader.
  std::vector<uint8_t> mapBlock;
};

// Bytes past the map block are ignored. The map block must be complete.
MissionFileData ReadMissionFile(const uint8_t* data, size_t size, const std::string& fileName);
std::vector<uint8_t> WriteMissionFile(const MissionHeader& header, const std::vector<uint8_t>& mapBlock);

struct CheckpointRecord {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Radius2 = 0;  // already squared
  uint8_t CheckpointFlags = 0;
  bool operator==(const CheckpointRecord&) const = default;
};

struct EntityFileData {
  // The fields an entity block stores; DrawEntry, ScriptValue, RoofBelow and Blocked stay zero.
  std::vector<TVehicle> entities;
  std::vector<CheckpointRecord> checkpoints;
};

// Bytes after the last checkpoint are ignored.
EntityFileData ReadEntityFile(const uint8_t* data, size_t size, const std::string& fileName);
std::vector<uint8_t> WriteEntityFile(const EntityFileData& file);

// Puts the entities and checkpoints of one entity file into the world as the mission start does:
// each entity made blank with AddEntity, then given the stored fields, its engine sound and
// pictures, the lift over the terrain and its place in the draw list; then the checkpoints.
// A stored route without points becomes a single point at the entity's own position, and a route
// index past the route is taken as 0, so that nothing ever indexes outside the route.
void LoadEntityFile(WorldLists& world, const EntityFileData& file);
// Copies into target the fields an entity block stores.
void ApplyEntityBlock(TVehicle& target, const TVehicle& block);

// One bilingual (Windows-1250) line per objective, as stored.
std::vector<std::string> ParseObjectives(const std::vector<uint8_t>& bytes);
// The objectives of mission m; none when its file does not exist.
std::vector<std::string> ReadObjectivesFile(const GamePaths& paths, int mission);
std::vector<uint8_t> WriteObjectives(const std::vector<std::string>& lines);

std::string MissionFileName(int mission);     // "MISSIONS\Mission" + m + ".ech"
std::string ObjectivesFileName(int mission);  // "MISSIONS\Mission" + m + ".ebj"

}  // namespace orbane
