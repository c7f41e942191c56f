#pragma once
// A group's manifest: the key its last build was made from (a fingerprint of the builder and of the
// group's sources), and the files and folders it wrote, with each file's size and time of last
// change, so that a file deleted or changed by hand since is noticed. Files the group wrote once
// but no longer writes stay listed as "formerly" until a finished build has removed them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbane {

struct ManifestFile {
  std::string path;  // relative to the tree, with forward slashes
  uint64_t size = 0;
  int64_t mtimeNs = 0;
};

struct GroupManifest {
  std::string tree;  // the absolute path of the tree it describes
  std::string key;   // empty: the build of the group did not finish
  std::vector<ManifestFile> files;
  std::vector<std::string> dirs;
  std::vector<std::string> formerly;
};

// nullopt when the file is missing or not a manifest (the group is then simply built).
std::optional<GroupManifest> ReadManifest(const std::filesystem::path& file);
// Throws GameError naming the file when it cannot be written.
void WriteManifest(const std::filesystem::path& file, const GroupManifest& manifest);

// The size and time of a file in the tree; nullopt when it is not a regular file.
std::optional<ManifestFile> StatTreeFile(const std::filesystem::path& root, const std::string& path);
// Every file still has its recorded size and time, and every folder is there.
bool OutputsIntact(const GroupManifest& manifest, const std::filesystem::path& root);

}  // namespace orbane
