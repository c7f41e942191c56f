/*
 * Maps the game's backslash-separated, case-insensitive paths onto the real file system, and
 * reads, writes and parses its text and binary files. Resolve prefers a file already present under
 * the write root and otherwise falls back to the read root; each path component is matched exactly
 * first, then case-insensitively. Text is split on LF with one trailing CR removed and written
 * back with CRLF through the atomic writer.
 */
#include "platform/Files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/AtomicWrite.h"
#include "platform/Errors.h"
#include "platform/TextLines.h"

namespace orbane {
namespace fs = std::filesystem;

namespace {

// Bytes pass through unsigned char so high bytes are valid arguments to tolower.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Both separators count and empty parts are dropped: "//DATA/x/" gives {DATA, x}.
std::vector<std::string> SplitGamePath(std::string_view p) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : p) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

}  // namespace

namespace {

fs::path ResolveUnder(const fs::path& root, std::string_view gamePath) {
  fs::path out = root;
  for (const std::string& part : SplitGamePath(gamePath)) {
    fs::path exact = out / part;
    std::error_code ec;
    // Only a missing component is searched, taking the first case-insensitive match in directory
    // order; with none the exact spelling is kept, so the result may name a path not yet created.
    if (!fs::exists(exact, ec) && fs::is_directory(out, ec)) {
      const std::string want = Lower(part);
      for (const auto& entry : fs::directory_iterator(out, ec)) {
        if (Lower(entry.path().filename().string()) == want) {
          exact = entry.path();
          break;
        }
      }
    }
    out = exact;
  }
  return out;
}

}  // namespace

fs::path GamePaths::Resolve(std::string_view gamePath) const {
  // With no separate write root the read root is resolved directly.
  if (!writeRoot_.empty() && writeRoot_ != root_) {
    fs::path own = ResolveUnder(writeRoot_, gamePath);
    std::error_code ec;
    // A file in the player's directory shadows the shipped file of the same game path.
    if (fs::exists(own, ec)) return own;
  }
  return ResolveUnder(root_, gamePath);
}

fs::path GamePaths::WritePath(std::string_view gamePath) const { return ResolveUnder(WriteRoot(), gamePath); }

bool GamePaths::Exists(std::string_view gamePath) const {
  std::error_code ec;
  return fs::is_regular_file(Resolve(gamePath), ec);
}

fs::path GamePaths::ProgramDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Without /proc/self/exe the current directory stands in.
  if (ec) return fs::current_path();
  return exe.parent_path();
}

std::vector<std::string> ReadTextLines(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw GameError("cannot open " + file.string() + ": " + std::strerror(errno));
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) throw GameError("cannot read " + file.string());
  return SplitTextLines(buf.view());
}

std::vector<std::string> SplitTextLines(std::string_view all) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A last line without a newline is kept, and a trailing newline adds no empty line: "a\r\nb\n"
  // gives {a, b}.
  while (start < all.size()) {
    size_t nl = all.find('\n', start);
    size_t end = nl == std::string_view::npos ? all.size() : nl;
    size_t stop = end;
    if (stop > start && all[stop - 1] == '\r') --stop;
    lines.emplace_back(all.substr(start, stop - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) {
    all += l;
    all += "\r\n";
  }
  return all;
}

void WriteTextLines(const fs::path& file, const std::vector<std::string>& lines) {
  WriteFileAtomically(file, JoinTextLines(lines));
}

std::vector<uint8_t> ReadBinaryFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw GameError("cannot open " + file.string() + ": " + std::strerror(errno));
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw GameError("cannot read " + file.string());
  return bytes;
}

void WriteBinaryFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
  WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int32_t ParseDecimalLine(const std::string& text, const fs::path& file, int lineNumber) {
  size_t b = text.find_first_not_of(" \t");
  size_t e = text.find_last_not_of(" \t");
  // Surrounding spaces and tabs are ignored; an all-blank line becomes empty and fails below.
  std::string t = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
  size_t i = 0;
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) i = 1;
  // At most 10 digits keeps stoll in range; the int32 bounds are checked separately, so 9999999999
  // passes this test but fails there.
  bool ok = i < t.size() && t.size() - i <= 10 &&
            std::all_of(t.begin() + static_cast<long>(i), t.end(), [](char c) { return c >= '0' && c <= '9'; });
  long long v = ok ? std::stoll(t) : 0;
  if (!ok || v < INT32_MIN || v > INT32_MAX)
    throw GameError(file.string() + ", line " + std::to_string(lineNumber) + ": '" + text +
                    "' is not a decimal integer");
  return static_cast<int32_t>(v);
}

}  // namespace orbane
