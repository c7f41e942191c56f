#pragma once
// A small Standard MIDI File writer: format 1, one tempo map, tracks of notes, program changes and
// controllers. Events are collected with absolute ticks and sorted when the file is encoded, so a
// composer may add them in any order.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orbane {

class MidiTrack {
 public:
  explicit MidiTrack(std::string name = {}) : name_(std::move(name)) {}

  // Meta events; they belong in the first track of a format 1 file.
  void Tempo(uint32_t tick, double bpm);
  void TimeSignature(uint32_t tick, int numerator, int denominatorPower);  // 4/4 is (4, 2)
  // Channels are 0..15; General MIDI drums are channel 9 ("channel 10").
  void Program(uint32_t tick, int channel, int program);
  void Control(uint32_t tick, int channel, int controller, int value);
  // A note from `tick` lasting `length` ticks (at least 1). Keys and velocities are limited to
  // 0..127 and 1..127.
  void Note(uint32_t tick, uint32_t length, int channel, int key, int velocity);

  const std::string& Name() const { return name_; }
  // The tick after the last event.
  uint32_t EndTick() const { return end_; }
  // The encoded "MTrk" chunk; the end-of-track event comes at `endTick` or after the last event.
  std::vector<uint8_t> Encode(uint32_t endTick = 0) const;

 private:
  struct Event {
    uint32_t tick;
    int order;  // at one tick: meta, then controls and programs, then note offs, then note ons
    uint64_t seq;
    std::vector<uint8_t> bytes;
  };
  void Add(uint32_t tick, int order, std::vector<uint8_t> bytes);

  std::string name_;
  std::vector<Event> events_;
  uint32_t end_ = 0;
  uint64_t seq_ = 0;
};

struct MidiSong {
  uint16_t division = 480;  // ticks per quarter note
  std::vector<MidiTrack> tracks;
  // Every track ends at the same tick: `endTick`, or the latest event of any track.
  uint32_t endTick = 0;
};

std::vector<uint8_t> EncodeMidiSong(const MidiSong& song);
// Throws GameError naming the file when it cannot be written.
void WriteMidiSong(const std::filesystem::path& file, const MidiSong& song);

}  // namespace orbane
