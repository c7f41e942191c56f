#pragma once
// Background music: one shuffled list of MIDI files per music style (one directory each), played
// a random piece after another on a worker thread. The calling thread only selects a style and
// raises requests (next piece, play, pause, stop); the worker alone drives the MIDI device. The
// requests are single flags that the worker polls: a request may be served one poll later, and
// one raised twice before it is served counts once.
//
// The game and the launcher both use this player, so it knows nothing of either: it takes its
// directories as one text joined by "|", relative to a GamePaths root.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/MidiDevice.h"
#include "platform/Random.h"

namespace orbane {

// The game's styles, in the order of its directory list.
constexpr int kMusicStyleGame = 0;   // missions
constexpr int kMusicStyleMenu = 1;   // menus and awards
constexpr int kMusicStyleSpec = 2;   // special missions
constexpr int kMusicStyleTitle = 3;  // title and a few missions
constexpr int kMusicStyleSpiel = 4;  // cheat music
constexpr char kGameMusicDirectories[] = "MUSIC\\Game\\|MUSIC\\Menu\\|MUSIC\\Spec\\|MUSIC\\Titl\\|MUSIC\\Spiel\\";
constexpr char kVictoryMusic[] = "MUSIC\\Other\\KVX End 1.mid";
constexpr char kLossMusic[] = "MUSIC\\Other\\Loss.mid";

struct MusicPlayerOptions {
  uint32_t seed = 0;       // 0: seeded from the clock
  bool runThread = true;   // false: nothing runs by itself; tests drive the worker with BeginPlayback and Poll
  int pollIntervalMs = 10; // how long the worker sleeps between polls when no request wakes it
};

class TMusicPlayer {
 public:
  // Splits the directory text at every "|", scans the directories and starts the worker, which
  // begins a piece of the current style at once.
  TMusicPlayer(MidiDevice& device, GamePaths paths, std::string_view directoryText, MusicPlayerOptions options = {});
  // Ends the worker and waits for it, then stops and closes the device.
  ~TMusicPlayer();
  TMusicPlayer(const TMusicPlayer&) = delete;
  TMusicPlayer& operator=(const TMusicPlayer&) = delete;

  // Lists every "*.mid" file of each directory again and shuffles each list. The style falls
  // back to 0; the worker keeps the style it plays from.
  void Rescan();
  // Replaces the directories (text joined by "|") and rescans.
  void SetDirectories(std::string_view directoryText);
  // One entry per style, each ending in a backslash after a scan.
  std::vector<std::string> Directories() const;
  std::string FileMask() const { return "*.mid"; }

  // The selected style; 0 when the last one asked for was unknown or had no files.
  int MusicStyle() const { return musicStyle_.load(); }
  void SetMusicStyle(int style);
  // Without force, selecting the style already selected does nothing. A style without files
  // keeps the current music. Otherwise the style is set and the next piece requested.
  void SelectStyle(int style, bool force);

  void RequestNext();
  void RequestPlay();
  void RequestPause();
  void RequestStop();

  // What the player holds, for the state dump and tests.
  std::vector<std::string> StyleList(int style) const;  // game paths, in their current order
  std::string CurrentFile() const;                      // the piece last opened, as a game path
  bool Playing() const { return playing_.load(); }
  bool Paused() const { return paused_.load(); }
  // False once the worker has ended (at once when every list was empty at start).
  bool WorkerRunning() const { return workerRunning_.load(); }

  // The worker's steps, for tests that run without the thread. BeginPlayback starts the first
  // piece (false when every list is empty, which ends the worker); Poll serves the requests once.
  bool BeginPlayback();
  void Poll();

 private:
  void Run();
  void PlayRandom();
  void DoPlay();
  void DoPause();
  void DoStop();
  void Wake();

  MidiDevice& device_;
  GamePaths paths_;
  MusicPlayerOptions options_;

  // The lists are the one thing both threads change (a rescan here, a pick there): a lock keeps
  // each side from seeing a half-built list.
  mutable std::mutex listsMutex_;
  std::vector<std::string> directories_;
  std::vector<std::vector<std::string>> lists_;
  Random random_;
  std::string currentFile_;

  std::atomic<int> musicStyle_{0};
  std::atomic<int> currentStyle_{0};  // the style the worker plays from
  std::atomic<bool> scanning_{false};
  std::atomic<bool> nextRequested_{false};
  std::atomic<bool> playing_{false};
  std::atomic<bool> paused_{false};
  std::atomic<bool> playRequested_{false};
  std::atomic<bool> pauseRequested_{false};
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> terminated_{false};
  std::atomic<bool> workerRunning_{false};

  std::mutex wakeMutex_;
  std::condition_variable wake_;
  std::thread worker_;
};

// The pick of the next piece: an index in the front half of a list of `count`, the half rounded
// to even (so a single file is always entry 0).
int32_t MusicFrontHalf(int32_t count);

}  // namespace orbane
