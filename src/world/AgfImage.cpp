/*
 * Converts AgfPixels to and from a little-endian byte record. The record starts with a 24-byte
 * header of six 32-bit words: the magic value, width, height, pattern width, pattern height and
 * texture count. One 32-bit ARGB word follows for each pixel of every texture.
 */
#include <cstring>

#include "world/GraphicsDb.h"

namespace orbane {
namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  // Writes the low byte first.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::vector<uint8_t> EncodeAgfImage(const AgfPixels& image) {
  std::vector<uint8_t> out;
  out.reserve(24 + image.argb.size() * 4);
  Put32(out, kMagicAGFX);
  Put32(out, static_cast<uint32_t>(image.width));
  Put32(out, static_cast<uint32_t>(image.height));
  Put32(out, static_cast<uint32_t>(image.patternWidth));
  Put32(out, static_cast<uint32_t>(image.patternHeight));
  Put32(out, static_cast<uint32_t>(image.textureCount));
  for (uint32_t p : image.argb) Put32(out, p);
  return out;
}

int32_t DecodeAgfImage(const std::vector<uint8_t>& record, AgfPixels& out) {
  if (record.size() < 24 || Get32(record.data()) != kMagicAGFX) return vtd::kNotAnImage;
  const uint8_t* p = record.data();
  const int32_t w = static_cast<int32_t>(Get32(p + 4)), h = static_cast<int32_t>(Get32(p + 8));
  int32_t pw = static_cast<int32_t>(Get32(p + 12)), ph = static_cast<int32_t>(Get32(p + 16));
  const int32_t t = static_cast<int32_t>(Get32(p + 20));
  // Rejects non-positive sizes, a count below 1 and patterns larger than the image.
  if (t < 1 || w < 1 || h < 1 || pw < 0 || ph < 0 || w < pw || h < ph) return vtd::kBadImageHeader;
  // A pattern size of 0 stands for the whole image.
  if (pw == 0) pw = w;
  if (ph == 0) ph = h;
  const uint64_t pixels = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * static_cast<uint64_t>(t);
  // Comparing against the number of words available avoids multiplying by 4. For example, a 2 × 2
  // image with one texture needs 16 bytes after the header.
  if (pixels > (record.size() - 24) / 4) return vtd::kNotAnImage;
  out.width = w;
  out.height = h;
  out.patternWidth = pw;
  out.patternHeight = ph;
  out.textureCount = t;
  out.argb.resize(static_cast<size_t>(pixels));
  std::memcpy(out.argb.data(), p + 24, static_cast<size_t>(pixels) * 4);  // the file is little-endian, as we are
  return vtd::kOk;
}

}  // namespace orbane
