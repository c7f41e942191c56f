// A mission's objectives file (.ebj) as a mission start reads and measures it, then marked done.
#include "FuzzSupport.h"
#include "missions/MissionScript.h"
#include "platform/Errors.h"
#include "shell/FileContents.h"
#include "world/MissionFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  fuzz::ScratchGame& rig = fuzz::TheGame();
  Game& g = rig.g();
  g.mission.MissionNumber = 1;
  g.settings.Language = size > 0 && (data[0] & 1) ? 2 : 1;
  try {
    LoadObjectiveLines(g, ParseObjectives(fuzz::Bytes(data, size)));
    for (size_t i = 0; i <= g.mission.Objectives.size(); ++i) MarkObjectiveDone(g, i);
  } catch (const GameError&) {
  }
  rig.Forget();
  return 0;
}
