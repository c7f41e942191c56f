/*
 * Implements the music player declared in the header. The constructor splits the "|"-joined
 * directory text and scans each directory into a sorted, then shuffled, list of MIDI game paths,
 * and it may start a worker thread that runs Run. Other threads only set atomic request flags and
 * call Wake. The worker's Poll serves stop, then play, then pause, then next or an ended piece, in
 * that order. PlayRandom picks from the front half of the current style's list and moves the pick
 * to the back. Directories, lists and the current file sit behind listsMutex_, while the worker
 * sleeps on wake_ under wakeMutex_.
 */
#include "audio/MusicPlayer.h"

#include <algorithm>
#include <chrono>

namespace orbane {
namespace fs = std::filesystem;

namespace {

// Empty pieces are kept, so "a||b" gives three entries and "" gives one empty entry; each style
// index follows its position in the text.
std::vector<std::string> SplitDirectories(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    out.emplace_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return out;
}

bool MatchesMidiMask(const std::string& name) {
  // Only the last four characters are compared, after lowering their case, so "Song.MID" matches.
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".mid";
}

uint32_t ClockSeed() {
  // Or-ing in 1 keeps the seed nonzero, since a seed of 0 in the options means "seed from the
  // clock".
  return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) | 1u;
}

}  // namespace

// Worked numbers: count 6 gives 3; count 5 gives half 2, which is even, so 2; count 7 gives half
// 3, which is odd, so 4; count 1 gives 0.
int32_t MusicFrontHalf(int32_t count) {
  if (count <= 0) return 0;
  const int32_t half = count / 2;
  if (count % 2 == 0) return half;
  return half % 2 == 0 ? half : half + 1;  // x.5 rounds to the even neighbour
}

TMusicPlayer::TMusicPlayer(MidiDevice& device, GamePaths paths, std::string_view directoryText,
                           MusicPlayerOptions options)
    : device_(device),
      paths_(std::move(paths)),
      options_(options),
      directories_(SplitDirectories(directoryText)),
      random_(options.seed != 0 ? options.seed : ClockSeed()) {
  // The scan runs before the worker starts, so BeginPlayback already sees filled lists.
  Rescan();
  if (options_.runThread) {
    workerRunning_ = true;
    worker_ = std::thread([this] { Run(); });
  }
}

TMusicPlayer::~TMusicPlayer() {
  // terminated_ is set before waking, so the wait predicate sees it and the loop ends; the device
  // is stopped and closed only after the join, when no worker can reach it.
  terminated_ = true;
  Wake();
  if (worker_.joinable()) worker_.join();
  device_.Stop();
  device_.Close();
}

void TMusicPlayer::Wake() {
  { std::lock_guard lock(wakeMutex_); }
  wake_.notify_one();
}

void TMusicPlayer::Rescan() {
  // While a scan is running, a second call returns at once without scanning.
  if (scanning_.exchange(true)) return;
  musicStyle_ = 0;
  std::lock_guard lock(listsMutex_);
  lists_.clear();
  for (std::string& dir : directories_) {
    std::vector<std::string>& list = lists_.emplace_back();
    // Each directory is changed in place to end in a backslash, so every list entry is directory
    // plus file name.
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    std::vector<std::string> names;
    std::error_code ec;
    // Errors go to ec instead of throwing, so a missing directory leaves that style's list empty.
    for (const auto& entry : fs::directory_iterator(paths_.Resolve(dir), ec)) {
      const std::string name = entry.path().filename().string();
      std::error_code fileEc;
      if (entry.is_regular_file(fileEc) && MatchesMidiMask(name)) names.push_back(name);
    }
    // Directory order differs between file systems; sorting first makes a seeded shuffle repeat.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) list.push_back(dir + n);
    const auto n = static_cast<int32_t>(list.size());
    // Each position is swapped with a randomly drawn index, so a fixed seed gives the same order
    // again.
    for (int32_t k = 0; k < n; ++k) std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(random_.Next(n))]);
  }
  scanning_ = false;
}

void TMusicPlayer::SetDirectories(std::string_view directoryText) {
  {
    std::lock_guard lock(listsMutex_);
    directories_ = SplitDirectories(directoryText);
  }
  Rescan();
}

std::vector<std::string> TMusicPlayer::Directories() const {
  std::lock_guard lock(listsMutex_);
  return directories_;
}

void TMusicPlayer::SetMusicStyle(int style) {
  std::lock_guard lock(listsMutex_);
  // Only a style with a nonempty scanned list becomes currentStyle_; otherwise the worker keeps
  // its style and MusicStyle reports 0.
  if (style >= 0 && static_cast<size_t>(style) < lists_.size() && !lists_[static_cast<size_t>(style)].empty()) {
    musicStyle_ = style;
    currentStyle_ = style;
  } else {
    musicStyle_ = 0;
  }
}

void TMusicPlayer::SelectStyle(int style, bool force) {
  // This compares against the reported style, not the one the worker plays from.
  if (!force && style == musicStyle_.load()) return;
  {
    std::lock_guard lock(listsMutex_);
    if (style < 0 || static_cast<size_t>(style) >= lists_.size() || lists_[static_cast<size_t>(style)].empty()) return;
  }
  SetMusicStyle(style);
  RequestNext();
}

void TMusicPlayer::RequestNext() {
  nextRequested_ = true;
  Wake();
}

void TMusicPlayer::RequestPlay() {
  playRequested_ = true;
  Wake();
}

void TMusicPlayer::RequestPause() {
  pauseRequested_ = true;
  Wake();
}

void TMusicPlayer::RequestStop() {
  // A play request still waiting is older than this stop; left standing it would undo the stop
  // in the same poll.
  playRequested_ = false;
  stopRequested_ = true;
  Wake();
}

std::vector<std::string> TMusicPlayer::StyleList(int style) const {
  std::lock_guard lock(listsMutex_);
  if (style < 0 || static_cast<size_t>(style) >= lists_.size()) return {};
  return lists_[static_cast<size_t>(style)];
}

std::string TMusicPlayer::CurrentFile() const {
  std::lock_guard lock(listsMutex_);
  return currentFile_;
}

// ---------------------------------------------------------------------------------------------
// Worker side

bool TMusicPlayer::BeginPlayback() {
  // With every list empty there is nothing to play: the worker is marked ended and Run skips its
  // loop.
  bool any = false;
  {
    std::lock_guard lock(listsMutex_);
    for (const auto& l : lists_) any = any || !l.empty();
  }
  if (!any) {
    workerRunning_ = false;
    return false;
  }
  PlayRandom();
  return true;
}

void TMusicPlayer::Run() {
  if (BeginPlayback()) {
    while (!terminated_) {
      Poll();
      std::unique_lock lock(wakeMutex_);
      // The wait lasts at most pollIntervalMs, so an ended piece is found by polling; any request
      // or termination wakes it sooner.
      wake_.wait_for(lock, std::chrono::milliseconds(options_.pollIntervalMs), [this] {
        return terminated_.load() || nextRequested_.load() || playRequested_.load() || pauseRequested_.load() ||
               stopRequested_.load();
      });
    }
  }
  workerRunning_ = false;
}

void TMusicPlayer::Poll() {
  // Because of this order, a play raised after a stop still starts the music in the same poll.
  if (stopRequested_) DoStop();
  if (playRequested_) {
    if (!playing_) {
      DoPlay();
    } else {
      // Already playing: the request is served. Kept, it would restart the music right after
      // the next stop request.
      playRequested_ = false;
    }
  }
  if (playing_ && pauseRequested_) DoPause();
  // A piece that played to its end counts as a next request, but only while playing.
  if (playing_ && (nextRequested_ || device_.Status() == MidiStatus::Ended)) {
    nextRequested_ = false;
    PlayRandom();
  }
}

void TMusicPlayer::PlayRandom() {
  // A file that cannot be opened is dropped from its list and another one tried, so one broken
  // file neither ends the music nor is picked again and again.
  for (;;) {
    std::string file;
    {
      std::lock_guard lock(listsMutex_);
      const auto style = static_cast<size_t>(currentStyle_.load());
      if (style >= lists_.size() || lists_[style].empty()) return;
      std::vector<std::string>& list = lists_[style];
      // Example: with 5 files the pick comes from the first 2; moved to the back, it must drift
      // forward again before it can return.
      const auto a = static_cast<size_t>(random_.Next(MusicFrontHalf(static_cast<int32_t>(list.size()))));
      file = list[a];
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(a));
      list.push_back(file);
      currentFile_ = file;
    }
    // An empty error text from Open means the file opened.
    if (device_.Open(paths_.Resolve(file)).empty()) {
      DoPlay();
      return;
    }
    // The failed file is erased wherever it stands, and the loop retries until a file opens or the
    // list is empty.
    playing_ = false;
    paused_ = false;
    std::lock_guard lock(listsMutex_);
    const auto style = static_cast<size_t>(currentStyle_.load());
    if (style >= lists_.size()) return;
    auto& list = lists_[style];
    list.erase(std::remove(list.begin(), list.end(), file), list.end());
  }
}

void TMusicPlayer::DoPlay() {
  if (device_.Status() == MidiStatus::Closed) {
    // Nothing is open (every pick failed so far): a play request tries a new piece.
    playRequested_ = false;
    PlayRandom();
    return;
  }
  // This resumes a paused piece or starts one just opened, and it clears the play request as
  // served.
  device_.Play();
  playing_ = true;
  paused_ = false;
  playRequested_ = false;
}

void TMusicPlayer::DoPause() {
  device_.Pause();
  paused_ = true;
  playing_ = false;
  pauseRequested_ = false;
}

void TMusicPlayer::DoStop() {
  device_.Stop();
  playing_ = false;
  paused_ = false;
  stopRequested_ = false;
}

}  // namespace orbane
