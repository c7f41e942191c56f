// The two ways the game runs: in its window on the real devices, or headless on a virtual clock
// with scripted input, drawing into a recorder.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "platform/DataLayout.h"
#include "platform/Errors.h"
#include "platform/Gamepad.h"
#include "platform/InputRecorder.h"
#include "platform/PngWriter.h"
#include "platform/ScriptedInput.h"
#include "platform/SdlInput.h"
#include "platform/SdlRender.h"
#include "platform/SdlWindow.h"
#include "platform/SoundDevice.h"
#include "audio/WaveList.h"
#include "shell/FrameLoop.h"
#include "shell/HeadlessRun.h"
#include "shell/ReadAhead.h"
#include "shell/Options.h"
#include "shell/StateDump.h"
#include "world/MissionStart.h"

namespace orbane {
namespace {

void WriteDump(const Game& game, const std::filesystem::path& file) {
  if (file.empty()) return;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << DumpState(game).dump(2) << "\n";
  if (!out) throw GameError("cannot write " + file.string());
}

// The resident set of this process in kilobytes, 0 where /proc cannot tell.
int64_t ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One line of a long run's log: whether memory stays flat and every list stays bounded.
void WriteStatsLine(std::ostream& out, int64_t frame, Game& game) {
  const nlohmann::json d = DumpState(game);
  nlohmann::json j;
  j["Frame"] = frame;
  j["ResidentKb"] = ResidentKb();
  for (const char* key : {"GameState", "MissionNumber", "Paused", "ProjectileCount", "EffectCount", "CratersInUse"})
    if (d.contains(key)) j[key] = d[key];
  for (const char* key : {"EntityList", "MessageLog", "TalkQueue", "PivotList", "MissionCheckpointList", "SoundsPlayed"})
    if (d.contains(key) && d[key].is_array()) j[key] = d[key].size();
  j["DrawCalls"] = game.surface().Recorder() ? game.surface().Recorder()->calls.size() : 0;
  out << j.dump() << "\n" << std::flush;
}

// A real window driven by a script as well: the devices and the script both count, so that
// screenshots of any screen can be taken without a person at the keyboard.
class ScriptedOverlay final : public InputDevice {
 public:
  ScriptedOverlay(InputDevice& real, ScriptedInput& script) : real_(real), script_(script) {}
  void PumpEvents(std::vector<InputEvent>& out) override {
    real_.PumpEvents(out);
    script_.PumpEvents(out);
  }
  void Poll(InputState& state) override {
    InputState scripted;
    script_.Poll(scripted);
    real_.Poll(state);
    for (size_t i = 0; i < state.keys.size(); ++i) state.keys[i] = state.keys[i] || scripted.keys[i];
    for (size_t i = 0; i < state.mouseButtons.size(); ++i)
      state.mouseButtons[i] = state.mouseButtons[i] || scripted.mouseButtons[i];
    for (size_t i = 0; i < state.joyButtons.size(); ++i)
      state.joyButtons[i] = state.joyButtons[i] || scripted.joyButtons[i];
    state.mouseDx += scripted.mouseDx;
    state.mouseDy += scripted.mouseDy;
  }
  bool IsActive() const override { return real_.IsActive(); }
  void SetGamepadActionKeys(const std::array<uint8_t, 15>& keys) override { real_.SetGamepadActionKeys(keys); }

 private:
  InputDevice& real_;
  ScriptedInput& script_;
};

// --mission N: mission N starts as if chosen from the mission list. A mission whose files are
// broken leaves the game where it was, with one message saying why.
void StartRequestedMission(Game& game, const GameOptions& o) {
  if (o.mission == 0) return;
  try {
    StartMise(game, o.mission);
  } catch (const GameError& e) {
    std::cerr << "orbane: mission " << o.mission << " cannot start: " << e.what() << "\n";
  }
}

}  // namespace

int RunHeadless(const GameOptions& o) {
  const UserDirectory dirs(LocateDataLayout(SystemLayoutInputs(o.root)));
  if (!dirs.Saving()) std::cerr << "orbane: " << dirs.Notice() << "\n";
  HeadlessRunOptions ro;
  ro.root = dirs.Layout().data;
  ro.paths = dirs.Paths();
  ro.seed = o.seed != 0 ? o.seed : 1;
  ro.tickMs = o.tickMs;
  ro.mission = o.mission;
  if (!o.input.empty()) ro.script = ReadInputScript(o.input.string());
  HeadlessRun run(ro);
  if (!run.MissingSounds().empty()) std::cerr << "orbane: " << run.MissingSounds() << "\n";
  // A mission whose files are broken leaves the game where it was, with one message saying why.
  if (!run.StartError().empty())
    std::cerr << "orbane: mission " << o.mission << " cannot start: " << run.StartError() << "\n";
  // A headless run without a frame count would never end on its own; it stops when the script has
  // nothing more to say or the game shuts down.
  std::ofstream stats;
  if (!o.stats.empty()) {
    stats.open(o.stats, std::ios::binary | std::ios::trunc);
    if (!stats) throw GameError("cannot write " + o.stats.string());
  }
  const int64_t frames = o.frames >= 0 ? o.frames : static_cast<int64_t>(run.input().LastScheduledFrame()) + 1;
  for (int64_t f = 1; f <= frames; ++f) {
    if (!run.Frame()) break;
    if (stats.is_open() && f % 1000 == 0) WriteStatsLine(stats, f, run.game());
  }
  WriteDump(run.game(), o.dumpState);
  return 0;
}

void ReportFatalError(const std::string& message, const GameOptions& o) {
  if (o.headless) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kGameCaption, message.c_str(), nullptr);
}

}  // namespace orbane

namespace orbane {

int RunWindowed(const GameOptions& o) {
  // Of everything the game reads at start, the music's sound font takes longest: it is read on a
  // thread of its own from the first moment, while the window opens and the title is drawn.
  Platform platform;
  platform.musicSynth = MusicSystem::StartSynth(
      kSoundOutputRate, [](const std::string& why) { std::cerr << "orbane: " << why << "\n"; });
  const UserDirectory dirs(LocateDataLayout(SystemLayoutInputs(o.root)));
  // The sound effects and the start-up pictures are read and decoded on another thread while
  // opening the window keeps this one busy; only handing them to the devices is left for later.
  std::future<ReadAhead> readAhead =
      std::async(std::launch::async, [paths = dirs.Paths()] { return ReadAheadForStartUp(paths); });
  // Video stays started until the process ends, even after the window closes: unloading the
  // graphics driver at exit gains nothing, and a loaded driver lets the sanitizer builds' leak
  // checker tell its buffers from ours.
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  // Without the joystick subsystem the first joystick is never seen; a failure only means none.
  // The game controller layer brings SDL's mapping database and SDL_GAMECONTROLLERCONFIG; the
  // player's own mappings file comes before any device is opened.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) SDL_InitSubSystem(SDL_INIT_JOYSTICK);
  if (const std::string bad = LoadGamepadMappings(dirs.Paths().Resolve(kGamepadMappingsFile)); !bad.empty())
    std::cerr << "orbane: " << bad << "\n";
  if (!dirs.Saving()) {
    std::cerr << "orbane: " << dirs.Notice() << "\n";
    // Said before the full-screen window takes the pointer; scripted runs have nobody to click.
    if (o.frames < 0) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, kGameCaption, dirs.Notice().c_str(), nullptr);
  }
  SdlWindowOptions wo;
  wo.fullscreen = !(o.windowed || EnvFlag("ORBANE_WINDOWED"));
  SdlWindow window;
  if (!window.Open(wo)) throw GameError("cannot open the game's window: " + window.Error());
  SdlRenderBackend backend(window);
  backend.SetKeepFrames(!o.screenshot.empty());
  DrawSurface surface(backend);
  SystemClock systemClock;
  // A scripted run keeps the headless runner's time, a fixed step a frame, so that the flight a
  // script describes looks the same on screen (and in a screenshot) however fast the machine draws.
  VirtualClock scriptClock;
  const bool scripted = !o.input.empty();
  SdlInput sdlInput;
  ScriptedInput script = o.input.empty() ? ScriptedInput() : ScriptedInput::FromFile(o.input.string());
  ScriptedOverlay overlay(sdlInput, script);
  RecordingInput input(overlay);
  std::ofstream recordFile;
  std::unique_ptr<InputRecorder> recorder;
  if (!o.record.empty()) {
    recordFile.open(o.record, std::ios::binary | std::ios::trunc);
    if (!recordFile) throw GameError("cannot write the input record " + o.record.string());
    recordFile << "# input recorded by orbane; replay with --headless --input " << o.record.filename().string() << "\n";
    recorder = std::make_unique<InputRecorder>(recordFile);
  }
  // The game draws its own pointer and reads the mouse as movement, so in full screen the system
  // pointer is captured; a development window leaves it free.
  sdlInput.SetRelativeMouse(window.Fullscreen());

  platform.surface = &surface;
  platform.input = &input;
  platform.clock = scripted ? static_cast<Clock*>(&scriptClock) : &systemClock;
  platform.paths = dirs.Paths();
  platform.fixedSeed = o.seed;
  // No sound card is no reason not to play: the game runs silent and says so once. The output is
  // opened here and not on a thread beside the window, although looking for a sound server can
  // take a tenth of a second: the search may start a helper program, and a program started while
  // another thread loads the graphics driver can inherit that thread's loader lock and wait forever.
  SoundDevice sound(SoundBackend::Sdl, kSoundOutputRate);
  if (!sound.Active()) std::cerr << "orbane: " << sound.OpenError() << "\n";
  ReadAhead ahead = readAhead.get();
  const std::string missingSounds = InstallWaveList(sound, std::move(ahead.sounds));
  if (!missingSounds.empty()) std::cerr << "orbane: " << missingSounds << "\n";
  platform.sound = &sound;
  platform.keepResponsive = [] { SDL_PumpEvents(); };
  const DisplayMode& desk = window.Desktop();
  platform.desktopMode = {desk.width, desk.height, desk.bitsPerPixel, desk.refreshRate};
  Game game(platform);
  StartUp(game, &ahead.pictures);
  ahead.pictures = {};  // the pictures are textures now
  StartRequestedMission(game, o);

  for (int64_t f = 1; (o.frames < 0 || f <= o.frames) && !game.shell.Terminating; ++f) {
    if (scripted) scriptClock.Advance(o.tickMs);
    Vypocet(game);
    // The frame's poll and the events of the message pass before it, as a replay delivers them.
    if (recorder) recorder->RecordFrame(static_cast<uint64_t>(f), input.TakeEvents(), game.shell.Input);
    script.BeginFrame(static_cast<uint64_t>(f + 1));
    MessagePass(game);
    if (sdlInput.TakeFullscreenToggle() && window.SetFullscreen(!window.Fullscreen()))
      sdlInput.SetRelativeMouse(window.Fullscreen());
  }
  if (!game.shell.Terminating) ShutDown(game);
  if (!o.screenshot.empty()) {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    if (!backend.ReadLastFrame(w, h, pixels) || !WritePng(o.screenshot.string(), w, h, pixels.data()))
      throw GameError("cannot write the screenshot " + o.screenshot.string());
  }
  WriteDump(game, o.dumpState);
  return 0;
}

}  // namespace orbane
