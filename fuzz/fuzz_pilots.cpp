// DATA\Pilots.dat as the menus read it, then the pilot actions on what it gave. A roster saved and
// read again must be the same roster.
#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "platform/TextLines.h"
#include "shell/Pilots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  PilotsState s;
  s.PilotLines = ParsePilotLines(SplitTextLines({reinterpret_cast<const char*>(data), size}), "New player");
  if (s.PilotLines.empty()) std::abort();
  for (const std::string& line : s.PilotLines) (void)ProgressOf(line);
  if (ParsePilotLines(SplitTextLines(JoinTextLines(s.PilotLines)), "New player") != s.PilotLines) std::abort();
  RenamePilot(s, "Renamed");
  if (s.PilotLines.size() < 2) return 0;
  // Deleting saves the leaving pilot's record and loads the next one's: files named after whatever
  // the roster held.
  const GamePaths paths(fuzz::Scratch());
  try {
    s.Current = static_cast<int>(s.PilotLines.size()) - 1;
    if (!DeletePilot(s, paths)) std::abort();
  } catch (const GameError&) {
  }
  // The next input must not find these records, and a directory that fills up makes every later
  // name lookup slower.
  std::error_code ec;
  std::vector<std::filesystem::path> records;
  for (const auto& e : std::filesystem::directory_iterator(fuzz::Scratch() / "DATA", ec))
    if (e.path().extension() == ".etr") records.push_back(e.path());
  for (const std::filesystem::path& r : records) std::filesystem::remove(r, ec);
  return 0;
}
