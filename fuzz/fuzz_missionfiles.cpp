// Feeds arbitrary bytes to the mission file and entity file readers. The first byte chooses the
// reader; whatever reads must write and read back to the same thing, and its entities must go
// into a world and out again without trouble.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "entities/WorldLists.h"
#include "platform/Errors.h"
#include "platform/Random.h"
#include "world/MissionFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  if (size < 1) return 0;
  const uint8_t choice = data[0];
  ++data;
  --size;
  try {
    if (choice & 1) {
      const MissionFileData m = ReadMissionFile(data, size, "fuzz.ech");
      const std::vector<uint8_t> bytes = WriteMissionFile(m.header, m.mapBlock);
      const MissionFileData again = ReadMissionFile(bytes.data(), bytes.size(), "again.ech");
      if (again.mapBlock != m.mapBlock || WriteMissionFile(again.header, again.mapBlock) != bytes) std::abort();
    } else {
      const EntityFileData f = ReadEntityFile(data, size, "fuzz.ent");
      const std::vector<uint8_t> bytes = WriteEntityFile(f);
      const EntityFileData again = ReadEntityFile(bytes.data(), bytes.size(), "again.ent");
      if (WriteEntityFile(again) != bytes) std::abort();
      WorldLists world;
      Random random(1);
      world.services.random = &random;
      world.services.terrainHeight = [](int32_t x, int32_t y) { return static_cast<int>((x ^ y) & 1023); };
      world.services.currentTick = [] { return 4000000000u; };
      LoadEntityFile(world, f);
      // Scripts re-create entities from loaded ones; that path must hold for any stored values.
      for (SVehicle* e : world.entityList) {
        if (e->Checkpoints.empty() || e->CheckpointIndex >= e->Checkpoints.size()) std::abort();
      }
      if (!f.entities.empty()) AddEntity(world, f.entities.front());
      world.entityList.Walk([&](SVehicle* e) { RemoveEntity(world, e); });
    }
  } catch (const GameError&) {
  }
  return 0;
}
