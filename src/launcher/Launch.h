#pragma once
// Starting what a launch button names. A program file is started directly (no shell in between)
// with its parameters as separate arguments and the entry's working directory; any other file is
// handed to the desktop's opener, which picks the program associated with it.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orbane {

enum class LaunchKind {
  kExecute,       // start `program` directly
  kOpen,          // hand the file to the desktop opener
  kFileNotFound,  // nothing there (or no file named at all)
  kPathNotFound,  // the file is there but the working directory is not
};

struct LaunchPlan {
  LaunchKind kind = LaunchKind::kFileNotFound;
  std::string program;            // what posix_spawn starts (searched in PATH for the opener)
  std::vector<std::string> argv;  // argv[0] included
  std::filesystem::path workingDirectory;
  std::filesystem::path file;  // the resolved file the entry names
};

// The program that opens files and links with whatever the desktop associates with them.
inline constexpr const char* kDesktopOpener = "xdg-open";

// Works out what a command line (Windows-1250, "directory|file|parameters") asks for. A relative
// directory is taken from the launcher directory (empty: the launcher directory itself); a relative
// file from the working directory, and a bare program name not found there from PATH.
// Backslashes are directory separators. Nothing is started.
//
// An installed launcher reads a shipped tree, while the game writes its pages into the player's
// directory, and the programs sit in another directory again: an entry's file is looked for in
// the player's directory first (userDir, when not empty), then as above, and a bare program name
// beside the launcher's own program (programDir) before PATH.
struct LaunchSearch {
  std::filesystem::path userDir;
  std::filesystem::path programDir;
};
LaunchPlan PlanLaunch(const std::filesystem::path& launcherDir, std::string_view commandLine,
                      const std::string& opener = kDesktopOpener, const LaunchSearch& search = {});

struct LaunchOutcome {
  pid_t pid = -1;      // the started process, -1 when none was started
  int spawnError = 0;  // errno value of a failed start
};

// Starts a plan of kind kExecute or kOpen in a session of its own, with the default signal
// dispositions and an empty signal mask. Plans of other kinds start nothing.
LaunchOutcome StartLaunch(const LaunchPlan& plan);

// Opens a link (such as "mailto:...") with the desktop opener; the result is not examined.
LaunchOutcome OpenLink(const std::string& uri, const std::string& opener = kDesktopOpener);

// Collects every started process that has ended, so none lingers as a zombie.
void ReapFinishedChildren();

}  // namespace orbane
