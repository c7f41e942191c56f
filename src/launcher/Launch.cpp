/*
 * Turns a launcher command line into a LaunchPlan and starts it with posix_spawn. PlanLaunch only
 * inspects the file system. It resolves the working directory and the target, looking first in the
 * player's directory, then the working directory, then programDir and PATH for a bare name. It
 * then chooses between starting the file directly and handing it to the opener. StartLaunch and
 * OpenLink both go through Spawn, which starts each child in its own session. ReapFinishedChildren
 * collects those children once they end.
 */
#include "launcher/Launch.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "launcher/LauncherConfig.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"

// Declared here so Spawn can pass the launcher's own environment to every child.
extern char** environ;

namespace orbane {
namespace fs = std::filesystem;

namespace {

// Command lines use backslashes; turning them into slashes lets std::filesystem split the
// components.
std::string ToSlashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// A relative name is looked up under base, letting a component differ in letter case where the
// exact one is missing (the configuration was written for a case-blind file system).
fs::path UnderBase(const fs::path& base, const std::string& name) {
  const fs::path p(name);
  if (p.is_absolute()) return p.lexically_normal();
  // Resolve does the case-blind lookup, and normalising afterwards collapses "." and ".."
  // components.
  return GamePaths(base).Resolve(name).lexically_normal();
}

// Needs a regular file that the calling process may execute; a directory fails the first test. A
// failed status query counts as false instead of throwing.
bool IsExecutableFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
}

// Walks the colon-separated PATH in order and returns the first executable match. It returns an
// empty path when PATH is unset or nothing matches. Empty entries are skipped: "/bin::/usr/bin"
// tries /bin, then /usr/bin.
fs::path SearchPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string_view rest(path);
  while (true) {
    const size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    if (!dir.empty()) {
      fs::path candidate = fs::path(dir) / name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    // The last entry has no colon after it, so it is checked before this break ends the walk.
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return {};
}

// The char pointers borrow the strings of argv and are used only during the spawn call; the
// trailing nullptr ends the exec argument array.
LaunchOutcome Spawn(const std::string& program, const std::vector<std::string>& argv, const fs::path& workDir,
                    bool searchPath) {
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  // The child starts with no signals blocked and every signal at its default action, whatever the
  // launcher itself blocks or ignores.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  // A session of its own: closing the launcher (or its terminal) must not take the game with it.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  LaunchOutcome outcome;
  pid_t pid = -1;
  // Only the opener is searched in PATH; a program to execute is already a resolved path.
  const int rc = searchPath ? posix_spawnp(&pid, program.c_str(), &actions, &attr, args.data(), environ)
                            : posix_spawn(&pid, program.c_str(), &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // The spawn functions return the error number instead of setting errno, and pid is only filled
  // in on success.
  if (rc == 0) {
    outcome.pid = pid;
  } else {
    outcome.spawnError = rc;
  }
  return outcome;
}

}  // namespace

// The kind is settled in order: no file named, target missing (kFileNotFound), working directory
// not a directory (kPathNotFound), then executable or not. "Games|run.sh|-x" under /opt/l gives
// working directory /opt/l/Games, target /opt/l/Games/run.sh, and argv {that path, "-x"} when
// run.sh is executable.
LaunchPlan PlanLaunch(const fs::path& launcherDir, std::string_view commandLine, const std::string& opener,
                      const LaunchSearch& search) {
  const CommandParts parts = SplitCommand(commandLine);
  const std::string directory = ToSlashes(Cp1250ToUtf8(parts.directory));
  const std::string file = ToSlashes(Cp1250ToUtf8(parts.file));

  LaunchPlan plan;
  plan.workingDirectory = directory.empty() ? launcherDir.lexically_normal() : UnderBase(launcherDir, directory);
  if (file.empty()) return plan;  // kFileNotFound

  std::error_code ec;
  fs::path target = UnderBase(plan.workingDirectory, file);
  // A copy in the player's directory, under the same relative directory, wins over the shipped one
  // and moves the working directory there too.
  if (!search.userDir.empty()) {
    const fs::path ownDir = directory.empty() ? search.userDir.lexically_normal() : UnderBase(search.userDir, directory);
    const fs::path own = UnderBase(ownDir, file);
    if (fs::exists(own, ec)) {
      plan.workingDirectory = ownDir;
      target = own;
    }
  }
  // Only a bare name without a slash is searched elsewhere, and programDir comes before PATH.
  if (!fs::exists(target, ec) && file.find('/') == std::string::npos) {
    fs::path found;
    if (!search.programDir.empty() && IsExecutableFile(search.programDir / file)) found = search.programDir / file;
    if (found.empty()) found = SearchPath(file);
    if (!found.empty()) target = found;
  }
  plan.file = target;
  if (!fs::exists(target, ec)) {
    plan.kind = LaunchKind::kFileNotFound;
    return plan;
  }
  // Tested after the target, so a missing file is reported before a missing working directory.
  if (!fs::is_directory(plan.workingDirectory, ec)) {
    plan.kind = LaunchKind::kPathNotFound;
    return plan;
  }
  if (IsExecutableFile(target)) {
    plan.kind = LaunchKind::kExecute;
    plan.program = target.string();
    plan.argv.push_back(plan.program);
    for (const std::string& a : SplitParameters(parts.parameters)) plan.argv.push_back(Cp1250ToUtf8(a));
  } else {
    // The opener takes one file; parameters mean nothing to a document.
    plan.kind = LaunchKind::kOpen;
    plan.program = opener;
    // An absolute path, so the opener finds the file whatever working directory it resolves
    // against.
    plan.argv = {opener, fs::absolute(target, ec).string()};
  }
  return plan;
}

// Plans that cannot be started return the default outcome: pid -1 and spawnError 0.
LaunchOutcome StartLaunch(const LaunchPlan& plan) {
  switch (plan.kind) {
    case LaunchKind::kExecute:
      return Spawn(plan.program, plan.argv, plan.workingDirectory, false);
    case LaunchKind::kOpen:
      return Spawn(plan.program, plan.argv, plan.workingDirectory, true);
    default:
      return {};
  }
}

// Keeps the launcher's working directory and finds the opener through PATH.
LaunchOutcome OpenLink(const std::string& uri, const std::string& opener) {
  return Spawn(opener, {opener, uri}, {}, true);
}

// WNOHANG keeps this from blocking. The loop ends when waitpid returns 0 (children still running)
// or -1 (no children left).
void ReapFinishedChildren() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

}  // namespace orbane
