// The player's step with a crowd of entities close enough to pass the coarse square of the
// collision test, so that every one of them costs the twelve probe points.
#include <benchmark/benchmark.h>

#include <memory>

#include "entities/WorldLists.h"
#include "shell/Game.h"
#include "world/Player.h"

namespace orbane {
namespace {

void BM_PlayerStepWithEntitiesInRange(benchmark::State& state) {
  NullBackend backend;
  DrawSurface surface(backend);
  surface.Initialize(800, 600, 32);
  VirtualClock clock;
  Platform p;
  p.surface = &surface;
  p.clock = &clock;
  p.headless = true;
  p.fixedSeed = 1;
  auto game = std::make_unique<Game>(p);
  Game& g = *game;
  g.terrain.MapSizeX = g.terrain.MapSizeY = 40;
  g.shell.GameState = kStateMission;
  g.shell.FrameTick = 1000;
  g.shell.FrameFactor = 1;
  InitPlayerRecord(g);
  g.player.HeaderCopy.X = 3000;
  g.player.HeaderCopy.Y = 3000;
  g.player.HeaderCopy.Altitude = 100;
  SpawnPlayer(g);

  // Off the nose to the right, overlapping in height, but clear of every probe point.
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    TVehicle v;
    v.Id = i + 1;
    v.X = 3075.0f + static_cast<float>(i % 5);
    v.Y = 2940.0f - static_cast<float>(i % 3);
    v.Altitude = 80;
    v.BodyHeight = 60;
    v.LandingKind = 4;
    v.BoxTop = v.BoxBottom = v.BoxLeft = v.BoxRight = 20;
    v.Flags = entity_flag::kOwnAltitude;
    v.CollisionPoints = {{0, 0}};
    v.Checkpoints = {{0, 0}};
    AddEntity(g.world, v);
  }

  for (auto _ : state) {
    g.shell.FrameTick += 20;
    g.player.Fuel = kFullTank;
    PlayerStep(g);
    benchmark::DoNotOptimize(g.player.PlayerX);
  }
  if (g.player.PlayerFlags & player_flag::kDestroyed) state.SkipWithError("the helicopter hit something");
}
BENCHMARK(BM_PlayerStepWithEntitiesInRange)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbane
