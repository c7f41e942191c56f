#include "shell/HeadlessRun.h"

#include <algorithm>

#include "audio/WaveList.h"
#include "platform/Errors.h"
#include "shell/FrameLoop.h"
#include "world/MissionStart.h"

namespace orbane {

HeadlessRun::HeadlessRun(const HeadlessRunOptions& o)
    : sound_(SoundBackend::Headless), recording_(rig_.input), tickMs_(o.tickMs), record_(o.record) {
  rig_.input = ScriptedInput(o.script);
  Platform platform = rig_.MakePlatform(o.root, o.seed != 0 ? o.seed : 1);
  platform.input = &recording_;
  if (o.paths) platform.paths = *o.paths;
  // The headless device plays nothing and records every call.
  missingSounds_ = LoadWaveList(sound_, platform.paths);
  platform.sound = &sound_;
  game_ = std::make_unique<Game>(platform);
  StartUp(*game_);
  if (o.mission != 0) {
    try {
      StartMise(*game_, o.mission);
    } catch (const GameError& e) {
      startError_ = e.what();
    }
  }
  // The mixer runs as a sound card would, a frame's worth at a time, so that short sounds end and
  // the list of sounds playing means what it says.
  mixed_.resize(static_cast<size_t>(sound_.OutputRate()) * std::min<uint32_t>(tickMs_, 1000) / 1000 * 2);
}

bool HeadlessRun::Frame() {
  Game& game = *game_;
  if (ended_) return false;
  ++frame_;
  // The device records every call, for tests that hold a device of their own; nothing reads this
  // one's record across frames, and a whole mission's would grow without end (and stall the frame
  // that outgrows its room, copying it).
  sound_.ClearLog();
  rig_.input.BeginFrame(frame_);
  MessagePass(game);
  if (game.shell.Terminating) {
    ended_ = true;
    return false;
  }
  rig_.clock.Advance(tickMs_);
  Vypocet(game);
  if (!mixed_.empty()) sound_.Render(mixed_.data(), static_cast<int>(mixed_.size() / 2));
  // The frame's poll and the events of the message pass before it, as a replay delivers them.
  std::vector<InputEvent> events = recording_.TakeEvents();
  if (record_) {
    const std::vector<ScheduledAction> lines = recorder_.Capture(frame_, events, game.shell.Input);
    recorded_.insert(recorded_.end(), lines.begin(), lines.end());
  }
  return true;
}

}  // namespace orbane
