// The mission start over a map of the largest size, and the data build of the whole tree.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "databuild/DataBuild.h"
#include "platform/Files.h"
#include "platform/ScriptedInput.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/HeadlessRig.h"
#include "world/MissionFiles.h"
#include "world/MissionStart.h"
#include "world/Terrain.h"

namespace orbane {
namespace {
namespace fs = std::filesystem;

// A copy of the built tree whose mission 1 has a 255 x 255 map.
fs::path LargeMapTree() {
  static fs::path root;
  if (!root.empty()) return root;
  root = fs::temp_directory_path() / ("orbane-bench-" + std::to_string(std::random_device{}()));
  fs::copy(ORBANE_GAME_DIR, root, fs::copy_options::recursive);
  const std::vector<uint8_t> old = ReadBinaryFile(root / "MISSIONS" / "Mission1.ech");
  MissionFileData mission = ReadMissionFile(old.data(), old.size(), "Mission1.ech");
  TileMapData map;
  map.sizeX = map.sizeY = 255;
  map.cells.assign(255 * 255, {1, 1});
  WriteBinaryFile(root / "MISSIONS" / "Mission1.ech", WriteMissionFile(mission.header, EncodeMapBlock(map)));
  return root;
}

void BM_MissionStartOfA255x255Map(benchmark::State& state) {
  const fs::path root = LargeMapTree();
  HeadlessRig rig;
  Game game(rig.MakePlatform(root));
  StartUp(game);
  for (auto _ : state) {
    StartMise(game, 1);
    benchmark::DoNotOptimize(game.terrain.MapSizeX);
  }
}
BENCHMARK(BM_MissionStartOfA255x255Map)->Unit(benchmark::kMillisecond);

void BM_DataBuildOfTheWholeTree(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / ("orbane-bench-tree-" + std::to_string(std::random_device{}()));
  for (auto _ : state) BuildGameData(ORBANE_CONTENT_DIR, out);
  fs::remove_all(out);
}
BENCHMARK(BM_DataBuildOfTheWholeTree)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace orbane
