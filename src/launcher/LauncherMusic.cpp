#include "launcher/LauncherMusic.h"

#include "audio/MusicSystem.h"
#include "platform/Files.h"
#include "platform/SoundDevice.h"

namespace orbane {

PlayerLauncherMusic::PlayerLauncherMusic(MidiBackend backend) : backend_(backend) {}

// The player's worker is joined and the stream unhooked before the output closes.
PlayerLauncherMusic::~PlayerLauncherMusic() {
  music_.reset();
  sound_.reset();
}

void PlayerLauncherMusic::Start(const std::string& directoryText) {
  if (music_) return;
  if (backend_ == MidiBackend::Synth) {
    sound_ = std::make_unique<SoundDevice>(SoundBackend::Sdl);
    problem_ = sound_->OpenError();
  }
  // The first directory arrives absolute; the file system's root is the base the player resolves
  // every directory of the text against.
  music_ = std::make_unique<MusicSystem>(backend_, GamePaths("/"), sound_.get(), directoryText,
                                         MusicPlayerOptions{}, MusicSystem::kBackgroundOnly);
  if (problem_.empty()) problem_ = music_->BackendError();
  music_->Player().Rescan();
  music_->Player().RequestPlay();
}

void PlayerLauncherMusic::Stop() {
  if (music_) music_->Player().RequestStop();
}

TMusicPlayer* PlayerLauncherMusic::Player() { return music_ ? &music_->Player() : nullptr; }

}  // namespace orbane
