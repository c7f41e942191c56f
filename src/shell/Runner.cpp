// The two ways the game runs: in its window on the real devices, or headless on a virtual clock
// with scripted input, drawing into a recorder.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Errors.h"
#include "platform/InputRecorder.h"
#include "platform/PngWriter.h"
#include "platform/ScriptedInput.h"
#include "platform/SdlInput.h"
#include "platform/SdlRender.h"
#include "platform/SdlWindow.h"
#include "platform/SoundDevice.h"
#include "audio/WaveList.h"
#include "shell/FrameLoop.h"
#include "shell/HeadlessRig.h"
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

// Hands everything through and keeps the window events of the last message pass, so that the
// recorder can write them with the frame that follows.
class RecordingInput final : public InputDevice {
 public:
  explicit RecordingInput(InputDevice& inner) : inner_(inner) {}
  void PumpEvents(std::vector<InputEvent>& out) override {
    const size_t first = out.size();
    inner_.PumpEvents(out);
    pumped_.insert(pumped_.end(), out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  }
  void Poll(InputState& state) override { inner_.Poll(state); }
  bool IsActive() const override { return inner_.IsActive(); }
  std::vector<InputEvent> TakeEvents() { return std::exchange(pumped_, {}); }

 private:
  InputDevice& inner_;
  std::vector<InputEvent> pumped_;
};

}  // namespace

int RunHeadless(const GameOptions& o) {
  HeadlessRig rig;
  if (!o.input.empty()) rig.input = ScriptedInput::FromFile(o.input.string());
  ScriptedInput& input = rig.input;
  VirtualClock& clock = rig.clock;
  Platform platform =
      rig.MakePlatform(o.root.empty() ? GamePaths::ProgramDirectory() : o.root, o.seed != 0 ? o.seed : 1);
  // The headless device plays nothing and records every call.
  SoundDevice sound(SoundBackend::Headless);
  const std::string missingSounds = LoadWaveList(sound, platform.paths);
  if (!missingSounds.empty()) std::cerr << "orbane: " << missingSounds << "\n";
  platform.sound = &sound;
  Game game(platform);
  StartUp(game);
  StartRequestedMission(game, o);

  // A headless run without a frame count would never end on its own; it stops when the script has
  // nothing more to say or the game shuts down.
  std::ofstream stats;
  if (!o.stats.empty()) {
    stats.open(o.stats, std::ios::binary | std::ios::trunc);
    if (!stats) throw GameError("cannot write " + o.stats.string());
  }
  const int64_t frames = o.frames >= 0 ? o.frames : static_cast<int64_t>(input.LastScheduledFrame()) + 1;
  // The mixer runs as a sound card would, a frame's worth at a time, so that short sounds end and
  // the dump's list of sounds playing means what it says.
  std::vector<float> mixed(static_cast<size_t>(sound.OutputRate()) * std::min<uint32_t>(o.tickMs, 1000) / 1000 * 2);
  for (int64_t f = 1; f <= frames; ++f) {
    // The scripted events of frame f reach the form in the message pass just before it, as the
    // real loop's pass at the end of one frame delivers what the next frame then polls.
    input.BeginFrame(static_cast<uint64_t>(f));
    MessagePass(game);
    if (game.shell.Terminating) break;
    clock.Advance(o.tickMs);
    Vypocet(game);
    if (!mixed.empty()) sound.Render(mixed.data(), static_cast<int>(mixed.size() / 2));
    if (stats.is_open() && f % 1000 == 0) WriteStatsLine(stats, f, game);
  }
  WriteDump(game, o.dumpState);
  return 0;
}

void ReportFatalError(const std::string& message, const GameOptions& o) {
  if (o.headless) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kGameCaption, message.c_str(), nullptr);
}

}  // namespace orbane

namespace orbane {

int RunWindowed(const GameOptions& o) {
  // Video stays started until the process ends, even after the window closes: unloading the
  // graphics driver at exit gains nothing, and a loaded driver lets the sanitizer builds' leak
  // checker tell its buffers from ours.
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SdlWindowOptions wo;
  const char* env = std::getenv("ORBANE_WINDOWED");
  wo.fullscreen = !(o.windowed || (env && *env && std::string(env) != "0"));
  SdlWindow window;
  if (!window.Open(wo)) throw GameError("cannot open the game's window: " + window.Error());
  SdlRenderBackend backend(window);
  backend.SetKeepFrames(!o.screenshot.empty());
  DrawSurface surface(backend);
  SystemClock clock;
  // Without the joystick subsystem the first joystick is never seen; a failure only means none.
  SDL_InitSubSystem(SDL_INIT_JOYSTICK);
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

  Platform platform;
  platform.surface = &surface;
  platform.input = &input;
  platform.clock = &clock;
  platform.paths = GamePaths(o.root.empty() ? GamePaths::ProgramDirectory() : o.root);
  platform.fixedSeed = o.seed;
  // No sound card is no reason not to play: the game runs silent and says so once.
  SoundDevice sound(SoundBackend::Sdl);
  if (!sound.Active()) std::cerr << "orbane: " << sound.OpenError() << "\n";
  const std::string missingSounds = LoadWaveList(sound, platform.paths);
  if (!missingSounds.empty()) std::cerr << "orbane: " << missingSounds << "\n";
  platform.sound = &sound;
  platform.keepResponsive = [] { SDL_PumpEvents(); };
  const DisplayMode& desk = window.Desktop();
  platform.desktopMode = {desk.width, desk.height, desk.bitsPerPixel, desk.refreshRate};
  Game game(platform);
  StartUp(game);
  StartRequestedMission(game, o);

  for (int64_t f = 1; (o.frames < 0 || f <= o.frames) && !game.shell.Terminating; ++f) {
    Vypocet(game);
    // The frame's poll and the events of the message pass before it, as a replay delivers them.
    if (recorder) recorder->RecordFrame(static_cast<uint64_t>(f), input.TakeEvents(), game.shell.Input);
    script.BeginFrame(static_cast<uint64_t>(f + 1));
    MessagePass(game);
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
