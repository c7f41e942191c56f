#pragma once
// Reading the launcher's JPEG picture.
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

}  // namespace orbane
