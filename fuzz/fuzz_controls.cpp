// DATA\Controls.dat as the menus read it. Whatever it accepts must save and read back the same.
#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "shell/Controls.h"
#include "shell/KeyNames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  fuzz::PutFile("DATA\\Controls.dat", data, size);
  const std::filesystem::path file = fuzz::Scratch() / "DATA" / "Controls.dat";
  try {
    const ControlsFile c = ReadControls(file);
    if (c.keys.InertiaSetting < 1 || c.keys.InertiaSetting > 10) std::abort();
    for (const KeyBindingItem& item : kKeyBindingItems) (void)KeyName(c.keys.*item.key);
    SaveControls(file, c.keys, c.HighestMission);
    const ControlsFile again = ReadControls(file);
    if (ControlsLines(again.keys, again.HighestMission) != ControlsLines(c.keys, c.HighestMission)) std::abort();
  } catch (const GameError&) {
  }
  return 0;
}
