#include "launcher/LauncherMusic.h"

#include <iostream>

#include "audio/MusicSystem.h"
#include "platform/Files.h"
#include "platform/SoundDevice.h"

namespace orbane {

PlayerLauncherMusic::PlayerLauncherMusic(MidiBackend backend, bool loadInBackground)
    : backend_(backend), background_(loadInBackground) {}

// The player's worker is joined and the stream unhooked before the output closes.
PlayerLauncherMusic::~PlayerLauncherMusic() {
  WaitUntilLoaded();
  music_.reset();
  sound_.reset();
}

void PlayerLauncherMusic::Start(const std::string& directoryText) {
  if (started_) return;
  started_ = true;
  if (background_) loader_ = std::thread([this, directoryText] { Load(directoryText); });
  else Load(directoryText);
}

void PlayerLauncherMusic::Load(const std::string& directoryText) {
  std::unique_ptr<SoundDevice> sound;
  std::string problem;
  if (backend_ == MidiBackend::Synth) {
    sound = std::make_unique<SoundDevice>(SoundBackend::Sdl);
    problem = sound->OpenError();
  }
  // The first directory arrives absolute; the file system's root is the base the player resolves
  // every directory of the text against.
  auto music = std::make_unique<MusicSystem>(backend_, GamePaths("/"), sound.get(), directoryText,
                                             MusicPlayerOptions{}, MusicSystem::kBackgroundOnly,
                                             [](const std::string& why) { std::cerr << "selector: " << why << "\n"; });
  if (problem.empty()) problem = music->BackendError();
  if (!problem.empty()) std::cerr << "selector: " << problem << "\n";
  std::lock_guard lock(mutex_);
  sound_ = std::move(sound);
  music_ = std::move(music);
  problem_ = problem;
  music_->Player().Rescan();
  if (stopped_) music_->Player().RequestStop();
  else music_->Player().RequestPlay();
}

void PlayerLauncherMusic::Stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  if (music_) music_->Player().RequestStop();
}

void PlayerLauncherMusic::WaitUntilLoaded() {
  if (loader_.joinable()) loader_.join();
}

std::string PlayerLauncherMusic::Problem() {
  std::lock_guard lock(mutex_);
  // The sound font is read after the launcher's own load; a failure there shows up later.
  if (problem_.empty() && music_) return music_->BackendError();
  return problem_;
}

TMusicPlayer* PlayerLauncherMusic::Player() {
  std::lock_guard lock(mutex_);
  return music_ ? &music_->Player() : nullptr;
}

}  // namespace orbane
