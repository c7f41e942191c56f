/*
 * Tests the texture-database reader and the image loaders. Databases are either written with
 * VtdWriter into a per-test temporary GRAPHICS folder, or built and damaged as raw bytes in
 * memory. The helpers address the container by fixed offsets: signature at 0, float version at 8,
 * record count at 12 and directory offset at 16. Directory entries and record headers are 64 bytes
 * each, holding name length at 0, name at 1, mode at 32, header offset at 36, CRC at 40, stored
 * size at 44 and decoded size at 48. CaptureBackend records every texture created and destroyed,
 * so tests can check loading order, formats and cleanup.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>

#include "databuild/VtdWriter.h"
#include "platform/Files.h"
#include "world/GraphicsDb.h"
#include "world/PictureReadAhead.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

// Writes v little-endian, lowest byte first: 0x11223344 becomes 44 33 22 11 starting at b[at]; the
// caller must have sized b past at + 3.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v = 0;
  // Reads the same little-endian order back, starting from the most significant byte at at + 3 and
  // shifting each lower byte in.
  for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
  return v;
}

// T textures of W x H whose pixels tell texture, row and column apart.
AgfPixels MakePicture(int w, int h, int pw = 0, int ph = 0, int t = 1) {
  AgfPixels p{w, h, pw, ph, t, {}};
  for (int k = 0; k < t; ++k)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        p.argb.push_back(0xFF000000u | static_cast<uint32_t>(k << 20) | static_cast<uint32_t>(y << 10) |
                         static_cast<uint32_t>(x));
  return p;
}

// Records what the loader asks of the screen, and can refuse the n-th texture.
class CaptureBackend final : public RenderBackend {
 public:
  // One entry per accepted CreateTexture call; only the first pixel is kept, which is enough to
  // tell which block of pixels a texture received.
  struct Made {
    int width, height, format;
    uint32_t firstPixel;
  };
  std::vector<Made> made;
  int destroyed = 0;
  // Compared with the number of textures already made, so -1 never matches and 2 lets two
  // creations succeed, then refuses the third.
  int failAt = -1;

  bool Open(int, int, int) override { return true; }
  TextureId CreateTexture(int w, int h, int format, const uint32_t* argb) override {
    // A refused call returns 0 and is not recorded, so made.size() counts only successful
    // textures.
    if (static_cast<int>(made.size()) == failAt) return 0;
    made.push_back({w, h, format, argb[0]});
    // Ids are 1-based positions in made, which keeps 0 free to mean failure.
    return static_cast<TextureId>(made.size());
  }
  void DestroyTexture(TextureId) override { ++destroyed; }
  void BeginScene() override {}
  void Clear(Color) override {}
  void DrawTriangles(TextureId, const Vertex*, size_t, uint32_t, bool) override {}
  void DrawLines(const Point*, size_t, Color, uint32_t) override {}
  void DrawPoints(const Point*, size_t, Color, uint32_t) override {}
  void EndScene() override {}
  void Present() override {}
  bool ReadLastFrame(int&, int&, std::vector<uint32_t>&) override { return false; }
};

class GraphicsDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep concurrent runs and different tests in separate
    // folders.
    root_ = fs::temp_directory_path() / ("orbane-gfxdb-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run with the same name before recreating GRAPHICS.
    fs::remove_all(root_);
    fs::create_directories(root_ / "GRAPHICS");
    paths_ = GamePaths(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Database names such as GRAPHICS\Misc.vtd used by the tests are resolved under root_ through
  // paths_, so every file goes into root_/GRAPHICS.
  void Write(const std::string& file, const VtdWriter& w) { w.WriteFile(root_ / "GRAPHICS" / file); }

  fs::path root_;
  GamePaths paths_;
  CaptureBackend backend_;
  // Declared after backend_, so the backend is constructed first and outlives the surface that
  // refers to it.
  DrawSurface surface_{backend_};
};

// A writer-built database with two records; the tests below damage it byte by byte.
std::vector<uint8_t> TwoRecordDb() {
  VtdWriter w;
  // Record 0 is a 300-byte filler and record 1 is the image "Img", which the damage cases target
  // by index 1.
  w.AddRecord("First", std::vector<uint8_t>(300, 7));
  w.AddImage("Img", MakePicture(8, 4));
  return w.Build();
}
// Directory entries follow one another, 64 bytes apart, from the offset stored at field 16.
size_t DirEntry(const std::vector<uint8_t>& db, size_t i) { return Get32(db, 16) + 64 * i; }
// Field 36 of a directory entry gives the file offset of that record's own 64-byte header.
size_t RecordHeader(const std::vector<uint8_t>& db, size_t i) { return Get32(db, DirEntry(db, i) + 36); }

// A database of stored (mode 0) records laid out by hand, for what the writer never produces.
struct RawRecord {
  std::string name;  // written as given, into both the directory and the record header
  std::vector<uint8_t> data;
};
// Layout: a 64-byte file header, then for each record its 64-byte header followed by its raw data,
// then a copy of all headers as the directory. With one 4-byte record, the record header is at 64,
// the data at 128 and the directory at 132.
std::vector<uint8_t> StoredDb(const std::vector<RawRecord>& records) {
  std::vector<uint8_t> db(64, 0);
  Put32(db, 0, kSignatureVTDB);
  const float one = 1.0f;
  std::memcpy(db.data() + 8, &one, 4);
  Put32(db, 12, static_cast<uint32_t>(records.size()));
  std::vector<uint8_t> dir;
  for (const RawRecord& r : records) {
    std::vector<uint8_t> h(64, 0);
    // The length is stored in one byte ahead of the name, so the name is not zero-terminated.
    h[0] = static_cast<uint8_t>(r.name.size());
    std::memcpy(h.data() + 1, r.name.data(), r.name.size());
    // The record header's offset is the file size before this record is appended.
    Put32(h, 36, static_cast<uint32_t>(db.size()));
    // The CRC covers only the raw data and starts from 0.
    Put32(h, 40, static_cast<uint32_t>(crc32_z(0, r.data.data(), r.data.size())));
    // Stored size counts the 64-byte header plus data; decoded size at 48 counts data alone, so a
    // 4-byte record stores 68 and 4.
    Put32(h, 44, static_cast<uint32_t>(64 + r.data.size()));
    Put32(h, 48, static_cast<uint32_t>(r.data.size()));
    db.insert(db.end(), h.begin(), h.end());
    db.insert(db.end(), r.data.begin(), r.data.end());
    dir.insert(dir.end(), h.begin(), h.end());
  }
  // Patched into the file header only after all records are placed, since the directory goes last.
  Put32(db, 16, static_cast<uint32_t>(db.size()));
  db.insert(db.end(), dir.begin(), dir.end());
  return db;
}

int32_t Read(const std::vector<uint8_t>& db, std::string_view name, std::vector<uint8_t>* out = nullptr) {
  // Starts non-empty so a failed read that leaves the buffer untouched is caught by the check
  // below.
  std::vector<uint8_t> buf{1, 2, 3};
  const int32_t rc = ReadRecordFromMemory(db.data(), db.size(), kSignatureVTDB, name, buf);
  if (rc != vtd::kOk) {
    EXPECT_TRUE(buf.empty()) << "a failed read must hand back nothing";
  }
  if (out) *out = buf;
  return rc;
}

}  // namespace

TEST_F(GraphicsDbTest, WrittenDatabaseReadsBackByNameInAnyCase) {
  VtdWriter w;
  const AgfPixels pic = MakePicture(16, 8, 8, 8, 2);
  w.AddImage("Vehicle12", pic);
  w.AddRecord("Empty", {});
  const std::string longName = "ThisPictureNameIsLongerThanThirtyOneCharacters";  // 46
  w.AddRecord(longName, {1, 2, 3});
  Write("Objects1.vtd", w);

  // The written file is Objects1.vtd; this name differs only in letter case and still reaches it.
  TextureDatabase db{"GRAPHICS\\objects1.VTD"};  // the game's names ignore letter case
  std::vector<uint8_t> out;
  ASSERT_EQ(db.ReadRecord(paths_, "vehicle12", out), vtd::kOk);
  EXPECT_EQ(out, EncodeAgfImage(pic));
  ASSERT_EQ(db.ReadRecord(paths_, "EMPTY", out), vtd::kOk);
  EXPECT_TRUE(out.empty());
  // Only the first 31 characters count, whatever follows them.
  ASSERT_EQ(db.ReadRecord(paths_, longName.substr(0, 31) + "0123456789", out), vtd::kOk);
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
  // Thirty characters are not enough, so names match in full up to the 31-character limit, not by
  // prefix.
  EXPECT_EQ(db.ReadRecord(paths_, longName.substr(0, 30), out), vtd::kNotFound);
  // A shorter name that is a prefix of Vehicle12 does not match it.
  EXPECT_EQ(db.ReadRecord(paths_, "Vehicle1", out), vtd::kNotFound);

  // Fonts are the same container under another signature.
  TextureDatabase font{"GRAPHICS\\Objects1.vtd", kSignatureAFNX};
  // The same file opened under the font signature is refused before any name is looked up.
  EXPECT_EQ(font.ReadRecord(paths_, "vehicle12", out), vtd::kWrongSignature);

  TextureDatabase missing{"GRAPHICS\\Objects9.vtd"};
  EXPECT_EQ(missing.ReadRecord(paths_, "vehicle12", out), vtd::kReadFailed);
  TextureDatabase directory{"GRAPHICS"};
  // A directory in place of a file fails the same way as a missing file.
  EXPECT_EQ(directory.ReadRecord(paths_, "vehicle12", out), vtd::kReadFailed);
}

TEST(VtdRead, StoredRecordsAndFirstMatchWins) {
  const std::vector<uint8_t> db = StoredDb({{"DUP", {1}}, {"DUP", {2}}, {"plain", {9, 9}}});
  std::vector<uint8_t> out;
  // With two DUP entries, the lookup stops at the first one and returns its data.
  ASSERT_EQ(Read(db, "dup", &out), vtd::kOk);
  EXPECT_EQ(out, std::vector<uint8_t>{1});
  // The directory is compared in capitals, but the record's own header must hold the capitals.
  EXPECT_EQ(Read(db, "PLAIN"), vtd::kHeaderMismatch);
}

TEST(VtdRead, DamagedDatabasesGiveTheirCodes) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    int32_t expected;
    const char* name = "Img";
  };
  const auto setFloat = [](std::vector<uint8_t>& b, size_t at, float f) { std::memcpy(b.data() + at, &f, 4); };
  // Changes a field in both the directory entry and the record header, so only the value itself is wrong.
  const auto both = [](size_t field, uint32_t v) {
    return [=](std::vector<uint8_t>& b) {
      Put32(b, DirEntry(b, 1) + field, v);
      Put32(b, RecordHeader(b, 1) + field, v);
    };
  };
  // Each case damages a fresh copy of TwoRecordDb and reads "Img" unless it names another record.
  // "Nope" makes the search run on past the two real entries into whatever the damaged count
  // claims.
  const std::vector<Case> cases = {
      {"intact", [](auto&) {}, vtd::kOk},
      {"signature", [](auto& b) { b[0] ^= 1; }, vtd::kWrongSignature},
      {"version 2.0", [&](auto& b) { setFloat(b, 8, 2.0f); }, vtd::kVersionTooHigh},
      {"version NaN", [&](auto& b) { Put32(b, 8, 0x7FC00000u); }, vtd::kVersionTooHigh},
      {"version 0.5 still reads", [&](auto& b) { setFloat(b, 8, 0.5f); }, vtd::kOk},
      {"name not there", [](auto&) {}, vtd::kNotFound, "Nope"},
      {"no records", [](auto& b) { Put32(b, 12, 0); }, vtd::kNotFound},
      {"negative count", [](auto& b) { Put32(b, 12, 0xFFFFFFFFu); }, vtd::kNotFound},
      {"header name in small letters", [](auto& b) { b[RecordHeader(b, 1) + 1] = 'i'; }, vtd::kHeaderMismatch},
      {"header name longer", [](auto& b) { b[RecordHeader(b, 1)] = 4; }, vtd::kHeaderMismatch},
      {"header mode", [](auto& b) { b[RecordHeader(b, 1) + 32] = 0; }, vtd::kHeaderMismatch},
      {"header checksum", [](auto& b) { b[RecordHeader(b, 1) + 40] ^= 1; }, vtd::kHeaderMismatch},
      {"header stored size", [](auto& b) { b[RecordHeader(b, 1) + 44] ^= 1; }, vtd::kHeaderMismatch},
      {"header decoded size", [](auto& b) { b[RecordHeader(b, 1) + 48] ^= 1; }, vtd::kHeaderMismatch},
      {"checksum", both(40, 12345), vtd::kChecksumMismatch},
      {"last data byte", [](auto& b) { b[RecordHeader(b, 1) + Get32(b, RecordHeader(b, 1) + 44) - 1] ^= 0x40; },
       vtd::kChecksumMismatch},
      {"truncated directory", [](auto& b) { b.resize(b.size() - 10); }, vtd::kReadFailed},
      {"directory offset past the end", [](auto& b) { Put32(b, 16, 0xFFFFFF00u); }, vtd::kReadFailed},
      {"count past the end", [](auto& b) { Put32(b, 12, 0x7FFFFFFF); }, vtd::kReadFailed, "Nope"},
      {"record offset past the end", [](auto& b) { Put32(b, DirEntry(b, 1) + 36, 0xFFFFFFF0u); }, vtd::kReadFailed},
      {"stored size past the end", both(44, 0x7FFFFFFF), vtd::kReadFailed},
      {"stored size below a header", both(44, 10), vtd::kReadFailed},
      {"decoded size absurd", both(48, 0xFFFFFFFFu), vtd::kReadFailed},
      {"decoded size beyond what deflate can do", both(48, 200000), vtd::kReadFailed},
      {"decoded size too small", both(48, 50), vtd::kReadFailed},
      {"decoded size too large", both(48, 500), vtd::kReadFailed},
      {"unknown mode", both(32, 7), vtd::kReadFailed},
      {"stored mode on packed data", both(32, 0), vtd::kReadFailed},
      {"header too short", [](auto& b) { b.resize(63); }, vtd::kHeaderUnreadable},
      {"empty file", [](auto& b) { b.clear(); }, vtd::kHeaderUnreadable},
  };
  for (const Case& c : cases) {
    // Rebuilt per case so that one case's damage never carries into the next.
    std::vector<uint8_t> db = TwoRecordDb();
    c.damage(db);
    EXPECT_EQ(Read(db, c.name), c.expected) << c.what;
  }
  // A flipped byte in a stored record is caught by the checksum alone.
  std::vector<uint8_t> stored = StoredDb({{"IMG", {1, 2, 3, 4}}});
  // 64 + 64 + 2 skips the file header and the record header, landing on the third data byte.
  stored[64 + 64 + 2] ^= 1;
  EXPECT_EQ(Read(stored, "img"), vtd::kChecksumMismatch);
}

TEST_F(GraphicsDbTest, ImageWithPatternsAcrossTextures) {
  VtdWriter w;
  w.AddImage("Grid", MakePicture(256, 128, 64, 64, 2));
  w.AddImage("Whole", MakePicture(32, 16));
  Write("Misc.vtd", w);
  TextureDatabase db{"GRAPHICS\\Misc.vtd"};

  Image image;
  // 256 x 128 in 64 x 64 patterns gives 4 per row, 2 rows, 8 per texture, and 16 over two
  // textures.
  ASSERT_EQ(LoadImage(image, db, paths_, surface_, kFormatA8R8G8B8, "Grid"), vtd::kOk);
  EXPECT_TRUE(image.loaded);
  EXPECT_EQ(image.name, "Grid");
  EXPECT_EQ(image.format, 21);
  EXPECT_EQ(image.width, 256);
  EXPECT_EQ(image.height, 128);
  EXPECT_EQ(image.patternWidth, 64);
  EXPECT_EQ(image.patternHeight, 64);
  EXPECT_EQ(image.patternsPerRow, 4);
  EXPECT_EQ(image.patternRows, 2);
  EXPECT_EQ(image.patternsPerTexture, 8);
  EXPECT_EQ(image.patternCount, 16);
  ASSERT_EQ(image.textures.size(), 2u);
  ASSERT_EQ(backend_.made.size(), 2u);
  // Texture 1's first pixel carries index 1 in bits 20 and up.
  EXPECT_EQ(backend_.made[1].firstPixel, 0xFF100000u) << "the second texture gets the second block of pixels";

  PatternRect r, last;
  // Pattern 9 is index 1 in texture 1 (9 - 8), so it lies one pattern right at x 64, row 0.
  ASSERT_TRUE(LocatePattern(image, 9, r));
  EXPECT_EQ(r.texture, image.textures[1]);
  EXPECT_EQ(r.x, 64);
  EXPECT_EQ(r.y, 0);
  // Index 20 is past the last pattern, 15, and is expected to give exactly pattern 15's rectangle:
  // texture 1, index 7, so x 192 and y 64.
  ASSERT_TRUE(LocatePattern(image, 20, r));
  ASSERT_TRUE(LocatePattern(image, 15, last));
  EXPECT_EQ(r.texture, last.texture);
  EXPECT_EQ(std::tie(r.x, r.y, r.w, r.h), std::tie(last.x, last.y, last.w, last.h));
  EXPECT_EQ(std::make_tuple(r.x, r.y), std::make_tuple(192, 64));

  // Loading into an image that is already loaded is refused rather than replacing its textures.
  EXPECT_EQ(LoadImage(image, db, paths_, surface_, kFormatA8R8G8B8, "Grid"), vtd::kAlreadyLoaded);
  surface_.ReleaseImage(image);
  // One destroy per texture of the released image.
  EXPECT_EQ(backend_.destroyed, 2);
  EXPECT_FALSE(LocatePattern(image, 0, r));

  // Pattern size 0 means the whole texture; the format reaches the surface, which quantises.
  ASSERT_EQ(LoadImage(image, db, paths_, surface_, kFormatA4R4G4B4, "whole"), vtd::kOk);
  EXPECT_EQ(std::make_tuple(image.patternWidth, image.patternHeight, image.patternCount), std::make_tuple(32, 16, 1));
  EXPECT_EQ(backend_.made.back().format, 26);
  EXPECT_EQ(backend_.made.back().firstPixel, 0xFF000000u);
}

TEST_F(GraphicsDbTest, RefusedImagesStayEmpty) {
  VtdWriter w;
  w.AddImage("Wide", MakePicture(32, 32, 64, 32));
  w.AddImage("Tall", MakePicture(32, 32, 32, 33));
  // A picture that declares zero textures.
  w.AddImage("NoTextures", MakePicture(8, 8, 0, 0, 0));
  w.AddRecord("Text", std::vector<uint8_t>(64, 'x'));
  AgfPixels shortPic = MakePicture(8, 8);
  // One pixel short of the 8 x 8 the picture declares.
  shortPic.argb.pop_back();
  w.AddImage("Short", shortPic);
  w.AddImage("Fine", MakePicture(8, 8));
  Write("Misc.vtd", w);
  TextureDatabase db{"GRAPHICS\\Misc.vtd"};

  const struct {
    const char* name;
    int format;
    int32_t expected;
  } cases[] = {
      {"Wide", 21, vtd::kBadImageHeader},       {"Tall", 21, vtd::kBadImageHeader},
      {"NoTextures", 21, vtd::kBadImageHeader}, {"Text", 21, vtd::kNotAnImage},
      {"Short", 21, vtd::kNotAnImage},          {"Missing", 21, vtd::kRecordUnreadable},
      {"Fine", 20, vtd::kUnsupportedFormat},    {"Fine", 28, vtd::kUnsupportedFormat},
      {"Fine", 30, vtd::kUnsupportedFormat},
  };
  for (const auto& c : cases) {
    Image image;
    EXPECT_EQ(LoadImage(image, db, paths_, surface_, c.format, c.name), c.expected) << c.name << " " << c.format;
    EXPECT_FALSE(image.loaded);
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.textures.empty());
  }
  // None of the refusals created a texture, so every check here comes before any texture is made.
  EXPECT_TRUE(backend_.made.empty());

  Image image;
  EXPECT_EQ(LoadImage(image, db, paths_, surface_, 29, "Fine"), vtd::kOk);
}

TEST_F(GraphicsDbTest, FailedTextureReleasesWhatWasMade) {
  VtdWriter w;
  w.AddImage("Three", MakePicture(4, 4, 0, 0, 3));
  Write("Misc.vtd", w);
  // The third of the three textures is refused.
  backend_.failAt = 2;
  Image image;
  EXPECT_EQ(LoadImage(image, TextureDatabase{"GRAPHICS\\Misc.vtd"}, paths_, surface_, 21, "Three"),
            vtd::kTextureCreateFailed);
  EXPECT_FALSE(image.loaded);
  EXPECT_TRUE(image.textures.empty());
  EXPECT_EQ(backend_.made.size(), 2u);
  // Both textures made before the refusal are destroyed and the image is left empty.
  EXPECT_EQ(backend_.destroyed, 2);
}

TEST_F(GraphicsDbTest, InterfacePicturesLoadInOrderFromTheirDatabases) {
  // The order, databases and formats the game loads its start-up pictures with. Each picture is
  // made as wide as its place in this list, so the texture widths show the order of loading.
  const struct {
    const char* name;
    const char* file;
    int format;
  } expected[] = {
      {"Lives1", "Misc.vtd", 25},
      {"CLight", "Misc.vtd", 21},
      {"Kolik1", "Misc.vtd", 26},
      {"Explosion1", "Explosions.vtd", 26},
      {"ExplosionShadow1", "Explosions.vtd", 26},
      {"Explosion2", "Explosions.vtd", 26},
      {"ExplosionShadow2", "Explosions.vtd", 26},
      {"Explosion3", "Explosions.vtd", 26},
      {"ExplosionShadow3", "Explosions.vtd", 26},
      {"Bullet1", "Misc.vtd", 26},
      {"BulletShadow1", "Misc.vtd", 26},
      {"Hole1", "Misc.vtd", 26},
      {"Bullet2", "Misc.vtd", 26},
      {"BulletShadow2", "Misc.vtd", 26},
      {"Hole2", "Misc.vtd", 26},
      {"Bullet3", "Misc.vtd", 26},
      {"BulletShadow3", "Misc.vtd", 26},
      {"Hole3", "Misc.vtd", 26},
      {"Sound1", "Misc.vtd", 26},
      {"Music1", "Misc.vtd", 26},
      {"Inertia1", "Misc.vtd", 26},
      {"Back1", "Pristroje.vtd", 26},
      {"Arrow1", "Misc.vtd", 26},
      {"Bramble1", "Misc.vtd", 26},
      {"bOrbane1", "Misc.vtd", 26},
      {"Awards1", "Misc.vtd", 21},
      {"L1", "Misc.vtd", 21},
      {"Radar1", "Pristroje.vtd", 26},
      {"Radar2", "Pristroje.vtd", 26},
      {"RadarRim1", "Pristroje.vtd", 26},
      {"RadarRim2", "Pristroje.vtd", 26},
  };
  std::map<std::string, VtdWriter> files;
  for (size_t i = 0; i < std::size(expected); ++i) {
    const std::string name = expected[i].name;
    // Left out of the files so the loader has to report them as missing.
    if (name == "Awards1" || name == "Radar2") continue;  // these two are missing
    // The width is the 1-based position in expected, so the widths of the created textures show
    // the loading order.
    files[expected[i].file].AddImage(name, MakePicture(static_cast<int>(i) + 1, 2));
  }
  // The map groups pictures by file, so each database is written once with all of its pictures.
  for (auto& [file, w] : files) Write(file, w);

  // The same whether the pictures are read here or ahead (on the thread that reads while the
  // window opens); pictures missing ahead are looked for again and reported as ever.
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "read ahead" : "read at once");
    backend_.made.clear();
    backend_.destroyed = 0;
    // Read on both passes but handed to the loader only in the read-ahead pass.
    const DecodedPictures decoded = ReadInterfacePictures(paths_);
    GraphicsState gfx;
    LoadInterfaceImages(gfx, paths_, surface_, ahead ? &decoded : nullptr);
    // Missing pictures are listed in loading order, with their database and code.
    EXPECT_EQ(gfx.missing, (std::vector<std::string>{"Awards1 (GRAPHICS\\Misc.vtd: -5)", "Radar2 (GRAPHICS\\Pristroje.vtd: -5)"}));
    std::vector<std::pair<int, int>> made, want;
    for (const auto& m : backend_.made) made.emplace_back(m.width, m.format);
    for (size_t i = 0; i < std::size(expected); ++i)
      if (std::string(expected[i].name) != "Awards1" && std::string(expected[i].name) != "Radar2")
        want.emplace_back(static_cast<int>(i) + 1, expected[i].format);
    EXPECT_EQ(made, want);
    EXPECT_EQ(gfx.ui.lives.width, 1);
    // hole[2] is Hole3, 18th in the list, hence width 18.
    EXPECT_EQ(gfx.ui.hole[2].width, 18);
    EXPECT_EQ(gfx.ui.orbaneLogo.name, "bOrbane1");
    EXPECT_FALSE(gfx.ui.awards.loaded);
    EXPECT_EQ(gfx.ui.awards.width, 0);
    EXPECT_EQ(gfx.ui.radarRim2.width, 31);

    ReleaseInterfaceImages(gfx, surface_);
    // Releasing destroys every texture this pass created.
    EXPECT_EQ(backend_.destroyed, static_cast<int>(backend_.made.size()));
    EXPECT_FALSE(gfx.ui.lives.loaded);
  }
}

TEST_F(GraphicsDbTest, VehiclePicturesComeFromTheLowestNumberedDatabase) {
  VtdWriter objects1, objects2, objects4;
  objects1.AddImage("VehicleShadow150", MakePicture(11, 1));
  objects1.AddImage("Rotor3", MakePicture(13, 1));
  objects2.AddImage("Vehicle150", MakePicture(22, 1));
  // The same name in two files; the lower-numbered file wins.
  objects2.AddImage("VehicleShadow150", MakePicture(21, 1));  // hidden by the one in Objects1
  objects4.AddImage("Trosky150", MakePicture(44, 1));         // beyond the gap: never reached
  Write("Objects1.vtd", objects1);
  Write("Objects2.vtd", objects2);
  Write("Objects4.vtd", objects4);

  GraphicsState gfx;
  // 150 selects the vehicle pictures and 3 the rotor pictures.
  LoadVehicleImages(gfx, paths_, surface_, 150, 3);
  EXPECT_EQ(gfx.db.vehicles.fileName, "GRAPHICS\\Objects1.vtd");
  // The body exists only in Objects2 (width 22), while the shadow comes from Objects1 (width 11),
  // not from Objects2's width 21.
  EXPECT_EQ(gfx.vehicles.body[150].width, 22);
  EXPECT_EQ(gfx.vehicles.shadow[150].width, 11);
  // Objects3 is absent, so the search stops before reaching Objects4 and the wreck stays unloaded.
  EXPECT_FALSE(gfx.vehicles.wreck[150].loaded);
  EXPECT_EQ(gfx.vehicles.rotor[3].width, 13);
  EXPECT_FALSE(gfx.vehicles.rotorShadow[3].loaded);
  EXPECT_TRUE(gfx.vehicles.bodyLoaded[150]);
  EXPECT_TRUE(gfx.vehicles.rotorLoaded[3]);

  // Once flagged, a number is not searched again in this mission, even if its pictures are missing.
  const size_t made = backend_.made.size();
  LoadVehicleImages(gfx, paths_, surface_, 150, 3);
  // No new texture is made for numbers already flagged as loaded.
  EXPECT_EQ(backend_.made.size(), made);

  // Numbers outside 0..200 are ignored.
  for (int bad : {-1, 201, 100000}) LoadVehicleImages(gfx, paths_, surface_, bad, bad);
  EXPECT_EQ(backend_.made.size(), made);

  // Mission start forgets everything; with Objects2 gone, Objects3 or later is never looked at.
  ReleaseVehicleImages(gfx, surface_);
  // Releasing destroys every texture made so far, since none were destroyed before.
  EXPECT_EQ(backend_.destroyed, static_cast<int>(made));
  EXPECT_FALSE(gfx.vehicles.bodyLoaded[150]);
  EXPECT_FALSE(gfx.vehicles.body[150].loaded);
  // Leaves Objects1 followed by a gap at 2, so the body, now in Objects3, cannot be reached.
  fs::rename(root_ / "GRAPHICS" / "Objects2.vtd", root_ / "GRAPHICS" / "Objects3.vtd");
  LoadVehicleImages(gfx, paths_, surface_, 150, 3);
  EXPECT_FALSE(gfx.vehicles.body[150].loaded);
  // The shadow is still found in Objects1, before the gap.
  EXPECT_EQ(gfx.vehicles.shadow[150].width, 11);
  EXPECT_EQ(gfx.db.vehicles.fileName, "GRAPHICS\\Objects1.vtd");
}

}  // namespace orbane
