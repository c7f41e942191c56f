// A radio station file (.erd) as a mission start loads it, then spoken on its band, in random
// order (the first byte's low bit) or in file order.
#include "FuzzSupport.h"
#include "audio/Radio.h"
#include "platform/Errors.h"
#include "shell/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  if (size < 1) return 0;
  fuzz::ScratchGame& rig = fuzz::TheGame();
  Game& g = rig.g();
  // The other stations of both missions, present and silent.
  static const bool others = [] {
    for (const char* name : {"DATA\\rb1.erd", "DATA\\rw4.erd", "DATA\\rst.erd", "DATA\\rbc.erd", "DATA\\rks.erd"})
      fuzz::PutText(name, "");
    return true;
  }();
  (void)others;
  // Mission 1 has the random station rb1 on band 5; mission 10 the in-order station rw4 on band 0.
  const bool random = data[0] & 1;
  fuzz::PutFile(random ? "DATA\\rb1.erd" : "DATA\\rw4.erd", data + 1, size - 1);
  g.mission.MissionNumber = random ? 1 : 10;
  try {
    LoadRadioStations(g);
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
