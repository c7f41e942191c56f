#pragma once
// Texture databases: the files that hold every picture and font of the game, and the image loader
// that turns their records into textures.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/Graphics.h"

namespace orbane {

constexpr uint32_t kSignatureVTDB = 0x42445456;  // "VTDB" read as a little-endian integer
constexpr uint32_t kSignatureAFNX = 0x584E4641;  // "AFNX", the fonts
constexpr uint32_t kMagicAGFX = 0x58464741;      // "AGFX", an image record

// Result codes of a record read and of an image load.
namespace vtd {
constexpr int32_t kOk = 0;
constexpr int32_t kWrongSignature = -1;
constexpr int32_t kUnsupportedFormat = -2;  // image load
// Kept for the table of codes only: the decoder and checksum are built into the game (zlib), so there
// is no separate library whose absence could fail a read.
constexpr int32_t kLibraryMissing = -3;
constexpr int32_t kVersionTooHigh = -4;
constexpr int32_t kNotFound = -5;
constexpr int32_t kAlreadyLoaded = -5;  // image load
constexpr int32_t kHeaderMismatch = -6;
constexpr int32_t kChecksumMismatch = -7;
constexpr int32_t kReadFailed = -8;
constexpr int32_t kHeaderUnreadable = -11;
constexpr int32_t kRecordUnreadable = -11;     // image load
constexpr int32_t kNotAnImage = -12;           // image load
constexpr int32_t kBadImageHeader = -13;       // image load: sizes that make no pattern grid
constexpr int32_t kTextureCreateFailed = -14;  // image load: the surface refused a texture
}  // namespace vtd

// The decoded contents of an image record.
struct AgfPixels {
  int width = 0;
  int height = 0;
  int patternWidth = 0;   // 0 means width
  int patternHeight = 0;  // 0 means height
  int textureCount = 1;
  std::vector<uint32_t> argb;  // textureCount * height * width values, 0xAARRGGBB
};
std::vector<uint8_t> EncodeAgfImage(const AgfPixels& image);
// Parses an image record: vtd::kOk, vtd::kNotAnImage for a wrong magic or size, or
// vtd::kBadImageHeader for sizes that make no pattern grid (out is then left untouched).
int32_t DecodeAgfImage(const std::vector<uint8_t>& record, AgfPixels& out);

// One database file. The game only reads; the data builder writes with VtdWriter.
struct TextureDatabase {
  std::string fileName;  // the game's path, e.g. "GRAPHICS\Objects1.vtd"
  uint32_t signature = kSignatureVTDB;

  // Reads the record by name (cut to 31 characters, compared in capitals) from the file as
  // resolved under paths. Returns vtd::kOk and the decoded bytes, or a negative code with out
  // emptied. Encoding mode 1 is a zlib stream, mode 0 stored bytes; the checksum is zlib's CRC-32
  // of the decoded bytes. Offsets, sizes and modes that do not fit the file give vtd::kReadFailed,
  // and no record decodes to more than 256 MiB.
  int32_t ReadRecord(const GamePaths& paths, std::string_view name, std::vector<uint8_t>& out) const;
};

// Reads and decodes a whole database from memory; used by ReadRecord and by the fuzz target.
int32_t ReadRecordFromMemory(const uint8_t* data, size_t size, uint32_t signature, std::string_view name,
                             std::vector<uint8_t>& out);

// Loads picture name from the database into image, as textures of the given format. On any failure
// the image is left as it was (empty) and no texture stays behind.
int32_t LoadImage(Image& image, const TextureDatabase& db, const GamePaths& paths, DrawSurface& surface, int format,
                  std::string_view name);

// The pictures the interface loads by name at start-up.
struct InterfaceImages {
  Image lives, cLight, kolik;
  std::array<Image, 3> explosion, explosionShadow;
  std::array<Image, 3> bullet, bulletShadow, hole;
  Image sound, music, inertia;
  Image back, arrow;
  Image bramble, orbaneLogo;  // "Bramble1", "bOrbane1"
  Image awards, irisMask;     // "Awards1", "L1"
  Image radar1, radar2, radarRim1, radarRim2;
};

constexpr int kMaxGraphicNumber = 200;

// The world's picture tables: terrain pictures 1..255 and the vehicle pictures by graphics number.
struct VehicleImages {
  std::array<Image, kMaxGraphicNumber + 1> body, shadow, wreck, rotor, rotorShadow;
  std::array<bool, kMaxGraphicNumber + 1> bodyLoaded{}, rotorLoaded{};
};

struct GraphicsDatabases {
  TextureDatabase pristroje{"GRAPHICS\\Pristroje.vtd"};
  TextureDatabase apache{"GRAPHICS\\Apache.vtd"};
  TextureDatabase terrain{"GRAPHICS\\Terrain1.vtd"};
  TextureDatabase explosions{"GRAPHICS\\Explosions.vtd"};
  TextureDatabase misc{"GRAPHICS\\Misc.vtd"};
  TextureDatabase vehicles{"GRAPHICS\\Objects1.vtd"};
};

struct GraphicsState {
  GraphicsDatabases db;
  InterfaceImages ui;
  VehicleImages vehicles;
  std::array<Image, 256> terrain;  // index 1..255
  // The start-up pictures that failed to load, by name, for the debug dump; the game itself shows
  // nothing and draws them as empty.
  std::vector<std::string> missing;
};

void LoadInterfaceImages(GraphicsState& gfx, const GamePaths& paths, DrawSurface& surface);
void ReleaseInterfaceImages(GraphicsState& gfx, DrawSurface& surface);
// Loads the body, shadow and wreck of graphics number n and the rotor pictures of rotor number m
// the first time each is used, searching GRAPHICS\Objects1.vtd, Objects2.vtd, ... in turn.
void LoadVehicleImages(GraphicsState& gfx, const GamePaths& paths, DrawSurface& surface, int n, int m);
// Mission start: forget every vehicle picture.
void ReleaseVehicleImages(GraphicsState& gfx, DrawSurface& surface);

}  // namespace orbane
