#include "audio/Sound.h"

#include "platform/SoundDevice.h"

namespace orbane {

void PlaySound(AudioState& audio, std::string_view name) {
  audio.PlayLog.emplace_back(name);
  if (!audio.device) return;
  const int position = audio.device->IndexOf(name);
  if (position >= 0) audio.device->Play(position);
}

void ScaleAllWaveFrequencies(AudioState& audio, float scale) {
  audio.FrequencyScale = scale;
  if (!audio.device) return;
  for (int i = 0; i < audio.device->Count(); ++i)
    audio.device->SetFrequency(i, static_cast<int32_t>(std::lround(audio.device->OwnRate(i) * static_cast<double>(scale))));
}

void StopAllSoundsExcept(AudioState& audio, std::string_view keep) {
  if (audio.device) audio.device->StopAll(keep);
}

float EffectsGainForRow(int row) {
  // The row once set the sound card's wave volume to the low byte of (10 - row) x 28, as the
  // high byte of a 16-bit channel value; here it is our own master gain instead.
  const int v = ((10 - row) * 28) & 0xFF;
  return static_cast<float>(v * 256) / 65535.0f;
}

void SetEffectsVolume(AudioState& audio, int row) {
  audio.EffectsVolumeRow = row;
  if (audio.device) audio.device->SetEffectsGain(EffectsGainForRow(row));
}

namespace {

template <typename F>
void WithItem(AudioState& audio, std::string_view name, F f) {
  if (!audio.device) return;
  const int position = audio.device->IndexOf(name);
  if (position >= 0) f(*audio.device, position);
}

}  // namespace

void StopSound(AudioState& audio, std::string_view name) {
  WithItem(audio, name, [](SoundDevice& d, int i) { d.Stop(i); });
}

void SetSoundFrequency(AudioState& audio, std::string_view name, int32_t hertz) {
  WithItem(audio, name, [hertz](SoundDevice& d, int i) { d.SetFrequency(i, hertz); });
}

void SetSoundPan(AudioState& audio, std::string_view name, int32_t pan) {
  WithItem(audio, name, [pan](SoundDevice& d, int i) { d.SetPan(i, pan); });
}

void SetSoundVolume(AudioState& audio, std::string_view name, int32_t volume) {
  WithItem(audio, name, [volume](SoundDevice& d, int i) { d.SetVolume(i, volume); });
}

}  // namespace orbane
