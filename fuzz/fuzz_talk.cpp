// A mission's talk file (.tlk) through the talk queue into the message log.
#include "FuzzSupport.h"
#include "missions/MissionScript.h"
#include "platform/Errors.h"
#include "platform/TextLines.h"
#include "shell/FileContents.h"
#include "shell/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  fuzz::ScratchGame& rig = fuzz::TheGame();
  Game& g = rig.g();
  // Cleared first, so that the loop below ends only on what this talk file queued.
  g.mission.TalkQueue.clear();
  try {
    LoadTalkLines(g, SplitTextLines({reinterpret_cast<const char*>(data), size}), "MISSIONS\\MissionFuzz.tlk");
    // Elapsed time grows by 100000 per step, and the loop stops once TalkStep has emptied the
    // queue.
    for (int64_t elapsed = 0; !g.mission.TalkQueue.empty(); elapsed += 100000) TalkStep(g, 1000, elapsed);
  } catch (const GameError&) {
  }
  // However many lines the file held, the log must fit the screen height's capacity.
  if (static_cast<int>(g.text.MessageLog.size()) > MessageLogCapacity(g.surface().Height())) std::abort();
  rig.Forget();
  return 0;
}
