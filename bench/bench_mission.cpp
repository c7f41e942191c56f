// The mission start over a map of the largest size, a mission frame in a crowded battle, and the
// data build of the whole tree.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "databuild/DataBuild.h"
#include "entities/Effects.h"
#include "entities/Projectiles.h"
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

// Mission 1 with a crowd of entities round the helicopter, 200 shots in flight and 500 explosions,
// smoke puffs and rings: one whole mission frame (simulation and the recorded drawing). The shots
// and effects that end during a frame are replaced between frames, outside the timing.
void BM_MissionFrameInABattle(benchmark::State& state) {
  HeadlessRig rig;
  auto game = std::make_unique<Game>(rig.MakePlatform(ORBANE_GAME_DIR));
  Game& g = *game;
  StartUp(g);
  StartMise(g, 1);
  g.shell.Paused = false;
  const float px = g.player.PlayerX, py = g.player.PlayerY;
  std::mt19937 dice(7);
  auto near = [&](float spread) { return std::uniform_real_distribution<float>(-spread, spread)(dice); };

  const int entities = static_cast<int>(state.range(0));
  for (int i = 0; i < entities; ++i) {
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
      // Half of them patrol and look for enemies, so that steering and targeting are measured too.
      v.Class = 1;
      v.CruiseSpeed = v.TurnSpeed = 2;
      v.Agility = 0.5f;
      v.NearRange = 60;
      v.Checkpoints = {{static_cast<int32_t>(v.X) + 300, static_cast<int32_t>(v.Y)},
                       {static_cast<int32_t>(v.X) - 300, static_cast<int32_t>(v.Y)}};
      v.DestX = v.Checkpoints[0].X;
      v.DestY = v.Checkpoints[0].Y;
      v.AttackSide = -2;
      v.SightRange2 = 800 * 800;
    }
    AddEntity(g.world, v);
  }
  auto topUp = [&] {
    while (g.world.projectileList.Size() < 200) {
      const bool bomb = g.world.projectileList.Size() % 10 == 0;
      AddProjectile(g, -1, 2, static_cast<uint8_t>(1 + g.world.projectileList.Size() % 3), px + near(1200),
                    py + near(1200), near(180), 20, 0.2f, 0, 0, 30, bomb ? 300 : 60, 3, 1, 20,
                    bomb ? shot_flag::kDropped : shot_flag::kLevel, 0, 400);
    }
    while (g.world.effectList.Size() < 500) {
      const auto x = static_cast<int32_t>(px + near(900)), y = static_cast<int32_t>(py + near(700));
      switch (g.world.effectList.Size() % 3) {
        case 0: AddExplosionEffect(g, kFireExplosion, x, y, 1, 100); break;
        case 1: AddExplosionEffect(g, kSmokePuff, x, y, 1, 200); break;
        default: AddRingEffect(g, x, y, 0, 64, 512, 5); break;
      }
    }
  };
  topUp();
  for (auto _ : state) {
    rig.clock.Advance(20);
    Vypocet(g);
    state.PauseTiming();
    g.player.HitPoints = g.player.MaxHitPoints;  // stray shots may not bring the helicopter down
    // The mission's own rules would decide it (time, score) and close it into the menus; the
    // battle is what is measured.
    g.mission.MissionOutcome = 0;
    g.mission.MissionTime = 0;
    topUp();
    state.ResumeTiming();
  }
  if (g.shell.GameState != kStateMission) state.SkipWithError("the mission closed during the run");
  state.counters["entities"] = static_cast<double>(g.world.entityList.Size());
  state.counters["draws"] = static_cast<double>(rig.recorder.calls.size());
}
BENCHMARK(BM_MissionFrameInABattle)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_DataBuildOfTheWholeTree(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / ("orbane-bench-tree-" + std::to_string(std::random_device{}()));
  for (auto _ : state) BuildGameData(ORBANE_CONTENT_DIR, out);
  fs::remove_all(out);
}
BENCHMARK(BM_DataBuildOfTheWholeTree)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace orbane
