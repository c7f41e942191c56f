// A packed bonus file (.ecr) unpacked as a won mission unpacks it, and packed again.
#include <cstdlib>

#include "shell/FileContents.h"
#include "shell/Rewards.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  const std::vector<uint8_t> packed(data, data + size);
  std::vector<uint8_t> bytes = packed;
  if (!ConvertBonus(bytes)) {
    if (size < kBonusSizeLimit || bytes != packed) std::abort();
    return 0;
  }
  if (size >= kBonusSizeLimit || !ConvertBonus(bytes) || bytes != packed) std::abort();
  return 0;
}
