/*
 * Decides where the game reads and writes its files and prepares the writable directory.
 * SystemLayoutInputs gathers this process's environment, LocateDataLayout turns it into a layout
 * without touching the disk, and UserDirectory then creates and seeds the player's directory. When
 * that fails, UserDirectory redirects writes to a temporary directory that its destructor removes.
 */
#include "platform/DataLayout.h"

#include <unistd.h>

#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <vector>

namespace orbane {
namespace fs = std::filesystem;

// The trailing nullptr lets loops stop without a count; code that uses std::size subtracts one for
// it.
const char* const kSeededFiles[] = {"DATA\\Settings.dat", "DATA\\Pilots.dat", "DATA\\Controls.dat",
                                    "DATA\\Credits.dat", nullptr};

namespace {

// A directory holds the game's tree when the settings file is in its DATA directory.
bool HoldsTree(const fs::path& dir) { return GamePaths(dir).Exists("DATA\\Settings.dat"); }

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

}  // namespace

DataLayoutInputs SystemLayoutInputs(const fs::path& root) {
  DataLayoutInputs in;
  in.programDir = GamePaths::ProgramDirectory();
  in.root = root;
  in.xdgDataHome = Env("XDG_DATA_HOME");
  in.home = Env("HOME");
  // Creating files needs both write and search permission on the directory.
  in.writable = [](const fs::path& dir) { return access(dir.c_str(), W_OK | X_OK) == 0; };
  return in;
}

DataLayout LocateDataLayout(const DataLayoutInputs& in) {
  DataLayout out;
  // --root wins: one directory for reading and writing, left portable.
  if (!in.root.empty()) {
    out.data = out.user = in.root;
    return out;
  }
  const fs::path beside = in.programDir;
  const fs::path shared = (in.programDir.parent_path() / "share" / "orbane").lexically_normal();
  const bool besideHasTree = HoldsTree(beside);
  // A tree beside the program whose DATA can be written is used as is.
  if (besideHasTree && in.writable(GamePaths(beside).Resolve("DATA"))) {
    out.data = out.user = beside;
    return out;
  }
  out.portable = false;
  // The shared tree is read only when nothing is beside the program and share/orbane holds a tree;
  // otherwise the program directory stays the data path.
  out.data = besideHasTree || !HoldsTree(shared) ? beside : shared;
  // XDG: a relative value is to be ignored, as if unset.
  if (!in.xdgDataHome.empty() && fs::path(in.xdgDataHome).is_absolute())
    out.user = fs::path(in.xdgDataHome) / "orbane";
  else if (!in.home.empty())
    out.user = fs::path(in.home) / ".local" / "share" / "orbane";
  // With neither variable usable, user stays empty, which UserDirectory reports.
  return out;
}

UserDirectory::UserDirectory(DataLayout layout) : layout_(std::move(layout)) {
  if (layout_.portable) return;
  std::error_code ec;
  std::string why;
  if (layout_.user.empty()) {
    why = "neither XDG_DATA_HOME nor HOME is set";
  } else {
    fs::create_directories(layout_.user / "DATA", ec);
    if (ec) why = ec.message();
    else if (access(layout_.user.c_str(), W_OK | X_OK) != 0) why = std::strerror(errno);
  }
  if (why.empty()) {
    // First run (or a file the player removed): the shipped defaults, never over his own.
    const GamePaths shipped(layout_.data);
    const GamePaths own(layout_.user);
    // Minus one drops the nullptr terminator.
    std::vector<std::string> seeds(kSeededFiles, kSeededFiles + std::size(kSeededFiles) - 1);
    for (const auto& entry : fs::directory_iterator(shipped.Resolve("DATA"), ec))
      if (entry.path().extension() == ".etr") seeds.push_back("DATA\\" + entry.path().filename().string());
    for (const std::string& file : seeds) {
      const fs::path from = shipped.Resolve(file);
      const fs::path to = own.Resolve(file);
      std::error_code ce;
      // A file already in the player's directory is never overwritten; a missing shipped file is
      // skipped.
      if (fs::is_regular_file(from, ce) && !fs::exists(to, ce)) fs::copy_file(from, to, ce);
      // Only the first copy error is kept, but every file is still tried.
      if (ce && why.empty()) why = "cannot copy " + from.string() + ": " + ce.message();
    }
    if (why.empty()) return;
  }
  notice_ = "cannot keep files in " + (layout_.user.empty() ? std::string("~/.local/share/orbane") : layout_.user.string()) +
            " (" + why + "): this session will not be saved";
  // The game goes on writing, into a directory that disappears with it.
  std::string pattern = (fs::temp_directory_path(ec) / "orbane-XXXXXX").string();
  // mkdtemp fills the XXXXXX in place, so pattern then names the new directory; on failure the
  // unusable user path stays.
  if (mkdtemp(pattern.data()) != nullptr) {
    throwaway_ = pattern;
    layout_.user = throwaway_;
    fs::create_directories(layout_.user / "DATA", ec);
    const GamePaths shipped(layout_.data);
    // Only the fixed seed files are copied here, not the .etr pages, and copy errors are ignored.
    for (size_t i = 0; kSeededFiles[i] != nullptr; ++i) {
      std::error_code ce;
      fs::copy_file(shipped.Resolve(kSeededFiles[i]), GamePaths(layout_.user).Resolve(kSeededFiles[i]), ce);
    }
  }
}

UserDirectory::~UserDirectory() {
  // Only the throwaway directory is removed; the player's own is left alone.
  if (throwaway_.empty()) return;
  std::error_code ec;
  fs::remove_all(throwaway_, ec);
}

}  // namespace orbane
