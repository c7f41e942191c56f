// Drawing on the real SDL renderer: an empty frame (clear and present) against a busy mission
// frame of the same size, at 800 x 600 and 1024 x 768. They need an X display (Xvfb will do) and
// report an error without one. Times are wall time: a software renderer draws on threads of its
// own, and presenting waits for it.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/orbane_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BattleScene.h"
#include "entities/Effects.h"
#include "entities/Projectiles.h"
#include "pilot/BuildPaths.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/ScriptedInput.h"
#include "platform/SdlRender.h"
#include "platform/SdlWindow.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "world/MissionStart.h"

namespace orbane {
namespace {

// A game in an unpaced window of the given size, silent, on a virtual clock.
struct WindowRig {
  SdlWindow window;
  std::unique_ptr<SdlRenderBackend> backend;
  std::unique_ptr<DrawSurface> surface;
  VirtualClock clock{1000};
  ScriptedInput input;
  std::unique_ptr<Game> game;

  bool Open(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
      state.SkipWithError("no display (run under Xvfb)");
      return false;
    }
    SdlWindowOptions o;
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    o.fullscreen = false;
    o.vsync = false;
    if (!window.Open(o)) {
      state.SkipWithError("no window");
      return false;
    }
    backend = std::make_unique<SdlRenderBackend>(window);
    surface = std::make_unique<DrawSurface>(*backend);
    Platform p;
    p.surface = surface.get();
    p.input = &input;
    p.clock = &clock;
    p.paths = GamePaths(ORBANE_GAME_DIR);
    p.headless = true;  // no music: the picture is what is measured
    p.fixedSeed = 1;
    game = std::make_unique<Game>(p);
    StartUp(*game);
    // The settings file's size is 800 x 600; the picture takes the window's.
    game->settings.ScreenWidth = o.width;
    game->settings.ScreenHeight = o.height;
    if (!surface->Initialize(o.width, o.height, 32)) {
      state.SkipWithError("no drawing surface");
      return false;
    }
    return true;
  }
};

void BM_RenderEmptyFrame(benchmark::State& state) {
  WindowRig rig;
  if (!rig.Open(state)) return;
  DrawSurface& s = *rig.surface;
  for (auto _ : state) {
    s.BeginFrame();
    s.ClearScreen(0);
    s.EndFrame();
    s.PresentFrame();
  }
}
BENCHMARK(BM_RenderEmptyFrame)->Args({800, 600})->Args({1024, 768})->Unit(benchmark::kMillisecond)->UseRealTime();

// One whole mission frame of mission 1 (the world moves and is drawn, with the instruments): as
// shipped (third argument 0), or in a battle round the helicopter with that many vehicles (half of
// them patrolling), 200 shots in flight and 500 explosions, smoke puffs and rings. What ends during
// a frame is replaced between frames, outside the timing.
void BM_RenderBusyMissionFrame(benchmark::State& state) {
  WindowRig rig;
  if (!rig.Open(state)) return;
  Game& g = *rig.game;
  StartMise(g, 1);
  g.shell.Paused = false;
  const float px = g.player.PlayerX, py = g.player.PlayerY;
  bench::Scatter near;
  const int battle = static_cast<int>(state.range(2));
  for (int i = 0; i < battle; ++i) {
    TVehicle v;
    v.Id = 10000 + i;
    v.Graphic = static_cast<uint8_t>(1 + i % 12);
    v.RotorGraphic = static_cast<uint8_t>(i % 4);
    v.X = px + near(1500);
    v.Y = py + near(1500);
    v.Heading = static_cast<float>(i * 37 % 360);
    v.Altitude = static_cast<uint16_t>(i % 3 == 0 ? 400 : 0);
    v.BodyHeight = 40;
    v.FrameCount = 1;
    v.Scale = 2;
    v.Side = static_cast<int16_t>(2 + i % 2);
    v.HitPoints = v.MaxHitPoints = 30000;
    v.HitsToDestroy = 255;
    v.BoxTop = v.BoxBottom = v.BoxLeft = v.BoxRight = 20;
    v.Flags = entity_flag::kOwnAltitude;
    v.CollisionPoints = {{0, 0}};
    v.Checkpoints = {{0, 0}};
    if (i % 2 == 1) {
      v.Class = 1;
      bench::PatrolAndFire(v);
    }
    AddEntity(g.world, v);
  }
  auto topUp = [&] {
    if (battle == 0) return;
    bench::KeepTheSkyBusy(g, px, py, near);
  };
  topUp();
  for (auto _ : state) {
    rig.clock.Advance(20);
    Vypocet(g);
    state.PauseTiming();
    g.player.HitPoints = g.player.MaxHitPoints;  // stray shots may not bring the helicopter down
    g.mission.MissionOutcome = 0;
    g.mission.MissionTime = 0;
    topUp();
    state.ResumeTiming();
  }
  if (g.shell.GameState != kStateMission) state.SkipWithError("the mission closed during the run");
}
BENCHMARK(BM_RenderBusyMissionFrame)
    ->Args({800, 600, 0})
    ->Args({1024, 768, 0})
    ->Args({800, 600, 300})
    ->Args({1024, 768, 300})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace orbane
