// Start-up to the first title frame, and the cost of a recorded frame of many rotated, tinted
// pictures (the headless drawing path every test and acceptance run goes through).
#include <benchmark/benchmark.h>

#include "pilot/BuildPaths.h"
#include "platform/ScriptedInput.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/HeadlessRig.h"

namespace orbane {
namespace {

void BM_StartUpToFirstTitleFrame(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessRig rig;
    Game game(rig.MakePlatform(ORBANE_GAME_DIR));
    StartUp(game);
    rig.clock.Advance(20);
    Vypocet(game);
    benchmark::DoNotOptimize(rig.recorder.framesPresented);
  }
}
BENCHMARK(BM_StartUpToFirstTitleFrame)->Unit(benchmark::kMillisecond);

void BM_RecordedFrameOfTintedPictures(benchmark::State& state) {
  NullBackend backend;
  DrawRecorder recorder;
  DrawSurface surface(backend);
  surface.SetRecorder(&recorder);
  surface.Initialize(800, 600, 32);
  Image image;
  image.loaded = true;
  image.width = image.height = 256;
  image.patternWidth = image.patternHeight = 64;
  image.patternsPerRow = image.patternRows = 4;
  image.patternsPerTexture = image.patternCount = 16;
  image.textures = {1};
  const int calls = static_cast<int>(state.range(0));
  for (auto _ : state) {
    surface.BeginFrame();
    surface.ClearScreen(0);
    for (int i = 0; i < calls; ++i)
      surface.DrawImageRotatedTinted(image, (i * 37) % 800, (i * 53) % 600, i & 255, 256 + (i & 127), 0xFF8080FFu,
                                     i & 15, blend::kDarken);
    surface.EndFrame();
    surface.PresentFrame();
  }
  state.SetItemsProcessed(state.iterations() * calls);
}
BENCHMARK(BM_RecordedFrameOfTintedPictures)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbane
