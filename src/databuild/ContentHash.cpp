/*
 * Hashes byte streams incrementally into two 64-bit lanes that take 16 bytes at a time, with any
 * shorter tail held in pending_ until more bytes arrive. Hex finishes on a copy, so a hasher can
 * keep taking bytes after being read. HashInput and RunningProgramIdentity feed it length-prefixed
 * fields: a kind tag, then file names, sizes and bytes, or the loaded libraries' names and stat
 * data.
 */
#include "databuild/ContentHash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/Errors.h"

namespace orbane {
namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMulA = 0x9E3779B97F4A7C15ull, kMulB = 0xC2B2AE3D27D4EB4Full;

// r must be 1..63; an r of 0 would shift by 64, which is undefined.
uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

// memcpy allows unaligned reads; the bytes are read in host order.
uint64_t Load64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

uint64_t Avalanche(uint64_t v) {
  v ^= v >> 33;
  v *= 0xFF51AFD7ED558CCDull;
  v ^= v >> 33;
  v *= 0xC4CEB9FE1A85EC53ull;
  v ^= v >> 33;
  return v;
}

// Reads the whole file; bad() catches a failure partway through.
std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw GameError("cannot open " + file.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw GameError("cannot read " + file.string());
  return bytes.str();
}

// A file's length and bytes, read in pieces: the builder itself is tens of megabytes.
void AddFileField(ContentHasher& h, const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw GameError("cannot open " + file.string() + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    throw GameError("cannot read " + file.string());
  }
  // The size goes in before the bytes, so consecutive files cannot run into one another.
  h.AddNumber(static_cast<uint64_t>(st.st_size));
  std::vector<char> buffer(1 << 20);
  uint64_t total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    // A read interrupted by a signal is retried rather than treated as a failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw GameError("cannot read " + file.string() + ": " + std::strerror(errno));
    }
    if (n == 0) break;
    h.Add(std::string_view(buffer.data(), static_cast<size_t>(n)));
    total += static_cast<uint64_t>(n);
  }
  ::close(fd);
  // A file that changed while it was read must not pass for what it was at the start.
  if (total != static_cast<uint64_t>(st.st_size)) h.AddNumber(total);
}

}  // namespace

void ContentHasher::Block(uint64_t x, uint64_t y) {
  a_ = Rotl(a_ ^ (x * kMulA), 31) * kMulB;
  b_ = Rotl(b_ ^ (y * kMulB), 29) * kMulA;
}

void ContentHasher::Add(std::string_view bytes) {
  length_ += bytes.size();
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t left = bytes.size();
  // With 10 bytes pending, adding 20 takes 6 to finish one block, then the remaining 14 (less than
  // 16) become the new pending tail.
  if (pendingSize_ > 0) {
    const size_t take = std::min(left, sizeof pending_ - pendingSize_);
    std::memcpy(pending_ + pendingSize_, p, take);
    pendingSize_ += take;
    p += take;
    left -= take;
    if (pendingSize_ < sizeof pending_) return;
    Block(Load64(pending_), Load64(pending_ + 8));
    pendingSize_ = 0;
  }
  for (; left >= 16; p += 16, left -= 16) Block(Load64(p), Load64(p + 8));
  std::memcpy(pending_, p, left);
  pendingSize_ = left;
}

void ContentHasher::AddField(std::string_view bytes) {
  AddNumber(bytes.size());
  Add(bytes);
}

void ContentHasher::AddNumber(uint64_t value) {
  unsigned char b[8];
  // Always little-endian, whatever the host's byte order.
  for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(value >> (8 * i));
  Add(std::string_view(reinterpret_cast<const char*>(b), sizeof b));
}

std::string ContentHasher::Hex() const {
  // Finishing works on a copy, so this hasher's state is unchanged.
  ContentHasher h = *this;
  unsigned char tail[16] = {};
  std::memcpy(tail, h.pending_, h.pendingSize_);
  // The tail is zero-padded, and the total length is folded in, so "a" and "a\0" hash differently.
  h.Block(Load64(tail), Load64(tail + 8) ^ length_);
  const uint64_t hi = Avalanche(h.a_ ^ Rotl(h.b_, 17)), lo = Avalanche(h.b_ + hi);
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(hi),
                static_cast<unsigned long long>(lo));
  return text;
}

std::string HashInput(const fs::path& input, const std::vector<fs::path>& excluded) {
  ContentHasher h;
  std::error_code ec;
  // Errors are ignored here: a path that cannot be checked falls through to the folder or missing
  // cases.
  if (fs::is_regular_file(input, ec)) {
    h.AddField("file");
    AddFileField(h, input);
    return h.Hex();
  }
  if (!fs::is_directory(input, ec)) {
    h.AddField("missing");
    return h.Hex();
  }
  h.AddField("folder");
  std::vector<std::string> names;
  for (fs::recursive_directory_iterator it(input, ec), end; !ec && it != end; it.increment(ec)) {
    // Compares paths exactly, so excluded entries must be spelled as the iterator produces them,
    // normalised the same way.
    const bool skip = std::any_of(excluded.begin(), excluded.end(), [&](const fs::path& x) { return it->path() == x; });
    if (skip) {
      // Skips everything under an excluded folder.
      it.disable_recursion_pending();
      continue;
    }
    std::error_code fe;
    if (it->is_regular_file(fe)) names.push_back(it->path().lexically_relative(input).generic_string());
  }
  if (ec) throw GameError("cannot read " + input.string() + ": " + ec.message());
  // Sorting makes the hash independent of the order directories are listed in.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    h.AddField(name);
    AddFileField(h, input / name);
  }
  return h.Hex();
}

std::string RunningProgramIdentity() {
  ContentHasher h;
  AddFileField(h, "/proc/self/exe");
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  std::set<std::string> libraries;
  std::istringstream maps(ReadWhole("/proc/self/maps"));
  for (std::string line; std::getline(maps, line);) {
    // A mapping with a file has its path from the first '/'; anonymous mappings have none and are
    // skipped. The set merges the several mappings of one library.
    const size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (path != self.string()) libraries.insert(path);
  }
  for (const std::string& path : libraries) {
    struct stat st {};
    h.AddField(path);
    // A library that cannot be stat'd counts by its name alone.
    if (::stat(path.c_str(), &st) != 0) continue;
    h.AddNumber(static_cast<uint64_t>(st.st_size));
    h.AddNumber(static_cast<uint64_t>(st.st_mtim.tv_sec));
    h.AddNumber(static_cast<uint64_t>(st.st_mtim.tv_nsec));
  }
  return h.Hex();
}

}  // namespace orbane
