#include "audio/Sound.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "audio/WaveList.h"
#include "platform/SoundDevice.h"

namespace orbane {

SoundSourceTable InitialSoundSources() {
  // Slots 1..15 play waves 0..14; these follow, and every later slot plays wave 0.
  static constexpr uint16_t kWavesFrom16[] = {17, 18, 13, 40, 45, 46, 47, 48, 13, 13, 13};
  // Big machines carry further than the 6000 units of everything else; the hydrant hardly at all.
  static constexpr std::pair<int, uint16_t> kRanges[] = {{4, 16000},  {7, 10000},  {15, 16000},
                                                         {20, 16000}, {21, 20000}, {22, 3200}};
  SoundSourceTable t{};
  t[kExplosionSlot] = SoundSource{19, 10000, kNoSourceNearby, 0};
  for (int n = 1; n <= kEngineSlotCount; ++n) {
    SoundSource& s = t[static_cast<size_t>(n)];
    if (n <= 15) s.Wave = static_cast<uint16_t>(n - 1);
    if (n >= 16 && n < 16 + static_cast<int>(std::size(kWavesFrom16))) s.Wave = kWavesFrom16[n - 16];
    for (const auto& [slot, range] : kRanges)
      if (slot == n) s.Range = range;
  }
  return t;
}

namespace {

void LogPlay(AudioState& audio, std::string_view name) {
  // Dropping half at a time keeps the cost per play constant.
  if (audio.PlayLog.size() >= 2 * AudioState::kPlayLogKept)
    audio.PlayLog.erase(audio.PlayLog.begin(), audio.PlayLog.end() - AudioState::kPlayLogKept);
  audio.PlayLog.emplace_back(name);
}

}  // namespace

void PlaySound(AudioState& audio, std::string_view name) {
  LogPlay(audio, name);
  if (!audio.device) return;
  const int position = audio.device->IndexOf(name);
  if (position >= 0) audio.device->Play(position);
}

void PlaySound(AudioState& audio, int position) {
  if (audio.device) {
    if (position < 0 || position >= audio.device->Count()) return;
    LogPlay(audio, audio.device->Name(position));
    audio.device->Play(position);
  } else if (position >= 0 && position < kWaveCount) {
    LogPlay(audio, WaveListTable()[static_cast<size_t>(position)].name);
  }
}

void ScaleAllWaveFrequencies(AudioState& audio, float scale) {
  audio.FrequencyScale = scale;
  if (!audio.device) return;
  // Outside missions this runs every frame; items already at their pitch are left alone, so the
  // device (and a headless run's record of it) only hears of real changes.
  for (int i = 0; i < audio.device->Count(); ++i) {
    const auto hz = static_cast<int32_t>(std::nearbyint(audio.device->OwnRate(i) * static_cast<double>(scale)));
    if (audio.device->Frequency(i) != hz) audio.device->SetFrequency(i, hz);
  }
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

namespace {

// A data table may name any 16-bit position; only those in the list reach the device.
SoundDevice* DeviceAt(AudioState& audio, int position) {
  if (!audio.device || position < 0 || position >= audio.device->Count()) return nullptr;
  return audio.device;
}

}  // namespace

void StopSound(AudioState& audio, int position) {
  if (SoundDevice* d = DeviceAt(audio, position)) d->Stop(position);
}

void SetSoundFrequency(AudioState& audio, int position, int32_t hertz) {
  if (SoundDevice* d = DeviceAt(audio, position)) d->SetFrequency(position, hertz);
}

void SetSoundPan(AudioState& audio, int position, int32_t pan) {
  if (SoundDevice* d = DeviceAt(audio, position)) d->SetPan(position, pan);
}

void SetSoundVolume(AudioState& audio, int position, int32_t volume) {
  if (SoundDevice* d = DeviceAt(audio, position)) d->SetVolume(position, volume);
}

int32_t SoundFrequency(const AudioState& audio, int position) {
  if (!audio.device || position < 0 || position >= audio.device->Count()) return 0;
  return audio.device->Frequency(position);
}

PanAndVolume CalcPanAndVolume(int32_t left, int32_t right, int32_t minimum, int32_t maximum) {
  PanAndVolume out;
  out.volume = std::max(left, right);
  const int64_t half = (static_cast<int64_t>(maximum) - minimum) / 2;
  // 64-bit: half x (r - l) overflows 32 bits for a full 16-bit control.
  if (out.volume != 0) out.pan = static_cast<int32_t>(half * (static_cast<int64_t>(right) - left) / out.volume);
  return out;
}

LeftRight CalcLRFromPanAndVolume(int32_t pan, int32_t volume, int32_t minimum, int32_t maximum) {
  const int64_t half = (static_cast<int64_t>(maximum) - minimum) / 2;
  if (half == 0) return LeftRight{volume, volume};
  if (pan < 0) return LeftRight{volume, static_cast<int32_t>(static_cast<int64_t>(volume) * (pan + half) / half)};
  return LeftRight{static_cast<int32_t>(static_cast<int64_t>(volume) * (half - pan) / half), volume};
}

}  // namespace orbane
