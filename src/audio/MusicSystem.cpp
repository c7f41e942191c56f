#include "audio/MusicSystem.h"

#include "audio/MusicVolume.h"
#include "platform/SoundDevice.h"

namespace orbane {

MusicSystem::MusicSystem(MidiBackend backend, const GamePaths& paths, SoundDevice* sound,
                         std::string_view directoryText, MusicPlayerOptions options, Pieces pieces)
    : sound_(sound), paths_(paths) {
  const int rate = sound ? sound->OutputRate() : 44100;
  background_ = CreateMidiDevice(backend, rate, backendError_);
  std::string ignored;  // the same reason as the first device's, if any
  const MidiBackend endBackend = pieces == kWithEndPieces ? backend : MidiBackend::Headless;
  victory_ = CreateMidiDevice(endBackend, rate, ignored);
  loss_ = CreateMidiDevice(endBackend, rate, ignored);
  if (sound_) sound_->SetMusicSource([this](float* stereo, int frames) { Render(stereo, frames); });
  player_ = std::make_unique<TMusicPlayer>(*background_, paths_, directoryText, options);
}

MusicSystem::~MusicSystem() {
  // The audio thread must stop calling into the devices before they go.
  if (sound_) sound_->SetMusicSource({});
  player_.reset();
  victory_->Close();
  loss_->Close();
}

std::string MusicSystem::OpenEndPieces() {
  std::string why;
  for (auto [dev, name] : {std::pair{victory_.get(), kVictoryMusic}, std::pair{loss_.get(), kLossMusic}}) {
    const std::string e = dev->Open(paths_.Resolve(name));
    if (!e.empty()) why += (why.empty() ? "" : "\n") + e;
  }
  return why;
}

void MusicSystem::SetVolumeBar(int32_t position) {
  volumeBar_ = position;
  if (sound_) sound_->SetMusicGain(MusicGainForBarPosition(position));
}

void MusicSystem::Render(float* stereo, int frames) {
  background_->Render(stereo, frames);
  victory_->Render(stereo, frames);
  loss_->Render(stereo, frames);
}

}  // namespace orbane
