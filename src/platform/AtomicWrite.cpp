#include "platform/AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Errors.h"

namespace orbane {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const fs::path& file, const fs::path& tmp, int error, const char* verb) {
  if (!tmp.empty()) ::unlink(tmp.c_str());
  throw GameError(std::string(verb) + " " + file.string() + ": " + std::strerror(error));
}

void CloseKeepingErrno(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

enum class Flush { kToDisk, kNone };

void WriteThenRename(const fs::path& file, std::string_view bytes, Flush flush, const char* verb) {
  // A fixed name: a temporary file left by a killed run is simply overwritten by the next save.
  const fs::path tmp = file.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Fail(file, fs::path(), errno, verb);
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      CloseKeepingErrno(fd);
      Fail(file, tmp, error, verb);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must be on the disk before the name points at it, or a power cut could leave the
  // new name on an empty file.
  if (flush == Flush::kToDisk && ::fsync(fd) != 0) {
    const int error = errno;
    CloseKeepingErrno(fd);
    Fail(file, tmp, error, verb);
  }
  if (::close(fd) != 0) Fail(file, tmp, errno, verb);
  if (::rename(tmp.c_str(), file.c_str()) != 0) Fail(file, tmp, errno, verb);
  if (flush == Flush::kNone) return;
  // The rename itself lives in the directory. Some file systems cannot flush a directory; the
  // file is already complete under its name then, so that is no reason to report a failure.
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

void WriteFileAtomically(const fs::path& file, std::string_view bytes) {
  WriteThenRename(file, bytes, Flush::kToDisk, "cannot save");
}

void ReplaceFile(const fs::path& file, std::string_view bytes) {
  WriteThenRename(file, bytes, Flush::kNone, "cannot write");
}

}  // namespace orbane
