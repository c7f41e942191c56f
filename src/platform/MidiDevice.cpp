#include "platform/MidiDevice.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <map>
#include <thread>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "platform/Errors.h"
#include "platform/Files.h"

namespace orbane {
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// Reading files

namespace {

class ByteReader {
 public:
  ByteReader(const std::vector<uint8_t>& bytes, size_t begin, size_t end, const std::string& what)
      : b_(bytes), pos_(begin), end_(end), what_(what) {}
  bool AtEnd() const { return pos_ >= end_; }
  size_t Pos() const { return pos_; }
  uint8_t U8() {
    if (pos_ >= end_) Fail("an event runs past the end of its track");
    return b_[pos_++];
  }
  uint8_t Peek() {
    if (pos_ >= end_) Fail("an event runs past the end of its track");
    return b_[pos_];
  }
  uint32_t VarLen() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t c = U8();
      v = (v << 7) | (c & 0x7F);
      if (!(c & 0x80)) return v;
    }
    Fail("a variable-length number is longer than four bytes");
  }
  std::vector<uint8_t> Bytes(uint32_t n) {
    if (n > end_ - pos_) Fail("an event runs past the end of its track");
    std::vector<uint8_t> out(b_.begin() + static_cast<std::ptrdiff_t>(pos_),
                             b_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return out;
  }
  [[noreturn]] void Fail(const std::string& why) const { throw GameError("MIDI file " + what_ + ": " + why); }

 private:
  const std::vector<uint8_t>& b_;
  size_t pos_;
  size_t end_;
  const std::string& what_;
};

uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

std::vector<MidiEvent> ParseTrack(ByteReader& r) {
  std::vector<MidiEvent> events;
  uint64_t tick = 0;
  uint8_t running = 0;
  while (!r.AtEnd()) {
    tick += r.VarLen();
    if (tick > 0x7FFFFFFF) r.Fail("the track is too long");
    MidiEvent e;
    e.tick = static_cast<uint32_t>(tick);
    uint8_t status = r.Peek();
    if (status & 0x80) {
      r.U8();
    } else {
      if (running == 0) r.Fail("a data byte without a status");
      status = running;
    }
    e.status = status;
    if (status < 0xF0) {
      running = status;
      e.data1 = r.U8();
      const uint8_t kind = status & 0xF0;
      if (kind != 0xC0 && kind != 0xD0) e.data2 = r.U8();
      if ((e.data1 | e.data2) & 0x80) r.Fail("a channel message with a data byte above 127");
    } else if (status == 0xFF) {
      running = 0;
      e.metaType = r.U8();
      e.data = r.Bytes(r.VarLen());
      if (e.metaType == 0x51 && e.data.size() != 3) r.Fail("a tempo event without three bytes");
    } else if (status == 0xF0 || status == 0xF7) {
      running = 0;
      e.data = r.Bytes(r.VarLen());
    } else {
      r.Fail("a system message that has no place in a file");
    }
    const bool end = status == 0xFF && e.metaType == 0x2F;
    events.push_back(std::move(e));
    if (end) break;
  }
  return events;
}

}  // namespace

MidiFile ParseMidiFile(const std::vector<uint8_t>& bytes, const std::string& what) {
  auto fail = [&](const std::string& why) -> void { throw GameError("MIDI file " + what + ": " + why); };
  if (bytes.size() < 14 || BigEndian(bytes, 0, 4) != 0x4D546864) fail("no MThd header");
  const uint32_t headerLen = BigEndian(bytes, 4, 4);
  if (headerLen < 6 || headerLen > bytes.size() - 8) fail("a bad header length");
  MidiFile file;
  file.format = static_cast<int>(BigEndian(bytes, 8, 2));
  const uint32_t trackCount = BigEndian(bytes, 10, 2);
  file.division = static_cast<uint16_t>(BigEndian(bytes, 12, 2));
  if (file.format > 2) fail("an unknown format " + std::to_string(file.format));
  if (trackCount == 0) fail("no tracks");
  if ((file.division & 0x7FFF) == 0 || ((file.division & 0x8000) && (file.division & 0xFF) == 0))
    fail("a zero time division");
  size_t pos = 8 + headerLen;
  while (pos + 8 <= bytes.size() && file.tracks.size() < trackCount) {
    const uint32_t type = BigEndian(bytes, pos, 4);
    const uint32_t len = BigEndian(bytes, pos + 4, 4);
    pos += 8;
    if (len > bytes.size() - pos) fail("a chunk runs past the end of the file");
    if (type == 0x4D54726B) {  // "MTrk"; other chunk types are skipped as the format allows
      ByteReader r(bytes, pos, pos + len, what);
      file.tracks.push_back(ParseTrack(r));
    }
    pos += len;
  }
  if (file.tracks.size() != trackCount) fail("fewer tracks than the header says");
  return file;
}

uint32_t MidiLengthTicks(const MidiFile& file) {
  uint32_t last = 0;
  for (const auto& t : file.tracks)
    if (!t.empty()) last = std::max(last, t.back().tick);
  return last;
}

int64_t MidiLengthMs(const MidiFile& file) {
  const uint32_t end = MidiLengthTicks(file);
  if (file.division & 0x8000) {
    const int fps = -static_cast<int8_t>(file.division >> 8);
    const int perFrame = file.division & 0xFF;
    if (fps <= 0) return 0;
    return static_cast<int64_t>(end) * 1000 / (static_cast<int64_t>(fps) * perFrame);
  }
  // Tempo changes from every track apply to the whole piece, as players treat format 1 files.
  std::map<uint32_t, uint32_t> tempos;
  for (const auto& t : file.tracks)
    for (const MidiEvent& e : t)
      if (e.status == 0xFF && e.metaType == 0x51 && e.data.size() == 3 && e.tick <= end)
        tempos[e.tick] = BigEndian(e.data, 0, 3);
  double us = 0;
  uint32_t at = 0;
  uint32_t tempo = 500000;
  for (const auto& [tick, value] : tempos) {
    us += static_cast<double>(tick - at) * tempo / file.division;
    at = tick;
    tempo = value;
  }
  us += static_cast<double>(end - at) * tempo / file.division;
  return static_cast<int64_t>(us / 1000.0 + 0.5);
}

namespace {

// Reads and checks a file the way both backends do before playing it.
std::string LoadPiece(const fs::path& path, std::vector<uint8_t>& bytes, int64_t& lengthMs,
                      MidiFile* parsedOut = nullptr) {
  try {
    bytes = ReadBinaryFile(path);
    MidiFile parsed = ParseMidiFile(bytes, path.string());
    lengthMs = MidiLengthMs(parsed);
    if (parsedOut) *parsedOut = std::move(parsed);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Headless backend

HeadlessMidiDevice::HeadlessMidiDevice(int64_t fakeLengthMs, int outputRate)
    : fakeLengthMs_(fakeLengthMs), rate_(outputRate > 0 ? outputRate : 44100) {}

void HeadlessMidiDevice::Record(MidiCall::Kind kind, const std::string& file) { calls_.push_back({kind, file}); }

std::string HeadlessMidiDevice::Open(const fs::path& file) {
  std::vector<uint8_t> bytes;
  int64_t length = 0;
  const std::string error = LoadPiece(file, bytes, length);
  std::lock_guard lock(mutex_);
  status_ = MidiStatus::Closed;
  positionMs_ = 0;
  if (!error.empty()) {
    file_.clear();
    Record(MidiCall::OpenFailed, file.string());
    return error;
  }
  file_ = file;
  lengthMs_ = fakeLengthMs_ != 0 ? fakeLengthMs_ : length;
  status_ = MidiStatus::Stopped;
  Record(MidiCall::Open, file.string());
  return {};
}

void HeadlessMidiDevice::Close() {
  std::lock_guard lock(mutex_);
  if (status_ == MidiStatus::Closed) return;
  Record(MidiCall::Close, file_.string());
  status_ = MidiStatus::Closed;
  file_.clear();
}

bool HeadlessMidiDevice::Play() {
  std::lock_guard lock(mutex_);
  if (status_ == MidiStatus::Closed) return false;
  if (status_ == MidiStatus::Ended) positionMs_ = 0;
  status_ = MidiStatus::Playing;
  Record(MidiCall::Play, file_.string());
  return true;
}

bool HeadlessMidiDevice::Pause() {
  std::lock_guard lock(mutex_);
  if (status_ != MidiStatus::Playing) return false;
  status_ = MidiStatus::Paused;
  Record(MidiCall::Pause, file_.string());
  return true;
}

bool HeadlessMidiDevice::Stop() {
  std::lock_guard lock(mutex_);
  if (status_ == MidiStatus::Closed) return false;
  status_ = MidiStatus::Stopped;
  positionMs_ = 0;
  Record(MidiCall::Stop, file_.string());
  return true;
}

MidiStatus HeadlessMidiDevice::Status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

fs::path HeadlessMidiDevice::File() const {
  std::lock_guard lock(mutex_);
  return file_;
}

int64_t HeadlessMidiDevice::LengthMs() const {
  std::lock_guard lock(mutex_);
  return status_ == MidiStatus::Closed ? 0 : lengthMs_;
}

int64_t HeadlessMidiDevice::PositionMs() const {
  std::lock_guard lock(mutex_);
  return static_cast<int64_t>(positionMs_);
}

void HeadlessMidiDevice::SetGain(float gain) {
  std::lock_guard lock(mutex_);
  gain_ = gain;
}

float HeadlessMidiDevice::Gain() const {
  std::lock_guard lock(mutex_);
  return gain_;
}

void HeadlessMidiDevice::Render(float*, int frames) {
  std::lock_guard lock(mutex_);
  if (status_ != MidiStatus::Playing) return;
  positionMs_ += frames * 1000.0 / rate_;
  if (positionMs_ >= static_cast<double>(lengthMs_)) {
    positionMs_ = static_cast<double>(lengthMs_);
    status_ = MidiStatus::Ended;
  }
}

void HeadlessMidiDevice::Advance(int64_t ms) {
  std::lock_guard lock(mutex_);
  if (status_ != MidiStatus::Playing) return;
  positionMs_ += static_cast<double>(ms);
  if (positionMs_ >= static_cast<double>(lengthMs_)) {
    positionMs_ = static_cast<double>(lengthMs_);
    status_ = MidiStatus::Ended;
  }
}

void HeadlessMidiDevice::FinishPiece() {
  std::lock_guard lock(mutex_);
  if (status_ != MidiStatus::Playing) return;
  positionMs_ = static_cast<double>(lengthMs_);
  status_ = MidiStatus::Ended;
}

std::vector<MidiCall> HeadlessMidiDevice::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void HeadlessMidiDevice::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

// ---------------------------------------------------------------------------------------------
// Synthesizer backend

namespace {

void QuietLog(int, const char*, void*) {}

constexpr int kChannels = 16;
constexpr int kDrumChannel = 9;
constexpr int kDrumBank = 128;
constexpr int kNoPreset = -1;

// A preset as one number: bank * 128 + program.
int PresetKey(int bank, int program) { return bank * 128 + program; }

// What a piece asks of the synthesizer: the preset each channel starts with (kNoPreset for a channel
// it never plays), and every preset it selects, so that their samples are in memory before the
// audio thread needs them.
struct PiecePresets {
  std::array<int, kChannels> first{};
  std::vector<int> all;
};

PiecePresets FindPresets(const MidiFile& file) {
  struct Use {
    uint32_t tick;
    uint8_t status, data1, data2;
  };
  std::vector<Use> uses;
  for (const auto& track : file.tracks)
    for (const MidiEvent& e : track) {
      const uint8_t kind = e.status & 0xF0;
      if (kind == 0xC0 || (kind == 0x90 && e.data2 > 0) || (kind == 0xB0 && e.data1 == 0))
        uses.push_back({e.tick, e.status, e.data1, e.data2});
    }
  std::stable_sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) { return a.tick < b.tick; });
  PiecePresets p;
  p.first.fill(kNoPreset);
  std::array<int, kChannels> bank{};
  for (int c = 0; c < kChannels; ++c) bank[static_cast<size_t>(c)] = c == kDrumChannel ? kDrumBank : 0;
  auto use = [&](int c, int key) {
    if (p.first[static_cast<size_t>(c)] == kNoPreset) p.first[static_cast<size_t>(c)] = key;
    if (std::find(p.all.begin(), p.all.end(), key) == p.all.end()) p.all.push_back(key);
  };
  for (const Use& u : uses) {
    const int c = u.status & 0x0F;
    const auto cs = static_cast<size_t>(c);
    switch (u.status & 0xF0) {
      case 0xB0:  // bank select; the drum channel keeps its own bank
        if (c != kDrumChannel) bank[cs] = u.data2;
        break;
      case 0xC0:
        use(c, PresetKey(bank[cs], u.data1));
        break;
      default:  // a note before any program plays the channel's first program
        if (p.first[cs] == kNoPreset) use(c, PresetKey(bank[cs], 0));
        break;
    }
  }
  return p;
}

// A channel message of a piece at its time in output frames.
struct TimedEvent {
  int64_t frame;
  uint8_t status, data1, data2;
};

// The channel messages of every track in time order (track order within a tick), timed by the
// tempo changes of the whole piece as MidiLengthMs does.
std::vector<TimedEvent> TimeEvents(const MidiFile& file, int rate) {
  struct At {
    uint32_t tick;
    const MidiEvent* e;
  };
  std::vector<At> all;
  std::map<uint32_t, uint32_t> tempos;
  for (const auto& track : file.tracks)
    for (const MidiEvent& e : track) {
      if (e.status < 0xF0) all.push_back({e.tick, &e});
      else if (e.status == 0xFF && e.metaType == 0x51 && e.data.size() == 3)
        tempos[e.tick] = (uint32_t{e.data[0]} << 16) | (uint32_t{e.data[1]} << 8) | e.data[2];
    }
  std::stable_sort(all.begin(), all.end(), [](const At& a, const At& b) { return a.tick < b.tick; });
  std::vector<TimedEvent> out;
  out.reserve(all.size());
  auto usAt = [&](uint32_t tick) {
    if (file.division & 0x8000) {
      const int fps = -static_cast<int8_t>(file.division >> 8);
      const int perFrame = file.division & 0xFF;
      return fps > 0 ? static_cast<double>(tick) * 1e6 / (static_cast<double>(fps) * perFrame) : 0.0;
    }
    double us = 0;
    uint32_t at = 0, tempo = 500000;
    for (const auto& [t, value] : tempos) {
      if (t >= tick) break;
      us += static_cast<double>(t - at) * tempo / file.division;
      at = t;
      tempo = value;
    }
    return us + static_cast<double>(tick - at) * tempo / file.division;
  };
  for (const At& a : all)
    out.push_back({static_cast<int64_t>(usAt(a.tick) * rate / 1e6), a.e->status, a.e->data1, a.e->data2});
  return out;
}

class SynthEngine;

class SynthDevice final : public MidiDevice {
 public:
  SynthDevice(std::shared_ptr<SynthEngine> engine, int slot) : engine_(std::move(engine)), slot_(slot) {}
  ~SynthDevice() override;

  std::string Open(const fs::path& file) override;
  void Close() override;
  bool Play() override;
  bool Pause() override;
  bool Stop() override;
  MidiStatus Status() const override;
  fs::path File() const override;
  int64_t LengthMs() const override;
  int64_t PositionMs() const override;
  void SetGain(float gain) override;
  void Render(float* stereo, int frames) override;
  int OutputRate() const override;

 private:
  friend class SynthEngine;

  // Everything below is guarded by the engine's mutex.
  std::shared_ptr<SynthEngine> engine_;
  const int slot_;
  MidiStatus status_ = MidiStatus::Closed;
  fs::path file_;
  std::vector<TimedEvent> events_;
  size_t nextEvent_ = 0;
  PiecePresets presets_;
  // The piece has been asked to play since it was opened, so its instruments are wanted. Not
  // before: an end piece opened at start-up waits in the file, not in memory.
  bool armed_ = false;
  // Its instruments are held and its channels have their presets: only now does it sound and move
  // on. Until then it waits at its beginning, as music asked for while the font is read does.
  bool instrumentsReady_ = false;
  int64_t lengthMs_ = 0;
  int64_t framesPlayed_ = 0;
  float gain_ = 1;
};

// One fluid synthesizer. Device d's channel c is the synthesizer's channel c * slots + d, so that
// fluid's audio and effects groups (channel modulo the group count) give every device an output
// and a reverb of its own. Each device also has 16 channels that never sound; selecting a preset
// there keeps its samples loaded while a piece may ask for it.
//
// Reading a piece's instruments from the font takes tens of milliseconds, so a synthesizer that
// reads its font in the background reads instruments there too: a device asks, the loader holds
// the presets, and the piece starts once they are in. A piece replaced before its instruments are
// in (the player's first pick, which the title music follows at once) costs next to nothing.
class SynthEngine final : public MidiSynth, public std::enable_shared_from_this<SynthEngine> {
 public:
  SynthEngine(int rate, fs::path font, int slots, std::function<void(const std::string&)> onFailure)
      : rate_(rate), font_(std::move(font)), slots_(std::max(slots, 1)), onFailure_(std::move(onFailure)),
        devices_(static_cast<size_t>(slots_), nullptr), wanted_(static_cast<size_t>(slots_)),
        served_(static_cast<size_t>(slots_), 0), held_(static_cast<size_t>(slots_)) {
    for (auto& h : held_) h.fill(kNoPreset);
  }

  ~SynthEngine() override {
    {
      std::lock_guard lock(mutex_);
      cancel_ = true;
    }
    work_.notify_all();
    if (loader_.joinable()) loader_.join();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }

  void StartLoading(bool inBackground) {
    background_ = inBackground;
    if (inBackground) {
      loader_ = std::thread([this] {
        YieldToTheGame();
        LoadAndAttach();
        ServeUntilCancelled();
      });
    } else {
      LoadAndAttach();
    }
  }

  // Reading instruments is never in a hurry: music joins in whenever they are in. On a machine of
  // two cores the game's start-up would otherwise share a core with it and show the title later.
  static void YieldToTheGame() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
  }

  std::unique_ptr<MidiDevice> NewDevice() override {
    std::lock_guard lock(mutex_);
    for (int slot = 0; slot < slots_; ++slot) {
      if (devices_[static_cast<size_t>(slot)]) continue;
      auto device = std::make_unique<SynthDevice>(shared_from_this(), slot);
      devices_[static_cast<size_t>(slot)] = device.get();
      return device;
    }
    return nullptr;
  }

  bool Ready() const override { return ready_.load(); }
  int OutputRate() const override { return rate_; }
  std::string Error() const override {
    std::lock_guard lock(mutex_);
    return error_;
  }
  // Until the font is read (or failed) and the instruments of every piece played so far are in.
  void WaitUntilLoaded() override {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return cancel_ || (fontDone_ && (!error_.empty() || !PendingLocked())); });
  }

  void Render(float* stereo, int frames) override {
    std::lock_guard lock(mutex_);
    if (!ready_) {
      if (!error_.empty()) PretendLocked(frames);
      return;
    }
    bool playing = false;
    for (SynthDevice* d : devices_) playing = playing || (d && Sounding(*d));
    // An idle synthesizer costs nothing: skip it once its last notes have died away.
    if (!playing && fluid_synth_get_active_voice_count(synth_) == 0) return;
    const auto n = static_cast<size_t>(frames);
    scratch_.assign(n * 2 * static_cast<size_t>(slots_), 0.0f);
    std::vector<float*>& out = outPointers_;
    std::vector<float*>& fx = fxPointers_;
    out.resize(2 * static_cast<size_t>(slots_));
    fx.resize(4 * static_cast<size_t>(slots_));
    // The block is rendered in pieces cut at the pieces' events, so every note starts on its frame.
    int done = 0;
    while (done < frames) {
      int len = frames - done;
      for (SynthDevice* d : devices_) {
        if (!d || !Sounding(*d)) continue;
        while (d->nextEvent_ < d->events_.size() && d->events_[d->nextEvent_].frame <= d->framesPlayed_)
          SendLocked(*d, d->events_[d->nextEvent_++]);
        if (d->nextEvent_ < d->events_.size())
          len = static_cast<int>(std::min<int64_t>(len, d->events_[d->nextEvent_].frame - d->framesPlayed_));
      }
      for (size_t g = 0; g < static_cast<size_t>(slots_); ++g) {
        float* left = scratch_.data() + (2 * g) * n + static_cast<size_t>(done);
        float* right = left + n;
        out[2 * g] = left;
        out[2 * g + 1] = right;
        // Reverb, then chorus, of group g: mixed into the group's own output.
        for (size_t e = 0; e < 2; ++e) {
          fx[(2 * g + e) * 2] = left;
          fx[(2 * g + e) * 2 + 1] = right;
        }
      }
      fluid_synth_process(synth_, len, static_cast<int>(fx.size()), fx.data(), static_cast<int>(out.size()),
                          out.data());
      for (SynthDevice* d : devices_)
        if (d && Sounding(*d)) {
          d->framesPlayed_ += len;
          UpdateEndedLocked(*d);
        }
      done += len;
    }
    for (size_t g = 0; g < static_cast<size_t>(slots_); ++g) {
      const SynthDevice* d = devices_[g];
      if (!d) continue;
      const float* left = scratch_.data() + (2 * g) * n;
      const float* right = left + n;
      for (size_t i = 0; i < n; ++i) {
        stereo[2 * i] += left[i] * d->gain_;
        stereo[2 * i + 1] += right[i] * d->gain_;
      }
    }
  }

  int Rate() const { return rate_; }

  // ---- for the devices; the engine's mutex is held unless said otherwise

  std::mutex& Mutex() { return mutex_; }

  void Detach(SynthDevice& d) {
    CloseLocked(d, true);
    devices_[static_cast<size_t>(d.slot_)] = nullptr;
  }

  // Asks for exactly these presets to be held for the slot, replacing any earlier request.
  void WantLocked(int slot, std::vector<int> keys) {
    SlotRequest& r = wanted_[static_cast<size_t>(slot)];
    r.keys = std::move(keys);
    ++r.serial;
    work_.notify_all();
  }

  // Without the engine's mutex. A synthesizer that reads in the background leaves the requests to
  // its loader; one that reads at once serves them on the caller's thread before returning.
  void ServeIfForeground() {
    if (!background_)
      while (ServeOne()) {
      }
  }

  // Back to the start of the piece on freshly reset channels. Before the synthesizer is ready this
  // only resets the position; the channels are set when it is.
  void RewindLocked(SynthDevice& d) {
    d.framesPlayed_ = 0;
    d.nextEvent_ = 0;
    if (ready_) PrepareChannelsLocked(d);
  }

  void StopNotesLocked(SynthDevice& d) { NotesOffLocked(d); }

  // Without releasePresets the instruments stay held, so that the next piece keeps those it shares.
  void CloseLocked(SynthDevice& d, bool releasePresets) {
    NotesOffLocked(d);
    if (releasePresets) {
      if (ready_)
        for (int c = 0; c < kChannels; ++c) fluid_synth_unset_program(synth_, Channel(d.slot_, c));
      WantLocked(d.slot_, {});
    }
    d.status_ = MidiStatus::Closed;
    d.file_.clear();
    d.events_.clear();
    d.nextEvent_ = 0;
    d.presets_ = {};
    d.armed_ = false;
    d.instrumentsReady_ = false;
    d.lengthMs_ = 0;
    d.framesPlayed_ = 0;
  }

  // The first Play of an opened piece asks for its instruments.
  void ArmLocked(SynthDevice& d) {
    if (d.armed_) return;
    d.armed_ = true;
    WantLocked(d.slot_, d.presets_.all);
  }

  bool PastEnd(const SynthDevice& d) const { return d.framesPlayed_ * 1000 / rate_ >= d.lengthMs_; }

  // The piece ends at its last event; its last notes die away while the next one begins.
  void UpdateEndedLocked(SynthDevice& d) {
    if (Sounding(d) && PastEnd(d)) d.status_ = MidiStatus::Ended;
  }

  // Audio thread: one channel message of a piece, on the device's own channels.
  void SendLocked(SynthDevice& d, const TimedEvent& e) {
    const int c = e.status & 0x0F;
    const int ch = Channel(d.slot_, c);
    switch (e.status & 0xF0) {
      case 0x80: fluid_synth_noteoff(synth_, ch, e.data1); break;
      case 0x90: fluid_synth_noteon(synth_, ch, e.data1, e.data2); break;
      case 0xA0: fluid_synth_key_pressure(synth_, ch, e.data1, e.data2); break;
      case 0xB0: fluid_synth_cc(synth_, ch, e.data1, e.data2); break;
      case 0xC0: fluid_synth_program_change(synth_, ch, e.data1); break;
      case 0xD0: fluid_synth_channel_pressure(synth_, ch, e.data1); break;
      case 0xE0: fluid_synth_pitch_bend(synth_, ch, e.data1 | (e.data2 << 7)); break;
      default: break;
    }
  }

  int Channel(int slot, int c) const { return c * slots_ + slot; }
  fluid_synth_t* Synth() const { return synth_; }

 private:
  struct SlotRequest {
    std::vector<int> keys;
    uint64_t serial = 0;
  };

  int HoldChannel(int slot, int i) const { return (kChannels + i) * slots_ + slot; }

  // Playing with its instruments in: the piece sounds and its position moves on.
  static bool Sounding(const SynthDevice& d) { return d.status_ == MidiStatus::Playing && d.instrumentsReady_; }

  bool PendingLocked() const {
    for (size_t s = 0; s < wanted_.size(); ++s)
      if (wanted_[s].serial != served_[s]) return true;
    return false;
  }

  // Holds the presets of one slot's latest request. Gives up between presets when the request is
  // replaced (it is served again in its new form) or the synthesizer goes. False when there was
  // nothing to do.
  bool ServeOne() {
    std::lock_guard serving(holdMutex_);
    size_t slot = 0;
    SlotRequest request;
    {
      std::lock_guard lock(mutex_);
      if (!ready_ || cancel_) return false;
      while (slot < wanted_.size() && wanted_[slot].serial == served_[slot]) ++slot;
      if (slot == wanted_.size()) return false;
      request = wanted_[slot];
    }
    const bool complete = HoldPresets(static_cast<int>(slot), request.keys, [&] {
      std::lock_guard lock(mutex_);
      return cancel_ || wanted_[slot].serial != request.serial;
    });
    std::lock_guard lock(mutex_);
    if (!complete || wanted_[slot].serial != request.serial) return true;
    served_[slot] = request.serial;
    SynthDevice* d = devices_[slot];
    if (d && d->armed_ && !d->instrumentsReady_ && d->status_ != MidiStatus::Closed) {
      d->instrumentsReady_ = true;
      // From its beginning on freshly prepared channels; it has not moved while it waited.
      RewindLocked(*d);
    }
    if (!PendingLocked()) idle_.notify_all();
    return true;
  }

  void ServeUntilCancelled() {
    for (;;) {
      if (ServeOne()) continue;
      std::unique_lock lock(mutex_);
      work_.wait(lock, [this] { return cancel_ || (ready_ && PendingLocked()); });
      if (cancel_) return;
    }
  }

  void LoadAndAttach() {
    std::string error;
    const bool loaded = Load(error);
    bool failed = false;
    {
      std::lock_guard lock(mutex_);
      fontDone_ = true;
      if (!loaded && !cancel_) {
        error_ = error;
        failed = true;
      }
      if (loaded) {
        ready_ = true;
        // The devices' channels are set now; music asked for meanwhile starts once the loader has
        // its instruments in, from its beginning.
        for (SynthDevice* d : devices_)
          if (d && d->status_ != MidiStatus::Closed) RewindLocked(*d);
      }
    }
    idle_.notify_all();
    if (failed && onFailure_) onFailure_(error);
  }

  bool Load(std::string& error) {
    // The synthesizer reports problems on the console; the game keeps to its own messages.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, QuietLog, nullptr);
    error = "Music: the synthesizer could not be set up";
    settings_ = new_fluid_settings();
    if (!settings_) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", rate_);
    fluid_settings_setint(settings_, "synth.lock-memory", 0);
    fluid_settings_setint(settings_, "synth.cpu-cores", 1);
    // Only the instruments in use are read from the font, where this fluid can do that.
    if (fluid_settings_get_type(settings_, "synth.dynamic-sample-loading") == FLUID_INT_TYPE)
      fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings_, "synth.midi-channels", 2 * kChannels * slots_);
    fluid_settings_setint(settings_, "synth.audio-channels", slots_);
    fluid_settings_setint(settings_, "synth.audio-groups", slots_);
    fluid_settings_setint(settings_, "synth.effects-groups", slots_);
    // The synthesizer's own default leaves a full band well below the effects.
    fluid_settings_setnum(settings_, "synth.gain", 0.5);
    if (cancel_) return false;
    synth_ = new_fluid_synth(settings_);
    if (!synth_) return false;
    if (fluid_synth_count_audio_groups(synth_) != slots_ || fluid_synth_count_midi_channels(synth_) < 2 * kChannels * slots_)
      return false;
    for (int ch = 0; ch < fluid_synth_count_midi_channels(synth_); ++ch)
      fluid_synth_set_channel_type(synth_, ch,
                                   ch < kChannels * slots_ && ch / slots_ == kDrumChannel ? CHANNEL_TYPE_DRUM
                                                                                         : CHANNEL_TYPE_MELODIC);
    if (cancel_) return false;
    // No preset is selected anywhere yet: each device selects what its piece plays.
    sfont_ = fluid_synth_sfload(synth_, font_.string().c_str(), 0);
    if (sfont_ == FLUID_FAILED) {
      error = "Music: the sound font " + font_.string() + " could not be loaded";
      return false;
    }
    return true;
  }

  // Keeps exactly `keys` (the first 16) selected on the slot's silent channels. Presets the slot
  // no longer needs are let go first, so two pieces' instruments are never in memory together;
  // those both pieces use stay and are never read twice. Holding holdMutex_; false when
  // `givenUp` said so before every preset was held.
  bool HoldPresets(int slot, const std::vector<int>& keys, const std::function<bool()>& givenUp) {
    auto& held = held_[static_cast<size_t>(slot)];
    const std::vector<int> needed(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(keys.size(), kChannels)));
    auto isNeeded = [&](int key) { return std::find(needed.begin(), needed.end(), key) != needed.end(); };
    for (size_t i = 0; i < held.size(); ++i)
      if (held[i] != kNoPreset && !isNeeded(held[i])) {
        fluid_synth_unset_program(synth_, HoldChannel(slot, static_cast<int>(i)));
        held[i] = kNoPreset;
      }
    for (int key : needed) {
      if (std::find(held.begin(), held.end(), key) != held.end()) continue;
      if (givenUp()) return false;
      const auto free = std::find(held.begin(), held.end(), kNoPreset);
      if (free == held.end()) break;
      fluid_synth_program_select(synth_, HoldChannel(slot, static_cast<int>(free - held.begin())), sfont_, key / 128,
                                 key % 128);
      *free = key;
    }
    return true;
  }

  // Each piece starts on channels as a fresh synthesizer has them, with its first presets chosen
  // once its instruments are held.
  void PrepareChannelsLocked(SynthDevice& d) {
    for (int c = 0; c < kChannels; ++c) {
      const int ch = Channel(d.slot_, c);
      fluid_synth_cc(synth_, ch, 120, 0);  // all sound off
      fluid_synth_cc(synth_, ch, 121, 0);  // reset the controllers
      for (auto [cc, value] : {std::pair{0, 0}, {32, 0}, {7, 100}, {10, 64}, {11, 127}, {91, 40}, {93, 0}})
        fluid_synth_cc(synth_, ch, cc, value);
      const int key = d.instrumentsReady_ ? d.presets_.first[static_cast<size_t>(c)] : kNoPreset;
      if (key == kNoPreset) fluid_synth_unset_program(synth_, ch);
      else fluid_synth_program_select(synth_, ch, sfont_, key / 128, key % 128);
    }
  }

  void NotesOffLocked(SynthDevice& d) {
    if (!ready_) return;
    for (int c = 0; c < kChannels; ++c) fluid_synth_all_notes_off(synth_, Channel(d.slot_, c));
  }

  // A synthesizer whose font could not be read plays silently, as the headless device does, so
  // that pieces still end and the next one is chosen.
  void PretendLocked(int frames) {
    for (SynthDevice* d : devices_)
      if (d && d->status_ == MidiStatus::Playing) {
        d->framesPlayed_ += frames;
        if (PastEnd(*d)) d->status_ = MidiStatus::Ended;
      }
  }

  const int rate_;
  const fs::path font_;
  const int slots_;
  std::function<void(const std::string&)> onFailure_;

  mutable std::mutex mutex_;
  std::condition_variable work_;  // a request came, or the synthesizer goes
  std::condition_variable idle_;  // the font is read and every request served
  std::vector<SynthDevice*> devices_;
  std::vector<SlotRequest> wanted_;
  std::vector<uint64_t> served_;
  std::string error_;
  bool fontDone_ = false;
  bool background_ = false;
  std::atomic<bool> ready_{false};
  std::atomic<bool> cancel_{false};
  std::thread loader_;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  int sfont_ = FLUID_FAILED;
  std::mutex holdMutex_;  // the one serving requests; taken before mutex_ where both are
  std::vector<std::array<int, kChannels>> held_;
  std::vector<float> scratch_;
  std::vector<float*> outPointers_;
  std::vector<float*> fxPointers_;
};

SynthDevice::~SynthDevice() {
  {
    std::lock_guard lock(engine_->Mutex());
    engine_->Detach(*this);
  }
  engine_->ServeIfForeground();
}

std::string SynthDevice::Open(const fs::path& file) {
  std::vector<uint8_t> bytes;
  int64_t length = 0;
  MidiFile parsed;
  const std::string error = LoadPiece(file, bytes, length, &parsed);
  PiecePresets presets;
  std::vector<TimedEvent> events;
  if (error.empty()) {
    presets = FindPresets(parsed);
    events = TimeEvents(parsed, engine_->Rate());
  }
  {
    std::lock_guard lock(engine_->Mutex());
    engine_->CloseLocked(*this, !error.empty());
    if (error.empty()) {
      events_ = std::move(events);
      file_ = file;
      lengthMs_ = length;
      presets_ = std::move(presets);
      engine_->RewindLocked(*this);
      status_ = MidiStatus::Stopped;
    }
  }
  engine_->ServeIfForeground();
  return error;
}

void SynthDevice::Close() {
  {
    std::lock_guard lock(engine_->Mutex());
    engine_->CloseLocked(*this, true);
  }
  engine_->ServeIfForeground();
}

bool SynthDevice::Play() {
  {
    std::lock_guard lock(engine_->Mutex());
    engine_->UpdateEndedLocked(*this);
    if (status_ == MidiStatus::Closed) return false;
    engine_->ArmLocked(*this);
    if (status_ == MidiStatus::Ended) engine_->RewindLocked(*this);
    status_ = MidiStatus::Playing;
  }
  // Read outside the lock, so the audio thread is not held up while samples are read.
  engine_->ServeIfForeground();
  return true;
}

bool SynthDevice::Pause() {
  std::lock_guard lock(engine_->Mutex());
  engine_->UpdateEndedLocked(*this);
  if (status_ != MidiStatus::Playing) return false;
  engine_->StopNotesLocked(*this);
  status_ = MidiStatus::Paused;
  return true;
}

bool SynthDevice::Stop() {
  std::lock_guard lock(engine_->Mutex());
  if (status_ == MidiStatus::Closed) return false;
  engine_->StopNotesLocked(*this);
  engine_->RewindLocked(*this);
  status_ = MidiStatus::Stopped;
  return true;
}

MidiStatus SynthDevice::Status() const {
  std::lock_guard lock(engine_->Mutex());
  engine_->UpdateEndedLocked(const_cast<SynthDevice&>(*this));
  return status_;
}

fs::path SynthDevice::File() const {
  std::lock_guard lock(engine_->Mutex());
  return file_;
}

int64_t SynthDevice::LengthMs() const {
  std::lock_guard lock(engine_->Mutex());
  return status_ == MidiStatus::Closed ? 0 : lengthMs_;
}

int64_t SynthDevice::PositionMs() const {
  std::lock_guard lock(engine_->Mutex());
  return std::min<int64_t>(lengthMs_, framesPlayed_ * 1000 / engine_->Rate());
}

void SynthDevice::SetGain(float gain) {
  std::lock_guard lock(engine_->Mutex());
  gain_ = gain;
}

void SynthDevice::Render(float* stereo, int frames) { engine_->Render(stereo, frames); }

int SynthDevice::OutputRate() const { return engine_->Rate(); }

}  // namespace

std::shared_ptr<MidiSynth> MidiSynth::Create(int outputRate, const fs::path& soundFont, int devices,
                                             bool inBackground, std::function<void(const std::string&)> onFailure) {
  auto engine = std::make_shared<SynthEngine>(outputRate, soundFont, devices, std::move(onFailure));
  engine->StartLoading(inBackground);
  return engine;
}

fs::path FindSoundFont() {
  std::error_code ec;
  for (const char* p : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                        "/usr/share/soundfonts/default.sf2", "/usr/share/soundfonts/FluidR3_GM.sf2"}) {
    if (fs::is_regular_file(p, ec)) return p;
  }
  for (const char* dir : {"/usr/share/sounds/sf2", "/usr/share/soundfonts"}) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
      if (ext == ".sf2" && e.is_regular_file(ec)) found.push_back(e.path());
    }
    std::sort(found.begin(), found.end());
    if (!found.empty()) return found.front();
  }
  return {};
}

std::unique_ptr<MidiDevice> CreateMidiDevice(MidiBackend backend, int outputRate, std::string& error,
                                             const fs::path& soundFont) {
  error.clear();
  if (backend == MidiBackend::Synth) {
    const fs::path font = soundFont.empty() ? FindSoundFont() : soundFont;
    if (font.empty()) {
      error = "Music: no General MIDI sound font is installed, so the game plays no music";
    } else {
      auto synth = MidiSynth::Create(outputRate, font, 1, false);
      error = synth->Error();
      if (error.empty()) return synth->NewDevice();
    }
  }
  return std::make_unique<HeadlessMidiDevice>(0, outputRate);
}

}  // namespace orbane
