// The menus' text files (awards, briefings, diary, credits and the closing text) through the views
// that show them. The first byte picks the file and the pilot's progress.
#include <algorithm>

#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "shell/Briefings.h"
#include "shell/Menus.h"
#include "shell/Rewards.h"
#include "shell/Screens.h"
#include "world/CodeAlphabet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  if (size < 1) return 0;
  static const char* const kFiles[] = {"DATA\\Awards.dat", "DATA\\Briefings.dat", "DATA\\Diary.dat",
                                       "DATA\\Credits.dat", "DATA\\ft.dat"};
  const char* file = kFiles[data[0] % 5];
  const int progress = 1 + data[0] / 5 % 36;
  fuzz::ScratchGame& rig = fuzz::TheGame();
  Game& g = rig.g();
  fuzz::PutFile(file, data + 1, size - 1);
  g.pilots.PilotLines = {std::string(1, CodeChar(progress)) + "Fuzz pilot"};
  g.pilots.Current = 0;
  g.pilots.EarnedAwards.fill(1);
  g.settings.Language = data[0] & 128 ? 2 : 1;
  try {
    if (data[0] % 5 == 0) {
      g.awardsText = ReadTextLines(g.paths().Resolve(file));
      AwardsFrame(g);
    } else {
      FillMissionList(g);
      SwitchToBriefingView(g);
      ShowBriefing(g);
      SwitchToDiaryView(g);
      ShowDiary(g);
      ToggleCredits(g);
      for (int i = 0; i < 40; ++i) {
        g.shell.FrameTick += 900;
        CreditsStep(g);
      }
      SkipCredits(g);
      CreditsStep(g);
      ToggleCredits(g);
      // A won credits mission writes the pilot into the credits he has just read.
      if (data[0] % 5 == 3) {
        AddPilotToCredits(g.paths(), "Fuzz pilot");
        const std::vector<std::string> after = ReadTextLines(g.paths().Resolve(file));
        if (std::find(after.begin(), after.end(), "Fuzz pilot") == after.end()) std::abort();
      }
    }
  } catch (const GameError&) {
  }
  g.menus.LastError.clear();
  rig.Forget();
  return 0;
}
