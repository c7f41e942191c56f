// The headless runner's input script. What parses must write back line for line and parse again to
// the same actions, and must play through the scripted devices.
#include <set>
#include <string>

#include "platform/Errors.h"
#include "platform/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  std::vector<ScheduledAction> actions;
  try {
    actions = ParseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  } catch (const GameError&) {
    return 0;
  }
  std::string text;
  for (const ScheduledAction& a : actions) text += FormatScriptLine(a) + "\n";
  if (ParseInputScript(text, "again.txt") != actions) std::abort();
  ScriptedInput input(actions);
  std::vector<InputEvent> events;
  InputState state;
  std::set<uint64_t> frames;
  for (const ScheduledAction& a : actions) frames.insert(a.frame);
  for (uint64_t frame : frames) {
    input.BeginFrame(frame);
    input.PumpEvents(events);
    input.Poll(state);
    events.clear();
  }
  return 0;
}
