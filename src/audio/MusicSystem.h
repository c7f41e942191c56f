#pragma once
// Everything that makes music in one program: the background player with its worker, the two
// single pieces played when a mission is decided (victory and loss), and the stream that the
// sound device mixes after the effects. The game builds one at start-up and drops it at shutdown;
// the launcher builds one with its own directory and never opens the end pieces.
#include <memory>
#include <string>
#include <string_view>

#include "audio/MusicPlayer.h"
#include "platform/MidiDevice.h"

namespace orbane {

class SoundDevice;

class MusicSystem {
 public:
  // The launcher has no end pieces: their devices then only pretend, sparing two synthesizers (and
  // two loads of the sound font) at start-up.
  enum Pieces { kWithEndPieces, kBackgroundOnly };

  // Creates the devices (at the sound device's output rate, or 44100 without one), hooks their
  // sum to the sound device's music stream, and starts the player on the directories.
  MusicSystem(MidiBackend backend, const GamePaths& paths, SoundDevice* sound, std::string_view directoryText,
              MusicPlayerOptions options = {}, Pieces pieces = kWithEndPieces);
  // Unhooks the stream, ends the player's worker (waiting for it) and closes every device.
  ~MusicSystem();
  MusicSystem(const MusicSystem&) = delete;
  MusicSystem& operator=(const MusicSystem&) = delete;

  TMusicPlayer& Player() { return *player_; }
  MidiDevice& Background() { return *background_; }
  MidiDevice& Victory() { return *victory_; }  // the game's MusicVictory
  MidiDevice& Loss() { return *loss_; }        // the game's MusicLoss

  // Opens "MUSIC\Other\KVX End 1.mid" and "MUSIC\Other\Loss.mid". A piece that cannot be opened
  // stays closed, and playing it later does nothing. Returns why, one line per failure.
  std::string OpenEndPieces();
  // The music volume: the bar position (0 loudest .. kMusicBarMax silent) as the stream's gain.
  void SetVolumeBar(int32_t position);
  int32_t VolumeBar() const { return volumeBar_; }

  // Why the music is silent (no sound font, or the synthesizer failed); empty when it plays.
  const std::string& BackendError() const { return backendError_; }

  // The sum of the three devices; what the sound device's music source calls.
  void Render(float* stereo, int frames);

 private:
  SoundDevice* sound_;
  GamePaths paths_;
  std::string backendError_;
  std::unique_ptr<MidiDevice> background_;
  std::unique_ptr<MidiDevice> victory_;
  std::unique_ptr<MidiDevice> loss_;
  std::unique_ptr<TMusicPlayer> player_;
  int32_t volumeBar_ = 0;
};

}  // namespace orbane
