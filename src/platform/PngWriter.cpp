#include "platform/PngWriter.h"

#include <png.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

namespace orbane {

bool WritePng(const std::string& path, int width, int height, const uint32_t* argb) {
  if (width <= 0 || height <= 0 || argb == nullptr) return false;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  bool opaque = true;
  for (size_t i = 0; i < count && opaque; ++i) opaque = (argb[i] >> 24) == 0xFF;

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);

  // Screenshots are opaque: pack them to RGB so the file carries no useless channel.
  std::vector<uint8_t> rgb;
  const void* buffer = argb;
  if (opaque) {
    rgb.resize(count * 3);
    for (size_t i = 0; i < count; ++i) {
      rgb[i * 3] = static_cast<uint8_t>(argb[i] >> 16);
      rgb[i * 3 + 1] = static_cast<uint8_t>(argb[i] >> 8);
      rgb[i * 3 + 2] = static_cast<uint8_t>(argb[i]);
    }
    image.format = PNG_FORMAT_RGB;
    buffer = rgb.data();
  } else {
    // The bytes of a 0xAARRGGBB value as they lie in memory.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  }
  if (!png_image_write_to_file(&image, path.c_str(), 0, buffer, 0, nullptr)) {
    png_image_free(&image);
    std::remove(path.c_str());  // no half-written screenshot left behind
    return false;
  }
  return true;
}

}  // namespace orbane
