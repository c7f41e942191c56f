#pragma once
// A throw-away launcher directory for the tests, and small picture helpers.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orbane::testing {

class TempLauncherDir {
 public:
  TempLauncherDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "selector-test-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    root_ = std::filesystem::canonical(tmpl);
  }
  ~TempLauncherDir() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempLauncherDir(const TempLauncherDir&) = delete;
  TempLauncherDir& operator=(const TempLauncherDir&) = delete;

  const std::filesystem::path& Root() const { return root_; }

  std::filesystem::path Write(const std::string& relative, const std::string& bytes, bool executable = false) const {
    const std::filesystem::path p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    if (executable) chmod(p.c_str(), 0755);
    return p;
  }

  // Launcher/Launcher.ini from lines, written with CR LF as the data builder does.
  void WriteConfig(const std::vector<std::string>& lines) const {
    std::string all;
    for (const std::string& l : lines) all += l + "\r\n";
    Write("Launcher/Launcher.ini", all);
  }

 private:
  std::filesystem::path root_;
};

// A baseline JPEG of one flat colour.
std::vector<uint8_t> FlatJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b);

// Reads a PNG as 0xAARRGGBB pixels; false when it cannot.
bool ReadPngFile(const std::filesystem::path& file, int& width, int& height, std::vector<uint32_t>& argb);

}  // namespace orbane::testing
