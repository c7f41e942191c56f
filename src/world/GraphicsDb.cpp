#include "world/GraphicsDb.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "world/PictureReadAhead.h"

namespace orbane {
namespace {

constexpr size_t kHeaderSize = 64;
constexpr size_t kEntrySize = 64;
constexpr size_t kMaxNameLength = 31;

// The largest picture the game ships is a few MiB decoded. A header that claims far more is damaged
// or hostile, and honouring it would let one bad file take the game's memory.
constexpr uint64_t kMaxDecodedSize = 256ull << 20;
// deflate cannot pack better than about 1032:1, so a record claiming more than that from its
// encoded size cannot be genuine; refusing it before allocating keeps tiny files from asking for
// huge buffers.
constexpr uint64_t kMaxDeflateRatio = 1032;

// Encoding modes (the low byte of the mode field). The data builder writes deflate; stored
// records are accepted too, which keeps hand-made test files simple.
constexpr uint8_t kModeStored = 0;
constexpr uint8_t kModeDeflate = 1;

uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The key a record is looked up by: at most 31 characters, in capitals. Only ASCII letters are
// changed, so the result never depends on the user's locale.
std::string LookupName(std::string_view name) {
  std::string n(name.substr(0, kMaxNameLength));
  std::transform(n.begin(), n.end(), n.begin(), AsciiUpper);
  return n;
}

// Random access to a database's bytes; a read fails unless every byte asked for is there.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t Size() const = 0;
  virtual bool ReadAt(uint64_t offset, uint8_t* dst, size_t count) = 0;

 protected:
  bool InRange(uint64_t offset, size_t count) const { return count <= Size() && offset <= Size() - count; }
};

class MemorySource final : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, uint8_t* dst, size_t count) override {
    if (!InRange(offset, count)) return false;
    if (count > 0) std::memcpy(dst, data_ + offset, count);
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::filesystem::path& file) {
    file_ = std::fopen(file.c_str(), "rb");
    if (!file_) return;
    struct stat st {};
    // A directory opens fine for reading on Linux but yields nothing; only regular files count.
    if (fstat(fileno(file_), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
      std::fclose(file_);
      file_ = nullptr;
      return;
    }
    size_ = static_cast<uint64_t>(st.st_size);
  }
  ~FileSource() override {
    if (file_) std::fclose(file_);
  }
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  uint64_t Size() const override { return size_; }
  bool ReadAt(uint64_t offset, uint8_t* dst, size_t count) override {
    if (!InRange(offset, count)) return false;
    if (count == 0) return true;
    if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(dst, 1, count, file_) == count;
  }

 private:
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
};

struct DirectoryEntry {
  uint8_t nameLength = 0;
  char name[kMaxNameLength] = {};
  uint32_t mode = 0;
  uint32_t offset = 0;
  uint32_t checksum = 0;
  uint32_t storedSize = 0;
  uint32_t decodedSize = 0;
};

DirectoryEntry ParseEntry(const uint8_t* e) {
  DirectoryEntry d;
  d.nameLength = e[0];
  std::memcpy(d.name, e + 1, kMaxNameLength);
  d.mode = Get32(e + 32);
  d.offset = Get32(e + 36);
  d.checksum = Get32(e + 40);
  d.storedSize = Get32(e + 44);
  d.decodedSize = Get32(e + 48);
  return d;
}

// Directory names are compared in capitals. A length byte above 31 is a damaged entry; only the 31
// characters the entry can hold are looked at, so it can never match a longer key.
bool DirectoryNameMatches(const DirectoryEntry& e, const std::string& key) {
  if (e.nameLength != key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i)
    if (AsciiUpper(e.name[i]) != key[i]) return false;
  return true;
}

// The record's own header must carry the key exactly, already in capitals.
bool RecordNameMatches(const DirectoryEntry& e, const std::string& key) {
  return e.nameLength == key.size() && std::memcmp(e.name, key.data(), key.size()) == 0;
}

int32_t Decode(ByteSource& src, const DirectoryEntry& entry, std::vector<uint8_t>& out) {
  if (entry.storedSize < kHeaderSize) return vtd::kReadFailed;
  const uint64_t encodedSize = entry.storedSize - kHeaderSize;
  const uint64_t decodedSize = entry.decodedSize;
  const uint64_t dataOffset = static_cast<uint64_t>(entry.offset) + kHeaderSize;
  if (decodedSize > kMaxDecodedSize) return vtd::kReadFailed;
  if (encodedSize > src.Size() || dataOffset > src.Size() - encodedSize) return vtd::kReadFailed;

  switch (static_cast<uint8_t>(entry.mode & 0xFF)) {
    case kModeStored:
      if (encodedSize != decodedSize) return vtd::kReadFailed;
      out.resize(static_cast<size_t>(decodedSize));
      if (!src.ReadAt(dataOffset, out.data(), out.size())) return vtd::kReadFailed;
      break;
    case kModeDeflate: {
      if (decodedSize > encodedSize * kMaxDeflateRatio + kHeaderSize) return vtd::kReadFailed;
      std::vector<uint8_t> encoded(static_cast<size_t>(encodedSize));
      if (!src.ReadAt(dataOffset, encoded.data(), encoded.size())) return vtd::kReadFailed;
      out.resize(static_cast<size_t>(decodedSize));
      uint8_t spare = 0;  // zlib wants somewhere to write even when nothing is expected
      uLongf produced = static_cast<uLongf>(decodedSize);
      const int rc =
          uncompress(out.empty() ? &spare : out.data(), &produced, encoded.data(), static_cast<uLong>(encoded.size()));
      // A damaged stream fails zlib's own integrity check: that is the same fault as a bad checksum.
      if (rc == Z_DATA_ERROR) return vtd::kChecksumMismatch;
      if (rc != Z_OK || produced != decodedSize) return vtd::kReadFailed;
      break;
    }
    default:
      return vtd::kReadFailed;
  }
  const uint32_t crc = static_cast<uint32_t>(crc32_z(0L, out.data(), out.size()));
  return crc == entry.checksum ? vtd::kOk : vtd::kChecksumMismatch;
}

int32_t ReadRecordFrom(ByteSource& src, uint32_t signature, std::string_view name, std::vector<uint8_t>& out) {
  const std::string key = LookupName(name);

  uint8_t header[kHeaderSize];
  if (!src.ReadAt(0, header, sizeof header)) return vtd::kHeaderUnreadable;
  if (Get32(header) != signature) return vtd::kWrongSignature;
  float version = 0;
  std::memcpy(&version, header + 8, sizeof version);
  if (!(version <= 1.0f)) return vtd::kVersionTooHigh;  // a NaN version is no version we know either
  const int32_t count = static_cast<int32_t>(Get32(header + 12));
  const uint64_t directoryOffset = Get32(header + 16);

  // Entries are read in order and the first match wins; one that lies past the end of the file is
  // a read failure, as it would be for the original one-entry-at-a-time scan.
  const uint64_t available = directoryOffset < src.Size() ? (src.Size() - directoryOffset) / kEntrySize : 0;
  constexpr size_t kBatch = 64;
  uint8_t batch[kBatch * kEntrySize];
  DirectoryEntry found;
  bool haveEntry = false;
  for (uint64_t i = 0; i < static_cast<uint64_t>(std::max<int32_t>(count, 0)) && !haveEntry;) {
    if (i >= available) return vtd::kReadFailed;
    const size_t n = static_cast<size_t>(std::min<uint64_t>({kBatch, static_cast<uint64_t>(count) - i, available - i}));
    if (!src.ReadAt(directoryOffset + i * kEntrySize, batch, n * kEntrySize)) return vtd::kReadFailed;
    for (size_t j = 0; j < n; ++j) {
      DirectoryEntry e = ParseEntry(batch + j * kEntrySize);
      if (DirectoryNameMatches(e, key)) {
        found = e;
        haveEntry = true;
        break;
      }
    }
    i += n;
  }
  if (!haveEntry) return vtd::kNotFound;

  uint8_t recordHeader[kHeaderSize];
  if (!src.ReadAt(found.offset, recordHeader, sizeof recordHeader)) return vtd::kReadFailed;
  const DirectoryEntry record = ParseEntry(recordHeader);
  if (!RecordNameMatches(record, key) || record.mode != found.mode || record.checksum != found.checksum ||
      record.storedSize != found.storedSize || record.decodedSize != found.decodedSize)
    return vtd::kHeaderMismatch;
  return Decode(src, found, out);
}

int32_t Finish(int32_t rc, std::vector<uint8_t>& out) {
  if (rc != vtd::kOk) std::vector<uint8_t>().swap(out);  // a failed read hands back no memory
  return rc;
}

}  // namespace

int32_t ReadRecordFromMemory(const uint8_t* data, size_t size, uint32_t signature, std::string_view name,
                             std::vector<uint8_t>& out) {
  MemorySource src(data, data ? size : 0);
  return Finish(ReadRecordFrom(src, signature, name, out), out);
}

int32_t TextureDatabase::ReadRecord(const GamePaths& paths, std::string_view name, std::vector<uint8_t>& out) const {
  // The file is opened, read and closed for every record: the game reads pictures only at start-up
  // and mission start, and keeping no handle lets the data be replaced between missions.
  FileSource src(paths.Resolve(fileName));
  if (!src.IsOpen()) return Finish(vtd::kReadFailed, out);
  return Finish(ReadRecordFrom(src, signature, name, out), out);
}

int32_t ReadPicture(const TextureDatabase& db, const GamePaths& paths, std::string_view name, AgfPixels& pixels) {
  std::vector<uint8_t> record;
  if (db.ReadRecord(paths, name, record) != vtd::kOk) return vtd::kRecordUnreadable;
  return DecodeAgfImage(record, pixels);
}

int32_t LoadImage(Image& image, const TextureDatabase& db, const GamePaths& paths, DrawSurface& surface, int format,
                  std::string_view name) {
  if (image.loaded) return vtd::kAlreadyLoaded;
  if (!IsSupportedTextureFormat(format)) return vtd::kUnsupportedFormat;
  AgfPixels pixels;
  const int32_t rc = ReadPicture(db, paths, name, pixels);
  if (rc != vtd::kOk) return rc;
  return MakeImage(image, db, surface, format, name, pixels);
}

int32_t MakeImage(Image& image, const TextureDatabase& db, DrawSurface& surface, int format, std::string_view name,
                  const AgfPixels& pixels) {
  if (image.loaded) return vtd::kAlreadyLoaded;
  if (!IsSupportedTextureFormat(format)) return vtd::kUnsupportedFormat;
  const size_t texturePixels = static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height);
  Image made;
  for (int t = 0; t < pixels.textureCount; ++t) {
    // A database's pictures are read together (start-up, a mission start), so they may share textures.
    const TextureId id = surface.CreateTexture(pixels.width, pixels.height, format,
                                               pixels.argb.data() + static_cast<size_t>(t) * texturePixels, db.fileName);
    if (id == 0) {
      surface.ReleaseImage(made);
      return vtd::kTextureCreateFailed;
    }
    made.textures.push_back(id);
  }

  image.textures = std::move(made.textures);
  image.name = std::string(name);
  image.format = format;
  image.width = pixels.width;
  image.height = pixels.height;
  image.patternWidth = pixels.patternWidth;
  image.patternHeight = pixels.patternHeight;
  image.patternsPerRow = pixels.width / pixels.patternWidth;
  image.patternRows = pixels.height / pixels.patternHeight;
  image.patternsPerTexture = image.patternsPerRow * image.patternRows;
  image.patternCount = pixels.textureCount * image.patternsPerTexture;
  image.loaded = true;
  return vtd::kOk;
}

namespace {

struct InterfaceEntry {
  Image* image;
  TextureDatabase* db;
  int format;
  std::string name;
};

// The start-up pictures in the order they are loaded.
std::vector<InterfaceEntry> InterfaceTable(GraphicsState& gfx) {
  InterfaceImages& ui = gfx.ui;
  TextureDatabase* misc = &gfx.db.misc;
  TextureDatabase* instruments = &gfx.db.pristroje;
  std::vector<InterfaceEntry> t = {
      {&ui.lives, misc, kFormatA1R5G5B5, "Lives1"},
      {&ui.cLight, misc, kFormatA8R8G8B8, "CLight"},
      {&ui.kolik, misc, kFormatA4R4G4B4, "Kolik1"},
  };
  for (int k = 1; k <= 3; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    t.push_back({&ui.explosion[i], &gfx.db.explosions, kFormatA4R4G4B4, "Explosion" + std::to_string(k)});
    t.push_back({&ui.explosionShadow[i], &gfx.db.explosions, kFormatA4R4G4B4, "ExplosionShadow" + std::to_string(k)});
  }
  for (int k = 1; k <= 3; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    t.push_back({&ui.bullet[i], misc, kFormatA4R4G4B4, "Bullet" + std::to_string(k)});
    t.push_back({&ui.bulletShadow[i], misc, kFormatA4R4G4B4, "BulletShadow" + std::to_string(k)});
    t.push_back({&ui.hole[i], misc, kFormatA4R4G4B4, "Hole" + std::to_string(k)});
  }
  const std::vector<InterfaceEntry> rest = {
      {&ui.sound, misc, kFormatA4R4G4B4, "Sound1"},
      {&ui.music, misc, kFormatA4R4G4B4, "Music1"},
      {&ui.inertia, misc, kFormatA4R4G4B4, "Inertia1"},
      {&ui.back, instruments, kFormatA4R4G4B4, "Back1"},
      {&ui.arrow, misc, kFormatA4R4G4B4, "Arrow1"},
      {&ui.bramble, misc, kFormatA4R4G4B4, "Bramble1"},
      {&ui.orbaneLogo, misc, kFormatA4R4G4B4, "bOrbane1"},
      {&ui.awards, misc, kFormatA8R8G8B8, "Awards1"},
      {&ui.irisMask, misc, kFormatA8R8G8B8, "L1"},
      {&ui.radar1, instruments, kFormatA4R4G4B4, "Radar1"},
      {&ui.radar2, instruments, kFormatA4R4G4B4, "Radar2"},
      {&ui.radarRim1, instruments, kFormatA4R4G4B4, "RadarRim1"},
      {&ui.radarRim2, instruments, kFormatA4R4G4B4, "RadarRim2"},
  };
  t.insert(t.end(), rest.begin(), rest.end());
  return t;
}

const char* const kFirstVehicleDatabase = "GRAPHICS\\Objects1.vtd";

// Takes the picture from the lowest-numbered vehicle database that holds it. The numbered files must
// be consecutive: the first missing one ends the search.
void SearchVehicleDatabases(GraphicsState& gfx, const GamePaths& paths, DrawSurface& surface, Image& image,
                            const std::string& name) {
  TextureDatabase& db = gfx.db.vehicles;
  for (int k = 1;; ++k) {
    db.fileName = "GRAPHICS\\Objects" + std::to_string(k) + ".vtd";
    if (!paths.Exists(db.fileName)) break;
    if (LoadImage(image, db, paths, surface, kFormatA8R8G8B8, name) == vtd::kOk) break;
  }
  db.fileName = kFirstVehicleDatabase;
}

bool ValidGraphicNumber(int n) { return n >= 0 && n <= kMaxGraphicNumber; }

}  // namespace

DecodedPictures ReadInterfacePictures(const GamePaths& paths) {
  GraphicsState names;
  DecodedPictures out;
  for (const InterfaceEntry& e : InterfaceTable(names)) {
    DecodedPicture& p = out.pictures.emplace_back();
    p.database = e.db->fileName;
    p.name = e.name;
    p.result = ReadPicture(*e.db, paths, e.name, p.pixels);
  }
  return out;
}

void LoadInterfaceImages(GraphicsState& gfx, const GamePaths& paths, DrawSurface& surface,
                         const DecodedPictures* decoded) {
  gfx.missing.clear();
  size_t index = 0;
  for (InterfaceEntry& e : InterfaceTable(gfx)) {
    surface.ReleaseImage(*e.image);  // loading into a loaded image would fail; start from empty
    const DecodedPicture* ready = decoded && index < decoded->pictures.size() ? &decoded->pictures[index] : nullptr;
    ++index;
    int32_t code = ready && ready->result == vtd::kOk && ready->database == e.db->fileName && ready->name == e.name
                       ? MakeImage(*e.image, *e.db, surface, e.format, e.name, ready->pixels)
                       : LoadImage(*e.image, *e.db, paths, surface, e.format, e.name);
    if (code == vtd::kOk) continue;
    // The image loader reports every unreadable record as one code; the database says which.
    if (code == vtd::kRecordUnreadable) {
      std::vector<uint8_t> ignored;
      code = e.db->ReadRecord(paths, e.name, ignored);
    }
    gfx.missing.push_back(std::string(e.name) + " (" + e.db->fileName + ": " + std::to_string(code) + ")");
  }
}

void LoadInterfaceImages(GraphicsState& gfx, const GamePaths& paths, DrawSurface& surface) {
  LoadInterfaceImages(gfx, paths, surface, nullptr);
}

void ReleaseInterfaceImages(GraphicsState& gfx, DrawSurface& surface) {
  for (InterfaceEntry& e : InterfaceTable(gfx)) surface.ReleaseImage(*e.image);
}

void LoadVehicleImages(GraphicsState& gfx, const GamePaths& paths, DrawSurface& surface, int n, int m) {
  VehicleImages& v = gfx.vehicles;
  if (ValidGraphicNumber(n) && !v.bodyLoaded[static_cast<size_t>(n)]) {
    const size_t i = static_cast<size_t>(n);
    v.bodyLoaded[i] = true;
    surface.ReleaseImage(v.body[i]);
    surface.ReleaseImage(v.shadow[i]);
    surface.ReleaseImage(v.wreck[i]);
    const std::string number = std::to_string(n);
    SearchVehicleDatabases(gfx, paths, surface, v.body[i], "Vehicle" + number);
    SearchVehicleDatabases(gfx, paths, surface, v.shadow[i], "VehicleShadow" + number);
    SearchVehicleDatabases(gfx, paths, surface, v.wreck[i], "Trosky" + number);
  }
  if (ValidGraphicNumber(m) && !v.rotorLoaded[static_cast<size_t>(m)]) {
    const size_t i = static_cast<size_t>(m);
    v.rotorLoaded[i] = true;
    surface.ReleaseImage(v.rotor[i]);
    surface.ReleaseImage(v.rotorShadow[i]);
    const std::string number = std::to_string(m);
    SearchVehicleDatabases(gfx, paths, surface, v.rotor[i], "Rotor" + number);
    SearchVehicleDatabases(gfx, paths, surface, v.rotorShadow[i], "RotorShadow" + number);
  }
}

void ReleaseVehicleImages(GraphicsState& gfx, DrawSurface& surface) {
  VehicleImages& v = gfx.vehicles;
  v.bodyLoaded.fill(false);
  v.rotorLoaded.fill(false);
  for (auto* table : {&v.body, &v.shadow, &v.wreck, &v.rotor, &v.rotorShadow})
    for (Image& image : *table) surface.ReleaseImage(image);
}

}  // namespace orbane
