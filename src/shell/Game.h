#pragma once
// The whole running game: every subsystem's state in one object, so that a test can build a fresh
// game, drive it frame by frame and look at any of it.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/MusicSystem.h"
#include "audio/Radio.h"
#include "audio/Sound.h"
#include "entities/EntityPass.h"
#include "entities/WorldLists.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "shell/Cheats.h"
#include "shell/Controls.h"
#include "shell/Fonts.h"
#include "shell/Menus.h"
#include "shell/Pilots.h"
#include "shell/FrozenClock.h"
#include "shell/Pointer.h"
#include "shell/Settings.h"
#include "shell/Text.h"
#include "world/Camera.h"
#include "world/GraphicsDb.h"
#include "world/Player.h"
#include "world/MissionFiles.h"
#include "world/Terrain.h"
#include "world/Weather.h"

namespace orbane {

// Values of GameState.
constexpr uint8_t kStateTitle = 1;
constexpr uint8_t kStateMenus = 2;
constexpr uint8_t kStateMission = 3;
constexpr uint8_t kStateAwards = 4;

constexpr char kGameCaption[] = "ORBANE 2731: Tides of Meridian";

// What the game needs from the machine. The owner (the program's main or a test) keeps these
// alive for the game's lifetime.
struct Platform {
  DrawSurface* surface = nullptr;
  InputDevice* input = nullptr;
  Clock* clock = nullptr;
  SoundDevice* sound = nullptr;  // null: silent
  GamePaths paths;
  bool headless = false;
  // Lets the window stay responsive during long loads without handing events to the game.
  std::function<void()> keepResponsive;
  // The music's synthesizer, when the program began reading its sound font before the game
  // started; null lets the music start its own.
  std::shared_ptr<MidiSynth> musicSynth;
  // The random generator's seed; 0 seeds it from the clock at start-up.
  uint32_t fixedSeed = 0;
  // The desktop's width, height, bits per pixel and refresh rate, kept to be restored at the end.
  std::array<int32_t, 4> desktopMode{1920, 1080, 32, 60};
};

struct ShellState {
  uint8_t GameState = kStateTitle;
  uint32_t FrameTick = 0;
  uint32_t PrevFrameTick = 0;
  float FrameFactor = 0;
  float TimeScale = 1.0f;
  uint32_t SlowMotionStart = 0;
  bool Paused = false;
  bool Terminating = false;
  uint8_t MissionCount = 0;
  uint32_t TitleStartTick = 0;
  std::array<int32_t, 4> DesktopDisplayMode{};
  uint32_t PauseKeyTick = 0;
  uint32_t EscKeyTick = 0;
  uint32_t MenuEntryTick = 0;
  bool AppActive = true;
  uint64_t FrameNumber = 0;  // frames run since start-up
  uint8_t HighestMission = 1;  // the highest mission any pilot has reached (controls file)
  bool ControlsLoaded = false;  // only what was read is written back
  PointerState Pointer;       // the software mouse pointer, in screen pixels
  bool IgnoreMouse = false;  // the menus wait until every mouse button is up
  std::string TypedText;     // Windows-1250 characters typed during a pause
  InputState Input;          // the last poll of the devices
};

// The running mission's bookkeeping that the shell itself reads; the mission code owns the rest.
struct MissionBookkeeping {
  uint8_t MissionNumber = 0;
  uint8_t MissionOutcome = 0;
  uint32_t OutcomeTick = 0;
  int32_t ScriptStep = 0;
  int32_t MissionScore = 0;
  bool ScriptFlag = false;
  uint32_t MissionTime = 0;
  uint32_t MissionStartTick = 0;
  std::vector<std::string> Objectives;  // "-" open or "+" done, then the text in the language in use
  uint16_t ObjectivesWidth = 0;
  bool MissionOpen = false;  // a mission's world is loaded (running or suspended)
  // The rules' time mark: a tick, or in some missions a MissionTime value; 0 = not set.
  uint32_t ScriptTimer = 0;
  int32_t ScriptAux = 0;
  std::deque<std::string> TalkQueue;  // radio lines still to come, oldest first, as read from the file
  uint32_t DisturbanceTick = 0;       // the last random disturbance from an electric contact
  // Awards the rules granted while the outcome is open; they are kept only if the mission is won.
  std::vector<uint8_t> AwardsThisFrame;
};

// The instruments' settings, reset by every mission start.
struct InstrumentState {
  uint8_t RadarMode = 1;
  uint16_t RadarRange = 20;
  bool LightsOn = true;
  bool NightVision = false;
  uint32_t ToggleKeyTick = 0;  // the searchlight or night-vision key last accepted
  uint32_t RadarKeyTick = 0;   // the radar mode key last accepted
};


struct MusicRequests {
  int Style = -1;  // the music style last selected
  int NextPieceRequests = 0;
  // The background player and the two end pieces; made at start-up, dropped at shutdown.
  std::unique_ptr<MusicSystem> system;
};

class Game {
 public:
  explicit Game(Platform platform);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Platform platform;
  Random random;
  ShellState shell;
  SettingsState settings;
  TextState text;
  FontState fonts;
  GraphicsState gfx;
  AudioState audio;
  MusicRequests music;
  MissionBookkeeping mission;
  PlayerState player;
  KeyBindings controls;
  PilotsState pilots;
  TerrainState terrain;
  WorldLists world;
  EntityPassState entityPass;
  CameraState camera;
  CraterRing craters;
  WeatherState weather;  // Darkness: 0 day .. about 32 deep night
  InstrumentState instruments;
  MenusState menus;
  RadioState radio;
  FrozenClock frozenClock;
  CheatState cheats;
  std::vector<std::string> awardsText;  // DATA\Awards.dat, one bilingual line per award

  DrawSurface& surface() { return *platform.surface; }
  const GamePaths& paths() const { return platform.paths; }
  uint32_t Now() { return platform.clock->Tick(); }
};

}  // namespace orbane
