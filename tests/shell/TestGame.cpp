#include "shell/TestGame.h"

#include <fstream>
#include <random>
#include <stdexcept>

#include "shell/Controls.h"

namespace orbane::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  path_ = fs::temp_directory_path() / ("orbane-test-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempDir::WriteLines(const std::string& gamePath, const std::vector<std::string>& lines) const {
  std::string rel = gamePath;
  for (char& c : rel)
    if (c == '\\') c = '/';
  const fs::path file = path_ / rel;
  fs::create_directories(file.parent_path());
  // Fixtures need no flush to the disk: a plain write keeps the suite fast on a busy machine.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\r\n";
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

void WriteMinimalTree(const TempDir& dir) {
  dir.WriteLines("DATA\\Settings.dat", {"1", "800", "600", "32", "1", "5", "3", "1"});
  dir.WriteLines("DATA\\Awards.dat", {"First award|První vyznamenání", "Second award|Druhé vyznamenání"});
  dir.WriteLines("DATA\\Controls.dat", ControlsLines(KeyBindings{}, 1));
  dir.WriteLines("DATA\\Pilots.dat", {"aTest pilot"});
}

TestGame::TestGame(const fs::path& root, uint32_t startTick)
    : HeadlessRig(startTick), game(std::make_unique<Game>(MakePlatform(root))) {}

void TestGame::Frame(uint32_t ms) {
  // Window events reach the form in the message pass before the frame that polls the devices, as
  // they do in the real loop, where the pass runs at the end of the previous frame.
  input.BeginFrame(++frame);
  MessagePass(*game);
  if (game->shell.Terminating) return;
  clock.Advance(ms);
  Vypocet(*game);
}

}  // namespace orbane::testing
