// DATA\Settings.dat as the start-up reads it. Whatever it accepts must save and read back the same.
#include <cstdlib>
#include <string_view>

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/TextLines.h"
#include "shell/FileContents.h"
#include "shell/Settings.h"

// Input the parser rejects with a GameError is skipped; accepted input must keep every field in
// range and survive a save and reload.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  const std::filesystem::path file = "DATA/Settings.dat";
  try {
    const SettingsState s = ParseSettings(SplitTextLines({reinterpret_cast<const char*>(data), size}), file);
    // Whatever the text held, accepted rows must lie within these bounds: volumes 1 to 10, speed 1
    // to 6, resolution 1 to 8.
    if (s.EffectsVolumeRow < 1 || s.EffectsVolumeRow > 10 || s.MusicVolumeRow < 1 || s.MusicVolumeRow > 10 ||
        s.GameSpeed < 1 || s.GameSpeed > 6 || s.ResolutionIndex < 1 || s.ResolutionIndex > 8)
      std::abort();
    (void)GameSpeedFactor(s.GameSpeed);
    // The saved lines are joined and split again, as a file write and read would do, before the
    // second parse.
    const SettingsState again = ParseSettings(SplitTextLines(JoinTextLines(SettingsLines(s))), file);
    if (again.EffectsVolumeRow != s.EffectsVolumeRow || again.MusicVolumeRow != s.MusicVolumeRow ||
        again.GameSpeed != s.GameSpeed || again.Language != s.Language)
      std::abort();
  } catch (const GameError&) {
  }
  return 0;
}
