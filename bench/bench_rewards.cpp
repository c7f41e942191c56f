// The encyclopedia export a won mission runs when the installation reaches a new highest mission:
// eight sources read and eight pages rewritten through temporary files.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "databuild/TextData.h"
#include "pilot/BuildPaths.h"
#include "platform/Files.h"
#include "shell/Rewards.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

void BM_ExportEncyclopedia(benchmark::State& state) {
  const fs::path root = fs::temp_directory_path() / "orbane-bench-encyclopedia";
  fs::remove_all(root);
  fs::create_directories(root / "DATA");
  BuildTextData(ORBANE_CONTENT_DIR, root);
  const GamePaths paths(root);
  const int mission = static_cast<int>(state.range(0));
  for (auto _ : state) ExportEncyclopedia(paths, mission);
  fs::remove_all(root);
}
// Mission 1 (the shortest pages) and mission 26 (every entry).
BENCHMARK(BM_ExportEncyclopedia)->Arg(1)->Arg(26)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbane
