/*
 * Collects named records in memory and packs them into one texture database image: a 64-byte file
 * header, then each record as a 64-byte entry followed by its zlib-compressed bytes, then a
 * directory that repeats every entry. AddRecord only keeps the uncompressed bytes; compression,
 * checksums and offsets are all worked out in Build, so records can be added or replaced in any
 * order before it. WriteFile hands Build's result to WriteDataFile.
 */
#include "databuild/VtdWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "databuild/DataFiles.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace orbane {
namespace {

// Encoding mode 1: the record's data is one zlib stream; the checksum is zlib's CRC-32.
constexpr uint32_t kModeDeflate = 1;

void Put32(uint8_t* p, uint32_t v) {
  // Little-endian: 0x01020304 is written as the bytes 04 03 02 01.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string StoredName(std::string_view name) {
  // At most 31 characters, so the length byte and the name together fit in an entry's first 32
  // bytes.
  std::string n(name.substr(0, 31));
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return n;
}

void PutEntry(uint8_t* e, const std::string& name, uint32_t offset, uint32_t crc, uint32_t stored, uint32_t decoded) {
  std::memset(e, 0, 64);
  e[0] = static_cast<uint8_t>(name.size());
  std::memcpy(e + 1, name.data(), name.size());
  Put32(e + 32, kModeDeflate);
  Put32(e + 36, offset);
  Put32(e + 40, crc);
  Put32(e + 44, stored);
  Put32(e + 48, decoded);
}

}  // namespace

void VtdWriter::AddRecord(std::string_view name, const std::vector<uint8_t>& decoded) {
  std::string stored = StoredName(name);
  // Matching is on the stored form, so "rock" and "ROCK" are one record, and a replacement keeps
  // the first one's place in the file.
  for (auto& e : entries_) {
    if (e.name == stored) {
      e.decoded = decoded;
      return;
    }
  }
  entries_.push_back({stored, decoded});
}

std::vector<uint8_t> VtdWriter::Build() const {
  std::vector<uint8_t> out(64, 0);
  // The header holds the signature, two floats of 1.0, the record count and, at byte 16, the
  // directory's offset, which is filled in after the records.
  Put32(out.data(), signature_);
  const float one = 1.0f;
  std::memcpy(out.data() + 4, &one, 4);
  std::memcpy(out.data() + 8, &one, 4);
  Put32(out.data() + 12, static_cast<uint32_t>(entries_.size()));

  std::vector<uint8_t> directory(entries_.size() * 64);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    uLongf bound = compressBound(static_cast<uLong>(e.decoded.size()));
    std::vector<uint8_t> packed(bound);
    if (compress2(packed.data(), &bound, e.decoded.data(), static_cast<uLong>(e.decoded.size()), 9) != Z_OK)
      throw GameError("cannot compress record " + e.name);
    packed.resize(bound);
    const uint32_t crc = static_cast<uint32_t>(crc32(0L, e.decoded.data(), static_cast<uInt>(e.decoded.size())));
    const uint32_t offset = static_cast<uint32_t>(out.size());
    // The stored size counts the 64-byte entry too: the first record sits at 64 and, if it packs
    // to 100 bytes, stores 164, so the next record starts at 228.
    const uint32_t stored = static_cast<uint32_t>(64 + packed.size());
    uint8_t header[64];
    PutEntry(header, e.name, offset, crc, stored, static_cast<uint32_t>(e.decoded.size()));
    out.insert(out.end(), header, header + 64);
    out.insert(out.end(), packed.begin(), packed.end());
    // The directory repeats each entry byte for byte as it stands before its data.
    std::memcpy(directory.data() + i * 64, header, 64);
  }
  Put32(out.data() + 16, static_cast<uint32_t>(out.size()));
  out.insert(out.end(), directory.begin(), directory.end());
  return out;
}

void VtdWriter::WriteFile(const std::filesystem::path& file) const { WriteDataFile(file, Build()); }

}  // namespace orbane
