/*
 * Parses the command line into a game root, an output directory and a list of mission numbers,
 * then records and saves a winning replay for each mission in turn. A failure in one mission is
 * caught, reported and counted so the rest still run. The exit code is 0 when every mission
 * succeeded or for --help, 2 on a bad argument and 1 otherwise.
 */
#include "pilot/ReplaysMain.h"

#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "pilot/BuildPaths.h"
#include "pilot/MissionPlans.h"
#include "pilot/Replays.h"
#include "platform/Errors.h"

namespace orbane::pilot {
namespace fs = std::filesystem;

namespace {

constexpr char kUsage[] =
    "usage: orbane-replays [--root GAME_DIR] [--out DIR] [MISSION...]\n"
    "Flies each mission's plan (default: every mission that has one) from the start that\n"
    "`orbane --headless --mission N --seed 1` makes, and writes the winning input as\n"
    "DIR/mission<N>.txt.\n";

}  // namespace

int RunReplaysMain(int argc, char** argv) {
  fs::path root = ORBANE_GAME_DIR;
  fs::path out = ORBANE_REPLAY_DIR;
  std::vector<int> missions;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A trailing --root or --out with no value falls through to the number parse below, fails it
    // and prints the usage.
    if ((arg == "--root" || arg == "--out") && i + 1 < argc) {
      (arg == "--root" ? root : out) = argv[++i];
      continue;
    }
    int mission = 0;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), mission);
    // Only a whole positive decimal passes: "3x" fails on end, "0" fails on mission < 1, and
    // "--help" fails from_chars and is told apart only by the return value.
    if (arg == "--help" || ec != std::errc() || end != arg.data() + arg.size() || mission < 1) {
      std::cerr << kUsage;
      return arg == "--help" ? 0 : 2;
    }
    missions.push_back(mission);
  }
  // With no numbers named, every mission that has a plan is recorded.
  if (missions.empty()) missions = MissionsWithPlans();
  int failures = 0;
  for (int mission : missions) {
    try {
      const Replay replay = RecordReplay(root, mission);
      const fs::path file = out / ("mission" + std::to_string(mission) + ".txt");
      // Created after recording, so a mission that throws writes nothing; create_directories does
      // nothing when the directory is already there.
      fs::create_directories(out);
      std::ofstream f(file, std::ios::binary | std::ios::trunc);
      f << FormatReplay(replay);
      // flush() returns the stream, so this check also catches an open that failed.
      if (!f.flush()) throw GameError("cannot write " + file.string());
      std::string awards;
      for (int a : replay.awards) awards += " " + std::to_string(a);
      std::cout << "mission " << mission << ": won at " << replay.missionTime << " ms, awards" << (awards.empty() ? " none" : awards)
                << ", " << replay.script.size() << " lines -> " << file.string() << "\n";
    } catch (const std::exception& e) {
      std::cerr << "orbane-replays: " << e.what() << "\n";
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace orbane::pilot
