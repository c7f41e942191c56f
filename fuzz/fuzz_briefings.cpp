// DATA\Briefings.dat through the briefing view of the mission list. The first byte sets the
// pilot's progress (the briefing shown is his last mission's) and the language.
#include "FuzzSupport.h"
#include "shell/Briefings.h"
#include "shell/Menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return orbane::fuzz::ShowTextFile(data, size, "DATA\\Briefings.dat", [](orbane::Game& g) {
    orbane::FillMissionList(g);
    orbane::SwitchToBriefingView(g);
    orbane::ShowBriefing(g);
  });
}
