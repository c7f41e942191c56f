#include <gtest/gtest.h>

#include <map>
#include <set>
#include <unistd.h>

#include "databuild/MidiWriter.h"
#include "databuild/MusicComposer.h"
#include "platform/Files.h"
#include "platform/MidiDevice.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

TEST(MidiWriter, WhatIsWrittenReadsBack) {
  MidiSong song;
  song.division = 96;
  song.tracks.emplace_back("Tempo");
  song.tracks[0].Tempo(0, 150);
  song.tracks.emplace_back("Band");
  MidiTrack& t = song.tracks[1];
  // Added out of order, with a note ending where the next one on the same key starts.
  t.Note(96, 96, 9, 38, 120);
  t.Note(0, 96, 9, 38, 100);
  t.Program(0, 3, 48);
  t.Control(0, 3, 7, 90);
  t.Note(0, 20000, 3, 200, 300);  // key and velocity limited to the data range
  const MidiFile f = ParseMidiFile(EncodeMidiSong(song), "written");
  EXPECT_EQ(f.format, 1);
  EXPECT_EQ(f.division, 96);
  ASSERT_EQ(f.tracks.size(), 2u);
  EXPECT_EQ(MidiLengthMs(f), 20000 * 400 / 96);  // 150 a minute: 400 ms a beat

  struct Seen {
    uint32_t tick;
    uint8_t status, d1, d2;
  };
  std::vector<Seen> seen;
  for (const MidiEvent& e : f.tracks[1])
    if (e.status < 0xF0) seen.push_back({e.tick, e.status, e.data1, e.data2});
  const std::vector<Seen> want{{0, 0xC3, 48, 0},   {0, 0xB3, 7, 90},  {0, 0x99, 38, 100}, {0, 0x93, 127, 127},
                               {96, 0x89, 38, 0},  {96, 0x99, 38, 120}, {192, 0x89, 38, 0}, {20000, 0x83, 127, 0}};
  ASSERT_EQ(seen.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(seen[i].tick, want[i].tick) << i;
    EXPECT_EQ(seen[i].status, want[i].status) << i;
    EXPECT_EQ(seen[i].d1, want[i].d1) << i;
    EXPECT_EQ(seen[i].d2, want[i].d2) << i;
  }
  // Every track ends together, with its name first.
  EXPECT_EQ(f.tracks[0].back().metaType, 0x2F);
  EXPECT_EQ(f.tracks[0].back().tick, 20000u);
  EXPECT_EQ(std::string(f.tracks[1].front().data.begin(), f.tracks[1].front().data.end()), "Band");
}

TEST(MusicComposer, BuildMusicWritesEveryStyleAndTheEndPieces) {
  const fs::path out = fs::temp_directory_path() / ("orbane_music_build_" + std::to_string(::getpid()));
  fs::remove_all(out);
  BuildMusic(out);
  std::map<std::string, int> perDir;
  for (const auto& e : fs::recursive_directory_iterator(out / "MUSIC")) {
    if (!e.is_regular_file()) continue;
    const std::string dir = e.path().parent_path().filename().string();
    ++perDir[dir];
    const MidiFile f = ParseMidiFile(ReadBinaryFile(e.path()), e.path().string());
    const int64_t ms = MidiLengthMs(f);
    if (dir == "Other") {
      EXPECT_GT(ms, 8000) << e.path();
      continue;
    }
    EXPECT_GE(ms, 60000) << e.path();
    // The special-mission music fills the mission that plays it: it stops the music at 110.5 s
    // and restarts the piece during its first 5.5 s.
    if (dir == "Spec") {
      EXPECT_GT(ms, 100000) << e.path();
      EXPECT_LT(ms, 110500 - 4000) << e.path();
    }
    // A band: several channels, drums among them, and programs set.
    std::set<int> channels;
    int programs = 0, notes = 0;
    for (const auto& track : f.tracks)
      for (const MidiEvent& ev : track) {
        if ((ev.status & 0xF0) == 0x90) channels.insert(ev.status & 0x0F), ++notes;
        if ((ev.status & 0xF0) == 0xC0) ++programs;
      }
    EXPECT_TRUE(channels.count(9)) << e.path();
    EXPECT_GE(channels.size(), 5u) << e.path();
    EXPECT_GE(programs, 4) << e.path();
    EXPECT_GT(notes, 400) << e.path();
  }
  for (const char* d : {"Game", "Menu", "Spec", "Titl", "Spiel"}) EXPECT_GE(perDir[d], 3) << d;
  EXPECT_TRUE(fs::exists(out / "MUSIC" / "Other" / "KVX End 1.mid"));
  EXPECT_TRUE(fs::exists(out / "MUSIC" / "Other" / "Loss.mid"));
  fs::remove_all(out);
}

TEST(MusicComposer, PiecesAreTheSameOnEveryBuildAndDifferFromEachOther) {
  const std::vector<ComposedPiece> a = ComposeAllMusic();
  const std::vector<ComposedPiece> b = ComposeAllMusic();
  ASSERT_EQ(a.size(), b.size());
  std::set<std::vector<uint8_t>> distinct;
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].gamePath, b[i].gamePath);
    const std::vector<uint8_t> bytes = EncodeMidiSong(a[i].song);
    EXPECT_EQ(bytes, EncodeMidiSong(b[i].song)) << a[i].gamePath;
    distinct.insert(bytes);
  }
  EXPECT_EQ(distinct.size(), a.size());
}

TEST(MusicComposer, MelodiesRepeatTheirThemes) {
  // Music, not random notes: the lead of a piece plays its opening theme more than once.
  for (int style = 0; style < 5; ++style) {
    const ComposedPiece p = ComposeStyle(style)[0];
    const MidiFile f = ParseMidiFile(EncodeMidiSong(p.song), p.gamePath);
    std::vector<int> keys;
    for (const MidiEvent& e : f.tracks[1])
      if ((e.status & 0xF0) == 0x90) keys.push_back(e.data1);
    ASSERT_GT(keys.size(), 16u) << p.gamePath;
    const std::vector<int> theme(keys.begin(), keys.begin() + 4);
    int found = 0;
    for (size_t i = 0; i + theme.size() <= keys.size(); ++i)
      found += std::equal(theme.begin(), theme.end(), keys.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_GE(found, 2) << p.gamePath;
  }
}

}  // namespace
}  // namespace orbane
