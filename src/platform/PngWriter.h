#pragma once
// Screenshots: a picture of 0xAARRGGBB pixels written as a PNG file.
#include <cstdint>
#include <string>

namespace orbane {

// Writes width x height pixels, row by row from the top. A picture that is opaque everywhere is
// stored without an alpha channel. False when the file cannot be written or the size is empty.
bool WritePng(const std::string& path, int width, int height, const uint32_t* argb);

}  // namespace orbane
