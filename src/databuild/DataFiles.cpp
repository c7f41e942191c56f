/*
 * Writes the data tree's files and folders and, while a thread has installed an OutputLog through
 * RecordOutputsTo, appends each written path to that log. The current log is a per-thread pointer
 * that RecordOutputsTo saves and restores, so scopes nest. The log locks its own lists, so several
 * threads can share one.
 */
#include "databuild/DataFiles.h"

#include "platform/AtomicWrite.h"
#include "platform/Errors.h"

namespace orbane {
namespace fs = std::filesystem;

namespace {

// Each thread has its own current log, so reading or swapping the pointer needs no lock.
thread_local OutputLog* tLog = nullptr;

}  // namespace

void OutputLog::AddFile(const fs::path& file) {
  const std::lock_guard<std::mutex> lock(mutex_);
  files_.push_back(file);
}

void OutputLog::AddDirectory(const fs::path& dir) {
  const std::lock_guard<std::mutex> lock(mutex_);
  dirs_.push_back(dir);
}

std::vector<fs::path> OutputLog::Files() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return files_;
}

std::vector<fs::path> OutputLog::Directories() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return dirs_;
}

OutputLog* CurrentOutputLog() { return tLog; }

RecordOutputsTo::RecordOutputsTo(OutputLog* log) : previous_(tLog) { tLog = log; }
RecordOutputsTo::~RecordOutputsTo() { tLog = previous_; }

void WriteDataFile(const fs::path& file, std::string_view bytes) {
  // A game reading the tree while it is rebuilt sees the old file or the new one, never half of one.
  ReplaceFile(file, bytes);
  // The path is logged only after ReplaceFile returns, so a write that throws leaves no entry.
  if (tLog != nullptr) tLog->AddFile(file);
}

void WriteDataFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
  WriteDataFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void WriteDataLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) {
    all += l;
    all += "\r\n";
  }
  WriteDataFile(file, all);
}

void MakeDataDirectory(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw GameError("cannot create " + dir.string() + ": " + ec.message());
  if (tLog != nullptr) tLog->AddDirectory(dir);
}

}  // namespace orbane
