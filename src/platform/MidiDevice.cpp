#include "platform/MidiDevice.h"

#include <fluidsynth.h>

#include <algorithm>
#include <map>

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
std::string LoadPiece(const fs::path& path, std::vector<uint8_t>& bytes, int64_t& lengthMs) {
  try {
    bytes = ReadBinaryFile(path);
    const MidiFile parsed = ParseMidiFile(bytes, path.string());
    lengthMs = MidiLengthMs(parsed);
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

class SynthMidiDevice : public MidiDevice {
 public:
  static std::unique_ptr<SynthMidiDevice> Create(int rate, const fs::path& font, std::string& error) {
    // The synthesizer reports problems on the console; the game keeps to its own messages.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
      fluid_set_log_function(level, QuietLog, nullptr);
    auto dev = std::unique_ptr<SynthMidiDevice>(new SynthMidiDevice(rate));
    dev->settings_ = new_fluid_settings();
    if (!dev->settings_) {
      error = "Music: the synthesizer could not be set up";
      return nullptr;
    }
    fluid_settings_setnum(dev->settings_, "synth.sample-rate", rate);
    fluid_settings_setint(dev->settings_, "synth.lock-memory", 0);
    fluid_settings_setint(dev->settings_, "synth.cpu-cores", 1);
    // The synthesizer's own default leaves a full band well below the effects.
    fluid_settings_setnum(dev->settings_, "synth.gain", 0.5);
    // The player follows the samples we render, so it keeps time with the sound device and
    // stands still while nothing is rendered.
    fluid_settings_setstr(dev->settings_, "player.timing-source", "sample");
    dev->synth_ = new_fluid_synth(dev->settings_);
    if (!dev->synth_) {
      error = "Music: the synthesizer could not be set up";
      return nullptr;
    }
    if (fluid_synth_sfload(dev->synth_, font.string().c_str(), 1) == FLUID_FAILED) {
      error = "Music: the sound font " + font.string() + " could not be loaded";
      return nullptr;
    }
    return dev;
  }

  ~SynthMidiDevice() override {
    {
      std::lock_guard lock(mutex_);
      if (player_) delete_fluid_player(player_);
      player_ = nullptr;
    }
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
  }

  std::string Open(const fs::path& file) override {
    std::vector<uint8_t> bytes;
    int64_t length = 0;
    const std::string error = LoadPiece(file, bytes, length);
    std::lock_guard lock(mutex_);
    CloseLocked();
    if (!error.empty()) return error;
    bytes_ = std::move(bytes);
    file_ = file;
    lengthMs_ = length;
    if (!Rewind()) {
      CloseLocked();
      return "MIDI file " + file.string() + ": the synthesizer did not take it";
    }
    status_ = MidiStatus::Stopped;
    return {};
  }

  void Close() override {
    std::lock_guard lock(mutex_);
    CloseLocked();
  }

  bool Play() override {
    std::lock_guard lock(mutex_);
    UpdateEnded();
    if (status_ == MidiStatus::Closed) return false;
    if (status_ == MidiStatus::Ended && !Rewind()) return false;
    if (status_ != MidiStatus::Playing) fluid_player_play(player_);
    status_ = MidiStatus::Playing;
    return true;
  }

  bool Pause() override {
    std::lock_guard lock(mutex_);
    UpdateEnded();
    if (status_ != MidiStatus::Playing) return false;
    fluid_player_stop(player_);
    fluid_synth_all_notes_off(synth_, -1);
    status_ = MidiStatus::Paused;
    return true;
  }

  bool Stop() override {
    std::lock_guard lock(mutex_);
    if (status_ == MidiStatus::Closed) return false;
    fluid_synth_all_notes_off(synth_, -1);
    if (!Rewind()) {
      CloseLocked();
      return false;
    }
    status_ = MidiStatus::Stopped;
    return true;
  }

  MidiStatus Status() const override {
    std::lock_guard lock(mutex_);
    const_cast<SynthMidiDevice*>(this)->UpdateEnded();
    return status_;
  }
  fs::path File() const override {
    std::lock_guard lock(mutex_);
    return file_;
  }
  int64_t LengthMs() const override {
    std::lock_guard lock(mutex_);
    return status_ == MidiStatus::Closed ? 0 : lengthMs_;
  }
  int64_t PositionMs() const override {
    std::lock_guard lock(mutex_);
    return std::min<int64_t>(lengthMs_, framesPlayed_ * 1000 / rate_);
  }
  void SetGain(float gain) override {
    std::lock_guard lock(mutex_);
    gain_ = gain;
  }
  int OutputRate() const override { return rate_; }

  void Render(float* stereo, int frames) override {
    std::lock_guard lock(mutex_);
    // An idle synthesizer costs nothing: skip it once its last notes have died away.
    if (status_ != MidiStatus::Playing && fluid_synth_get_active_voice_count(synth_) == 0) return;
    if (scratch_.size() < static_cast<size_t>(frames) * 2) scratch_.resize(static_cast<size_t>(frames) * 2);
    float* s = scratch_.data();
    fluid_synth_write_float(synth_, frames, s, 0, 2, s, 1, 2);
    for (int i = 0; i < frames * 2; ++i) stereo[i] += s[i] * gain_;
    if (status_ == MidiStatus::Playing) framesPlayed_ += frames;
    UpdateEnded();
  }

 private:
  explicit SynthMidiDevice(int rate) : rate_(rate) {}

  // A fresh player at the start of the piece; fluid players do not rewind once they are done.
  bool Rewind() {
    if (player_) {
      fluid_player_stop(player_);
      delete_fluid_player(player_);
      player_ = nullptr;
    }
    framesPlayed_ = 0;
    player_ = new_fluid_player(synth_);
    if (!player_) return false;
    if (fluid_player_add_mem(player_, bytes_.data(), bytes_.size()) != FLUID_OK) {
      delete_fluid_player(player_);
      player_ = nullptr;
      return false;
    }
    return true;
  }

  // The piece ends at its last event. The fluid player itself reports done only once the last
  // notes have died away, seconds later, which would leave a gap before the next piece.
  void UpdateEnded() {
    if (status_ != MidiStatus::Playing || !player_) return;
    const int total = fluid_player_get_total_ticks(player_);
    if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE ||
        (total > 0 && fluid_player_get_current_tick(player_) >= total))
      status_ = MidiStatus::Ended;
  }

  void CloseLocked() {
    if (player_) {
      fluid_player_stop(player_);
      delete_fluid_player(player_);
      player_ = nullptr;
    }
    if (synth_) fluid_synth_all_notes_off(synth_, -1);
    status_ = MidiStatus::Closed;
    file_.clear();
    bytes_.clear();
    lengthMs_ = 0;
    framesPlayed_ = 0;
  }

  mutable std::mutex mutex_;
  int rate_;
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_player_t* player_ = nullptr;
  MidiStatus status_ = MidiStatus::Closed;
  fs::path file_;
  std::vector<uint8_t> bytes_;
  int64_t lengthMs_ = 0;
  int64_t framesPlayed_ = 0;
  float gain_ = 1;
  std::vector<float> scratch_;
};

}  // namespace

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
    } else if (auto dev = SynthMidiDevice::Create(outputRate, font, error)) {
      return dev;
    }
  }
  return std::make_unique<HeadlessMidiDevice>(0, outputRate);
}

}  // namespace orbane
