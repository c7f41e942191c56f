#pragma once
// Background music while the launcher waits. The launcher only starts it once with its directory
// text and stops it after a launch; the player behind this interface chooses and plays the pieces.
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/MidiDevice.h"

namespace orbane {

class MusicSystem;
class SoundDevice;
class TMusicPlayer;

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

// The game's music player on the sound output. Synth opens the default audio device and renders
// through the software synthesizer; Headless drives the same player on a device that only pretends
// to play (for tests). Loading the synthesizer's sound font takes long, so the launcher may have it
// done in the background while its window already shows. Destroying it waits for a load still
// running, then ends the player's worker and waits for it.
class PlayerLauncherMusic final : public LauncherMusic {
 public:
  explicit PlayerLauncherMusic(MidiBackend backend, bool loadInBackground = false);
  ~PlayerLauncherMusic() override;
  PlayerLauncherMusic(const PlayerLauncherMusic&) = delete;
  PlayerLauncherMusic& operator=(const PlayerLauncherMusic&) = delete;

  // Builds the player on the directories and asks it to play. A second start is ignored.
  void Start(const std::string& directoryText) override;
  // A stop that comes while the music is still loading keeps it from ever starting.
  void Stop() override;

  // Waits for a background load to finish.
  void WaitUntilLoaded();
  // Why the music is silent (no audio output, no sound font); empty when it plays.
  std::string Problem();
  // The player once it is loaded, else null.
  TMusicPlayer* Player();

 private:
  void Load(const std::string& directoryText);

  MidiBackend backend_;
  bool background_;
  bool started_ = false;
  std::thread loader_;
  std::mutex mutex_;  // guards what the loader hands over
  bool stopped_ = false;
  std::unique_ptr<SoundDevice> sound_;
  std::unique_ptr<MusicSystem> music_;
  std::string problem_;
};

}  // namespace orbane
