// A pilot's record file DATA\<name>.etr, and the bytes as a pilot name: the record path of any name
// must stay inside DATA and give the name back.
#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "shell/Pilots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  const std::string name(reinterpret_cast<const char*>(data), size);
  const std::string path = PilotRecordPath(name);
  if (!path.starts_with("DATA\\") || path.find('\\', 5) != std::string::npos || path.find('/') != std::string::npos ||
      path.find("..") != std::string::npos || PilotNameOfRecordPath(path) != name)
    std::abort();

  fuzz::PutFile("DATA\\Record pilot.etr", data, size);
  const GamePaths paths(fuzz::Scratch());
  PilotsState s;
  s.PilotLines = {"bRecord pilot"};
  try {
    LoadPilotRecord(s, paths);
    SavePilotRecord(s, paths);
  } catch (const GameError&) {
  }
  return 0;
}
