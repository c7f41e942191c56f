// A pilot's record file DATA\<name>.etr, and the bytes as a pilot name: the record path of any name
// must stay inside DATA as one file name (never "." or "..") and give the name back.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/Errors.h"
#include "shell/FileContents.h"
#include "shell/Pilots.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  const std::string name(reinterpret_cast<const char*>(data), size);
  const std::string path = PilotRecordPath(name);
  const std::string_view file = std::string_view(path).substr(5);
  // Dots inside a file name ("#A..etr") are harmless; only a whole component of dots climbs.
  if (!path.starts_with("DATA\\") || file.find('\\') != std::string_view::npos ||
      file.find('/') != std::string_view::npos || file == "." || file == ".." || PilotNameOfRecordPath(path) != name)
    std::abort();

  try {
    const std::vector<uint8_t> bytes(data, data + size);
    const PilotRecord record = ParsePilotRecord(bytes, "DATA/Record pilot.etr");
    if (!std::equal(record.begin(), record.end(), bytes.begin())) std::abort();
    // What a save writes reads back the same.
    if (ParsePilotRecord(std::vector<uint8_t>(record.begin(), record.end()), "again.etr") != record) std::abort();
  } catch (const GameError&) {
    if (size >= kPilotRecordSize) std::abort();
  }
  return 0;
}
