// The launcher's Launcher\Launcher.ini as the launcher reads it, and every button's command as a
// click would plan it (planned only: nothing is started).
#include "FuzzSupport.h"
#include "launcher/Launch.h"
#include "launcher/Launcher.h"
#include "launcher/LauncherConfig.h"
#include "platform/TextLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  const LauncherConfig config = ParseLauncherConfig(SplitTextLines({reinterpret_cast<const char*>(data), size}));
  if (config.buttons.size() != config.commands.size()) std::abort();
  for (const LaunchButton& b : config.buttons)
    if (b.tag < 1 || b.tag > static_cast<int>(config.commands.size())) std::abort();
  for (const std::string& command : config.commands) {
    (void)PlanLaunch(fuzz::Scratch(), command);
    (void)SplitParameters(SplitCommand(command).parameters);
  }
  (void)MusicDirectoryText(fuzz::Scratch(), config.musicDirectoryText);
  (void)MailLink(config.mailAddress);
  return 0;
}
