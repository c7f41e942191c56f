// DATA\Awards.dat through the awards screen. The first byte sets the pilot and the language.
#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "platform/TextLines.h"
#include "shell/Screens.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  if (size < 1) return 0;
  fuzz::ScratchGame& rig = fuzz::TheGame();
  Game& g = rig.g();
  fuzz::TextViewer(g, data[0]);
  g.awardsText = SplitTextLines({reinterpret_cast<const char*>(data) + 1, size - 1});
  try {
    AwardsFrame(g);
  } catch (const GameError&) {
  }
  rig.Forget();
  return 0;
}
