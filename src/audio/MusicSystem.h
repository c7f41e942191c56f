#pragma once
// Everything that makes music in one program: the background player with its worker, the two
// single pieces played when a mission is decided (victory and loss), and the stream that the
// sound device mixes after the effects. The game builds one at start-up and drops it at shutdown;
// the launcher builds one with its own directory and never opens the end pieces.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/MusicPlayer.h"
#include "platform/MidiDevice.h"

namespace orbane {

class SoundDevice;

class MusicSystem {
 public:
  // The launcher has no end pieces: their devices then only pretend.
  enum Pieces { kWithEndPieces, kBackgroundOnly };

  // Creates the devices (at the sound device's output rate, or 44100 without one), hooks their
  // sum to the sound device's music stream, and starts the player on the directories. All devices
  // share one synthesizer, whose sound font is read on a thread of its own: nothing waits for it,
  // and what is asked to play meanwhile starts once it is ready. Should the font fail to load,
  // `onProblem` hears why, from that thread. `synth` is one StartSynth began, used when its rate fits.
  MusicSystem(MidiBackend backend, const GamePaths& paths, SoundDevice* sound, std::string_view directoryText,
              MusicPlayerOptions options = {}, Pieces pieces = kWithEndPieces,
              std::function<void(const std::string&)> onProblem = {}, std::shared_ptr<MidiSynth> synth = {});

  // Starts reading the sound font for a MusicSystem made later with kWithEndPieces at this rate, so
  // that the read runs while the rest of the program starts. Null without a sound font.
  static std::shared_ptr<MidiSynth> StartSynth(int outputRate, std::function<void(const std::string&)> onProblem);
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

  // Why the music is silent (no sound font, or the synthesizer failed); empty when it plays or
  // while the sound font is still being read.
  std::string BackendError() const;
  // The shared synthesizer; null for the headless backend or without a sound font.
  MidiSynth* Synth() { return synth_.get(); }

  // The sum of the three devices; what the sound device's music source calls.
  void Render(float* stereo, int frames);

 private:
  SoundDevice* sound_;
  GamePaths paths_;
  std::string backendError_;
  std::shared_ptr<MidiSynth> synth_;
  std::vector<MidiDevice*> ownRender_;  // devices not on the synthesizer render one by one
  std::unique_ptr<MidiDevice> background_;
  std::unique_ptr<MidiDevice> victory_;
  std::unique_ptr<MidiDevice> loss_;
  std::unique_ptr<TMusicPlayer> player_;
  int32_t volumeBar_ = 0;
};

}  // namespace orbane
