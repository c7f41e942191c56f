/*
 * Checks the fixed wave list and the loader that fills a sound device from it. The first test
 * walks the table: each entry's position must equal its index, all names must differ, any name
 * holding the marker "ozici_" must end with its own index, and a few items carry fixed loop and
 * count flags. The second test writes one synthesised wave and one broken file into a throwaway
 * SOUNDS folder and loads the whole list into a headless device. Missing and unreadable items must
 * stay defined but silent, and the returned message must name each failing file but not the good
 * one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unistd.h>

#include "audio/WaveList.h"
#include "databuild/SoundSynth.h"
#include "platform/Files.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

// The folder name joins the process id and the test name, so concurrent runs get separate folders;
// it is removed before creation to clear leftovers, and again on destruction.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() /
           ("orbane_wavelist_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path / "SOUNDS");
  }
  ~TempDir() { fs::remove_all(path); }
};

TEST(WaveList, TableMatchesTheFixedPositions) {
  const auto& t = WaveListTable();
  std::set<std::string_view> names;
  for (int i = 0; i < kWaveCount; ++i) {
    EXPECT_EQ(t[static_cast<size_t>(i)].position, i);
    names.insert(t[static_cast<size_t>(i)].name);
    // Items that code finds by position say so in their name, with that position.
    const std::string name(t[static_cast<size_t>(i)].name);
    const size_t at = name.find("ozici_");
    if (at != std::string::npos) {
      // The text after the six-character marker must be exactly the index, so an item at 19 must
      // end in "ozici_19" with nothing after it.
      EXPECT_EQ(name.substr(at + 6), std::to_string(i)) << name;
    }
  }
  // Because a set keeps one copy of each name, a size equal to kWaveCount means no two entries
  // share a name.
  EXPECT_EQ(names.size(), static_cast<size_t>(kWaveCount));
  // The engine slots' items all carry their position in the name.
  for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 40, 45, 46, 47, 48}) {
    EXPECT_NE(std::string(t[static_cast<size_t>(p)].name).find("ozici_" + std::to_string(p)), std::string::npos) << p;
  }
  EXPECT_EQ(t[2].name, "Clun_-_Musi_zustat_naPozici_2");
  struct Flags {
    int pos;
    bool looped;
    int max;
  };
  for (const Flags& f : {Flags{13, false, 1}, Flags{20, false, 7}, Flags{29, false, 10}, Flags{31, true, 2},
                         Flags{34, false, 0}, Flags{51, false, 2}}) {
    EXPECT_EQ(t[static_cast<size_t>(f.pos)].looped, f.looped) << f.pos;
    EXPECT_EQ(t[static_cast<size_t>(f.pos)].maxCount, f.max) << f.pos;
  }
  EXPECT_EQ(WaveFileName("Klik1"), "SOUNDS\\Klik1.wav");
}

TEST(WaveList, MissingAndBrokenFilesLeaveSilentItemsAndOneMessage) {
  TempDir dir;
  WriteBinaryFile(dir.path / "SOUNDS" / "Klik1.wav", EncodeWav16(SynthesiseSound(32)));
  WriteBinaryFile(dir.path / "SOUNDS" / "MsgBeep.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v'});
  SoundDevice d(SoundBackend::Headless);
  const std::string message = LoadWaveList(d, GamePaths(dir.path));
  ASSERT_EQ(d.Count(), kWaveCount);
  EXPECT_TRUE(d.HasWave(d.Find("Klik1")));
  EXPECT_EQ(d.OwnRate(d.Find("Klik1")), 22050);
  EXPECT_FALSE(d.HasWave(d.Find("MsgBeep")));
  EXPECT_FALSE(d.HasWave(19));
  EXPECT_EQ(message.find("Klik1"), std::string::npos);
  EXPECT_NE(message.find("SOUNDS\\MsgBeep.wav"), std::string::npos);
  EXPECT_NE(message.find("SOUNDS\\Exploze_1_-_Musi_zustat_na_pozici_19.wav"), std::string::npos);
  // A silent item takes Play and SetFrequency without failing, yet never reports itself as
  // playing.
  d.Play(19);  // silent items take every call
  d.SetFrequency(19, 8000);
  EXPECT_FALSE(d.IsPlaying(19));
  d.Play(d.Find("Klik1"));
  EXPECT_TRUE(d.IsPlaying(d.Find("Klik1")));
}

}  // namespace
}  // namespace orbane
