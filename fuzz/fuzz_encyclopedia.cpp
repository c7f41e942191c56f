// An encyclopedia source (.eht) exported into its page as a won mission exports them. The first
// byte picks the topic and the mission.
#include <cstdlib>

#include "platform/Files.h"
#include "platform/TextLines.h"
#include "shell/Rewards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  if (size < 1) return 0;
  const size_t topic = data[0] % kEncyclopediaTopics.size();
  const int mission = data[0] / 8 % 40 - 1;
  const int entries = EncyclopediaEntries(topic, mission);
  const std::vector<std::string> page =
      EncyclopediaPage(SplitTextLines({reinterpret_cast<const char*>(data) + 1, size - 1}), entries);
  if (page.empty() || page.size() > static_cast<size_t>(entries) + 2) std::abort();
  // The page as written reads back line for line.
  if (SplitTextLines(JoinTextLines(page)) != page) std::abort();
  return 0;
}
