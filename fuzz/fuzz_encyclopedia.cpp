// An encyclopedia source (.eht) exported into its page as a won mission exports them. The first
// byte picks the source and the mission.
#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "shell/Rewards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  if (size < 1) return 0;
  static const bool others = [] {
    for (std::string_view t : kEncyclopediaTopics)
      for (std::string_view l : kEncyclopediaLanguages)
        fuzz::PutText("DATA\\EData\\" + std::string(t) + " " + std::string(l) + ".eht", "Title\r\nEntry\r\n");
    return true;
  }();
  (void)others;
  const size_t topic = data[0] % kEncyclopediaTopics.size();
  const size_t language = data[0] / 4 % kEncyclopediaLanguages.size();
  const int mission = data[0] / 8 % 40 - 1;
  const std::string base = std::string(kEncyclopediaTopics[topic]) + " " + std::string(kEncyclopediaLanguages[language]);
  fuzz::PutFile("DATA\\EData\\" + base + ".eht", data + 1, size - 1);
  const GamePaths paths(fuzz::Scratch());
  try {
    ExportEncyclopedia(paths, mission);
    const std::vector<std::string> page = ReadTextLines(paths.Resolve("HTML\\" + base + ".htm"));
    if (page.empty() || page.size() > static_cast<size_t>(EncyclopediaEntries(topic, mission)) + 2) std::abort();
  } catch (const GameError&) {
  }
  return 0;
}
