// DATA\Controls.dat as the menus read it. Whatever it accepts must save and read back the same.
#include <cstdlib>
#include <string_view>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/TextLines.h"
#include "shell/Controls.h"
#include "shell/FileContents.h"
#include "shell/KeyNames.h"

// Parses the bytes as lines of the controls file, then aborts if the accepted inertia falls
// outside 1..10 or if saving and parsing again changes the saved lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  const std::filesystem::path file = "DATA/Controls.dat";
  // A GameError from any step ends the input quietly; only std::abort reports a fault to the
  // fuzzer.
  try {
    const ControlsFile c = ParseControls(SplitTextLines({reinterpret_cast<const char*>(data), size}), file);
    if (c.keys.InertiaSetting < 1 || c.keys.InertiaSetting > 10) std::abort();
    for (const KeyBindingItem& item : kKeyBindingItems) (void)KeyName(c.keys.*item.key);
    const std::vector<std::string> saved = ControlsLines(c.keys, c.HighestMission);
    const ControlsFile again = ParseControls(SplitTextLines(JoinTextLines(saved)), file);
    // Saved lines are compared, not parsed structs, so the round trip must keep every written
    // field.
    if (ControlsLines(again.keys, again.HighestMission) != saved) std::abort();
  } catch (const GameError&) {
  }
  return 0;
}
