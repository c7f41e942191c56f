// DATA\Diary.dat through the diary view: as many sections as the pilot has reached. The first byte
// sets his progress and the language.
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
  fuzz::PutFile("DATA\\Diary.dat", data + 1, size - 1);
  try {
    SwitchToDiaryView(g);
    ShowDiary(g);
  } catch (const GameError&) {
  }
  g.menus.LastError.clear();
  rig.Forget();
  return 0;
}
