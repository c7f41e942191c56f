#pragma once
// A small hand-made world for the flight model and the camera: a 20 x 20 tile map of flat land with
// one column each of shallow water, deep water and a slope, a game on a virtual clock drawing into
// a recorder, and a headless sound device that logs what the helicopter asks of it.
#include <memory>
#include <string>
#include <vector>

#include "audio/WaveList.h"
#include "entities/WorldLists.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/SoundDevice.h"
#include "shell/Game.h"
#include "world/Player.h"

namespace orbane::testing {

// Tile columns of the test map (every other column is flat land at height 0).
constexpr int kShallowColumn = 10;  // X 4000..4399
constexpr int kDeepColumn = 11;     // X 4400..4799
constexpr int kSlopeColumn = 12;    // X 4800..5199: rises 15 height units per 50 eastwards
constexpr int kTestMapSize = 20;    // play area 1200..6800 on both axes

struct PlayerWorld {
  NullBackend backend;
  DrawRecorder recorder;
  DrawSurface surface{backend};
  VirtualClock clock{1000};
  SoundDevice sound{SoundBackend::Headless};
  std::unique_ptr<Game> game;

  PlayerWorld() {
    surface.Initialize(800, 600, 32);
    surface.SetRecorder(&recorder);
    for (const WaveListEntry& e : WaveListTable()) sound.Define(e.position, std::string(e.name), e.looped, e.maxCount);
    Platform p;
    p.surface = &surface;
    p.clock = &clock;
    p.sound = &sound;
    p.headless = true;
    p.fixedSeed = 1;
    game = std::make_unique<Game>(p);
    game->audio.device = &sound;
    game->shell.GameState = kStateMission;
    game->shell.FrameTick = 1000;
    game->shell.FrameFactor = 1;
    BuildTerrain();
    InitPlayerRecord(*game);
  }

  void BuildTerrain() {
    TerrainState& t = game->terrain;
    t.MapSizeX = t.MapSizeY = kTestMapSize;
    t.TileDefCount = 3;
    t.TerrainPictureCount = 1;
    for (int vx = 0; vx < 9; ++vx)
      for (int vy = 0; vy < 9; ++vy) {
        t.TileDefs[1].At(vx, vy).kind = 1;
        t.TileDefs[2].At(vx, vy).kind = 2;
        t.TileDefs[3].At(vx, vy).height = static_cast<uint16_t>(vx * 15);
      }
    for (int tx = 0; tx < kTestMapSize; ++tx)
      for (int ty = 0; ty < kTestMapSize; ++ty) {
        uint8_t def = 0;
        if (tx == kShallowColumn) def = 1;
        if (tx == kDeepColumn) def = 2;
        if (tx == kSlopeColumn) def = 3;
        t.SetCell(tx, ty, 1, def);
      }
  }

  Game& g() { return *game; }
  PlayerState& p() { return game->player; }

  // A helicopter in the air over flat land, tank full, nothing held.
  void Hover(float x = 2000, float y = 2000, float altitude = 200) {
    PlayerState& pl = p();
    pl.HeaderCopy = PlayerStart{};
    pl.HeaderCopy.X = x;
    pl.HeaderCopy.Y = y;
    pl.HeaderCopy.Altitude = altitude;
    SpawnPlayer(*game);
    UpdatePlayerShadow(*game);
  }

  void Hold(int scanCode, bool down = true) { game->shell.Input.keys[static_cast<size_t>(scanCode)] = down; }
  void ReleaseAll() { game->shell.Input.keys.fill(false); }

  // One mission frame of `ms` milliseconds: the player step, then the shadow.
  void Step(int frames = 1, uint32_t ms = 20) {
    for (int i = 0; i < frames; ++i) {
      clock.Advance(ms);
      game->shell.FrameTick += ms;
      game->shell.FrameFactor = static_cast<float>(ms) / 20.0f;
      PlayerStep(*game);
      UpdatePlayerShadow(*game);
    }
  }

  // A pad or obstacle standing where it is put (it keeps its own altitude).
  SVehicle* AddBlock(int32_t id, float x, float y, uint16_t altitude, uint16_t bodyHeight, uint8_t landingKind,
                     uint16_t halfSize, uint16_t flags = 0) {
    TVehicle v;
    v.Id = id;
    v.X = x;
    v.Y = y;
    v.Altitude = altitude;
    v.BodyHeight = bodyHeight;
    v.LandingKind = landingKind;
    v.BoxTop = v.BoxBottom = v.BoxLeft = v.BoxRight = halfSize;
    v.Flags = static_cast<uint16_t>(flags | entity_flag::kOwnAltitude);
    v.CollisionPoints = {{0, 0}};
    v.Checkpoints = {{0, 0}};
    return AddEntity(game->world, v);
  }

  int SoundEvents(SoundEventKind kind, const std::string& name) const {
    int n = 0;
    for (const SoundEvent& e : sound.Log())
      if (e.kind == kind && e.name == name) ++n;
    return n;
  }

  bool LogHas(const std::string& text) const {
    for (const std::string& line : game->text.MessageLog)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace orbane::testing
