#pragma once
// One headless game stepped frame by frame exactly as `orbane --headless` runs it: the virtual
// clock, the fixed seed, the silent sound device mixed a frame at a time, the scripted input.
// The runner and the test pilot share it, so a run the pilot records replays the same through
// the program.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/InputRecorder.h"
#include "platform/ScriptedInput.h"
#include "platform/SoundDevice.h"
#include "shell/Game.h"
#include "shell/HeadlessRig.h"

namespace orbane {

struct HeadlessRunOptions {
  std::filesystem::path root;  // the game tree
  // Where the game reads and writes when they differ (an installed tree); unset: both under root.
  std::optional<GamePaths> paths;
  uint32_t seed = 1;
  uint32_t tickMs = 20;
  int mission = 0;  // started at once, as the mission list would, when not 0
  std::vector<ScheduledAction> script;
  bool record = false;  // keep what each frame's input was, as script lines
};

class HeadlessRun {
 public:
  // Starts the game up (StartUp) and the mission asked for. A mission that cannot start leaves
  // the game where it was; StartError() says why.
  explicit HeadlessRun(const HeadlessRunOptions& options);
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  // The next frame: its scripted events reach the form in the message pass just before it, the
  // clock moves, the frame runs and the mixer plays a frame's worth. False once the game has shut
  // down (the message pass that saw it is the last thing run).
  bool Frame();

  Game& game() { return *game_; }
  const Game& game() const { return *game_; }
  // Scripted events, and keys pressed now (Apply), reach the next frame.
  ScriptedInput& input() { return rig_.input; }
  uint64_t frame() const { return frame_; }
  const std::string& StartError() const { return startError_; }
  const std::string& MissingSounds() const { return missingSounds_; }
  // Every input line the frames so far were given (recording runs only).
  const std::vector<ScheduledAction>& Recorded() const { return recorded_; }

 private:
  HeadlessRig rig_;
  SoundDevice sound_;
  RecordingInput recording_;
  InputRecorder recorder_;
  std::unique_ptr<Game> game_;
  uint32_t tickMs_;
  bool record_;
  uint64_t frame_ = 0;
  bool ended_ = false;
  std::vector<float> mixed_;
  std::vector<ScheduledAction> recorded_;
  std::string startError_;
  std::string missingSounds_;
};

}  // namespace orbane
