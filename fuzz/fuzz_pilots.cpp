// DATA\Pilots.dat as the menus read it, then the pilot actions on what it gave. A roster saved and
// read again must be the same roster.
#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "shell/Pilots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  fuzz::PutFile("DATA\\Pilots.dat", data, size);
  const GamePaths paths(fuzz::Scratch());
  PilotsState s;
  try {
    LoadPilots(s, paths, "New player");
    if (s.PilotLines.empty()) std::abort();
    for (const std::string& line : s.PilotLines) (void)ProgressOf(line);
    const std::vector<std::string> lines = s.PilotLines;
    SavePilots(s, paths);
    if (ParsePilotLines(ReadTextLines(paths.Resolve("DATA\\Pilots.dat")), "New player") != lines) std::abort();
    RenamePilot(s, "Renamed");
    (void)DeletePilot(s, paths);
  } catch (const GameError&) {
  }
  // Each input's pilots leave their record files (a deleted pilot's too); the next input must not
  // find them, and a directory that fills up makes every later name lookup slower.
  std::error_code ec;
  std::vector<std::filesystem::path> records;
  for (const auto& e : std::filesystem::directory_iterator(fuzz::Scratch() / "DATA", ec))
    if (e.path().extension() == ".etr") records.push_back(e.path());
  for (const std::filesystem::path& r : records) std::filesystem::remove(r, ec);
  return 0;
}
