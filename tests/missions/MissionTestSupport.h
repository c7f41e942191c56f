#pragma once
// A mission with no world files behind it: a game in the Mission state on a virtual clock, drawing
// into a recorder at 800 x 600 with the stand-in fonts of the instrument tests, over a temporary
// directory for the talk and objectives files a test writes. Frame() runs the mission logic alone,
// so a test sets up exactly the state a rule looks at.
#include <memory>
#include <string>
#include <vector>

#include "entities/WorldLists.h"
#include "missions/MissionScript.h"
#include "platform/MidiDevice.h"
#include "shell/Game.h"
#include "shell/TestGame.h"
#include "world/HudTestSupport.h"

namespace orbane::testing {

// Whether the deciding frame started the victory piece.
inline bool VictoryPiecePlayed(Game& g) {
  auto* victory = dynamic_cast<HeadlessMidiDevice*>(&g.music.system->Victory());
  if (victory == nullptr) return false;
  for (const MidiCall& c : victory->Calls())
    if (c.kind == MidiCall::Play) return true;
  return false;
}

struct MissionGame {
  TempDir dir;
  NullBackend backend;
  DrawRecorder recorder;
  DrawSurface surface{backend};
  VirtualClock clock{100000};
  std::unique_ptr<Game> game;

  explicit MissionGame(int mission, uint32_t seed = 7) {
    surface.Initialize(800, 600, 32);
    surface.SetRecorder(&recorder);
    Platform p;
    p.surface = &surface;
    p.clock = &clock;
    p.headless = true;
    p.fixedSeed = seed;
    p.paths = GamePaths(dir.path());
    game = std::make_unique<Game>(std::move(p));
    game->random.Seed(seed);
    FakeFont(game->fonts.PowerFont1, 8, 16);
    FakeFont(game->fonts.Digits, 10, 18);
    game->shell.GameState = kStateMission;
    game->shell.FrameTick = clock.Tick();
    game->mission.MissionNumber = static_cast<uint8_t>(mission);
    game->player.HitsToDestroy = 9;
    game->player.PrimaryWeapon.Ammo = 5000;
  }

  Game& g() { return *game; }
  MissionBookkeeping& m() { return game->mission; }

  // One frame of ms milliseconds: the frame factor the preamble would give (0 while paused), then
  // the mission logic.
  void Frame(uint32_t ms = 20) {
    clock.Advance(ms);
    game->shell.FrameTick = clock.Tick();
    game->shell.FrameFactor = game->shell.Paused ? 0.0f : static_cast<float>(ms) / 20.0f;
    recorder.calls.clear();
    MissionFrame(*game);
  }

  // A route of checkpoints with the first one active.
  void Route(const std::vector<TPoint>& points, int radius = 300) {
    bool first = true;
    for (const TPoint& p : points) {
      AddMissionCheckpoint(game->world, p.X, p.Y, radius, first ? kCheckpointCurrent : 0);
      first = false;
    }
  }
  void CompleteRoute() {
    for (MissionCheckpoint* c : game->world.missionCheckpointList) c->CheckpointFlags = kCheckpointReached;
  }

  // Log entries are the kind's decimal followed by the text.
  bool Said(const std::string& entry) const {
    for (const std::string& line : game->text.MessageLog)
      if (line == entry) return true;
    return false;
  }
  bool HasAward(int k) const { return game->pilots.EarnedAwards[static_cast<size_t>(k - 1)] != 0; }
};

// A still entity at (x, y): its only route point is where it stands.
inline SVehicle& AddStill(MissionGame& t, int32_t id, float x, float y, uint8_t graphic = 7) {
  TVehicle v;
  v.Graphic = graphic;
  v.Id = id;
  v.X = x;
  v.Y = y;
  v.Checkpoints = {{static_cast<int32_t>(x), static_cast<int32_t>(y)}};
  return *AddEntity(t.g().world, v);
}

}  // namespace orbane::testing
