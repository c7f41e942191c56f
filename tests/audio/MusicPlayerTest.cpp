#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>
#include <unistd.h>

#include "audio/MusicPlayer.h"
#include "audio/MusicVolume.h"
#include "databuild/MidiWriter.h"
#include "platform/Files.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> OneNoteFile(int key) {
  MidiSong song;
  song.tracks.emplace_back("Tempo");
  song.tracks[0].Tempo(0, 120);
  song.tracks.emplace_back("Lead");
  song.tracks[1].Note(0, 960, 0, key, 100);
  return EncodeMidiSong(song);
}

// A game tree whose music directories hold: Game three pieces, Menu one, Spec nothing (missing),
// Titl two, Spiel one good piece and one broken file.
struct MusicTree {
  fs::path root;
  MusicTree() {
    root = fs::temp_directory_path() /
           ("orbane_music_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    Put("Game", {"g1.mid", "g2.mid", "g3.mid"});
    Put("Menu", {"m1.mid"});
    Put("Titl", {"t1.mid", "t2.mid"});
    Put("Spiel", {"s1.mid"});
    WriteBinaryFile(root / "MUSIC" / "Spiel" / "broken.mid", {'M', 'T', 'h', 'd', 0, 0});
    // Not music: another extension, and a directory that looks like a piece.
    WriteBinaryFile(root / "MUSIC" / "Game" / "notes.txt", {'x'});
    fs::create_directories(root / "MUSIC" / "Game" / "folder.mid");
  }
  ~MusicTree() { fs::remove_all(root); }
  void Put(const std::string& dir, std::vector<std::string> names) {
    fs::create_directories(root / "MUSIC" / dir);
    int key = 60;
    for (const std::string& n : names) WriteBinaryFile(root / "MUSIC" / dir / n, OneNoteFile(key++));
  }
  GamePaths Paths() const { return GamePaths(root); }
};

MusicPlayerOptions Manual(uint32_t seed = 5) { return {seed, false, 10}; }

int Opens(const HeadlessMidiDevice& d) {
  int n = 0;
  for (const MidiCall& c : d.Calls()) n += c.kind == MidiCall::Open;
  return n;
}

std::string FileName(const std::string& gamePath) { return gamePath.substr(gamePath.rfind('\\') + 1); }

TEST(MusicPlayer, ScansEachDirectoryIntoAShuffledListOfMidiFiles) {
  MusicTree tree;
  HeadlessMidiDevice dev;
  TMusicPlayer p(dev, tree.Paths(), "MUSIC\\Game|MUSIC\\Menu\\|MUSIC\\Spec\\|MUSIC\\Titl\\|MUSIC\\Spiel\\", Manual());
  const std::vector<std::string> dirs = p.Directories();
  ASSERT_EQ(dirs.size(), 5u);
  EXPECT_EQ(dirs[0], "MUSIC\\Game\\");  // the missing backslash is added
  EXPECT_EQ(p.FileMask(), "*.mid");
  std::vector<std::string> game = p.StyleList(0);
  std::sort(game.begin(), game.end());
  EXPECT_EQ(game, (std::vector<std::string>{"MUSIC\\Game\\g1.mid", "MUSIC\\Game\\g2.mid", "MUSIC\\Game\\g3.mid"}));
  EXPECT_TRUE(p.StyleList(2).empty());
  EXPECT_EQ(p.StyleList(4).size(), 2u);

  // The same seed gives the same order; the order is shuffled over many seeds.
  HeadlessMidiDevice dev2;
  TMusicPlayer again(dev2, tree.Paths(), kGameMusicDirectories, Manual());
  EXPECT_EQ(again.StyleList(0), p.StyleList(0));
  std::set<std::vector<std::string>> orders;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    HeadlessMidiDevice d;
    orders.insert(TMusicPlayer(d, tree.Paths(), kGameMusicDirectories, Manual(seed)).StyleList(0));
  }
  EXPECT_GT(orders.size(), 3u);
}

TEST(MusicPlayer, PicksFromTheFrontHalfRoundedToEven) {
  struct Case {
    int count, half;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 2}, Case{7, 4},
                        Case{9, 4}, Case{11, 6}})
    EXPECT_EQ(MusicFrontHalf(c.count), c.half) << c.count;
}

TEST(MusicPlayer, StyleSelection) {
  MusicTree tree;
  HeadlessMidiDevice dev;
  TMusicPlayer p(dev, tree.Paths(), kGameMusicDirectories, Manual());
  ASSERT_TRUE(p.BeginPlayback());
  EXPECT_EQ(FileName(p.CurrentFile())[0], 'g');  // the worker starts with style 0 before any selection
  EXPECT_TRUE(p.Playing());

  p.SelectStyle(kMusicStyleTitle, false);
  EXPECT_EQ(p.MusicStyle(), kMusicStyleTitle);
  p.Poll();
  EXPECT_EQ(FileName(p.CurrentFile())[0], 't');
  const int opens = Opens(dev);

  p.SelectStyle(kMusicStyleTitle, false);  // already selected: nothing
  p.Poll();
  EXPECT_EQ(Opens(dev), opens);
  p.SelectStyle(kMusicStyleTitle, true);  // forced: a new piece
  p.Poll();
  EXPECT_EQ(Opens(dev), opens + 1);

  // An empty or unknown style keeps the current music and the selection.
  for (int style : {kMusicStyleSpec, 9, -1}) {
    p.SelectStyle(style, true);
    p.Poll();
    EXPECT_EQ(p.MusicStyle(), kMusicStyleTitle);
    EXPECT_EQ(Opens(dev), opens + 1);
  }
  // Setting such a style directly reads back as 0, but the worker stays with the title list.
  p.SetMusicStyle(kMusicStyleSpec);
  EXPECT_EQ(p.MusicStyle(), 0);
  p.RequestNext();
  p.Poll();
  EXPECT_EQ(FileName(p.CurrentFile())[0], 't');

  // A rescan falls back to style 0 for the selection only.
  p.SelectStyle(kMusicStyleMenu, false);
  p.Poll();
  p.Rescan();
  EXPECT_EQ(p.MusicStyle(), 0);
  p.RequestNext();
  p.Poll();
  EXPECT_EQ(p.CurrentFile(), "MUSIC\\Menu\\m1.mid");
}

TEST(MusicPlayer, NextPiecesNeverRepeatAtOnceAndOneFileAlwaysReplays) {
  MusicTree tree;
  HeadlessMidiDevice dev;
  TMusicPlayer p(dev, tree.Paths(), kGameMusicDirectories, Manual());
  ASSERT_TRUE(p.BeginPlayback());
  std::set<std::string> seen;
  std::string last = p.CurrentFile();
  for (int i = 0; i < 40; ++i) {
    p.RequestNext();
    p.Poll();
    EXPECT_NE(p.CurrentFile(), last);
    last = p.CurrentFile();
    seen.insert(last);
  }
  EXPECT_EQ(seen.size(), 3u);

  // A piece that ends is followed by another of the same style.
  dev.FinishPiece();
  p.Poll();
  EXPECT_NE(p.CurrentFile(), last);
  EXPECT_EQ(dev.Status(), MidiStatus::Playing);

  p.SelectStyle(kMusicStyleMenu, false);
  for (int i = 0; i < 3; ++i) {
    p.Poll();
    EXPECT_EQ(p.CurrentFile(), "MUSIC\\Menu\\m1.mid");
    dev.FinishPiece();
  }
  p.SelectStyle(kMusicStyleTitle, false);
  p.Poll();
  for (int i = 0; i < 4; ++i) {  // two files alternate
    last = p.CurrentFile();
    p.RequestNext();
    p.Poll();
    EXPECT_NE(p.CurrentFile(), last);
  }
}

TEST(MusicPlayer, StopPauseAndPlayRequests) {
  MusicTree tree;
  HeadlessMidiDevice dev;
  TMusicPlayer p(dev, tree.Paths(), kGameMusicDirectories, Manual());
  ASSERT_TRUE(p.BeginPlayback());

  p.RequestPause();
  p.Poll();
  EXPECT_TRUE(p.Paused());
  EXPECT_EQ(dev.Status(), MidiStatus::Paused);
  p.RequestPlay();
  p.Poll();
  EXPECT_TRUE(p.Playing());
  EXPECT_FALSE(p.Paused());

  // The next piece waits while stopped, and comes once play is requested.
  p.RequestStop();
  p.Poll();
  EXPECT_FALSE(p.Playing());
  EXPECT_EQ(dev.Status(), MidiStatus::Stopped);
  const int opens = Opens(dev);
  p.RequestNext();
  p.Poll();
  p.Poll();
  EXPECT_EQ(Opens(dev), opens);
  EXPECT_FALSE(p.Playing());
  p.RequestPlay();
  p.Poll();
  EXPECT_EQ(Opens(dev), opens + 1);
  EXPECT_TRUE(p.Playing());

  // A play request raised while already playing (the launcher does that at start-up) must not
  // undo a later stop.
  p.RequestPlay();
  p.Poll();
  p.RequestStop();
  p.Poll();
  p.Poll();
  EXPECT_FALSE(p.Playing());
  EXPECT_EQ(dev.Status(), MidiStatus::Stopped);
  // Nor does one raised just before the stop, in the same poll.
  p.RequestPlay();
  p.RequestStop();
  p.Poll();
  EXPECT_FALSE(p.Playing());
}

TEST(MusicPlayer, BrokenFilesAreSkippedAndNeverStopTheMusic) {
  MusicTree tree;
  HeadlessMidiDevice dev;
  TMusicPlayer p(dev, tree.Paths(), kGameMusicDirectories, Manual());
  ASSERT_TRUE(p.BeginPlayback());
  p.SelectStyle(kMusicStyleSpiel, false);
  for (int i = 0; i < 6; ++i) {
    p.Poll();
    EXPECT_EQ(p.CurrentFile(), "MUSIC\\Spiel\\s1.mid");
    EXPECT_TRUE(p.Playing());
    p.RequestNext();
  }
  EXPECT_EQ(p.StyleList(kMusicStyleSpiel), std::vector<std::string>{"MUSIC\\Spiel\\s1.mid"});

  // A style of broken files only falls silent; another style plays again.
  fs::remove(tree.root / "MUSIC" / "Spiel" / "s1.mid");
  WriteBinaryFile(tree.root / "MUSIC" / "Spiel" / "s1.mid", {'M', 'T', 'h', 'd'});
  p.Rescan();
  p.SelectStyle(kMusicStyleSpiel, false);
  p.Poll();
  EXPECT_FALSE(p.Playing());
  EXPECT_TRUE(p.StyleList(kMusicStyleSpiel).empty());
  p.RequestPlay();
  p.Poll();
  EXPECT_FALSE(p.Playing());
  p.SelectStyle(kMusicStyleMenu, false);
  p.RequestPlay();
  p.Poll();
  EXPECT_TRUE(p.Playing());
  EXPECT_EQ(p.CurrentFile(), "MUSIC\\Menu\\m1.mid");
}

TEST(MusicPlayer, NoMusicAtAllEndsTheWorkerAndShutsDownCleanly) {
  const fs::path empty = fs::temp_directory_path() / ("orbane_music_nothing_" + std::to_string(::getpid()));
  fs::remove_all(empty);
  HeadlessMidiDevice dev;
  {
    TMusicPlayer p(dev, GamePaths(empty), kGameMusicDirectories, Manual());
    EXPECT_FALSE(p.BeginPlayback());
    EXPECT_FALSE(p.WorkerRunning());
    p.SelectStyle(kMusicStyleTitle, false);
    p.RequestPlay();
    p.Poll();
    EXPECT_FALSE(p.Playing());
  }
  {
    TMusicPlayer p(dev, GamePaths(empty), kGameMusicDirectories, {3, true, 10});
    for (int i = 0; i < 200 && p.WorkerRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(p.WorkerRunning());
  }
  EXPECT_EQ(Opens(dev), 0);
}

TEST(MusicPlayer, WorkerThreadServesRequestsAndIsJoinedAtShutdown) {
  MusicTree tree;
  HeadlessMidiDevice dev;
  auto waitFor = [](auto done) {
    for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
  };
  auto p = std::make_unique<TMusicPlayer>(dev, tree.Paths(), kGameMusicDirectories, MusicPlayerOptions{9, true, 50});
  p->SelectStyle(kMusicStyleTitle, false);
  EXPECT_TRUE(waitFor([&] { return dev.File().filename().string()[0] == 't'; }));
  p->RequestStop();
  EXPECT_TRUE(waitFor([&] { return dev.Status() == MidiStatus::Stopped; }));
  p->RequestPlay();
  EXPECT_TRUE(waitFor([&] { return dev.Status() == MidiStatus::Playing; }));
  dev.FinishPiece();
  EXPECT_TRUE(waitFor([&] { return dev.Status() == MidiStatus::Playing; }));

  // Shutdown wakes the worker out of its wait instead of letting it sleep out the poll interval;
  // the bound is only there so a hang fails instead of blocking the run.
  const auto t0 = std::chrono::steady_clock::now();
  p.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
  EXPECT_EQ(dev.Status(), MidiStatus::Closed);
}

TEST(MusicVolume, RowsMapToTheBarAndTheBarToAGain) {
  EXPECT_EQ(MusicBarPositionForRow(1), 6554);  // 6553.5, half to even
  EXPECT_EQ(MusicBarPositionForRow(5), 32768);  // 32767.5
  EXPECT_EQ(MusicBarPositionForRow(10), kMusicBarMax);
  EXPECT_FLOAT_EQ(MusicGainForBarPosition(0), 1.0f);
  EXPECT_FLOAT_EQ(MusicGainForBarPosition(kMusicBarMax), 0.0f);
  EXPECT_NEAR(MusicGainForBarPosition(MusicBarPositionForRow(1)), 0.81f, 0.001f);
  float last = 2;
  for (int row = 1; row <= 10; ++row) {
    const float g = MusicGainForBarPosition(MusicBarPositionForRow(row));
    EXPECT_LT(g, last) << row;
    last = g;
  }
}

}  // namespace
}  // namespace orbane
