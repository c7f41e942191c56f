/*
 * Runs PlayerLauncherMusic on a headless MIDI backend against launcher directories built for each
 * test. StartLauncher hands it the configured music directory, a launch click stops playback, and
 * destroying the object must end its worker promptly. The tests also cover background loading, a
 * missing music directory and a stop before any start.
 */
#include "launcher/LauncherMusic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/MusicPlayer.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherTestSupport.h"
#include "pilot/BuildPaths.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;
using testing::TempLauncherDir;

template <typename F>
bool WaitFor(F done) {
  // Polls every 5 ms for at most 400 rounds, about two seconds, and checks once more so a
  // condition met during the last sleep still counts.
  for (int i = 0; i < 400 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return done();
}

// A launcher directory with the game's menu pieces in MUSIC/Menu and a button that starts a script.
void WriteLauncher(const TempLauncherDir& dir) {
  // The game's own menu music is copied so the player has real files to list and play.
  fs::create_directories(dir.Root() / "MUSIC" / "Menu");
  for (const auto& e : fs::directory_iterator(fs::path(ORBANE_GAME_DIR) / "MUSIC" / "Menu"))
    fs::copy_file(e.path(), dir.Root() / "MUSIC" / "Menu" / e.path().filename());
  dir.Write("run.sh", "#!/bin/sh\n", true);
  dir.WriteConfig({"MUSIC\\Menu\\", "Caption", "0", "Run", "|run.sh|"});
}

TEST(LauncherMusic, PlaysTheFirstDirectoryUntilALaunchAndStopsItsWorkerAtTheEnd) {
  TempLauncherDir dir;
  WriteLauncher(dir);
  auto music = std::make_unique<PlayerLauncherMusic>(MidiBackend::Headless);
  LauncherState state = StartLauncher(dir.Root(), *music);
  ASSERT_FALSE(state.startupMessage);
  TMusicPlayer* player = music->Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->StyleList(0).size(), 3u);
  EXPECT_TRUE(music->Problem().empty());
  EXPECT_TRUE(WaitFor([&] { return player->Playing(); }));
  EXPECT_NE(player->CurrentFile().find("Menu"), std::string::npos);

  const LaunchReport report =
      ClickLaunchButton(state, 1, 0, *music, [](const LaunchPlan&) { return LaunchOutcome{4242, 0}; });
  EXPECT_FALSE(report.fatalMessage);
  EXPECT_TRUE(WaitFor([&] { return !player->Playing(); }));

  // Closing waits for the worker; a worker that hung would hang here.
  const auto t0 = std::chrono::steady_clock::now();
  music.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
}

TEST(LauncherMusic, NoMusicDirectoryIsSilenceNotAnError) {
  TempLauncherDir dir;
  dir.WriteConfig({"nowhere\\", "Caption", "0"});
  PlayerLauncherMusic music(MidiBackend::Headless);
  LauncherState state = StartLauncher(dir.Root(), music);
  EXPECT_FALSE(state.startupMessage);
  ASSERT_NE(music.Player(), nullptr);
  EXPECT_TRUE(music.Player()->StyleList(0).empty());
  // With nothing to play, the worker ends on its own.
  EXPECT_TRUE(WaitFor([&] { return !music.Player()->WorkerRunning(); }));
  music.Stop();  // a stop with nothing playing is harmless
}

TEST(LauncherMusic, LoadsInTheBackgroundAndAStopMeanwhileHolds) {
  TempLauncherDir dir;
  WriteLauncher(dir);
  // The second constructor argument turns on background loading, so the click below can arrive
  // before loading has finished.
  auto music = std::make_unique<PlayerLauncherMusic>(MidiBackend::Headless, true);
  LauncherState state = StartLauncher(dir.Root(), *music);
  ClickLaunchButton(state, 1, 0, *music, [](const LaunchPlan&) { return LaunchOutcome{4242, 0}; });
  music->WaitUntilLoaded();
  TMusicPlayer* player = music->Player();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->StyleList(0).size(), 3u);
  EXPECT_TRUE(WaitFor([&] { return player->WorkerRunning() && !player->Playing(); }));
  // The extra 50 ms gives a late start after loading the chance to show; the stop must still hold.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(player->Playing());
  music.reset();
}

TEST(LauncherMusic, StopBeforeStartDoesNothing) {
  PlayerLauncherMusic music(MidiBackend::Headless);
  music.Stop();
  EXPECT_EQ(music.Player(), nullptr);
}

}  // namespace
}  // namespace orbane
