#include "databuild/DataFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"

namespace orbane {
namespace fs = std::filesystem;

namespace {

thread_local OutputLog* tLog = nullptr;

[[noreturn]] void Fail(const fs::path& file, const fs::path& tmp, int error) {
  if (!tmp.empty()) ::unlink(tmp.c_str());
  throw GameError("cannot write " + file.string() + ": " + std::strerror(error));
}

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
  const fs::path tmp = file.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Fail(file, fs::path(), errno);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      ::close(fd);
      Fail(file, tmp, error);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0) Fail(file, tmp, errno);
  if (::rename(tmp.c_str(), file.c_str()) != 0) Fail(file, tmp, errno);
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
