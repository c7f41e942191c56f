#include "launcher/ImageFiles.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace orbane {

namespace {

// The libraries report fatal errors through longjmp; only plain C data lives between the setjmp
// and the library calls that may jump, so no destructor is ever skipped.
struct JpegErrorTrap {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* trap = reinterpret_cast<JpegErrorTrap*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, trap->message);
  longjmp(trap->jump, 1);
}

void JpegSilence(j_common_ptr, int) {}

constexpr uint64_t kMaxJpegPixels = 16u * 1024 * 1024;

// Returns nullptr on success, else the decoder's message (owned by trap).
const char* DecodeInto(const uint8_t* data, size_t size, JpegErrorTrap& trap, jpeg_decompress_struct& cinfo,
                       std::vector<uint8_t>& rgb, int& width, int& height) {
  cinfo.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = JpegErrorExit;
  trap.mgr.emit_message = JpegSilence;
  if (setjmp(trap.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return trap.message;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  // The header alone decides the size; a made-up one must not ask for gigabytes. The launcher's
  // picture fills a window of a few hundred pixels. Asked before the decoder starts: a picture in
  // several scans has the decoder set aside the whole picture's coefficients at its start.
  if (static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height > kMaxJpegPixels) {
    std::snprintf(trap.message, sizeof trap.message, "picture of %u x %u pixels is too large", cinfo.image_width,
                  cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return trap.message;
  }
  jpeg_start_decompress(&cinfo);
  width = static_cast<int>(cinfo.output_width);
  height = static_cast<int>(cinfo.output_height);
  rgb.resize(static_cast<size_t>(width) * height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.output_scanline) * width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return nullptr;
}

}  // namespace

bool DecodeJpeg(const std::vector<uint8_t>& bytes, RgbPicture& out, std::string& error) {
  out = RgbPicture{};
  if (bytes.empty()) {
    error = "empty file";
    return false;
  }
  JpegErrorTrap trap{};
  jpeg_decompress_struct cinfo{};
  std::vector<uint8_t> rgb;
  int width = 0;
  int height = 0;
  if (const char* message = DecodeInto(bytes.data(), bytes.size(), trap, cinfo, rgb, width, height)) {
    error = message;
    return false;
  }
  out.width = width;
  out.height = height;
  out.rgb = std::move(rgb);
  return true;
}

bool DecodeJpegFile(const std::filesystem::path& file, RgbPicture& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    out = RgbPicture{};
    error = "cannot open " + file.string();
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeJpeg(bytes, out, error);
}

}  // namespace orbane
