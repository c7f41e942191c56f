/*
 * Builds standard MIDI files in memory. A track collects events, each with its tick, a rank for
 * events on the same tick and an insertion number; Encode sorts them by all three and writes delta
 * times, a track name and end-of-track. EncodeMidiSong writes a format 1 header and ends every
 * track at the same tick.
 */
#include "databuild/MidiWriter.h"

#include <algorithm>
#include <cmath>

#include "databuild/DataFiles.h"
#include "platform/Files.h"

namespace orbane {

namespace {

// Variable-length quantity: 7 bits a byte, most significant first, high bit set on all but the
// last byte. 200 becomes 0x81 0x48.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while (v >>= 7) buf[n++] = static_cast<uint8_t>((v & 0x7F) | 0x80);
  while (n > 0) out.push_back(buf[--n]);
}

void PutBig(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint8_t Data(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 127)); }
uint8_t Channel(int c) { return static_cast<uint8_t>(std::clamp(c, 0, 15)); }

}  // namespace

void MidiTrack::Add(uint32_t tick, int order, std::vector<uint8_t> bytes) {
  events_.push_back({tick, order, seq_++, std::move(bytes)});
  end_ = std::max(end_, tick);
}

void MidiTrack::Tempo(uint32_t tick, double bpm) {
  // Microseconds per quarter note: 120 bpm gives 500000; the 4 bpm floor keeps it under the 24
  // bits written.
  const auto us = static_cast<uint32_t>(std::lround(60000000.0 / std::max(bpm, 4.0)));
  Add(tick, 0, {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8),
                static_cast<uint8_t>(us)});
}

void MidiTrack::TimeSignature(uint32_t tick, int numerator, int denominatorPower) {
  // 24 MIDI clocks per click and 8 thirty-seconds per quarter.
  Add(tick, 0, {0xFF, 0x58, 0x04, Data(numerator), Data(denominatorPower), 24, 8});
}

void MidiTrack::Program(uint32_t tick, int channel, int program) {
  Add(tick, 1, {static_cast<uint8_t>(0xC0 | Channel(channel)), Data(program)});
}

void MidiTrack::Control(uint32_t tick, int channel, int controller, int value) {
  Add(tick, 1, {static_cast<uint8_t>(0xB0 | Channel(channel)), Data(controller), Data(value)});
}

void MidiTrack::Note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
  const uint8_t ch = Channel(channel);
  // Velocity is at least 1, since a note-on with velocity 0 means note-off.
  Add(tick, 3, {static_cast<uint8_t>(0x90 | ch), Data(key), static_cast<uint8_t>(std::clamp(velocity, 1, 127))});
  // Rank 2 puts note-offs before note-ons at the same tick, so a repeated key restarts instead of
  // being cut; length 0 becomes 1.
  Add(tick + std::max<uint32_t>(length, 1), 2, {static_cast<uint8_t>(0x80 | ch), Data(key), 0});
}

std::vector<uint8_t> MidiTrack::Encode(uint32_t endTick) const {
  std::vector<const Event*> sorted;
  sorted.reserve(events_.size());
  for (const Event& e : events_) sorted.push_back(&e);
  // Equal tick and rank keep insertion order.
  std::sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) {
    if (a->tick != b->tick) return a->tick < b->tick;
    if (a->order != b->order) return a->order < b->order;
    return a->seq < b->seq;
  });
  std::vector<uint8_t> body;
  if (!name_.empty()) {
    body.push_back(0);
    body.insert(body.end(), {0xFF, 0x03});
    PutVarLen(body, static_cast<uint32_t>(name_.size()));
    body.insert(body.end(), name_.begin(), name_.end());
  }
  uint32_t at = 0;
  for (const Event* e : sorted) {
    PutVarLen(body, e->tick - at);
    at = e->tick;
    body.insert(body.end(), e->bytes.begin(), e->bytes.end());
  }
  // End-of-track goes at endTick, or at the last event if that is later.
  PutVarLen(body, std::max(endTick, at) - at);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  std::vector<uint8_t> out{'M', 'T', 'r', 'k'};
  PutBig(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> EncodeMidiSong(const MidiSong& song) {
  uint32_t end = song.endTick;
  // Every track ends at the latest end of all tracks or song.endTick.
  for (const MidiTrack& t : song.tracks) end = std::max(end, t.EndTick());
  std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
  PutBig(out, 6, 4);
  PutBig(out, 1, 2);
  PutBig(out, static_cast<uint32_t>(song.tracks.size()), 2);
  PutBig(out, song.division, 2);
  for (const MidiTrack& t : song.tracks) {
    const std::vector<uint8_t> chunk = t.Encode(end);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

void WriteMidiSong(const std::filesystem::path& file, const MidiSong& song) {
  WriteDataFile(file, EncodeMidiSong(song));
}

}  // namespace orbane
