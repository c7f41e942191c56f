#include "world/MissionStart.h"

#include <algorithm>
#include <string>

#include "audio/MusicVolume.h"
#include "audio/MusicPlayer.h"
#include "missions/MissionScript.h"
#include "missions/MissionTables.h"
#include "audio/Radio.h"
#include "platform/Errors.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/Text.h"
#include "world/CodeAlphabet.h"
#include "world/MissionFiles.h"
#include "world/TerrainDraw.h"
#include "world/Weather.h"

namespace orbane {

namespace {

void LoadTerrainPictures(Game& g, int terrainSet, int count) {
  for (Image& picture : g.gfx.terrain) g.surface().ReleaseImage(picture);
  g.gfx.db.terrain.fileName = TerrainDatabaseName(terrainSet);
  for (int n = 1; n <= count; ++n)
    LoadImage(g.gfx.terrain[static_cast<size_t>(n)], g.gfx.db.terrain, g.paths(), g.surface(), kFormatA1R5G5B5,
              "Deska" + std::to_string(n));
  g.terrain.TerrainPictureCount = static_cast<uint16_t>(count);
}

void LoadEntityFiles(Game& g, int mission) {
  for (int k : EntityFileNumbers(mission)) {
    const std::string name = EntityFileName(k);
    const std::vector<uint8_t> bytes = ReadBinaryFile(g.paths().Resolve(name));
    LoadEntityFile(g.world, ReadEntityFile(bytes.data(), bytes.size(), name));
  }
}

}  // namespace

void StartMise(Game& g, int missionRow) {
  const uint32_t now = g.Now();
  // 1.-2. A clean slate: per-frame flags, time stamps, the camera's look and the cheats.
  g.player.ElectricContact = false;
  g.player.GunFiring = false;
  g.shell.PrevFrameTick = now;
  g.text.MessageAge = now;
  g.camera = CameraState{};
  g.cheats = CheatState{};
  g.player.Invulnerable = false;
  g.player.Odometer = 0;
  // 3. Fonts afresh (a cheat may have swapped them); the objectives are measured in them.
  g.fonts.NoNameActive = false;
  LoadGameFonts(g.fonts, g.paths(), g.surface());
  // 4. Instruments.
  g.instruments = InstrumentState{};
  // 5.-6.
  const int m = missionRow & 0xFF;
  g.mission.MissionNumber = static_cast<uint8_t>(m);
  g.player.MaxSpeed = (m < 17 || m == 28) ? 14.05f : 14.0f;
  // 7.-9. The rules' bookkeeping, the message log and the talk queue, the pause, and the
  // objectives, all open.
  ResetMissionScript(g);
  // 10. The mission's own file, or mission 1's when it has none.
  std::string file = MissionFileName(m);
  if (!g.paths().Exists(file)) file = MissionFileName(1);
  const std::vector<uint8_t> bytes = ReadBinaryFile(g.paths().Resolve(file));
  const MissionFileData data = ReadMissionFile(bytes.data(), bytes.size(), file);
  // 11. The mission's radio stations.
  LoadRadioStations(g);
  // 12. Weather; a mission marked for it is flown at night half the time.
  ResetWeather(g.weather, data.header.weather, now);
  if ((g.weather.WeatherFlags & 0x20) && g.random.Next(2) == 0) g.weather.Darkness = 26.0f;
  // 13.-16. The player's start values, the terrain set and the map.
  g.player.HeaderCopy = data.header.player;
  const int terrainSet = data.header.TerrainSet;
  LoadTerrainPictures(g, terrainSet, std::min<int>(data.header.TerrainPictureCount, 255));
  LoadTileDefs(g.paths(), terrainSet, data.header.TileDefCount, g.terrain);
  ReadMapBlock(data.mapBlock.data(), data.mapBlock.size(), g.terrain, file);
  // 17. Rain is heard from the start.
  if (g.weather.WeatherFlags & 8) PlaySound(g.audio, "Rain");
  // 18.-20. The previous mission's world goes.
  ReleaseVehicleImages(g.gfx, g.surface());
  ClearCraters(g.craters);
  ClearMissionLists(g.world);
  // 21. The helicopter, in the pictures of its mission.
  SelectPlayerHelicopter(g, m);
  SpawnPlayer(g);
  // 22. Entities and checkpoints.
  LoadEntityFiles(g, m);
  if (g.world.services.loadVehicleImages)
    for (const auto& [body, rotor] : RuleSpawnPictures(m)) g.world.services.loadVehicleImages(body, rotor);
  // 23.-24.
  g.mission.MissionScore = 0;
  g.radio.RadioOn = false;
  g.radio.Band = 0;
  StopSound(g.audio, "Sum");
  g.mission.MissionStartTick = g.shell.FrameTick;
  g.shell.GameState = kStateMission;
  g.mission.MissionOpen = true;
  // 25. Music by mission.
  MissionMusic(g);
  // 26. The power cut: as many graphite bombs as the crew trusts the pilot's marksmanship with.
  if (m == 20) LoadGraphiteBombs(g);
}

void LoadGraphiteBombs(Game& g) {
  int bombs = 4;
  // A better marksman's award, held later in the list, leaves him fewer bombs.
  for (int k = 3; k <= 5; ++k)
    if (g.pilots.EarnedAwards[static_cast<size_t>(k - 1)] != 0) bombs = 6 - k;
  g.player.SpecialCount = static_cast<uint16_t>(bombs);
  g.mission.ScriptStep = bombs;
  const uint8_t lang = g.settings.Language;
  const std::string line = PickText("special: |speciální: ", lang) + std::to_string(bombs) +
                           PickText(bombs == 1 ? " graphite bomb| grafitová puma" : " graphite bombs| grafitové pumy", lang);
  // Measured like the file's lines, so that the panel is wide enough for it too.
  MissionBookkeeping& mb = g.mission;
  mb.ObjectivesWidth = static_cast<uint16_t>(std::max<int>(mb.ObjectivesWidth, TextWidth(g.fonts.PowerFont1, line)));
  mb.Objectives.push_back("-" + line);
}

void MissionMusic(Game& g) {
  const uint8_t m = g.mission.MissionNumber;
  SelectMusicStyle(g, (m == 8 || m == 26) ? kMusicStyleTitle : m == 17 ? kMusicStyleSpec : kMusicStyleGame);
  NextMusicPiece(g);
  if (g.music.system) {
    g.music.system->Player().RequestPlay();
    // The mech party drowns everything: its music starts with the volume bar at silence.
    if (m == 32) g.music.system->SetVolumeBar(kMusicBarMax);
  }
}

}  // namespace orbane
