// Every shipped replay (tests/replays/mission*.txt) played headless as the runner plays it: per
// mission, the CPU time of the mission start and the mean and worst CPU time of a frame (the
// frame loop's own thread; the music's worker is not counted).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "pilot/BuildPaths.h"
#include "pilot/Replays.h"
#include "shell/HeadlessRun.h"
#include "world/MissionStart.h"

namespace orbane {
namespace {
namespace fs = std::filesystem;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_Replay(benchmark::State& state, const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const pilot::Replay replay = pilot::ParseReplay(text.str(), file.string());
  double start = 0, total = 0, worst = 0;
  uint64_t frames = 0, worstFrame = 0;
  int outcome = 0;
  for (auto _ : state) {
    const pilot::ScratchTree tree(ORBANE_GAME_DIR);
    HeadlessRunOptions o;
    o.root = tree.path();
    o.seed = replay.seed;
    o.script = replay.script;
    HeadlessRun run(o);  // started up; the mission itself starts below, as the runner starts it
    double t0 = ThreadCpuMs();
    StartMise(run.game(), replay.mission);
    start = ThreadCpuMs() - t0;
    const uint64_t last = run.input().LastScheduledFrame() + 1;
    total = worst = 0;
    frames = worstFrame = 0;
    while (run.frame() < last) {
      t0 = ThreadCpuMs();
      if (!run.Frame()) break;
      const double spent = ThreadCpuMs() - t0;
      total += spent;
      if (spent > worst) {
        worst = spent;
        worstFrame = frames;
      }
      ++frames;
    }
    outcome = run.game().mission.MissionOutcome;
  }
  state.counters["start_ms"] = start;
  state.counters["frame_mean_ms"] = frames != 0 ? total / static_cast<double>(frames) : 0.0;
  state.counters["frame_worst_ms"] = worst;
  // Counted from the mission start, so that a spike can be found again in the replay.
  state.counters["worst_frame"] = static_cast<double>(worstFrame);
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["won"] = outcome == 1 ? 1 : 0;
}

// One benchmark per replay in the folder, so that a replay dropped in is measured too.
[[maybe_unused]] const bool kRegistered = [] {
  std::vector<std::pair<int, fs::path>> replays;
  const std::regex name(R"(mission([0-9]+)\.txt)");
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(ORBANE_REPLAY_DIR, ec)) {
    std::smatch m;
    const std::string file = e.path().filename().string();
    if (std::regex_match(file, m, name)) replays.emplace_back(std::stoi(m[1]), e.path());
  }
  std::sort(replays.begin(), replays.end());
  for (const auto& [mission, path] : replays)
    benchmark::RegisterBenchmark(("BM_Replay/mission" + std::to_string(mission)).c_str(), BM_Replay, path)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace orbane
