/*
 * Reads and writes a group's manifest as line-based text: a fixed header line, then one record per
 * line, with the record's kind as its first word. StatTreeFile takes a file's size and nanosecond
 * change time from stat. OutputsIntact compares each recorded file against a fresh stat and checks
 * that each recorded folder still exists.
 */
#include "databuild/BuildManifest.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "databuild/DataFiles.h"
#include "platform/Errors.h"

namespace orbane {
namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader = "orbane-databuild manifest 1";

}  // namespace

std::optional<GroupManifest> ReadManifest(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  // Any other first line, including another version of the header, makes the file unreadable as a
  // manifest.
  if (!std::getline(in, line) || line != kHeader) return std::nullopt;
  GroupManifest m;
  while (std::getline(in, line)) {
    const size_t space = line.find(' ');
    // A line without a space rejects the whole manifest rather than being skipped, and so does an
    // unknown kind. A repeated tree or key line overwrites the earlier one.
    if (space == std::string::npos) return std::nullopt;
    const std::string kind = line.substr(0, space), rest = line.substr(space + 1);
    if (kind == "tree") {
      m.tree = rest;
    } else if (kind == "key") {
      m.key = rest;
    } else if (kind == "dir") {
      m.dirs.push_back(rest);
    } else if (kind == "formerly") {
      m.formerly.push_back(rest);
    } else if (kind == "file") {
      // file <size> <time> <path>: the path last, as it may hold spaces.
      std::istringstream fields(rest);
      ManifestFile f;
      // Size and time must be numbers followed by exactly one space. For example, "file 120 5
      // maps/a b.dat" gives size 120, time 5 and path "maps/a b.dat".
      if (!(fields >> f.size >> f.mtimeNs) || fields.get() != ' ') return std::nullopt;
      std::getline(fields, f.path);
      if (f.path.empty()) return std::nullopt;
      m.files.push_back(f);
    } else {
      return std::nullopt;
    }
  }
  return m;
}

void WriteManifest(const fs::path& file, const GroupManifest& m) {
  std::ostringstream text;
  text << kHeader << "\n";
  text << "tree " << m.tree << "\n";
  text << "key " << m.key << "\n";
  // Files are written before dirs and formerly; ReadManifest accepts the records in any order
  // because it dispatches line by line.
  for (const ManifestFile& f : m.files) text << "file " << f.size << " " << f.mtimeNs << " " << f.path << "\n";
  for (const std::string& d : m.dirs) text << "dir " << d << "\n";
  for (const std::string& f : m.formerly) text << "formerly " << f << "\n";
  const RecordOutputsTo unrecorded(nullptr);  // the manifests are not part of the tree
  WriteDataFile(file, text.str());
}

std::optional<ManifestFile> StatTreeFile(const fs::path& root, const std::string& path) {
  struct stat st {};
  const fs::path file = root / path;
  // stat follows links. Folders and other non-regular entries count as absent.
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  ManifestFile f;
  f.path = path;
  f.size = static_cast<uint64_t>(st.st_size);
  // For example, 3 s and 250 ns give 3000000250.
  f.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return f;
}

bool OutputsIntact(const GroupManifest& m, const fs::path& root) {
  for (const ManifestFile& f : m.files) {
    const std::optional<ManifestFile> now = StatTreeFile(root, f.path);
    // Any difference, even in the time alone, counts as not intact.
    if (!now || now->size != f.size || now->mtimeNs != f.mtimeNs) return false;
  }
  std::error_code ec;
  // With the error_code overload, a path that cannot be checked counts as missing instead of
  // throwing.
  for (const std::string& d : m.dirs)
    if (!fs::is_directory(root / d, ec)) return false;
  return true;
}

}  // namespace orbane
