// The mission start over a map of the largest size, a mission frame in a crowded battle, and the
// data build of the whole tree.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "BattleScene.h"
#include "databuild/DataBuild.h"
#include "entities/Effects.h"
#include "entities/Projectiles.h"
#include "pilot/BuildPaths.h"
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

// A mission frame in a battle of n armed entities that drive, fly and shoot at each other round
// the helicopter, with shots in flight and 500 explosions, smoke puffs and rings: one whole mission
// frame (simulation and the recorded drawing). The battle, on the large flat map, keeps its
// density as it grows (300 entities on a field of 3000 x 3000 units, more on a wider one), so each
// entity meets about as many others whatever n is and the cost of a frame can grow with n alone. Between frames, outside the timing, shots that ended are replaced, the oldest shots beyond
// a cap of 200 + n / 5 are dropped (misses climb away for hundreds of frames), and the helicopter
// is kept whole and the mission open.
void BM_MissionFrameInABattle(benchmark::State& state) {
  HeadlessRig rig;
  auto game = std::make_unique<Game>(rig.MakePlatform(LargeMapTree()));
  Game& g = *game;
  StartUp(g);
  StartMise(g, 1);
  g.shell.Paused = false;
  g.entityPass.SpatialIndex = state.range(1) != 0;
  const int entities = static_cast<int>(state.range(0));
  const float half = 1500.0f * std::sqrt(static_cast<float>(entities) / 300.0f);
  // The helicopter hovers over the middle of the field.
  const float px = half + 1600, py = half + 1600;
  g.player.PlayerX = px;
  g.player.PlayerY = py;
  bench::Scatter near;

  for (int i = 0; i < entities; ++i) {
    TVehicle v;
    v.Id = 10000 + i;
    v.Graphic = static_cast<uint8_t>(1 + i % 12);
    v.RotorGraphic = static_cast<uint8_t>(i % 4);
    v.X = px + near(half);
    v.Y = py + near(half);
    v.Heading = static_cast<float>(i * 37 % 360);
    v.BodyHeight = 40;
    v.FrameCount = 1;
    v.Scale = 2;
    v.Side = static_cast<int16_t>(2 + i % 2);
    v.HitPoints = v.MaxHitPoints = 30000;
    v.HitsToDestroy = 255;
    v.BoxTop = v.BoxBottom = v.BoxLeft = v.BoxRight = 20;
    v.CollisionPoints = {{0, -20}};
    // Jeeps (half), tanks with turrets, and helicopters that keep clear of each other; all patrol,
    // look for enemies and fire.
    switch (i % 4) {
      case 0: case 2: v.Class = 1; break;
      case 1: v.Class = 3; v.TurretRate = 3; break;
      default:
        v.Class = 2;
        v.Altitude = 200;
        v.Clearance = 150;
        v.AvoidMode = 2;
        v.AvoidRange2 = 150 * 150;
        break;
    }
    bench::PatrolAndFire(v);
    MakeWeapon(v.Weapon, 1000000, 1, 1, 30, 1000, 400, 25, 25, 0, 0, 0, 0, 20, 1.0f, 1000);
    AddEntity(g.world, v);
  }
  const size_t shotCap = 200 + static_cast<size_t>(entities) / 5;
  auto topUp = [&] {
    while (g.world.projectileList.Size() > shotCap) RemoveProjectile(g.world, g.world.projectileList.First());
    bench::KeepTheSkyBusy(g, px, py, near);
  };
  auto between = [&] {
    g.player.HitPoints = g.player.MaxHitPoints;  // stray shots may not bring the helicopter down
    // The mission's own rules would decide it (time, score) and close it into the menus; the
    // battle is what is measured.
    g.mission.MissionOutcome = 0;
    g.mission.MissionTime = 0;
    topUp();
  };
  topUp();
  // Into the thick of it before the timing starts: routes under way, shots in the air.
  for (int i = 0; i < 50; ++i) {
    rig.clock.Advance(20);
    Vypocet(g);
    between();
  }
  size_t fired = 0;
  for (auto _ : state) {
    rig.clock.Advance(20);
    Vypocet(g);
    state.PauseTiming();
    fired += g.world.projectileList.Size();
    between();
    state.ResumeTiming();
  }
  if (g.shell.GameState != kStateMission) state.SkipWithError("the mission closed during the run");
  size_t moving = 0;
  for (const SVehicle* e : g.world.entityList) moving += e->Speed != 0 ? 1 : 0;
  state.counters["entities"] = static_cast<double>(g.world.entityList.Size());
  state.counters["moving"] = static_cast<double>(moving);
  state.counters["shots in flight"] = static_cast<double>(fired) / static_cast<double>(state.iterations());
  state.counters["draws"] = static_cast<double>(rig.recorder.calls.size());
}
// index:0 walks the whole entity list for every pairing, as the reference the index is measured
// against (5000 that way takes most of a second a frame, and is left out).
BENCHMARK(BM_MissionFrameInABattle)
    ->ArgNames({"entities", "index"})
    ->Args({300, 1})
    ->Args({2000, 1})
    ->Args({5000, 1})
    ->Args({300, 0})
    ->Args({2000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_DataBuildOfTheWholeTree(benchmark::State& state) {
  const fs::path out = fs::temp_directory_path() / ("orbane-bench-tree-" + std::to_string(std::random_device{}()));
  for (auto _ : state) BuildGameData(ORBANE_CONTENT_DIR, out);
  fs::remove_all(out);
}
BENCHMARK(BM_DataBuildOfTheWholeTree)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace orbane
