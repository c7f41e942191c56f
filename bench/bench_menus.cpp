// The menus' frame headless, and reading a long diary into the text list.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "pilot/BuildPaths.h"
#include "shell/Briefings.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/HeadlessRig.h"
#include "shell/Menus.h"

namespace orbane {
namespace {
namespace fs = std::filesystem;

// A copy of the built tree whose pilot has the whole campaign and whose diary has 27 long sections.
struct MenusTree {
  MenusTree() {
    std::random_device rd;
    // A random suffix keeps runs from colliding in the temporary directory.
    root = fs::temp_directory_path() / ("orbane-bench-menus-" + std::to_string(rd()));
    fs::create_directories(root);
    // The tree is a copy, so the pilot and diary files written below never touch the built game
    // directory.
    for (const char* sub : {"DATA", "GRAPHICS"})
      fs::copy(fs::path(ORBANE_GAME_DIR) / sub, root / sub, fs::copy_options::recursive);
    WriteTextLines(root / "DATA" / "Pilots.dat", {"JBench pilot"});
    std::vector<std::string> diary;
    // Each section has four lines holding two texts split by '|', then a blank line, which gives
    // 27 * 5 = 135 lines in all.
    for (int s = 1; s <= 27; ++s) {
      for (int p = 0; p < 4; ++p)
        diary.push_back("Section " + std::to_string(s) +
                        ": the wind came off the sea before dawn and the rotor blades sang over the pad while the "
                        "crew loaded the last crates, counted the fuel twice and waited for the word to go.|Oddil " +
                        std::to_string(s) + ": vitr se zvedl od more jeste pred svitanim.");
      diary.emplace_back("");
    }
    WriteTextLines(root / "DATA" / "Diary.dat", diary);
  }
  ~MenusTree() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};

void BM_MenusFrame(benchmark::State& state) {
  // Each benchmark builds and removes its own tree outside the timed loop.
  MenusTree tree;
  HeadlessRig rig;
  Game game(rig.MakePlatform(tree.root));
  StartUp(game);
  game.shell.GameState = kStateMenus;
  for (auto _ : state) {
    // The virtual clock moves 20 per iteration, so each Vypocet call sees a new frame time.
    rig.clock.Advance(20);
    Vypocet(game);
  }
  // The count is the recorder's size after the loop, taken once the run has finished.
  state.counters["calls"] = static_cast<double>(rig.recorder.calls.size());
}
BENCHMARK(BM_MenusFrame)->Unit(benchmark::kMicrosecond);

void BM_DiaryReload27Sections(benchmark::State& state) {
  MenusTree tree;
  HeadlessRig rig;
  Game game(rig.MakePlatform(tree.root));
  StartUp(game);
  // The view is switched once; the loop times only the repeated ShowDiary reload.
  SwitchToDiaryView(game);
  for (auto _ : state) {
    ShowDiary(game);
    benchmark::DoNotOptimize(TextList(game)->Options.size());
  }
  // These counters are read after the loop: rows in the text list, 1 or 0 for the loaded body
  // picture, and the selected row.
  state.counters["rows"] = static_cast<double>(TextList(game)->Options.size());
  state.counters["heli"] = game.player.pictures.body.loaded ? 1 : 0;
  state.counters["row"] = SelectedMission(game);
}
BENCHMARK(BM_DiaryReload27Sections)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbane
