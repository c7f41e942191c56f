#pragma once
// Playback of Standard MIDI Files: open a file, play, pause, stop, ask how far it got, close. The
// real backend drives a software synthesizer and renders into the stereo stream the sound device
// mixes after the effects; the headless backend only records the calls and pretends to play, so
// tests and runs without a sound font still see pieces start and end.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orbane {

// One event of a track, as read from a file. Channel messages keep their status byte (with the
// channel) and up to two data bytes; meta events have status 0xFF and their type; system
// exclusive messages have status 0xF0 or 0xF7.
struct MidiEvent {
  uint32_t tick = 0;  // absolute, in the file's division
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  uint8_t metaType = 0;
  std::vector<uint8_t> data;  // meta and system exclusive payload
};

struct MidiFile {
  int format = 0;
  // Ticks per quarter note; for time-code divisions the negated frames per second times 256 plus
  // the ticks per frame, as stored (the top bit set).
  uint16_t division = 0;
  std::vector<std::vector<MidiEvent>> tracks;
};

// Parses a Standard MIDI File (formats 0, 1 and 2; running status; meta and system exclusive
// events). Throws GameError naming `what` on anything that is not such a file: a wrong header, a
// chunk or event running past the end, a bad length or a data byte without a status.
MidiFile ParseMidiFile(const std::vector<uint8_t>& bytes, const std::string& what);

// The last event's tick over all tracks.
uint32_t MidiLengthTicks(const MidiFile& file);
// The playing time up to the last event, following the tempo changes (500000 us per quarter
// until the first one).
int64_t MidiLengthMs(const MidiFile& file);

enum class MidiStatus : uint8_t { Closed, Stopped, Playing, Paused, Ended };

class MidiDevice {
 public:
  virtual ~MidiDevice() = default;

  // Opens a file, closing whatever was open. Returns an empty string, or why the file cannot be
  // played, in which case the device is closed.
  virtual std::string Open(const std::filesystem::path& file) = 0;
  virtual void Close() = 0;
  // Plays from the current position; a piece that has ended starts again from the beginning.
  // False on a closed device.
  virtual bool Play() = 0;
  // Holds the position; Play continues from there. False unless playing.
  virtual bool Pause() = 0;
  // Stops and goes back to the beginning. False on a closed device.
  virtual bool Stop() = 0;

  virtual MidiStatus Status() const = 0;
  virtual std::filesystem::path File() const = 0;
  virtual int64_t LengthMs() const = 0;
  virtual int64_t PositionMs() const = 0;

  // Linear gain on this device's output (1 = as the synthesizer makes it).
  virtual void SetGain(float gain) = 0;
  // Audio thread: adds `frames` stereo frames (interleaved) of this device's output to `stereo`
  // and moves the piece on by that much.
  virtual void Render(float* stereo, int frames) = 0;
  virtual int OutputRate() const = 0;
};

enum class MidiBackend { Synth, Headless };

// What a headless device was asked to do, in order.
struct MidiCall {
  enum Kind : uint8_t { Open, OpenFailed, Play, Pause, Stop, Close } kind;
  std::string file;  // the file open at the time of the call (the one asked for, for Open)
};

// Pretends to play: the position moves with Render (or Advance) while playing, and the piece
// ends at its length: the file's own, or `fakeLengthMs` when that is not 0. Files are still read
// and parsed, so a broken file fails to open exactly as it would on the real backend.
class HeadlessMidiDevice : public MidiDevice {
 public:
  explicit HeadlessMidiDevice(int64_t fakeLengthMs = 0, int outputRate = 44100);

  std::string Open(const std::filesystem::path& file) override;
  void Close() override;
  bool Play() override;
  bool Pause() override;
  bool Stop() override;
  MidiStatus Status() const override;
  std::filesystem::path File() const override;
  int64_t LengthMs() const override;
  int64_t PositionMs() const override;
  void SetGain(float gain) override;
  void Render(float* stereo, int frames) override;
  int OutputRate() const override { return rate_; }

  // Moves the position of a playing piece on by `ms` (to its end at most).
  void Advance(int64_t ms);
  // Jumps a playing piece to its end, as if it had played through.
  void FinishPiece();
  std::vector<MidiCall> Calls() const;
  void ClearCalls();
  float Gain() const;

 private:
  void Record(MidiCall::Kind kind, const std::string& file);

  mutable std::mutex mutex_;
  int64_t fakeLengthMs_;
  int rate_;
  MidiStatus status_ = MidiStatus::Closed;
  std::filesystem::path file_;
  int64_t lengthMs_ = 0;
  double positionMs_ = 0;
  float gain_ = 1;
  std::vector<MidiCall> calls_;
};

// One software synthesizer with its sound font read once, shared by every device that plays on it.
// Each device has 16 channels and an output of its own, so it keeps its own gain and a stop on one
// never cuts the notes of another. A full General MIDI font is large, so only the instruments that
// the pieces played use are held in memory where the synthesizer can load them on demand, and it may
// be read on a thread of its own, which then also reads each piece's instruments when it is first
// played: a piece played meanwhile waits at its beginning and starts to sound once its instruments
// are in; nothing else waits for them.
class MidiSynth {
 public:
  virtual ~MidiSynth() = default;

  // Reads `soundFont` for at most `devices` devices, now or (inBackground) on a thread of its own.
  // `onFailure` hears, once and from the thread that read it, why a font could not be read.
  // Destroying the synthesizer while it still reads gives up at the next step and waits for it.
  static std::shared_ptr<MidiSynth> Create(int outputRate, const std::filesystem::path& soundFont, int devices,
                                           bool inBackground,
                                           std::function<void(const std::string&)> onFailure = {});

  // A device on its own channels and output; null once every device slot is taken.
  virtual std::unique_ptr<MidiDevice> NewDevice() = 0;
  virtual bool Ready() const = 0;
  virtual int OutputRate() const = 0;
  // Why it plays nothing (the font could not be read); empty while it reads and when it plays. A
  // failed synthesizer's devices pretend to play, as headless ones do.
  virtual std::string Error() const = 0;
  // Until the font is read (or failed) and the instruments of every piece played so far are in.
  virtual void WaitUntilLoaded() = 0;
  // Audio thread: adds the output of every device, each at its gain, to `stereo` and moves every
  // playing piece on by `frames`. A device's own Render does the same for the whole synthesizer.
  virtual void Render(float* stereo, int frames) = 0;
};

// The sound font the synthesizer uses: the system's default General MIDI font, else the first
// ".sf2" file in the usual directories. Empty when there is none.
std::filesystem::path FindSoundFont();

// A device of the requested backend. When the synthesizer cannot be set up (no sound font, or it
// fails to load) this returns a headless device instead, which plays silently, and sets `error`
// to one line saying why; otherwise `error` is left empty.
std::unique_ptr<MidiDevice> CreateMidiDevice(MidiBackend backend, int outputRate, std::string& error,
                                             const std::filesystem::path& soundFont = {});

}  // namespace orbane
