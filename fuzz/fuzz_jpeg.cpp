// The launcher's JPEG picture as the launcher decodes it: a picture it accepts holds exactly its
// pixels; one it refuses says why and leaves nothing.
#include <cstdlib>

#include "launcher/ImageFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  RgbPicture picture;
  std::string error;
  if (DecodeJpeg(std::vector<uint8_t>(data, data + size), picture, error)) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3)
      std::abort();
  } else if (error.empty() || !picture.rgb.empty()) {
    std::abort();
  }
  return 0;
}
