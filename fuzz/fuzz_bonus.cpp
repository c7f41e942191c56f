// A packed bonus file (.ecr) unpacked as a won mission unpacks it, and packed again.
#include "FuzzSupport.h"
#include "platform/Errors.h"
#include "shell/Rewards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  const std::string_view name = MissionBonus(8);
  fuzz::PutFile("DATA\\Bonus\\" + std::string(name) + ".ecr", data, size);
  const GamePaths paths(fuzz::Scratch());
  const std::filesystem::path unpacked = paths.Resolve("Bonus\\" + std::string(name) + ".avs");
  std::error_code ec;
  std::filesystem::remove(unpacked, ec);
  try {
    if (UnlockBonus(paths, name, true)) {
      std::vector<uint8_t> bytes = ReadBinaryFile(unpacked);
      ScrambleBonus(bytes);
      if (bytes != fuzz::Bytes(data, size)) std::abort();
    }
  } catch (const GameError&) {
  }
  return 0;
}
