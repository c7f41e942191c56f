#pragma once
// Writes texture database files in the format the game reads (see world/GraphicsDb.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "world/GraphicsDb.h"

namespace orbane {

class VtdWriter {
 public:
  explicit VtdWriter(uint32_t signature = kSignatureVTDB) : signature_(signature) {}

  // Names are stored in capitals and cut to 31 characters; a second record of the same name
  // replaces the first.
  void AddRecord(std::string_view name, const std::vector<uint8_t>& decoded);
  void AddImage(std::string_view name, const AgfPixels& image) { AddRecord(name, EncodeAgfImage(image)); }

  std::vector<uint8_t> Build() const;
  // Throws GameError when the file cannot be written.
  void WriteFile(const std::filesystem::path& file) const;

 private:
  struct Entry {
    std::string name;
    std::vector<uint8_t> decoded;
  };
  uint32_t signature_;
  std::vector<Entry> entries_;
};

}  // namespace orbane
