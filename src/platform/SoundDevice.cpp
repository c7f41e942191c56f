/*
 * Mixes the wave list in software and feeds it either to an SDL audio callback or to Render by
 * hand. StartVoice picks a voice of an item, and MixFrames walks every playing voice, resampling
 * it by linear interpolation at the voice's step into a stereo float buffer before adding the
 * music source. DecodeWav turns a WAV file held in memory into float samples for SetWave.
 * SoundDevice owns one MixerState that both the game thread and the audio callback touch, so each
 * change to items or voices is made under Lock. The headless backend also records each call in its
 * log.
 */
#include "platform/SoundDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Errors.h"
#include "platform/Files.h"

namespace orbane {

namespace {

// The playback rates a voice accepts; the game's slow motion goes down to a few hundred Hz, and a
// nonsensical value must never make a voice run backwards through its samples.
constexpr int32_t kMinFrequency = 100;
// At this upper bound a voice played into 44100 Hz output moves about 2.27 recording frames per
// output frame, so the step stays finite and small.
constexpr int32_t kMaxFrequency = 100000;

// Gives recording frames per output frame: a 22050 Hz recording played into 44100 Hz output steps
// 0.5. A frequency of 0 means the recording's own rate, and an item with no wave uses the output
// rate (step 1). The clamp keeps the step positive.
double VoiceStep(const SoundItem& item, int outputRate) {
  int32_t f = item.frequency != 0 ? item.frequency : (item.wave ? item.wave->rate : outputRate);
  f = std::clamp(f, kMinFrequency, kMaxFrequency);
  return static_cast<double>(f) / outputRate;
}

// Copies the item's current frequency, pan and volume into a voice. Only StartVoice calls this, so
// running voices other than the main one keep the values they started with.
void ApplyToVoice(const SoundItem& item, int outputRate, SoundVoice& v) {
  v.step = VoiceStep(item, outputRate);
  PanVolumeGains(item.pan, item.volume, v.gainLeft, v.gainRight);
}

// Adds up to `frames` output frames of one voice into `out`, which always holds interleaved
// stereo. Channels is the recording's channel count, which MixFrames picks at compile time. The
// position is kept in a local and written back once at the end.
template <int Channels>
void MixVoice(const WaveData& w, bool looped, SoundVoice& v, float* out, int frames) {
  const float* s = w.samples.data();
  const int64_t n = w.Frames();
  const double len = static_cast<double>(n);
  double pos = v.position;
  const double step = v.step;
  const float gl = v.gainLeft, gr = v.gainRight;
  for (int f = 0; f < frames; ++f) {
    // A one-shot voice that runs past its last frame stops and leaves the rest of the buffer
    // untouched. A looped voice wraps, so a step above 1 that overshoots the end lands at the
    // matching place in the next pass.
    if (pos >= len) {
      if (!looped) {
        v.playing = false;
        break;
      }
      pos = std::fmod(pos, len);
    }
    // Example: pos 3.25 reads frames 3 and 4 with frac 0.25, which is three quarters of frame 3
    // plus a quarter of frame 4.
    const int64_t i = static_cast<int64_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(i));
    // A loop interpolates across its seam; a one-shot holds its last sample.
    const int64_t j = i + 1 < n ? i + 1 : (looped ? 0 : i);
    if constexpr (Channels == 1) {
      const float a = s[i] + (s[j] - s[i]) * frac;
      out[2 * f] += a * gl;
      out[2 * f + 1] += a * gr;
    } else {
      // Stereo frames are interleaved, so frame i's left sample is at 2i and its right sample at
      // 2i+1. Each channel takes its own gain.
      const float l = s[2 * i] + (s[2 * j] - s[2 * i]) * frac;
      const float r = s[2 * i + 1] + (s[2 * j + 1] - s[2 * i + 1]) * frac;
      out[2 * f] += l * gl;
      out[2 * f + 1] += r * gr;
    }
    pos += step;
  }
  // Keeps a looped voice's stored position inside the recording. It also stops a one-shot whose
  // last step went past the end, so the next call does not start on it.
  if (looped && pos >= len) pos = std::fmod(pos, len);
  v.position = pos;
  if (!looped && pos >= len) v.playing = false;
}

}  // namespace

// level/2000 is decibels/20, so the gain is 10^(dB/20): -600 (-6 dB) gives about 0.50, and -2000
// gives 0.1. Positive levels are held at full gain.
float GainFromHundredthsDb(int32_t level) {
  if (level <= -10000) return 0.0f;
  if (level >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, level / 2000.0));
}

// Only the far channel loses the pan. With pan 3000 and volume -1000, left gets level -4000 (gain
// 0.01) and right gets -1000 (about 0.32). The clamps keep the sum at or above -20000.
void PanVolumeGains(int32_t pan, int32_t volume, float& left, float& right) {
  const int32_t p = std::clamp(pan, -10000, 10000);
  const int32_t v = std::clamp(volume, -10000, 0);
  left = GainFromHundredthsDb(v - std::max(0, p));
  right = GainFromHundredthsDb(v - std::max(0, -p));
}

// at() throws std::out_of_range for a position outside the list. SoundDevice calls this only under
// its lock, after its own check. An item whose wave has no frames never gets a voice.
void StartVoice(MixerState& state, int position) {
  SoundItem& item = state.items.at(static_cast<size_t>(position));
  if (!item.wave || item.wave->Frames() == 0) return;
  SoundVoice* voice = nullptr;
  if (item.looped) {
    if (item.voices.empty()) item.voices.emplace_back();
    voice = &item.voices[0];
  } else {
    for (SoundVoice& v : item.voices) {
      if (!v.playing) {
        voice = &v;
        break;
      }
    }
    if (!voice) {
      // A maxCount of 0 or less means no limit. At the limit, the voice with the smallest start
      // number, the one started longest ago, is cut off and reused.
      if (item.maxCount <= 0 || static_cast<int>(item.voices.size()) < item.maxCount) {
        voice = &item.voices.emplace_back();
      } else {
        voice = &*std::min_element(item.voices.begin(), item.voices.end(),
                                   [](const SoundVoice& a, const SoundVoice& b) { return a.started < b.started; });
      }
    }
  }
  voice->playing = true;
  voice->position = 0;
  // The counter grows with each start across all items, so started orders voices for the
  // oldest-voice search above.
  voice->started = ++state.startCounter;
  ApplyToVoice(item, state.outputRate, *voice);
}

// The mix order is fixed: voices are summed, the effects gain scales only that sum, the music is
// added at its own gain, and the total is clamped so that many loud voices cannot leave the output
// range.
void MixFrames(MixerState& state, float* stereo, int frames) {
  if (frames <= 0) return;
  std::fill(stereo, stereo + 2 * static_cast<size_t>(frames), 0.0f);
  for (SoundItem& item : state.items) {
    if (!item.wave) continue;
    for (SoundVoice& v : item.voices) {
      if (!v.playing) continue;
      // Any channel count other than 2 is mixed as mono. DecodeWav only yields 1 or 2.
      if (item.wave->channels == 2) {
        MixVoice<2>(*item.wave, item.looped, v, stereo, frames);
      } else {
        MixVoice<1>(*item.wave, item.looped, v, stereo, frames);
      }
    }
  }
  const size_t n = 2 * static_cast<size_t>(frames);
  if (state.effectsGain != 1.0f) {
    for (size_t i = 0; i < n; ++i) stereo[i] *= state.effectsGain;
  }
  if (state.music) {
    // The scratch buffer is zeroed on every call, so the music source always gets the zeroed
    // buffer it is promised, even if it writes fewer frames.
    state.musicScratch.assign(n, 0.0f);
    state.music(state.musicScratch.data(), frames);
    for (size_t i = 0; i < n; ++i) stereo[i] += state.musicScratch[i] * state.musicGain;
  }
  for (size_t i = 0; i < n; ++i) stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

namespace {

// No encoding we take packs more than four samples into a byte; a header that promises far more
// than that describes samples the file does not hold.
bool PromisesTooMuch(uint64_t promised, size_t fileSize) { return promised > 8 * static_cast<uint64_t>(fileSize) + 1024; }

// The decoder sets aside what each chunk header promises before it reads a byte of it, so a
// 60-byte file could make it allocate gigabytes: such a chunk is refused first.
std::string OversizedChunk(const std::vector<uint8_t>& bytes) {
  // Reads a little-endian 32-bit value, the byte order of RIFF chunk lengths.
  const auto le32 = [&](size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) | (static_cast<uint32_t>(bytes[at + 3]) << 24);
  };
  // Chunks start after the 12-byte RIFF header. Each chunk is an 8-byte header (4-byte id, then
  // length) plus its data padded to an even size, so a length of 5 moves on 14 bytes. A 60-byte
  // file allows at most 8*60+1024 = 1504 bytes per chunk.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t length = le32(at + 4);
    if (PromisesTooMuch(length, bytes.size()))
      return "the header promises " + std::to_string(length) + " bytes in a file of " + std::to_string(bytes.size());
    at += 8 + static_cast<size_t>(length) + (length & 1);
  }
  return {};
}

}  // namespace

// Checks chunk sizes before SDL sees the bytes, lets SDL parse the header and hand back the raw
// sample buffer, then converts each sample to a float in [-1, 1]. Once SDL_LoadWAV_RW succeeds,
// the buffer is freed before any throw.
WaveData DecodeWav(const std::vector<uint8_t>& bytes, const std::string& what) {
  if (const std::string bad = OversizedChunk(bytes); !bad.empty())
    throw GameError(what + ": not a usable WAV file (" + bad + ")");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) throw GameError(what + ": " + SDL_GetError());
  SDL_AudioSpec wav;
  uint8_t* buf = nullptr;
  uint32_t len = 0;
  // The 1 asks SDL to close rw itself, whether loading succeeds or fails.
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len))
    throw GameError(what + ": not a usable WAV file (" + SDL_GetError() + ")");
  WaveData w;
  w.rate = wav.freq;
  w.channels = wav.channels;
  // Later checks overwrite earlier messages, so only the last failing check is reported.
  std::string bad;
  if (PromisesTooMuch(len, bytes.size()))
    bad = "the header promises " + std::to_string(len) + " bytes of samples in a file of " +
          std::to_string(bytes.size());
  if (wav.channels != 1 && wav.channels != 2) bad = "only mono and stereo recordings are supported";
  if (wav.freq <= 0) bad = "no sample rate";
  const int bytesPer = SDL_AUDIO_BITSIZE(wav.format) / 8;
  if (bad.empty() && bytesPer > 0) {
    const size_t count = len / static_cast<size_t>(bytesPer);
    // A partial frame at the end is dropped: 10 bytes of 16-bit stereo give 5 samples, which are
    // kept as 4 (two frames).
    w.samples.resize(count - count % static_cast<size_t>(wav.channels));
    for (size_t i = 0; i < w.samples.size(); ++i) {
      const uint8_t* p = buf + i * static_cast<size_t>(bytesPer);
      float x = 0;
      switch (wav.format) {
        // Each case maps the format's full range onto [-1, 1). Unsigned 8-bit is centred at 128,
        // and signed types divide by 2^(bits-1).
        case AUDIO_U8: x = (static_cast<int>(p[0]) - 128) / 128.0f; break;
        case AUDIO_S8: x = static_cast<int8_t>(p[0]) / 128.0f; break;
        case AUDIO_S16LSB: x = static_cast<int16_t>(p[0] | (p[1] << 8)) / 32768.0f; break;
        case AUDIO_S16MSB: x = static_cast<int16_t>(p[1] | (p[0] << 8)) / 32768.0f; break;
        case AUDIO_S32LSB: {
          int32_t v;
          std::memcpy(&v, p, 4);
          x = static_cast<float>(v / 2147483648.0);
          break;
        }
        case AUDIO_F32LSB: std::memcpy(&x, p, 4); break;
        default: bad = "unsupported sample format"; break;
      }
      if (!bad.empty()) break;
      // NaN or infinite floats become silence, and every other value is clamped.
      w.samples[i] = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
    }
  }
  SDL_FreeWAV(buf);
  if (!bad.empty()) throw GameError(what + ": " + bad);
  return w;
}

WaveData LoadWavFile(const std::filesystem::path& file) { return DecodeWav(ReadBinaryFile(file), file.string()); }

// Holds the audio thread off the mixer state while the game changes it.
class SoundDevice::Lock {
 public:
  // A device id of 0 (headless, or a device that failed to open) locks nothing, because no
  // callback runs then.
  explicit Lock(const SoundDevice& d) : id_(d.deviceId_) {
    if (id_) SDL_LockAudioDevice(id_);
  }
  ~Lock() {
    if (id_) SDL_UnlockAudioDevice(id_);
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

 private:
  SDL_AudioDeviceID id_;
};

// A non-positive rate falls back to 44100. The headless backend stops here with no SDL audio at
// all. On any SDL failure the device stays silent, with openError_ set and the subsystem released.
SoundDevice::SoundDevice(SoundBackend backend, int outputRate) : backend_(backend) {
  state_.outputRate = outputRate > 0 ? outputRate : 44100;
  if (backend_ != SoundBackend::Sdl) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    openError_ = std::string("No sound: ") + SDL_GetError();
    return;
  }
  sdlAudioInit_ = true;
  SDL_AudioSpec want{};
  want.freq = state_.outputRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SoundDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // SDL converts to whatever the hardware wants, so the mixer always sees this format.
  deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (deviceId_ == 0) {
    openError_ = std::string("No sound: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioInit_ = false;
    return;
  }
  // Unpausing starts the callback, which from then on may run at any moment on the audio thread.
  SDL_PauseAudioDevice(deviceId_, 0);
}

// Closing the device first stops the callback before the subsystem goes away.
SoundDevice::~SoundDevice() {
  if (deviceId_) SDL_CloseAudioDevice(deviceId_);
  if (sdlAudioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// len is in bytes and a stereo float frame is 8 bytes, so 8192 bytes are 1024 frames.
void SoundDevice::Callback(void* self, uint8_t* stream, int len) {
  auto* d = static_cast<SoundDevice*>(self);
  MixFrames(d->state_, reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

// Every public call by position goes through here, so a position outside the list throws GameError
// instead of indexing past the vector.
SoundItem& SoundDevice::Item(int position) {
  if (position < 0 || position >= Count())
    throw GameError("Wave position " + std::to_string(position) + " is not in the list");
  return state_.items[static_cast<size_t>(position)];
}

const SoundItem& SoundDevice::Item(int position) const { return const_cast<SoundDevice*>(this)->Item(position); }

// Called only after Item has checked the position, or with -1, which records an empty name.
void SoundDevice::Record(SoundEventKind kind, int position, int32_t value) {
  if (backend_ != SoundBackend::Headless) return;
  log_.push_back(
      {kind, position, position >= 0 ? state_.items[static_cast<size_t>(position)].name : std::string(), value});
}

// Redefining a position resets the item completely, dropping its wave, voices and settings. The
// lock is needed because growing the vector can move every item the callback reads.
void SoundDevice::Define(int position, std::string name, bool looped, int maxCount) {
  if (position < 0) throw GameError("Wave position " + std::to_string(position) + " is not in the list");
  Lock lock(*this);
  if (position >= Count()) state_.items.resize(static_cast<size_t>(position) + 1);
  SoundItem& item = state_.items[static_cast<size_t>(position)];
  item = SoundItem{};
  item.name = std::move(name);
  item.looped = looped;
  item.maxCount = maxCount;
}

// A failed load leaves the item silent, as Define made it, and returns the error text.
std::string SoundDevice::Load(int position, std::string name, bool looped, int maxCount,
                              const std::filesystem::path& file) {
  Define(position, std::move(name), looped, maxCount);
  try {
    SetWave(position, LoadWavFile(file));
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

void SoundDevice::SetWave(int position, WaveData wave) {
  // The shared wave is built before the lock is taken, so the audio thread is held off only for
  // the swap. Old voices are dropped because their positions refer to the old recording.
  auto shared = std::make_shared<const WaveData>(std::move(wave));
  Lock lock(*this);
  SoundItem& item = Item(position);
  item.voices.clear();
  item.wave = std::move(shared);
}

// Searches linearly, so with duplicate names the lowest position wins.
int SoundDevice::IndexOf(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    if (state_.items[static_cast<size_t>(i)].name == name) return i;
  }
  return -1;
}

int SoundDevice::Find(std::string_view name) const {
  const int i = IndexOf(name);
  if (i < 0) throw GameError("Wave '" + std::string(name) + "' not found");
  return i;
}

const std::string& SoundDevice::Name(int position) const { return Item(position).name; }
bool SoundDevice::HasWave(int position) const { return Item(position).wave != nullptr; }
int SoundDevice::OwnRate(int position) const {
  const SoundItem& item = Item(position);
  return item.wave ? item.wave->rate : 0;
}

void SoundDevice::Play(int position) {
  // Checks the position first, so a bad one throws before anything is logged.
  Item(position);
  Record(SoundEventKind::Play, position, 0);
  // With no device open nothing plays, as if there were no sound card.
  if (backend_ == SoundBackend::Sdl && deviceId_ == 0) return;
  // The headless backend still starts the voice, so Render can mix what the game asked for.
  Lock lock(*this);
  StartVoice(state_, position);
}

void SoundDevice::Stop(int position) {
  Lock lock(*this);
  SoundItem& item = Item(position);
  for (SoundVoice& v : item.voices) v.playing = false;
  Record(SoundEventKind::Stop, position, 0);
}

void SoundDevice::StopAll(std::string_view except) {
  Lock lock(*this);
  for (SoundItem& item : state_.items) {
    if (!except.empty() && item.name == except) continue;
    for (SoundVoice& v : item.voices) v.playing = false;
  }
  if (backend_ == SoundBackend::Headless) log_.push_back({SoundEventKind::StopAll, -1, std::string(except), 0});
}

bool SoundDevice::IsPlaying(int position) const { return PlayingVoices(position) > 0; }

int SoundDevice::PlayingVoices(int position) const {
  Lock lock(*this);
  const SoundItem& item = Item(position);
  return static_cast<int>(
      std::count_if(item.voices.begin(), item.voices.end(), [](const SoundVoice& v) { return v.playing; }));
}

// The stored value is not clamped, and Frequency returns it as set. VoiceStep clamps it when it is
// used.
void SoundDevice::SetFrequency(int position, int32_t hertz) {
  Lock lock(*this);
  SoundItem& item = Item(position);
  item.frequency = hertz;
  if (!item.voices.empty()) item.voices[0].step = VoiceStep(item, state_.outputRate);
  Record(SoundEventKind::Frequency, position, hertz);
}

void SoundDevice::SetPan(int position, int32_t pan) {
  Lock lock(*this);
  SoundItem& item = Item(position);
  item.pan = pan;
  if (!item.voices.empty()) PanVolumeGains(item.pan, item.volume, item.voices[0].gainLeft, item.voices[0].gainRight);
  Record(SoundEventKind::Pan, position, pan);
}

void SoundDevice::SetVolume(int position, int32_t volume) {
  Lock lock(*this);
  SoundItem& item = Item(position);
  item.volume = volume;
  if (!item.voices.empty()) PanVolumeGains(item.pan, item.volume, item.voices[0].gainLeft, item.voices[0].gainRight);
  Record(SoundEventKind::Volume, position, volume);
}

// Reports the set frequency, the own rate while that is 0, or 0 for an item without a wave.
int32_t SoundDevice::Frequency(int position) const {
  const SoundItem& item = Item(position);
  if (item.frequency != 0) return item.frequency;
  return item.wave ? item.wave->rate : 0;
}

int32_t SoundDevice::Pan(int position) const { return Item(position).pan; }
int32_t SoundDevice::Volume(int position) const { return Item(position).volume; }

// A NaN or infinite gain is taken as full gain.
void SoundDevice::SetEffectsGain(float gain) {
  Lock lock(*this);
  state_.effectsGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
}

float SoundDevice::EffectsGain() const { return state_.effectsGain; }

void SoundDevice::SetMusicSource(MusicSource source) {
  Lock lock(*this);
  state_.music = std::move(source);
}

void SoundDevice::SetMusicGain(float gain) {
  Lock lock(*this);
  state_.musicGain = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 1.0f;
}

// Locks the same way the callback does, so rendering by hand is serialised with any open device.
void SoundDevice::Render(float* stereo, int frames) {
  Lock lock(*this);
  MixFrames(state_, stereo, frames);
}

}  // namespace orbane
