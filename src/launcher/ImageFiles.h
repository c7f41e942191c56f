#pragma once
// Reading the launcher's JPEG picture and writing screenshots as PNG.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orbane {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
};

// Decodes a JPEG file (greyscale or colour). False, with `error` set, when the file cannot be
// read or is not a JPEG the decoder accepts; `out` is then left empty.
bool DecodeJpegFile(const std::filesystem::path& file, RgbPicture& out, std::string& error);
bool DecodeJpeg(const std::vector<uint8_t>& bytes, RgbPicture& out, std::string& error);

// Writes 0xAARRGGBB pixels as an 8-bit RGB PNG. False, with `error` set, on failure.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint32_t>& argb,
              std::string& error);

}  // namespace orbane
