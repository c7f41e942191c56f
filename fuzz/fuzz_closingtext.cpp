// DATA\ft.dat, the closing text shown after the credits. The first byte sets the language.
#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "shell/Briefings.h"
#include "shell/Menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  if (size < 1) return 0;
  fuzz::ScratchGame& rig = fuzz::TheGame();
  Game& g = rig.g();
  static const bool credits = [] { fuzz::PutText("DATA\\Credits.dat", "CREDITS\r\nBETA - TESTING\r\nA\r\n\r\n"); return true; }();
  (void)credits;
  fuzz::TextViewer(g, data[0]);
  fuzz::PutFile("DATA\\ft.dat", data + 1, size - 1);
  try {
    ToggleCredits(g);
    SkipCredits(g);
    for (int i = 0; i < 4; ++i) {
      g.shell.FrameTick += 2000;
      CreditsStep(g);
    }
    ToggleCredits(g);
  } catch (const GameError&) {
  }
  g.menus.LastError.clear();
  rig.Forget();
  return 0;
}
