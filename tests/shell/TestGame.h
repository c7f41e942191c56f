#pragma once
// A whole game on a virtual clock with scripted input, drawing into a recorder, over a game tree
// of hand-made files in a temporary directory.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/ScriptedInput.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/HeadlessRig.h"

namespace orbane::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  // Writes a text file (lines joined with CR LF) under a game path such as "DATA\Settings.dat".
  void WriteLines(const std::string& gamePath, const std::vector<std::string>& lines) const;

 private:
  std::filesystem::path path_;
};

// The smallest tree the game starts from: settings and award names.
void WriteMinimalTree(const TempDir& dir);

struct TestGame : HeadlessRig {
  explicit TestGame(const std::filesystem::path& root, uint32_t startTick = 1000);
  // One frame: the input scheduled for this frame happens and its window events are handled, then
  // the clock moves and the frame runs.
  void Frame(uint32_t ms = 20);

  std::unique_ptr<Game> game;
  uint64_t frame = 0;
};

}  // namespace orbane::testing
