// DATA\ft.dat, the closing text shown after the credits. The first byte sets the language.
#include "FuzzSupport.h"
#include "shell/Briefings.h"
#include "shell/Menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  static const bool credits = [] { fuzz::PutText("DATA\\Credits.dat", "CREDITS\r\nBETA - TESTING\r\nA\r\n\r\n"); return true; }();
  (void)credits;
  return fuzz::ShowTextFile(data, size, "DATA\\ft.dat", [](Game& g) {
    ToggleCredits(g);
    SkipCredits(g);
    for (int i = 0; i < 4; ++i) {
      g.shell.FrameTick += 2000;
      CreditsStep(g);
    }
    ToggleCredits(g);
  });
}
