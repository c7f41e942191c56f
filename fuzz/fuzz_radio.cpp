// A radio station file (.erd) as a mission start loads it, then spoken on its band, in random
// order (the first byte's low bit) or in file order.
#include "FuzzSupport.h"
#include "audio/Radio.h"
#include "platform/Errors.h"
#include "platform/TextLines.h"
#include "shell/FileContents.h"
#include "shell/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  if (size < 1) return 0;
  fuzz::ScratchGame& rig = fuzz::TheGame();
  Game& g = rig.g();
  // Mission 1 has the random station rb1 on band 5; mission 10 the in-order station rw4 on band 0;
  // the other stations of both missions are present and silent.
  const bool random = data[0] & 1;
  g.mission.MissionNumber = random ? 1 : 10;
  for (RadioBand& band : g.radio.bands) band = RadioBand{};
  LoadStationLines(g, random ? 5 : 0, random ? kStationRandom : kStationInOrder,
                   SplitTextLines({reinterpret_cast<const char*>(data) + 1, size - 1}));
  try {
    g.radio.RadioOn = true;
    g.radio.Band = random ? 5 : 0;
    for (int i = 0; i < 50; ++i) {
      g.shell.FrameTick += 10000;
      RadioFrame(g);
      if (RadioDisplay(g) == nullptr) std::abort();
    }
  } catch (const GameError&) {
  }
  if (static_cast<int>(g.text.MessageLog.size()) > MessageLogCapacity(g.surface().Height())) std::abort();
  g.radio.RadioOn = false;
  rig.Forget();
  return 0;
}
