// Saving player files: a failed save leaves the old file and says why once; a process killed at
// any instant while saving leaves every file complete, old or new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/AtomicWrite.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/Controls.h"
#include "shell/Pilots.h"
#include "shell/Settings.h"
#include "shell/TestGame.h"

namespace orbane {
namespace {
namespace fs = std::filesystem;

std::string Contents(const fs::path& file) {
  const std::vector<uint8_t> bytes = ReadBinaryFile(file);
  return std::string(bytes.begin(), bytes.end());
}

// Runs step in a child process and returns its exit status; the child's limits stay its own.
int InChild(const std::function<int()>& step) {
  const pid_t pid = fork();
  if (pid == 0) {
    int status = 3;
    try {
      status = step();
    } catch (...) {
    }
    _exit(status);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(AtomicWrite, FailedSaveKeepsTheOldFileAndSaysWhy) {
  testing::TempDir dir;
  const fs::path file = dir.path() / "Settings.dat";
  WriteFileAtomically(file, "old contents");
  WriteFileAtomically(file, "new contents");
  EXPECT_EQ(Contents(file), "new contents");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

  struct Case {
    const char* what;
    fs::path target;
    std::function<void()> breakIt;
    std::string reason;
  };
  const fs::path blocked = dir.path() / "Pilots.dat";
  const fs::path noDir = dir.path() / "missing" / "Controls.dat";
  const Case cases[] = {
      // The temporary name is taken by a directory: nothing can be created.
      {"temporary file blocked", blocked, [&] { fs::create_directories(blocked.string() + ".tmp"); }, "Is a directory"},
      {"directory gone", noDir, [] {}, "No such file or directory"},
  };
  for (const Case& c : cases) {
    if (fs::exists(c.target.parent_path())) WriteFileAtomically(c.target, "old");
    c.breakIt();
    try {
      WriteFileAtomically(c.target, "new");
      ADD_FAILURE() << c.what << ": no error";
    } catch (const GameError& e) {
      EXPECT_EQ(std::string(e.what()), "cannot save " + c.target.string() + ": " + c.reason) << c.what;
    }
    if (fs::exists(c.target.parent_path())) {
      EXPECT_EQ(Contents(c.target), "old") << c.what;
    }
  }

  // A full disk: the file size limit makes the write itself fail part way, as a full disk does.
  const std::string big(64 * 1024, 'x');
  const int status = InChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      WriteFileAtomically(file, big);
    } catch (const GameError& e) {
      return std::string(e.what()) == "cannot save " + file.string() + ": File too large" ? 0 : 2;
    }
    return 1;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Contents(file), "new contents");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

// Two complete versions of every kind of file the game saves: the front end's own savers for the
// settings, controls, pilots and records, and the writers of the credits, the encyclopedia pages
// and the bonus files (large, so that kills often land in the middle of writing them).
struct Versions {
  explicit Versions(const fs::path& root) : paths(root) {
    for (int v = 0; v < 2; ++v) {
      settings[v].EffectsVolumeRow = static_cast<uint8_t>(2 + v);
      settings[v].Language = static_cast<uint8_t>(1 + v);
      keys[v].KeyClimb = static_cast<uint8_t>(0x1E + v);
      pilots[v].PilotLines = {"bFirst pilot", v ? "dSecond pilot" : "cSecond pilot"};
      pilots[v].Current = 1;  // the second pilot's record is the one rewritten
      pilots[v].EarnedAwards.fill(static_cast<uint8_t>(v));
      for (int i = 0; i < 3000; ++i) credits[v].push_back("Credits line " + std::to_string(i) + " version " + std::to_string(v));
      for (int i = 0; i < 2000; ++i) page[v].push_back("<p>Encyclopedia entry " + std::to_string(i * (v + 1)) + "</p>");
      bonus[v].assign(256 * 1024, static_cast<uint8_t>(0x5A + v));
    }
  }
  void Save(int v) const {
    SaveSettings(paths.Resolve("DATA\\Settings.dat"), settings[v]);
    SaveControls(paths.Resolve("DATA\\Controls.dat"), keys[v], static_cast<uint8_t>(3 + v));
    SavePilots(pilots[v], paths);
    SavePilotRecord(pilots[v], paths);
    WriteTextLines(paths.Resolve("DATA\\Credits.dat"), credits[v]);
    WriteTextLines(paths.Resolve("HTML\\Vehicles English.htm"), page[v]);
    WriteBinaryFile(paths.Resolve("Bonus\\Orbane - Fly Hard.avs"), bonus[v]);
  }
  static std::vector<std::string> Files() {
    return {"DATA/Settings.dat", "DATA/Controls.dat", "DATA/Pilots.dat", "DATA/Second pilot.etr",
            "DATA/Credits.dat", "HTML/Vehicles English.htm", "Bonus/Orbane - Fly Hard.avs"};
  }

  GamePaths paths;
  SettingsState settings[2];
  KeyBindings keys[2];
  PilotsState pilots[2];
  std::vector<std::string> credits[2], page[2];
  std::vector<uint8_t> bonus[2];
};

TEST(AtomicWrite, KilledAtAnyInstantLeavesOldOrNewFiles) {
  testing::TempDir dir;
  for (const char* sub : {"DATA", "HTML", "Bonus"}) fs::create_directories(dir.path() / sub);
  const Versions versions(dir.path());
  std::vector<std::string> expected[2];
  for (int v : {1, 0}) {
    versions.Save(v);
    for (const std::string& f : Versions::Files()) expected[v].push_back(Contents(dir.path() / f));
  }
  ASSERT_NE(expected[0], expected[1]);

  std::mt19937 random(16);
  constexpr int kRuns = 300;
  int interrupted = 0, changed = 0;
  for (int run = 0; run < kRuns; ++run) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child never returns into the test program: it writes until it is killed.
      try {
        for (int i = 1;; ++i) versions.Save(i % 2);
      } catch (...) {
      }
      _exit(2);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
    bool anyTmp = false, anyNew = false;
    const std::vector<std::string> files = Versions::Files();
    for (size_t f = 0; f < files.size(); ++f) {
      const fs::path file = dir.path() / files[f];
      anyTmp = anyTmp || fs::exists(file.string() + ".tmp");
      const std::string now = Contents(file);
      ASSERT_TRUE(now == expected[0][f] || now == expected[1][f]) << files[f] << " cut short in run " << run;
      anyNew = anyNew || now != expected[0][f];
    }
    interrupted += anyTmp;
    changed += anyNew;
  }
  std::cout << "[ kill test ] " << kRuns << " kills, " << interrupted << " in the middle of a save, " << changed
            << " after the files had changed\n";
  EXPECT_GT(interrupted, 0);
  EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace orbane
