#pragma once
// A small independent reader of the database files the builder writes, so the tests check the bytes
// on disk rather than the writer's own idea of them.
#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "world/GraphicsDb.h"

namespace orbane::testing {

inline uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

struct TestDb {
  uint32_t signature = 0;
  std::map<std::string, std::vector<uint8_t>> records;  // by stored name
  std::string error;  // empty when the whole file was consistent
};

inline TestDb ReadTestDb(const std::filesystem::path& file) {
  TestDb db;
  const std::vector<uint8_t> bytes = ReadBinaryFile(file);
  if (bytes.size() < 64) {
    db.error = "short header";
    return db;
  }
  db.signature = Le32(bytes.data());
  const uint32_t n = Le32(bytes.data() + 12), dir = Le32(bytes.data() + 16);
  if (dir + 64ull * n > bytes.size()) {
    db.error = "directory outside the file";
    return db;
  }
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* e = bytes.data() + dir + 64 * i;
    const std::string name(reinterpret_cast<const char*>(e + 1), std::min<size_t>(e[0], 31));
    const uint32_t offset = Le32(e + 36), crc = Le32(e + 40), stored = Le32(e + 44), decoded = Le32(e + 48);
    if (offset + static_cast<uint64_t>(stored) > bytes.size() || stored < 64 ||
        std::memcmp(bytes.data() + offset, e, 64) != 0) {
      db.error = "record " + name + " does not match its directory entry";
      return db;
    }
    std::vector<uint8_t> out(decoded);
    uLongf len = decoded;
    if (uncompress(out.data(), &len, bytes.data() + offset + 64, stored - 64) != Z_OK || len != decoded ||
        static_cast<uint32_t>(crc32(0L, out.data(), static_cast<uInt>(len))) != crc) {
      db.error = "record " + name + " does not decode";
      return db;
    }
    db.records[name] = std::move(out);
  }
  return db;
}

}  // namespace orbane::testing
