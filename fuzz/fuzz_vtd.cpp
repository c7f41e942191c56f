// Feeds arbitrary bytes to the texture database reader as a whole file and decodes what it returns
// as an image record.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/GraphicsDb.h"

namespace {

void TryName(const uint8_t* data, size_t size, uint32_t signature, std::string_view name) {
  std::vector<uint8_t> record;
  if (orbane::ReadRecordFromMemory(data, size, signature, name, record) != orbane::vtd::kOk) return;
  orbane::AgfPixels pixels;
  if (orbane::DecodeAgfImage(record, pixels) != orbane::vtd::kOk) return;
  // A decoded image must describe exactly the pixels it holds and a usable pattern grid.
  const size_t expected = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) *
                          static_cast<size_t>(pixels.textureCount);
  if (pixels.argb.size() != expected || pixels.patternWidth < 1 || pixels.patternHeight < 1 ||
      pixels.patternWidth > pixels.width || pixels.patternHeight > pixels.height)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (uint32_t signature : {orbane::kSignatureVTDB, orbane::kSignatureAFNX}) {
    TryName(data, size, signature, "Img");
    TryName(data, size, signature, "vehicle12");
    // Whatever the first directory entry calls itself, so that the fuzzer need not guess names.
    if (size >= 20) {
      const uint32_t dir = static_cast<uint32_t>(data[16]) | (static_cast<uint32_t>(data[17]) << 8) |
                           (static_cast<uint32_t>(data[18]) << 16) | (static_cast<uint32_t>(data[19]) << 24);
      if (dir < size && size - dir >= 32) {
        const size_t len = std::min<size_t>(data[dir], 31);
        TryName(data, size, signature, std::string(reinterpret_cast<const char*>(data) + dir + 1, len));
      }
    }
  }
  return 0;
}
