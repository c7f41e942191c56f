// DATA\Diary.dat through the diary view: as many sections as the pilot has reached. The first byte
// sets his progress and the language.
#include "FuzzSupport.h"
#include "shell/Briefings.h"
#include "shell/Menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return orbane::fuzz::ShowTextFile(data, size, "DATA\\Diary.dat", [](orbane::Game& g) {
    orbane::SwitchToDiaryView(g);
    orbane::ShowDiary(g);
  });
}
