// The ground queries that every moving thing asks several times a frame, and the data build of the
// terrain sets.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "databuild/TerrainSets.h"
#include "world/Terrain.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

// A 64 x 64 map of tiles with varied heights and water marks.
std::unique_ptr<TerrainState> MakeGround() {
  auto t = std::make_unique<TerrainState>();
  t->MapSizeX = t->MapSizeY = 64;
  t->TileDefCount = 16;
  uint32_t n = 7;
  for (int d = 1; d <= 16; ++d)
    for (auto& v : t->TileDefs[static_cast<size_t>(d)].vertices) {
      n = n * 1664525u + 1013904223u;
      v.height = static_cast<uint16_t>(n >> 22);
      v.kind = static_cast<uint8_t>((n >> 12) % 3);
    }
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y) t->SetCell(x, y, 1, static_cast<uint8_t>(1 + (x * 7 + y * 3) % 16));
  return t;
}

void BM_TerrainHeight(benchmark::State& state) {
  auto t = MakeGround();
  int32_t x = 1234, y = 5678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TerrainHeightAt(*t, x, y));
    x = (x + 137) % 25600;
    y = (y + 71) % 25600;
  }
}
BENCHMARK(BM_TerrainHeight);

void BM_TerrainClass(benchmark::State& state) {
  auto t = MakeGround();
  int32_t x = 1234, y = 5678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TerrainClassAt(*t, x, y));
    x = (x + 137) % 25600;
    y = (y + 71) % 25600;
  }
}
BENCHMARK(BM_TerrainClass);

// Every terrain set drawn and written, as the data build does it.
void BM_BuildTerrainSets(benchmark::State& state) {
  fs::path out = fs::temp_directory_path() / ("orbane-bench-terrain-" + std::to_string(getpid()));
  fs::path content = fs::path(__FILE__).parent_path().parent_path() / "content";
  for (auto _ : state) BuildTerrainSets(content, out);
  fs::remove_all(out);
}
BENCHMARK(BM_BuildTerrainSets)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace orbane
