/*
 * Builds test pictures with libjpeg and reads screenshots with libpng's simplified API. FlatJpeg
 * compresses one solid colour into memory and returns the bytes. ReadPngFile decodes a PNG file
 * into packed 32-bit pixels for pixel checks.
 */
#include "launcher/LauncherTestSupport.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstring>

namespace orbane::testing {

std::vector<uint8_t> FlatJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  // The default error handler exits the process, which is acceptable for a fixed, valid input.
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // jpeg_mem_dest allocates and grows the output buffer with malloc and sets size when compression
  // finishes, which is why the buffer is released with free after copying.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // One row of the colour is built once and written for every scanline.
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int x = 0; x < width; ++x) {
    row[static_cast<size_t>(x) * 3] = r;
    row[static_cast<size_t>(x) * 3 + 1] = g;
    row[static_cast<size_t>(x) * 3 + 2] = b;
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

bool ReadPngFile(const std::filesystem::path& file, int& width, int& height, std::vector<uint32_t>& argb) {
  png_image image;
  // The simplified API needs a zeroed png_image with its version set before reading.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // bytes B, G, R, A: 0xAARRGGBB words on a little-endian machine
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  // BGRA is four bytes per pixel, so one uint32_t per pixel fits; the stride of 0 in the finish
  // call means rows packed at the image width.
  argb.assign(static_cast<size_t>(width) * height, 0);
  if (!png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace orbane::testing
