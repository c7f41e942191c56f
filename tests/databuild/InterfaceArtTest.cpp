// Reads the data tree the build wrote and checks the pictures the game loads by name at start-up.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "databuild/DbReader.h"
#include "pilot/BuildPaths.h"
#include "platform/Files.h"

namespace orbane {
namespace {

// One row of the start-up table: the database that holds the picture, its record name, and the
// fewest patterns it must offer.
struct Want {
  const char* db;
  const char* name;
  int patterns;  // at least this many
};

// The start-up table, in the order the game loads it.
const Want kStartUp[] = {
    {"Misc", "Lives1", 10},           {"Misc", "CLight", 1},           {"Misc", "Kolik1", 1},
    {"Explosions", "Explosion1", 10}, {"Explosions", "ExplosionShadow1", 10},
    {"Explosions", "Explosion2", 1},  {"Explosions", "ExplosionShadow2", 1},
    {"Explosions", "Explosion3", 10}, {"Explosions", "ExplosionShadow3", 10},
    {"Misc", "Bullet1", 1},           {"Misc", "BulletShadow1", 1},    {"Misc", "Hole1", 1},
    {"Misc", "Bullet2", 1},           {"Misc", "BulletShadow2", 1},    {"Misc", "Hole2", 1},
    {"Misc", "Bullet3", 1},           {"Misc", "BulletShadow3", 1},    {"Misc", "Hole3", 1},
    {"Misc", "Sound1", 1},            {"Misc", "Music1", 1},           {"Misc", "Inertia1", 1},
    {"Pristroje", "Back1", 1},        {"Misc", "Arrow1", 1},           {"Misc", "Bramble1", 1},
    {"Misc", "bOrbane1", 1},          {"Misc", "Awards1", 23},         {"Misc", "L1", 1},
    {"Pristroje", "Radar1", 1},       {"Pristroje", "Radar2", 1},      {"Pristroje", "RadarRim1", 1},
    {"Pristroje", "RadarRim2", 1},
};

// The cast to unsigned char keeps std::toupper defined for bytes above 127; lookups use the
// upper-case form, so table names in mixed case such as bOrbane1 still find their record.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

class BuiltPictures : public ::testing::Test {
 protected:
  // Runs once before the suite's tests. It reads the three databases the table draws from,
  // resolving their paths against the game directory, and keeps them in the shared static map.
  static void SetUpTestSuite() {
    const GamePaths paths(ORBANE_GAME_DIR);
    for (const char* db : {"Misc", "Pristroje", "Explosions"})
      dbs_[db] = testing::ReadTestDb(paths.Resolve(std::string("GRAPHICS\\") + db + ".vtd"));
  }
  // A missing record or a failed decode only records a failure and still returns, so the caller
  // then gets a default-constructed image.
  static AgfPixels Picture(const std::string& db, const std::string& name) {
    AgfPixels image;
    const auto& records = dbs_.at(db).records;
    auto it = records.find(Upper(name));
    if (it == records.end()) {
      ADD_FAILURE() << name << " missing from " << db;
    } else {
      EXPECT_EQ(DecodeAgfImage(it->second, image), vtd::kOk) << name;
    }
    return image;
  }
  // inline lets the static map be defined inside the class; one map serves every test of the
  // fixture.
  static inline std::map<std::string, testing::TestDb> dbs_;
};

TEST_F(BuiltPictures, EveryStartUpPictureIsAnImageWithItsPatterns) {
  // Each database must have been read without error and carry the VTDB signature before any
  // picture is taken from it.
  for (const auto& [name, db] : dbs_) {
    EXPECT_EQ(db.error, "") << name;
    EXPECT_EQ(db.signature, kSignatureVTDB) << name;
  }
  for (const Want& w : kStartUp) {
    SCOPED_TRACE(w.name);
    const AgfPixels im = Picture(w.db, w.name);
    ASSERT_GT(im.width, 0);
    // This counts patterns over all textures: for example, 2 textures of 128x64 cut into 32x32
    // patterns give 2 * 4 * 2 = 16.
    const int count = im.textureCount * (im.width / im.patternWidth) * (im.height / im.patternHeight);
    EXPECT_GE(count, w.patterns);
    // No colour hides under full transparency: additive and darkening draws would show it.
    for (uint32_t p : im.argb) {
      // A pixel with zero alpha must be zero in every channel; ASSERT stops at the first such
      // pixel rather than reporting each one.
      if ((p >> 24) == 0) {
        ASSERT_EQ(p, 0u);
      }
    }
  }
}

TEST_F(BuiltPictures, SizesFitTheScreensThatShowThem) {
  const AgfPixels back = Picture("Pristroje", "Back1");
  // width * 3 == height * 4 requires a 4:3 shape, such as 640x480.
  EXPECT_EQ(back.width * 3, back.height * 4);
  const AgfPixels title = Picture("Misc", "Bramble1");
  EXPECT_LE(title.width, 640);
  EXPECT_LE(title.height, 480);
  const AgfPixels logo = Picture("Misc", "bOrbane1");
  EXPECT_LE(logo.width, 360);
  EXPECT_LE(logo.height, 136);
  const AgfPixels awards = Picture("Misc", "Awards1");
  EXPECT_LE(awards.patternWidth, 110);
  const AgfPixels lives = Picture("Misc", "Lives1");
  EXPECT_EQ(lives.patternWidth, lives.patternHeight);
  EXPECT_LE(lives.patternWidth, 45);
  for (const char* name : {"Radar1", "Radar2", "RadarRim1", "RadarRim2"}) {
    const AgfPixels r = Picture("Pristroje", name);
    EXPECT_EQ(r.patternWidth, 204) << name;
    EXPECT_EQ(r.patternHeight, 204) << name;
  }
  const AgfPixels light = Picture("Misc", "CLight");
  EXPECT_EQ(light.width, light.height);
  EXPECT_GE(light.width, 256);
}

TEST_F(BuiltPictures, MasksDarkenWhereTheyShould) {
  // Takes the low byte of a pixel, the blue channel, as the grey level of these masks.
  auto gray = [](const AgfPixels& im, int x, int y) { return im.argb[static_cast<size_t>(y) * im.width + x] & 0xFF; };
  // Iris: opaque white corners, a see-through middle.
  const AgfPixels iris = Picture("Misc", "L1");
  ASSERT_EQ(iris.width, iris.height);
  EXPECT_EQ(gray(iris, 0, 0), 0xFFu);
  EXPECT_EQ(gray(iris, iris.width / 2, iris.height / 2), 0u);
  // Searchlight: night at the rim, light along +X from the centre.
  const AgfPixels light = Picture("Misc", "CLight");
  const int c = light.width / 2;
  // In this mask a high grey is darkness. The middle of the left edge must be 0xFF. A quarter
  // width right of centre must be nearly 0 and a quarter width left nearly 0xFF. With width 256, c
  // is 128, so the two probes sit at x 192 and x 64.
  EXPECT_EQ(gray(light, 0, c), 0xFFu);
  EXPECT_LT(gray(light, c + c / 2, c), 0x40u);
  EXPECT_GT(gray(light, c - c / 2, c), 0xE0u);
  // The night-vision face is dark throughout.
  const AgfPixels radar = Picture("Pristroje", "Radar2");
  for (uint32_t p : radar.argb) {
    // (p >> 8) & 0xFF is the green channel; every pixel must keep it at 0x60 or below.
    ASSERT_LE((p >> 8) & 0xFF, 0x60u);
  }
}

}  // namespace
}  // namespace orbane
