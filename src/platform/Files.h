#pragma once
// The game names its files as relative paths with backslashes ("DATA\Settings.dat"), relative to
// the program's directory. GamePaths maps them onto the directory tree the data builder writes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orbane {

//
// An installed game reads its shipped tree and keeps what it writes in a directory of the player's
// own: reading then looks in the player's directory first and falls back on the shipped tree, and
// writing always goes to the player's directory. A portable tree is both at once.
class GamePaths {
 public:
  GamePaths() = default;
  explicit GamePaths(std::filesystem::path root) : root_(std::move(root)) {}
  GamePaths(std::filesystem::path root, std::filesystem::path writeRoot)
      : root_(std::move(root)), writeRoot_(std::move(writeRoot)) {}

  const std::filesystem::path& Root() const { return root_; }
  // Where the game's own files go: the player's directory, or the tree itself when portable.
  const std::filesystem::path& WriteRoot() const { return writeRoot_.empty() ? root_ : writeRoot_; }
  // "DATA\Settings.dat" -> <root>/DATA/Settings.dat. Where the exact name does not exist, a
  // component that differs only in letter case is taken instead, as the game's own names were
  // written for a file system that ignores case. The player's copy wins over the shipped one.
  std::filesystem::path Resolve(std::string_view gamePath) const;
  // The file to write for a game path: always under WriteRoot().
  std::filesystem::path WritePath(std::string_view gamePath) const;
  bool Exists(std::string_view gamePath) const;

  // The directory of the running executable.
  static std::filesystem::path ProgramDirectory();

 private:
  std::filesystem::path root_;
  std::filesystem::path writeRoot_;  // empty: the same as root_
};

// Text files are Windows-1250 bytes with CR LF line ends. Reading accepts LF alone as well and
// keeps the bytes as they are. Throws GameError naming the file when it cannot be read.
std::vector<std::string> ReadTextLines(const std::filesystem::path& file);
// Writes every line followed by CR LF through WriteFileAtomically: a crash or a full disk never
// leaves the file cut short. Throws GameError on failure.
void WriteTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

std::vector<uint8_t> ReadBinaryFile(const std::filesystem::path& file);
void WriteBinaryFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

// A decimal integer as the settings and pilot files hold them (optional sign, digits, nothing else
// but surrounding blanks). Throws GameError naming the file and the 1-based line on anything else.
int32_t ParseDecimalLine(const std::string& text, const std::filesystem::path& file, int lineNumber);

}  // namespace orbane
