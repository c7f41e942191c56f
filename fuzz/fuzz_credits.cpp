// DATA\Credits.dat rolled in the menus, then the pilot written into it as a won credits mission
// does. The first byte sets the language.
#include <algorithm>

#include "FuzzSupport.h"
#include "platform/TextLines.h"
#include "shell/Briefings.h"
#include "shell/Menus.h"
#include "shell/Rewards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  static const bool closing = [] { fuzz::PutText("DATA\\ft.dat", "The end.|Konec.\r\n"); return true; }();
  (void)closing;
  return fuzz::ShowTextFile(data, size, "DATA\\Credits.dat", [&](Game& g) {
    ToggleCredits(g);
    for (int i = 0; i < 40; ++i) {
      g.shell.FrameTick += 900;
      CreditsStep(g);
    }
    SkipCredits(g);
    CreditsStep(g);
    ToggleCredits(g);
    // A won credits mission writes the pilot into the credits he has just read.
    const std::vector<std::string> credits = SplitTextLines({reinterpret_cast<const char*>(data) + 1, size - 1});
    const std::vector<std::string> after = CreditsWithTester(credits, "Fuzz pilot");
    if (std::find(after.begin(), after.end(), "Fuzz pilot") == after.end()) std::abort();
  });
}
