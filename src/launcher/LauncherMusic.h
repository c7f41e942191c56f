#pragma once
// Background music while the launcher waits. The launcher only starts it once with its directory
// text and stops it after a launch; the player behind this interface chooses and plays the pieces.
#include <string>

namespace orbane {

class LauncherMusic {
 public:
  virtual ~LauncherMusic() = default;
  // `directoryText` is one or more directories separated by "|" (UTF-8, '/' separators); the first
  // is already made absolute. Plays the pieces of the first directory.
  virtual void Start(const std::string& directoryText) = 0;
  virtual void Stop() = 0;
};

// Plays nothing; remembers the calls so that tests and the headless mode can report them.
class NullLauncherMusic final : public LauncherMusic {
 public:
  void Start(const std::string& directoryText) override {
    started = true;
    directories = directoryText;
  }
  void Stop() override { stopped = true; }

  bool started = false;
  bool stopped = false;
  std::string directories;
};

}  // namespace orbane
