/*
 * Picks or creates one shared synthesizer and builds the background, victory and loss devices,
 * each on it or as a headless device. It then hands the sound device a callback that renders all
 * of them. The player is started on the background device last, once everything it plays through
 * exists. The destructor works in reverse: it unhooks the callback before the player and the end
 * pieces go.
 */
#include "audio/MusicSystem.h"

#include "audio/MusicVolume.h"
#include "platform/SoundDevice.h"

namespace orbane {

MusicSystem::MusicSystem(MidiBackend backend, const GamePaths& paths, SoundDevice* sound,
                         std::string_view directoryText, MusicPlayerOptions options, Pieces pieces,
                         std::function<void(const std::string&)> onProblem, std::shared_ptr<MidiSynth> synth)
    : sound_(sound), paths_(paths) {
  const int rate = sound ? sound->OutputRate() : 44100;
  // A synthesizer from StartSynth is adopted only when all three hold: the synth backend, the same
  // rate, and end pieces. StartSynth creates it with the 3 that this constructor passes for that
  // case, never the 1 of a background-only system.
  if (backend == MidiBackend::Synth && synth && synth->OutputRate() == rate && pieces == kWithEndPieces) {
    synth_ = std::move(synth);
  } else if (backend == MidiBackend::Synth) {
    const std::filesystem::path font = FindSoundFont();
    // With no font, synth_ stays null, so make below gives every device a headless one.
    if (font.empty()) backendError_ = "Music: no General MIDI sound font is installed, so the game plays no music";
    else synth_ = MidiSynth::Create(rate, font, pieces == kWithEndPieces ? 3 : 1, true, std::move(onProblem));
  }
  // Headless devices are owned by the returned pointer; ownRender_ only keeps their address so
  // that Render drives them.
  auto make = [&](bool onSynth) -> std::unique_ptr<MidiDevice> {
    if (synth_ && onSynth) return synth_->NewDevice();
    auto own = std::make_unique<HeadlessMidiDevice>(0, rate);
    ownRender_.push_back(own.get());
    return own;
  };
  // The launcher has no end pieces: theirs only pretend.
  background_ = make(true);
  victory_ = make(pieces == kWithEndPieces);
  loss_ = make(pieces == kWithEndPieces);
  if (sound_) sound_->SetMusicSource([this](float* stereo, int frames) { Render(stereo, frames); });
  player_ = std::make_unique<TMusicPlayer>(*background_, paths_, directoryText, options);
}

std::shared_ptr<MidiSynth> MusicSystem::StartSynth(int outputRate, std::function<void(const std::string&)> onProblem) {
  const std::filesystem::path font = FindSoundFont();
  if (font.empty()) return nullptr;
  return MidiSynth::Create(outputRate, font, 3, true, std::move(onProblem));
}

std::string MusicSystem::BackendError() const {
  if (!backendError_.empty() || !synth_) return backendError_;
  return synth_->Error();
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
  if (synth_) synth_->Render(stereo, frames);
  for (MidiDevice* d : ownRender_) d->Render(stereo, frames);
}

}  // namespace orbane
