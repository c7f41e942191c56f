// Checks the vehicle databases the build wrote into the game's tree through the
// independent reader: every picture the table promises, with its pattern grid, where the game
// searches for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "databuild/DbReader.h"
#include "databuild/VehicleArt.h"
#include "pilot/BuildPaths.h"
#include "platform/Files.h"

namespace orbane {
namespace {
namespace fs = std::filesystem;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

int PatternCount(const AgfPixels& im) {
  return im.textureCount * (im.width / im.patternWidth) * (im.height / im.patternHeight);
}

uint32_t PixelOf(const AgfPixels& im, int pattern, int x, int y) {
  const int perRow = im.width / im.patternWidth;
  const int px = pattern % perRow * im.patternWidth + x, py = pattern / perRow * im.patternHeight + y;
  return im.argb[static_cast<size_t>(py) * im.width + px];
}

class VehicleDatabases : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The build writes the tree with this very builder; reading it back spares every test process
    // a build of its own.
    const GamePaths paths{fs::path(ORBANE_GAME_DIR)};
    // The game stops searching at the first missing file.
    for (int k = 1; paths.Exists("GRAPHICS\\Objects" + std::to_string(k) + ".vtd"); ++k)
      files_.push_back(testing::ReadTestDb(paths.Resolve("GRAPHICS\\Objects" + std::to_string(k) + ".vtd")));
  }
  // The picture as the game would find it: the lowest-numbered file that holds it.
  static bool Find(const std::string& name, AgfPixels& out, int* file = nullptr) {
    const std::string upper = Upper(name);
    for (size_t k = 0; k < files_.size(); ++k) {
      auto it = files_[k].records.find(upper);
      if (it == files_[k].records.end()) continue;
      EXPECT_EQ(DecodeAgfImage(it->second, out), vtd::kOk) << name;
      if (file) *file = static_cast<int>(k) + 1;
      return true;
    }
    return false;
  }
  static inline std::vector<testing::TestDb> files_;
};

TEST_F(VehicleDatabases, EveryTabledPictureIsThereWithItsPatternGrid) {
  ASSERT_FALSE(files_.empty());
  for (const auto& db : files_) {
    EXPECT_EQ(db.error, "");
    EXPECT_EQ(db.signature, kSignatureVTDB);
  }
  std::set<std::string> expected;
  auto expect = [&](const std::string& name, int patterns, int pw, int ph) {
    SCOPED_TRACE(name);
    expected.insert(Upper(name));
    AgfPixels im;
    ASSERT_TRUE(Find(name, im));
    EXPECT_EQ(PatternCount(im), patterns);
    EXPECT_EQ(im.patternWidth, pw);
    EXPECT_EQ(im.patternHeight, ph);
  };
  for (const VehicleArtInfo& v : VehicleArtTable()) {
    const std::string n = std::to_string(v.number);
    expect("Vehicle" + n, v.frames * v.damageRows, v.width, v.height);
    if (v.shadow) expect("VehicleShadow" + n, v.frames * v.damageRows, v.width, v.height);
    if (v.wreckFrames > 0) expect("Trosky" + n, v.wreckFrames, v.width, v.height);
  }
  for (const RotorArtInfo& r : RotorArtTable()) {
    const std::string m = std::to_string(r.number);
    expect("Rotor" + m, r.patterns, r.width, r.height);
    if (r.shadow) expect("RotorShadow" + m, r.patterns, r.width, r.height);
  }
  // Nothing else: no stray records, and above all no "Vehicle0" or "Rotor0", which would be drawn
  // for the invisible blockers.
  for (const auto& db : files_) {
    for (const auto& [name, data] : db.records) {
      EXPECT_TRUE(expected.count(name)) << name;
    }
  }
  AgfPixels none;
  for (const char* name : {"Vehicle0", "VehicleShadow0", "Trosky0", "Rotor0", "RotorShadow0"}) EXPECT_FALSE(Find(name, none)) << name;
  for (const VehicleArtInfo& v : VehicleArtTable()) EXPECT_TRUE(v.number >= 1 && v.number <= 200) << v.number;
  for (const RotorArtInfo& r : RotorArtTable()) {
    EXPECT_TRUE(r.number >= 1 && r.number <= 200 && r.number != 16) << r.number;
  }
}

TEST_F(VehicleDatabases, PlayerHelicoptersAreInTheFirstFileAndTurnAboutTheirMast) {
  struct Player {
    const char* body;
    const char* shadow;
    const char* rotor;
    const char* rotorShadow;
  };
  const Player kPlayers[] = {{"Vehicle5", "VehicleShadow5", "Rotor2", "RotorShadow2"},
                             {"Vehicle53", "VehicleShadow53", "Rotor8", "RotorShadow8"},
                             {"Vehicle121", "VehicleShadow121", "Rotor19", "RotorShadow19"},
                             {"Vehicle161", "VehicleShadow121", "Rotor20", "RotorShadow20"}};
  for (const Player& p : kPlayers) {
    for (const char* name : {p.body, p.shadow, p.rotor, p.rotorShadow}) {
      SCOPED_TRACE(name);
      AgfPixels im;
      int file = 0;
      ASSERT_TRUE(Find(name, im, &file));
      EXPECT_EQ(file, 1);
    }
    AgfPixels body, rotor;
    Find(p.body, body);
    Find(p.rotor, rotor);
    // The collision points reach 34 ahead of and 70 behind the mast, 31 to the sides.
    EXPECT_GE(body.patternWidth, 64) << p.body;
    EXPECT_GE(body.patternHeight, 140) << p.body;
    EXPECT_EQ(rotor.patternWidth, rotor.patternHeight) << p.rotor;
    // Pattern 0 (all the player ever draws) is intact and solid at the mast, the pattern centre.
    EXPECT_EQ(PixelOf(body, 0, body.patternWidth / 2, body.patternHeight / 2) >> 24, 0xFFu) << p.body;
    EXPECT_GT(PixelOf(rotor, 0, rotor.patternWidth / 2, rotor.patternHeight / 2) >> 24, 0xC0u) << p.rotor;
    // The nose points up: more of the body lies behind the mast than ahead of it.
    int ahead = 0, behind = 0;
    for (int y = 0; y < body.patternHeight; ++y)
      if (PixelOf(body, 0, body.patternWidth / 2, y) >> 24) (y < body.patternHeight / 2 ? ahead : behind)++;
    EXPECT_GT(behind, ahead) << p.body;
  }
}

TEST_F(VehicleDatabases, TurretsPointUpFromTheirPivot) {
  for (const char* name : {"Rotor3", "Rotor4", "Rotor9", "Rotor10", "Rotor11"}) {
    SCOPED_TRACE(name);
    AgfPixels im;
    ASSERT_TRUE(Find(name, im));
    const int cx = im.patternWidth / 2, cy = im.patternHeight / 2;
    EXPECT_GT(PixelOf(im, 0, cx, cy) >> 24, 0xC0u);
    int up = 0, down = 0;
    for (int d = 1; d < cy; ++d) {
      for (int x = cx - 6; x <= cx + 6; ++x) {
        if (PixelOf(im, 0, x, cy - d) >> 24 > 0x80) up = std::max(up, d);
        if (PixelOf(im, 0, x, cy + d) >> 24 > 0x80) down = std::max(down, d);
      }
    }
    EXPECT_GT(up, 2 * down);
  }
  // The tank's muzzle is 48 ahead of its centre.
  AgfPixels tank;
  ASSERT_TRUE(Find("Rotor3", tank));
  EXPECT_GT(PixelOf(tank, 0, tank.patternWidth / 2, tank.patternHeight / 2 - 46) >> 24, 0x80u);
}

TEST_F(VehicleDatabases, MasksAndSpritesCarryNoColourWhereTheyAreClear) {
  for (const auto& db : files_) {
    for (const auto& [name, data] : db.records) {
      AgfPixels im;
      ASSERT_EQ(DecodeAgfImage(data, im), vtd::kOk) << name;
      const bool mask = name.find("SHADOW") != std::string::npos;
      for (uint32_t p : im.argb) {
        if ((p >> 24) == 0) {
          ASSERT_EQ(p, 0u) << name;
        }
        // Darkening masks are grey: the brightness is how much they darken.
        if (mask) {
          ASSERT_EQ((p >> 16) & 0xFF, p & 0xFF) << name;
          ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF) << name;
        }
      }
    }
  }
}

TEST_F(VehicleDatabases, DamageRowsDegradeAndTheSwitchedPicturesShareTheirLayout) {
  // Mean brightness of the opaque pixels of one pattern.
  auto brightness = [](const AgfPixels& im, int pattern) {
    double sum = 0, n = 0;
    for (int y = 0; y < im.patternHeight; ++y) {
      for (int x = 0; x < im.patternWidth; ++x) {
        const uint32_t p = PixelOf(im, pattern, x, y);
        const double a = (p >> 24) / 255.0;
        sum += a * (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
        n += a;
      }
    }
    return n > 0 ? sum / n : 0.0;
  };
  for (const VehicleArtInfo& v : VehicleArtTable()) {
    if (v.damageRows < 3) continue;
    AgfPixels im;
    ASSERT_TRUE(Find("Vehicle" + std::to_string(v.number), im));
    EXPECT_LT(brightness(im, (v.damageRows - 1) * v.frames), brightness(im, 0) * 0.95) << v.number;
  }
  // Rules switch 86 -> 85 and 112 -> 113 without loading: same frames, rows and pattern size.
  std::map<int, VehicleArtInfo> byNumber;
  for (const VehicleArtInfo& v : VehicleArtTable()) byNumber[v.number] = v;
  for (auto [from, to] : {std::pair{86, 85}, std::pair{112, 113}}) {
    ASSERT_TRUE(byNumber.count(from) && byNumber.count(to));
    EXPECT_EQ(byNumber[from].frames, byNumber[to].frames);
    EXPECT_EQ(byNumber[from].damageRows, byNumber[to].damageRows);
  }
}

TEST_F(VehicleDatabases, TheNumbersTheMissionsNameHaveThePatternsTheirTemplatesNeed) {
  struct Need {
    int number;
    int hits;  // HitsToDestroy
    int frames;  // FrameCount
    bool wreck;
  };
  // The templates and rules of the missions: person, alien helicopter, friendly helicopter, tank,
  // dropper door, walkers, mechs, dragonfly body (damage only), raiders, the plane of the last flight.
  const Need kNeeds[] = {{31, 1, 8, true},  {32, 1, 8, true},  {9, 1, 1, false},   {26, 7, 1, false},
                         {10, 7, 1, true},  {155, 1, 10, true}, {55, 1, 8, true},  {54, 1, 10, true},
                         {110, 1, 10, true}, {84, 1, 1, false}, {25, 7, 1, false},  {145, 1, 2, false},
                         {5, 5, 1, false},  {121, 5, 1, false}, {161, 5, 1, false}, {142, 18, 1, true},
                         {112, 1, 1, true}, {86, 1, 1, true},   {29, 1, 1, false},  {60, 1, 1, false},
                         {74, 1, 1, false}, {79, 1, 1, false},  {80, 1, 1, false},  {85, 1, 1, false},
                         {87, 1, 1, false}, {113, 1, 1, false}, {117, 1, 1, false}, {53, 1, 1, false}};
  std::map<int, VehicleArtInfo> byNumber;
  for (const VehicleArtInfo& v : VehicleArtTable()) byNumber[v.number] = v;
  for (const Need& n : kNeeds) {
    SCOPED_TRACE(n.number);
    ASSERT_TRUE(byNumber.count(n.number));
    const VehicleArtInfo& v = byNumber[n.number];
    EXPECT_GE(v.damageRows, n.hits);
    // Fewer frames would mix the damage rows up; the layout must match the entity's FrameCount.
    if (n.frames > 1) {
      EXPECT_EQ(v.frames, n.frames);
    }
    if (n.wreck) {
      EXPECT_GE(v.wreckFrames, 1);
    }
  }
  std::map<int, RotorArtInfo> rotors;
  for (const RotorArtInfo& r : RotorArtTable()) rotors[r.number] = r;
  const std::pair<int, int> kRotorNeeds[] = {{2, 5}, {3, 7}, {7, 7}, {8, 1}, {9, 1}, {17, 2}, {19, 5}, {20, 5}};
  for (auto [m, patterns] : kRotorNeeds) {
    ASSERT_TRUE(rotors.count(m)) << m;
    EXPECT_GE(rotors[m].patterns, patterns) << m;
  }
}

}  // namespace
}  // namespace orbane
