#pragma once
// The game's side of the sound effects: items of the wave list played through the sound device,
// by name or by their fixed list position. Without a device (headless, or no audio output) the
// calls are only recorded.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbane {

class SoundDevice;

// Levels as the wave items take them: volume -10000 (silent) .. 0 (full), pan -10000 .. 10000.
constexpr int32_t kSilentVolume = -10000;

// One placed sound source: the wave item it drives and how far it is heard. The engine slots
// 1..50 loop while a mission runs and follow the nearest entity of their kind; the explosion slot
// plays one-shots.
struct SoundSource {
  uint16_t Wave = 0;          // wave list position
  uint16_t Range = 6000;      // hearing range in world units
  uint16_t Nearest = 0xFFFF;  // nearest claiming entity in the current frame; 0xFFFF = none
  uint8_t Flag = 0;
};

constexpr int kExplosionSlot = 0;
constexpr int kEngineSlotCount = 50;
constexpr uint16_t kNoSourceNearby = 0xFFFF;

// Index 0 is the explosion slot, 1..50 the engine slots as an entity's EngineSound names them.
using SoundSourceTable = std::array<SoundSource, kEngineSlotCount + 1>;
// The table as the game sets it up at start-up (mission scripts may change it afterwards).
SoundSourceTable InitialSoundSources();

struct AudioState {
  SoundDevice* device = nullptr;
  // The one-shot plays (named, by position, placed, ambient) in order, for the state dump and tests:
  // the last kPlayLogKept at least, as a long session must not keep every sound it ever played.
  static constexpr size_t kPlayLogKept = 4096;
  std::vector<std::string> PlayLog;
  float FrequencyScale = 1.0f;
  int EffectsVolumeRow = 1;
  SoundSourceTable SoundSources = InitialSoundSources();
};

// Plays the named item without waiting. An unknown name plays nothing: a missing effect must not
// end a mission.
void PlaySound(AudioState& audio, std::string_view name);
// Plays the item at a wave list position; positions outside the list play nothing.
void PlaySound(AudioState& audio, int position);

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

// The same by wave list position (the engine slots and the data tables name items this way).
// Positions outside the list do nothing.
void StopSound(AudioState& audio, int position);
void SetSoundFrequency(AudioState& audio, int position, int32_t hertz);
void SetSoundPan(AudioState& audio, int position, int32_t pan);
void SetSoundVolume(AudioState& audio, int position, int32_t volume);
// The frequency an item plays at (a script hands one engine's pitch on to another); 0 without a
// device or for a position outside the list.
int32_t SoundFrequency(const AudioState& audio, int position);

// A stereo volume control held as one volume and a balance. The balance runs from -half (all
// left) to +half (all right), half being (maximum - minimum) div 2 of the control's range.
struct PanAndVolume {
  int32_t volume = 0;
  int32_t pan = 0;
};
struct LeftRight {
  int32_t left = 0;
  int32_t right = 0;
};
// volume = max(l, r); pan = half x (r - l) div volume, 0 when the volume is 0.
PanAndVolume CalcPanAndVolume(int32_t left, int32_t right, int32_t minimum, int32_t maximum);
// The louder side gets the volume, the other side volume x (half - |pan|) div half. A control
// with no range (half 0) gives the volume on both sides.
LeftRight CalcLRFromPanAndVolume(int32_t pan, int32_t volume, int32_t minimum, int32_t maximum);

}  // namespace orbane
