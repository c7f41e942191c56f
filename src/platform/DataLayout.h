#pragma once
// Where the game's files live. Two layouts:
//
// - portable: the data tree beside the program (the build directory, or any copy of the tree that
//   can be written). The game reads and writes there, as it always has.
// - installed: the program in <prefix>/bin and a read-only tree in <prefix>/share/orbane. What the
//   game writes (settings, pilots, controls, records, credits, encyclopedia pages, bonus files)
//   goes to $XDG_DATA_HOME/orbane (~/.local/share/orbane), seeded from the shipped defaults on
//   the first run. A portable tree that cannot be written is treated the same way.
//
// --root DIR overrides both: DIR is read and written. The launcher finds the tree the same way.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Files.h"

namespace orbane {

struct DataLayoutInputs {
  std::filesystem::path programDir;
  std::filesystem::path root;    // --root, or empty
  std::string xdgDataHome;       // the environment's values; empty when unset
  std::string home;
  // Whether files can be created in a directory. Tests stand in for the file system's answer.
  std::function<bool(const std::filesystem::path&)> writable;
};

struct DataLayout {
  std::filesystem::path data;   // the tree the game reads
  std::filesystem::path user;   // where it writes; equal to data when portable
  bool portable = true;
};

// The environment of this process: the program's directory, XDG_DATA_HOME, HOME, access(W_OK).
DataLayoutInputs SystemLayoutInputs(const std::filesystem::path& root);
// Decides the layout; touches nothing.
DataLayout LocateDataLayout(const DataLayoutInputs& in);

// The files a first run copies from the shipped tree into the player's directory.
extern const char* const kSeededFiles[];

// Makes the player's directory of an installed layout and seeds it. When it cannot be made, the
// game keeps its writes in a directory of its own that is removed at exit, so that it still plays
// without saving; notice then says so in one line for the player. Portable layouts pass through.
class UserDirectory {
 public:
  explicit UserDirectory(DataLayout layout);
  ~UserDirectory();
  UserDirectory(const UserDirectory&) = delete;
  UserDirectory& operator=(const UserDirectory&) = delete;

  GamePaths Paths() const { return GamePaths(layout_.data, layout_.user); }
  const DataLayout& Layout() const { return layout_; }
  bool Saving() const { return notice_.empty(); }
  const std::string& Notice() const { return notice_; }

 private:
  DataLayout layout_;
  std::filesystem::path throwaway_;
  std::string notice_;
};

}  // namespace orbane
