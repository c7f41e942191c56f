#include "databuild/PlayerFiles.h"

#include <algorithm>

#include "databuild/DataFiles.h"
#include "databuild/TextData.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/Controls.h"
#include "shell/Pilots.h"

namespace orbane {

std::vector<std::string> DefaultControlsLines() {
  // A gamepad flies as soon as it is plugged in; without one the keyboard steers as ever, since a
  // switched-on joystick that is not there leaves the keys alone.
  KeyBindings keys;
  keys.JoystickEnabled = 1;
  return ControlsLines(keys, 1);
}

void BuildPlayerFiles(const std::filesystem::path& content, const std::filesystem::path& out) {
  const GamePaths paths(out);
  MakeDataDirectory(out / "DATA");
  const std::filesystem::path source = content / "data" / "Pilots.txt";
  const std::vector<uint8_t> bytes = ReadBinaryFile(source);
  std::vector<std::string> lines =
      ConvertUtf8Lines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), source.string());
  // The game reads whatever it finds; shipping a roster it would have to mend helps nobody.
  const std::vector<std::string> pilots = ParsePilotLines(lines, "");
  if (pilots.size() != lines.size() ||
      !std::all_of(pilots.begin(), pilots.end(), [](const std::string& p) { return ProgressOf(p) >= 1; }))
    throw GameError(source.string() + ": every line must be a pilot: a code character and a name");
  WriteDataLines(paths.Resolve("DATA\\Pilots.dat"), pilots);
  WriteDataLines(paths.Resolve("DATA\\Controls.dat"), DefaultControlsLines());
}

}  // namespace orbane
