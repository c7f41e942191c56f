// DATA\Briefings.dat through the briefing view of the mission list. The first byte sets the
// pilot's progress (the briefing shown is his last mission's) and the language.
#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "shell/Briefings.h"
#include "shell/Menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  if (size < 1) return 0;
  fuzz::ScratchGame& rig = fuzz::TheGame();
  Game& g = rig.g();
  fuzz::TextViewer(g, data[0]);
  fuzz::PutFile("DATA\\Briefings.dat", data + 1, size - 1);
  try {
    FillMissionList(g);
    SwitchToBriefingView(g);
    ShowBriefing(g);
  } catch (const GameError&) {
  }
  g.menus.LastError.clear();
  rig.Forget();
  return 0;
}
