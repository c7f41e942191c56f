// The frame of a running mission: the player moves, the picture is built from the ground up, the
// mission is judged, and the instruments go on top.
#include "audio/Radio.h"
#include "audio/SoundSources.h"
#include "entities/DrawPass.h"
#include "entities/Effects.h"
#include "entities/EntityPass.h"
#include "entities/NearbyEntities.h"
#include "entities/Projectiles.h"
#include "missions/MissionScript.h"
#include "shell/Cheats.h"
#include "shell/FrameLoop.h"
#include "shell/Screens.h"
#include "world/Camera.h"
#include "world/Hud.h"
#include "world/Player.h"
#include "world/Equipment.h"
#include "world/TerrainDraw.h"
#include "world/Weather.h"

namespace orbane {

namespace {

// A decided mission ends 6001 ms after its outcome, unless Escape ended it already.
void OutcomeCheck(Game& g) {
  if (g.mission.MissionOutcome == 0 || g.shell.FrameTick - g.mission.OutcomeTick < 6001) return;
  if (g.mission.MissionOutcome == 1) MissionAccomplished(g);
  else MissionFailed(g);
}

}  // namespace

void RunningMissionFrame(Game& g) {
  g.platform.input->Poll(g.shell.Input);
  if (g.shell.Paused || !g.shell.AppActive) g.shell.FrameFactor = 0;
  ExpireMessages(g.text, g.shell.FrameTick, GameSpeedFactor(g.settings.GameSpeed));

  InstrumentKeys(g);
  RadioKeys(g);
  PlayerStep(g);
  UpdateCamera(g);

  DrawSurface& s = g.surface();
  s.BeginFrame();
  s.ClearScreen(0);
  DrawTerrain(g);
  DrawCraters(g);
  UpdatePivots(g);
  // The world moves between the ground and the things above it: shots first, then the entities
  // they may have hit, then what the entities left behind.
  UpdateMissionCheckpoints(g);
  {
    // Nothing moves an entity between the two passes, so one filing of them serves both.
    const ActiveGrid grid(g.world.entityGrid, g.world.entityList, g.terrain.MapSizeX, g.terrain.MapSizeY,
                          g.entityPass.SpatialIndex);
    UpdateProjectiles(g);
    UpdateEntities(g);
  }
  UpdatePlayerShadow(g);
  UpdateEffects(g);
  CheatFrameStep(g);
  DrawListPass(g);
  WeatherPass(g);
  MissionFrame(g);
  AmbientSoundStep(g);
  DrawHud(g, RadioDisplay(g));
  s.EndFrame();
  s.PresentFrame();

  OutcomeCheck(g);
}

}  // namespace orbane
