#pragma once
// Fingerprints of what a group of outputs is built from, so that a build can tell which groups
// changed sources touch. Not a cryptographic hash: it guards against edits, not against an attacker.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orbane {

// 128 bits over a stream of bytes, written as 32 hex digits.
class ContentHasher {
 public:
  void Add(std::string_view bytes);
  // Length first, so that ("ab", "c") and ("a", "bc") differ.
  void AddField(std::string_view bytes);
  void AddNumber(uint64_t value);
  std::string Hex() const;

 private:
  void Block(uint64_t x, uint64_t y);

  uint64_t a_ = 0x243F6A8885A308D3ull, b_ = 0x13198A2E03707344ull;
  uint64_t length_ = 0;
  unsigned char pending_[16] = {};
  size_t pendingSize_ = 0;
};

// A file by its bytes, or a folder by the relative names and bytes of every file under it, minus
// the folders in excluded; a path that does not exist counts as missing, not as an error.
std::string HashInput(const std::filesystem::path& input, const std::vector<std::filesystem::path>& excluded = {});

// The running program by its bytes, and every library it has loaded by name, size and time of last
// change: a rebuilt builder, or a system update that brings another encoder or maths library,
// must rebuild everything.
std::string RunningProgramIdentity();

}  // namespace orbane
