#pragma once
// Every file and folder of the data tree is written through here, for two reasons. The tree is a
// build product: a build that dies is simply run again, so files are replaced by a rename but not
// flushed to the disk one by one (the game's own saves are, through WriteFileAtomically). And the
// build keeps a manifest per group of outputs: what a group writes is recorded while it runs, so
// the next build can tell whether its files are still there and which files no group writes any more.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace orbane {

// What one group wrote: files and folders, as given (the caller makes them relative to the tree).
class OutputLog {
 public:
  void AddFile(const std::filesystem::path& file);
  void AddDirectory(const std::filesystem::path& dir);
  std::vector<std::filesystem::path> Files() const;
  std::vector<std::filesystem::path> Directories() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> files_, dirs_;
};

// The log the calling thread records into (nullptr: nothing is recorded).
OutputLog* CurrentOutputLog();

// Makes log the calling thread's log for its lifetime, and puts the previous one back after.
class RecordOutputsTo {
 public:
  explicit RecordOutputsTo(OutputLog* log);
  ~RecordOutputsTo();
  RecordOutputsTo(const RecordOutputsTo&) = delete;
  RecordOutputsTo& operator=(const RecordOutputsTo&) = delete;

 private:
  OutputLog* previous_;
};

// Throw GameError naming the file or folder when it cannot be written or made.
void WriteDataFile(const std::filesystem::path& file, std::string_view bytes);
void WriteDataFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
// Every line followed by CR LF, as the game's text files are.
void WriteDataLines(const std::filesystem::path& file, const std::vector<std::string>& lines);
// A folder the tree must hold even while it is empty.
void MakeDataDirectory(const std::filesystem::path& dir);

}  // namespace orbane
