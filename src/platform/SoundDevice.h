#pragma once
// The game's sound effects: a list of named wave items, each with its own frequency, stereo pan
// and volume, mixed in software into one stereo stream. The real backend feeds an SDL audio
// device; the headless backend only records what the game asked for, so that tests (and runs
// without a sound card) can check it.
//
// Units, as the game's code uses them: frequency in Hz (0 = the recording's own rate), pan from
// -10000 (left) to 10000 (right) in hundredths of a decibel taken off the far channel, volume
// from -10000 (silent) to 0 (full) in hundredths of a decibel.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orbane {

// Decoded samples of one recording: interleaved frames of 1 or 2 channels in [-1, 1].
struct WaveData {
  int rate = 0;  // the recording's own sample rate in Hz
  int channels = 1;
  std::vector<float> samples;
  int64_t Frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
};

// Decodes a RIFF WAVE file held in memory (PCM 8/16/32-bit or 32-bit float, mono or stereo, any
// rate). Throws GameError naming `what` when the data is not such a file.
WaveData DecodeWav(const std::vector<uint8_t>& bytes, const std::string& what);
// Reads and decodes a WAV file. Throws GameError naming the file.
WaveData LoadWavFile(const std::filesystem::path& file);

// Linear gain for a level in hundredths of a decibel; -10000 and below is silence.
float GainFromHundredthsDb(int32_t level);
// The gains of the two channels for an item's pan and volume. Pan attenuates the far channel by
// |pan| hundredths of a decibel; values outside -10000..10000 are limited to that range.
void PanVolumeGains(int32_t pan, int32_t volume, float& left, float& right);

struct SoundVoice {
  bool playing = false;
  double position = 0;  // in frames of the recording
  double step = 1;      // frames of the recording per output frame
  float gainLeft = 1;
  float gainRight = 1;
  uint64_t started = 0;  // start order, to find the oldest voice
};

struct SoundItem {
  std::string name;
  bool looped = false;
  int maxCount = 0;                      // one-shot items: most voices at once, 0 = unlimited
  std::shared_ptr<const WaveData> wave;  // null: the item exists but is silent
  int32_t frequency = 0;
  int32_t pan = 0;
  int32_t volume = 0;
  std::vector<SoundVoice> voices;  // voices[0] is the main voice
};

using MusicSource = std::function<void(float* stereo, int frames)>;

// Everything the mixer renders from. Plain data so that tests can build one without a device.
struct MixerState {
  int outputRate = 44100;
  std::vector<SoundItem> items;  // by list position
  float effectsGain = 1;
  float musicGain = 1;
  MusicSource music;
  std::vector<float> musicScratch;
  uint64_t startCounter = 0;
};

// Adds one voice start of the item as the wave list does it: a looped item restarts its single
// voice; a one-shot item takes its first idle voice, else adds one below the maximum count, else
// restarts the oldest. The started voice takes the item's current frequency, pan and volume.
// Does nothing for an item without a recording.
void StartVoice(MixerState& state, int position);
// Renders `frames` stereo frames (interleaved left, right) into `stereo`, overwriting it, and
// advances every playing voice: effects scaled by effectsGain, then the music source scaled by
// musicGain, the sum limited to [-1, 1].
void MixFrames(MixerState& state, float* stereo, int frames);

enum class SoundBackend { Sdl, Headless };

// The rate the game's sound output runs at.
constexpr int kSoundOutputRate = 44100;

enum class SoundEventKind : uint8_t { Play, Stop, StopAll, Frequency, Pan, Volume };

// One call the game made, as the headless backend records it. For StopAll the name is the item
// that was spared and the position -1.
struct SoundEvent {
  SoundEventKind kind;
  int position;
  std::string name;
  int32_t value;  // the frequency, pan or volume set; 0 otherwise
};

class SoundDevice {
 public:
  // The Sdl backend opens the default output (stereo float, 44100 Hz). If that fails the device
  // runs silent: every call still works, nothing plays, and OpenError() says why.
  explicit SoundDevice(SoundBackend backend, int outputRate = kSoundOutputRate);
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  SoundBackend Backend() const { return backend_; }
  // True when a real audio device is open and playing.
  bool Active() const { return deviceId_ != 0; }
  // Why the Sdl backend runs silent; empty when it opened or for the headless backend.
  const std::string& OpenError() const { return openError_; }

  // Defines the item at a list position (the list grows as needed), silent until it gets a wave.
  void Define(int position, std::string name, bool looped, int maxCount);
  // Defines the item and loads its recording. Returns an empty string, or why the file could not
  // be used, in which case the item stays defined and silent.
  std::string Load(int position, std::string name, bool looped, int maxCount, const std::filesystem::path& file);
  void SetWave(int position, WaveData wave);

  int Count() const { return static_cast<int>(state_.items.size()); }
  // Position of the item with that name; throws GameError "Wave '<name>' not found".
  int Find(std::string_view name) const;
  // Position of the item with that name, or -1.
  int IndexOf(std::string_view name) const;
  const std::string& Name(int position) const;
  bool HasWave(int position) const;
  // The recording's own sample rate, 0 for a silent item.
  int OwnRate(int position) const;

  // Positions out of the list throw GameError.
  void Play(int position);
  void Stop(int position);
  // Stops every item except the one named (none when `except` is empty).
  void StopAll(std::string_view except = {});
  bool IsPlaying(int position) const;
  int PlayingVoices(int position) const;

  // Store the value in the item and apply it to the main voice at once; other voices take it
  // when they next start.
  void SetFrequency(int position, int32_t hertz);
  void SetPan(int position, int32_t pan);
  void SetVolume(int position, int32_t volume);
  // The playback frequency: the value last set, or the own rate while none (or 0) is set.
  int32_t Frequency(int position) const;
  int32_t Pan(int position) const;
  int32_t Volume(int position) const;

  // The game's own master volume for the effects, linear 0..1 (the desktop's mixer is never touched).
  void SetEffectsGain(float gain);
  float EffectsGain() const;
  // The music renders into the same stream after the effects, at its own linear gain. The source
  // is called from the audio thread with a zeroed buffer of `frames` stereo frames to fill.
  void SetMusicSource(MusicSource source);
  void SetMusicGain(float gain);

  // Renders and advances the voices by hand: for the headless backend and tests. With the Sdl
  // backend the audio thread does this itself.
  void Render(float* stereo, int frames);

  // Every play, stop, frequency, pan and volume call, in order (headless backend only).
  const std::vector<SoundEvent>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

  int OutputRate() const { return state_.outputRate; }

 private:
  class Lock;
  static void Callback(void* self, uint8_t* stream, int len);
  SoundItem& Item(int position);
  const SoundItem& Item(int position) const;
  void Record(SoundEventKind kind, int position, int32_t value);

  SoundBackend backend_;
  uint32_t deviceId_ = 0;
  bool sdlAudioInit_ = false;
  std::string openError_;
  MixerState state_;
  std::vector<SoundEvent> log_;
};

}  // namespace orbane
