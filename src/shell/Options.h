#pragma once
// The program's command line. Without any option the game simply starts; the options serve
// development, tests and benchmarks.
#include <cstdint>
#include <filesystem>
#include <string>

namespace orbane {

struct GameOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool windowed = false;
  int64_t frames = -1;  // -1: until the game ends
  uint32_t tickMs = 20;
  uint32_t seed = 0;    // 0: from the clock (headless runs use 1 unless told)
  std::filesystem::path input;
  std::filesystem::path dumpState;
  std::filesystem::path screenshot;
  std::filesystem::path root;
  std::filesystem::path record;  // where a windowed session's input is written as an input script
  std::filesystem::path stats;   // headless: where the run's memory and list sizes are logged
  int mission = 0;
};

extern const char kGameUsage[];
extern const char kGameVersion[];  // "orbane 1.2.3"

bool ParseGameOptions(int argc, char** argv, GameOptions& options, std::string& error);

// The runs behind RunGameMain.
int RunHeadless(const GameOptions& options);
int RunWindowed(const GameOptions& options);
// Tells the player about a start-up failure in a way he sees (a message box in windowed runs).
void ReportFatalError(const std::string& message, const GameOptions& options);

}  // namespace orbane
