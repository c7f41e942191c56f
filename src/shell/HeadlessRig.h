#pragma once
// What a game needs to run without a window: a drawing surface that records, a virtual clock and
// a scripted keyboard, mouse and joystick. The headless runner, the tests and the benchmarks all
// build their games on one.
#include <cstdint>
#include <filesystem>

#include "platform/Graphics.h"
#include "platform/ScriptedInput.h"
#include "shell/Game.h"

namespace orbane {

struct HeadlessRig {
  explicit HeadlessRig(uint32_t startTick = 1000) : clock(startTick) { surface.SetRecorder(&recorder); }
  HeadlessRig(const HeadlessRig&) = delete;
  HeadlessRig& operator=(const HeadlessRig&) = delete;

  // The platform of a headless game over the tree at root, silent unless given a sound device.
  Platform MakePlatform(const std::filesystem::path& root, uint32_t seed = 1) {
    Platform p;
    p.surface = &surface;
    p.input = &input;
    p.clock = &clock;
    p.paths = GamePaths(root);
    p.headless = true;
    p.fixedSeed = seed;
    return p;
  }

  NullBackend backend;
  DrawRecorder recorder;
  DrawSurface surface{backend};
  VirtualClock clock;
  ScriptedInput input;
};

}  // namespace orbane
