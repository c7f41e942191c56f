#pragma once
// The game's side of the sound effects: named items of the wave list played through the sound
// device. Without a device (headless, or no audio output) the calls are only recorded.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbane {

class SoundDevice;

struct AudioState {
  SoundDevice* device = nullptr;
  // Every named play in order, for the state dump and tests.
  std::vector<std::string> PlayLog;
  float FrequencyScale = 1.0f;
  int EffectsVolumeRow = 1;
};

void PlaySound(AudioState& audio, std::string_view name);

}  // namespace orbane

namespace orbane {

// Every wave item plays at its own sample rate times scale (slow motion); 1 restores them.
void ScaleAllWaveFrequencies(AudioState& audio, float scale);
// Stops every sound effect except the one named (closing a mission keeps the menu click).
void StopAllSoundsExcept(AudioState& audio, std::string_view keep);
// The effects volume slider's row (1 loudest .. 10 silent) as the master gain of the effects.
float EffectsGainForRow(int row);
void SetEffectsVolume(AudioState& audio, int row);

// Settings of a named item, and stopping it. An unknown name, or no device, does nothing.
// Frequency in Hz; pan -10000..10000; volume -10000 (silent) .. 0 (full).
void StopSound(AudioState& audio, std::string_view name);
void SetSoundFrequency(AudioState& audio, std::string_view name, int32_t hertz);
void SetSoundPan(AudioState& audio, std::string_view name, int32_t pan);
void SetSoundVolume(AudioState& audio, std::string_view name, int32_t volume);

}  // namespace orbane
