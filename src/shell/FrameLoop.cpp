#include "shell/FrameLoop.h"

#include <cmath>
#include <iostream>
#include <string>

#include "audio/MusicVolume.h"
#include "audio/SoundSources.h"
#include "platform/Errors.h"
#include "shell/Menus.h"
#include "shell/Briefings.h"
#include "shell/Cheats.h"
#include "shell/GamepadKeys.h"
#include "shell/ReadAhead.h"
#include "shell/Rewards.h"
#include "shell/Screens.h"
#include "world/Player.h"

namespace orbane {

namespace {

bool SlowMotionMission(const Game& g) {
  const uint8_t m = g.mission.MissionNumber;
  return m == 23 || m == 24 || m == 34 || g.player.SpecialKind == 4;
}

void CountMissions(Game& g) {
  int n = 0;
  while (n < 255 && g.paths().Exists("MISSIONS\\Mission" + std::to_string(n + 1) + ".ech")) ++n;
  g.shell.MissionCount = static_cast<uint8_t>(n);
}

void LoadAwardsText(Game& g) {
  // Missing awards text is fatal at start-up, as every player file is.
  g.awardsText = ReadTextLines(g.paths().Resolve("DATA\\Awards.dat"));
}

// The game itself draws a missing picture as nothing and a missing font as invisible text; a
// maintainer deserves one line saying why the screen looks empty.
void ReportMissingGraphics(const Game& g) {
  std::string what;
  for (const std::string& m : g.gfx.missing) what += (what.empty() ? "" : ", ") + m;
  for (const BitmapFont* f : {&g.fonts.PowerFont1, &g.fonts.Digits})
    if (!f->Loaded()) what += (what.empty() ? "" : ", ") + f->file;
  if (!what.empty()) std::cerr << "orbane: could not load " << what << "\n";
}

}  // namespace

void AddMessage(Game& g, std::string_view text, uint8_t kind, bool beep) {
  if (beep) PlaySound(g.audio, "MsgBeep");
  AddMessageLine(g.text, text, kind, g.surface().Height(), g.Now());
}

void SelectMusicStyle(Game& g, int style) {
  g.music.Style = style;
  if (g.music.system) g.music.system->Player().SelectStyle(style, false);
}

void NextMusicPiece(Game& g) {
  ++g.music.NextPieceRequests;
  if (g.music.system) g.music.system->Player().RequestNext();
}

void SetMusicVolumeRow(Game& g, int row) {
  if (g.music.system) g.music.system->SetVolumeBar(MusicBarPositionForRow(row));
}

ReadAhead ReadAheadForStartUp(const GamePaths& paths) { return {DecodeWaveList(paths), ReadInterfacePictures(paths)}; }

void StartUp(Game& g) { StartUp(g, nullptr); }

void StartUp(Game& g, const DecodedPictures* pictures) {
  // 1. The music player scans its directories and starts with the title music. The sound font is
  //    read meanwhile on a thread of its own, so the title shows at once and its music joins in.
  g.music.system = std::make_unique<MusicSystem>(
      g.platform.headless ? MidiBackend::Headless : MidiBackend::Synth, g.paths(), g.platform.sound,
      kGameMusicDirectories, MusicPlayerOptions{g.platform.fixedSeed}, MusicSystem::kWithEndPieces,
      [](const std::string& why) { std::cerr << "orbane: " << why << "\n"; }, g.platform.musicSynth);
  if (!g.music.system->BackendError().empty()) std::cerr << "orbane: " << g.music.system->BackendError() << "\n";
  g.music.system->Player().Rescan();
  SelectMusicStyle(g, kMusicStyleTitle);
  // 2. The desktop's mode, to restore at the end. We never change it (the picture is scaled to
  //    the screen instead), so this is only kept for the record.
  g.shell.DesktopDisplayMode = g.platform.desktopMode;
  // 3. One random generator for the whole game.
  g.random.Seed(g.platform.fixedSeed != 0 ? g.platform.fixedSeed : g.Now());
  // 4. Missions are the consecutive mission files from 1 on.
  CountMissions(g);
  // 5.-8. The picture decoder is built in, the database names are set in GraphicsState, the input
  //    devices are the platform's, and the weather arrays come with the mission.
  // 9. Settings: the drawing surface takes their size.
  g.settings = ReadSettings(g.paths().Resolve("DATA\\Settings.dat"));
  g.shell.GameState = g.settings.InitialState;
  if (!g.surface().Initialize(g.settings.ScreenWidth, g.settings.ScreenHeight, g.settings.ColorDepth))
    throw GameError("cannot open a " + std::to_string(g.settings.ScreenWidth) + " x " +
                    std::to_string(g.settings.ScreenHeight) + " drawing surface");
  // 11. The software pointer starts at the screen centre; the system cursor is the window's
  //     business (hidden over it). 12. There is no task bar button to hide.
  g.shell.Pointer.x = g.shell.Pointer.tx = g.surface().Width() / 2;
  g.shell.Pointer.y = g.shell.Pointer.ty = g.surface().Height() / 2;
  // 13. Time stamps.
  const uint32_t now = g.Now();
  g.shell.PrevFrameTick = now;
  g.text.MessageAge = now;
  // 14. The radio's bands and their names exist with the game; the stations come with each mission.
  // 15. Award names.
  LoadAwardsText(g);
  // 16. Key bindings and pilots (the menus built on them come later).
  const ControlsFile controls = ReadControls(g.paths().Resolve("DATA\\Controls.dat"));
  g.controls = controls.keys;
  g.shell.HighestMission = controls.HighestMission;
  g.shell.ControlsLoaded = true;
  LoadPilots(g.pilots, g.paths(), PickText("New player|Nový hráč", g.settings.Language));
  // 17. Pictures, then the fonts.
  LoadInterfaceImages(g.gfx, g.paths(), g.surface(), pictures);
  LoadGameFonts(g.fonts, g.paths(), g.surface());
  ReportMissingGraphics(g);
  // The menus on the bindings and pilots read above; their texts need the fonts to wrap.
  BuildMenus(g);
  OpenMenusText(g);
  // 18. The pieces played when a mission is decided.
  const std::string endPieces = g.music.system->OpenEndPieces();
  if (!endPieces.empty()) std::cerr << "orbane: " << endPieces << "\n";
  // 19. Both volumes from the settings.
  g.audio.device = g.platform.sound;
  SetEffectsVolume(g.audio, g.settings.EffectsVolumeRow);
  SetMusicVolumeRow(g, g.settings.MusicVolumeRow);
  // 20. The player's helicopter record, and what the world's lists need from the rest of the game.
  WorldServices& services = g.world.services;
  services.processMessages = g.platform.keepResponsive;
  services.terrainHeight = [&g](int32_t x, int32_t y) { return static_cast<int>(TerrainHeightAt(g.terrain, x, y)); };
  services.currentTick = [&g] { return g.Now(); };
  services.loadVehicleImages = VehicleImageLoader(g.gfx, g.platform.paths, g.surface());
  services.random = &g.random;
  services.startEngineSound = [&g](int slot) { StartEngineSound(g.audio, slot); };
  InitPlayerRecord(g);
  // 21. The title screen's timing starts here.
  g.shell.TitleStartTick = g.Now();
}

void FramePreamble(Game& g) {
  ShellState& s = g.shell;
  s.FrameTick = g.Now();
  const uint32_t elapsed = s.FrameTick - s.PrevFrameTick;  // unsigned: survives the tick wrapping
  s.FrameFactor = static_cast<float>(elapsed) / 20.0f;
  s.TimeScale = 1.0f;

  if (s.GameState == kStateMission && s.SlowMotionStart != 0 && SlowMotionMission(g)) {
    if (g.mission.ScriptStep == 1) {
      g.mission.ScriptStep = 2;
      s.SlowMotionStart = s.FrameTick;
    }
    const uint8_t m = g.mission.MissionNumber;
    double period = (g.player.PlayerFlags & (1u << 7)) ? 300.0 : 500.0;
    if (m == 23) period = 400.0;
    const double t = static_cast<double>(s.FrameTick - s.SlowMotionStart) / period;
    if (t > 2.0 * M_PI) {
      s.SlowMotionStart = 0;
      ScaleAllWaveFrequencies(g.audio, 1.0f);
    } else {
      const double low = m == 23 ? 0.15 : 0.05;
      s.TimeScale = static_cast<float>(std::min(1.0, std::max(low, std::cos(t) / 2.0 + 0.55)));
      s.FrameFactor *= s.TimeScale;
      ScaleAllWaveFrequencies(g.audio, s.TimeScale);
    }
  }
  if (s.GameState != kStateMission) ScaleAllWaveFrequencies(g.audio, 1.0f);

  const uint8_t m = g.mission.MissionNumber;
  if (m != 8 && m != 17) s.FrameFactor *= GameSpeedFactor(g.settings.GameSpeed);
  if ((m == 11 || m == 23 || m == 25) && s.FrameFactor > 2.0f) s.FrameFactor = 2.0f;

  if (s.Paused || s.GameState != kStateMission || !s.AppActive) g.frozenClock.Shift(elapsed);
  s.PrevFrameTick = s.FrameTick;
}

void Vypocet(Game& g) {
  FramePreamble(g);
  ++g.shell.FrameNumber;
  switch (g.shell.GameState) {
    case kStateTitle:
      TitleFrame(g);
      break;
    case kStateMenus:
      MenusFrame(g);
      break;
    case kStateAwards:
      AwardsFrame(g);
      break;
    default:
      RunningMissionFrame(g);
      break;
  }
}

void MessagePass(Game& g) {
  std::vector<InputEvent> events;
  g.platform.input->SetGamepadActionKeys(GamepadKeysFor(g));
  g.platform.input->PumpEvents(events);
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEventKind::kKeyDown:
        FormKeyDown(g, e.code, e.shift, e.ctrl);
        break;
      case InputEventKind::kKeyUp:
        FormKeyUp(g, e.code, e.shift, e.ctrl);
        break;
      case InputEventKind::kChar:
        FormKeyPress(g, static_cast<uint8_t>(e.code));
        break;
      case InputEventKind::kClose:
        FormClose(g);
        break;
      case InputEventKind::kActivate:
        g.shell.AppActive = e.code != 0;
        break;
      case InputEventKind::kPointAt: {
        // Scripts click menu items by id; the pointer and its trail jump onto the item.
        int x = 0, y = 0;
        if (MenuItemCentre(g, e.code, x, y)) {
          g.shell.Pointer.x = g.shell.Pointer.tx = x;
          g.shell.Pointer.y = g.shell.Pointer.ty = y;
        }
        break;
      }
    }
    if (g.shell.Terminating) break;
  }
}

void FormKeyDown(Game& g, int key, bool shift, bool ctrl) {
  (void)shift, (void)ctrl;
  ShellState& s = g.shell;
  const uint32_t t = s.FrameTick;
  switch (s.GameState) {
    case kStateMission:
      if (key == key::kPause && g.mission.MissionOutcome == 0 && g.mission.MissionNumber != 8 &&
          g.mission.MissionNumber != 17 && t - s.PauseKeyTick > 250) {
        PlaySound(g.audio, "Klik1");
        s.Paused = !s.Paused;
        // Leaving the pause hands what was typed to the cheats; either way it starts afresh.
        if (!s.Paused) SubmitCheat(g, s.TypedText);
        s.TypedText.clear();
        s.PauseKeyTick = t;
      } else if (key == key::kEscape) {
        if (g.mission.MissionOutcome == 1) MissionAccomplished(g);
        else if (g.mission.MissionOutcome == 2) MissionFailed(g);
        PlaySound(g.audio, "Klik1");
        LeaveToMenus(g);
      }
      break;
    case kStateMenus:
      MenusKeyDown(g, key);
      // A key binding field waiting for its key takes Pause like any other key, and a name being
      // typed keeps the menus in front.
      if (key == key::kPause && t - s.PauseKeyTick > 250 && !KeyCaptureOpen(g) && !NameEntryOpen(g)) {
        PlaySound(g.audio, "Klik1");
        s.PauseKeyTick = t;
        s.GameState = kStateAwards;
      }
      break;
    case kStateAwards:
      if ((key == key::kPause && t - s.PauseKeyTick > 250) || (key == key::kEscape && t - s.EscKeyTick > 250)) {
        PlaySound(g.audio, "Klik1");
        s.PauseKeyTick = s.EscKeyTick = t;
        s.GameState = kStateMenus;
      }
      break;
    default:
      break;
  }
}

void FormKeyUp(Game& g, int key, bool shift, bool ctrl) {
  // Ctrl+B and Ctrl+Shift+B once opened and closed the CD drive's door; there is nothing of the
  // kind to drive here, so the keys are deliberately ignored.
  (void)g, (void)key, (void)shift, (void)ctrl;
}

void FormKeyPress(Game& g, uint8_t character) {
  TypeCheatCharacter(g, character);
  if (g.shell.GameState == kStateMenus) MenusKeyPress(g, character);
}

void FormClose(Game& g) { ShutDown(g); }

void ShutDown(Game& g) {
  if (g.shell.Terminating) return;
  g.shell.Terminating = true;
  // 2.-4. The player's files. A write that fails must not keep the window from closing.
  try {
    SavePilotRecord(g.pilots, g.paths());
    SavePilots(g.pilots, g.paths());
    if (g.shell.ControlsLoaded)
      SaveControls(g.paths().WritePath("DATA\\Controls.dat"), g.controls, g.shell.HighestMission);
  } catch (const GameError& e) {
    std::cerr << "orbane: " << e.what() << "\n";
  }
  ReleaseInterfaceImages(g.gfx, g.surface());
  ReleaseVehicleImages(g.gfx, g.surface());
  UnloadFont(g.fonts.PowerFont1, g.surface());
  UnloadFont(g.fonts.Digits, g.surface());
  // The music's worker ends and is waited for here, before the sound device goes.
  g.music.system.reset();
}

void LeaveToMenus(Game& g) {
  if (g.music.system) {
    g.music.system->Victory().Stop();
    g.music.system->Loss().Stop();
  }
  g.shell.MenuEntryTick = g.shell.FrameTick;
  g.shell.GameState = kStateMenus;
  SelectMusicStyle(g, kMusicStyleMenu);
  NextMusicPiece(g);
  // A decided mission stopped the music, and a stopped player moves on only when asked to play.
  if (g.music.system) g.music.system->Player().RequestPlay();
  ShowSuspendedMenu(g);
  if (g.mission.MissionOutcome != 0 || g.mission.MissionNumber == 8 || g.mission.MissionNumber == 17) CloseMission(g);
}

void CloseMission(Game& g) {
  g.mission.MissionOpen = false;
  // The font cheat ends with its mission.
  g.fonts.NoNameActive = false;
  LoadGameFonts(g.fonts, g.paths(), g.surface());
  StopAllSoundsExcept(g.audio, "Klik1");
  g.shell.TypedText.clear();
  SetEffectsVolume(g.audio, g.settings.EffectsVolumeRow);
  ShowNormalMenu(g);
}

void MissionAccomplished(Game& g) {
  LeaveToMenus(g);
  CloseMission(g);
  GrantMissionRewards(g);
  // The won mission shows up in the pilot's list, and the story goes on in the diary.
  FillMissionList(g);
  SwitchToDiaryView(g);
  ShowDiary(g);
}

void MissionFailed(Game& g) {
  LeaveToMenus(g);
  CloseMission(g);
}

}  // namespace orbane
