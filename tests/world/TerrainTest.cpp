#include "world/Terrain.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>

#include "platform/Errors.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

// A 3 x 1 map: tile 0 uses definition 1, tile 1 definition 2, tile 2 definition 3.
struct Ground {
  std::unique_ptr<TerrainState> t = std::make_unique<TerrainState>();
  Ground() {
    t->MapSizeX = 3;
    t->MapSizeY = 1;
    t->TileDefCount = 3;
    for (int i = 0; i < 3; ++i) t->SetCell(i, 0, static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 1));
  }
  TileDef& Def(int n) { return t->TileDefs[static_cast<size_t>(n)]; }
};

TEST(TerrainHeight, InterpolatesInsideTheCellAndRoundsTiesToEven) {
  Ground g;
  g.Def(1).At(0, 1).height = 50;  // a ramp down the first column of cells
  g.Def(1).At(8, 0).height = 80;  // the tile's own right edge
  for (auto& v : g.Def(2).vertices) v.height = 100;
  g.Def(2).At(0, 0).height = 0;
  g.Def(2).At(0, 1).height = 25;
  g.Def(3).At(0, 0).height = 10;
  struct Case {
    int x, y;
    int height;
  } cases[] = {
      {0, 0, 0},        {0, 25, 25},  {0, 12, 12},  {25, 0, 0},   {0, 50, 50},
      {375, 0, 40},     // the last cell blends towards the tile's own vertex 8
      {400, 0, 0},      // a tile boundary belongs to the next tile's vertex 0
      {400, 25, 12},    // 12.5
      {400, 27, 14},    // 13.5
      {450, 300, 100},  // flat part
      {800, 0, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TerrainHeightAt(*g.t, c.x, c.y), c.height) << "at (" << c.x << ", " << c.y << ")";
  // The split form is what callers use.
  EXPECT_EQ(TerrainHeight(*g.t, 0, 0, 7, 0, 25, 0), 40);
}

TEST(TerrainHeight, UnloadedDefinitionsAndPointsOffTheMapAreFlatLand) {
  Ground g;
  for (auto& v : g.Def(4).vertices) v = {500, 2, 0};  // left behind by an earlier mission
  for (auto& v : g.Def(1).vertices) v = {300, 2, 0};
  g.t->SetCell(1, 0, 1, 4);  // names a definition this mission did not load
  g.t->SetCell(2, 0, 1, 0);
  EXPECT_EQ(TerrainHeightAt(*g.t, 100, 100), 300);
  EXPECT_EQ(TerrainClassAt(*g.t, 100, 100), TerrainKind::DeepWater);
  struct Case {
    int x, y;
  } flat[] = {{500, 100}, {900, 100}, {-1, 100}, {100, -400}, {1200, 100}, {100, 400}, {256 * 400 + 5, 5}};
  for (const Case& c : flat) {
    EXPECT_EQ(TerrainHeightAt(*g.t, c.x, c.y), 0) << c.x << ", " << c.y;
    EXPECT_EQ(TerrainClassAt(*g.t, c.x, c.y), TerrainKind::Land) << c.x << ", " << c.y;
  }
  EXPECT_EQ(TerrainHeight(*g.t, 0, 0, 9, 0, 0, 0), 0);  // parts out of their range read nothing
  EXPECT_EQ(TerrainClass(*g.t, 255, 255, 0, 0), TerrainKind::Land);
}

TEST(TerrainClass, FollowsTheFourCornerKinds) {
  struct Case {
    uint8_t k00, k10, k11, k01;
    TerrainKind want;
  } cases[] = {
      {0, 0, 0, 1, TerrainKind::Shore}, {1, 2, 2, 2, TerrainKind::Water}, {2, 2, 2, 2, TerrainKind::DeepWater},
      {0, 0, 0, 0, TerrainKind::Land},  {2, 0, 2, 2, TerrainKind::Shore}, {1, 1, 1, 1, TerrainKind::Water},
  };
  for (const Case& c : cases) {
    Ground g;
    // Cell (2, 3) of tile 0.
    g.Def(1).At(2, 3).kind = c.k00;
    g.Def(1).At(3, 3).kind = c.k10;
    g.Def(1).At(3, 4).kind = c.k11;
    g.Def(1).At(2, 4).kind = c.k01;
    EXPECT_EQ(TerrainClassAt(*g.t, 100, 150), c.want) << int(c.k00) << int(c.k10) << int(c.k11) << int(c.k01);
    EXPECT_EQ(TerrainClassAt(*g.t, 149, 199), c.want);
  }
  // At a cell boundary the point belongs to the cell to its right and below.
  Ground g;
  for (int vx = 3; vx <= 8; ++vx)
    for (int vy = 0; vy <= 8; ++vy) g.Def(1).At(vx, vy).kind = 2;
  EXPECT_EQ(TerrainClassAt(*g.t, 149, 10), TerrainKind::Shore);
  EXPECT_EQ(TerrainClassAt(*g.t, 150, 10), TerrainKind::DeepWater);
  // The last cell of a tile takes its own vertex 8, not the next tile's vertex 0.
  EXPECT_EQ(TerrainClassAt(*g.t, 399, 399), TerrainKind::DeepWater);
  EXPECT_EQ(TerrainClassAt(*g.t, 400, 399), TerrainKind::Land);
}

TEST(HeightDifference, SubtractsInSixteenBits) {
  Ground g;
  for (auto& v : g.Def(1).vertices) v.height = 10;
  for (auto& v : g.Def(2).vertices) v.height = 300;
  for (auto& v : g.Def(3).vertices) v.height = 40000;
  EXPECT_EQ(HeightDifference(*g.t, 10, 10, 410, 10), -290);
  EXPECT_EQ(HeightDifference(*g.t, 410, 10, 10, 10), 290);
  EXPECT_EQ(HeightDifference(*g.t, -5, 10, 810, 10), static_cast<int16_t>(0 - 40000 + 65536));  // wraps
}

TEST(WrapAngle, BringsAnglesIntoOneTurn) {
  struct Case {
    float in;
    double out;
  } cases[] = {{-30, 330}, {720, 0}, {359.5f, 359.5}, {360, 0}, {0, 0}, {-720, 0}, {-0.5f, 359.5}, {1e9f, std::fmod(1e9, 360.0)}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(WrapAngle(c.in), c.out) << c.in;
  // A broken heading must not hang the frame.
  EXPECT_EQ(WrapAngle(std::numeric_limits<float>::infinity()), 0.0);
  EXPECT_EQ(WrapAngle(std::numeric_limits<float>::quiet_NaN()), 0.0);
}

TEST(BearingTo, PointsClockwiseFromUp) {
  struct Case {
    int x1, y1, x2, y2;
    float want;
  } cases[] = {
      {0, 0, 0, -10, 0},   {0, 0, 10, 0, 90},     {0, 0, 0, 10, 180},   {0, 0, -10, 0, 270},  {0, 0, 10, 10, 135},
      {0, 0, -10, 10, 225}, {0, 0, 10, -10, 45},  {0, 0, -10, -10, 315}, {5, 5, 5, 5, 180},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(BearingTo(c.x1, c.y1, c.x2, c.y2), c.want, 1e-4) << c.x2 << ", " << c.y2;
  float b = BearingTo(0, 0, 1, -1000);
  EXPECT_GE(b, 0.0f);
  EXPECT_LT(b, 360.0f);
}

// The quick test may only ever rule a bearing out when the exact one agrees; near north, where the
// exact bearing wraps, and straight up or down it leaves the decision to the exact one.
TEST(BearingTo, QuickGapTestNeverRulesOutACloserBearing) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-3000, 3000);
  std::uniform_real_distribution<float> heading(0.0f, 360.0f);
  std::uniform_int_distribution<int> gap(0, 40);
  int ruledOut = 0;
  constexpr int kTries = 200000;
  for (int i = 0; i < kTries; ++i) {
    const int x1 = coord(rng), y1 = coord(rng);
    // Short and long offsets, axis-aligned ones among them.
    const int dx = i % 7 == 0 ? 0 : coord(rng) / (1 + i % 5), dy = i % 11 == 0 ? 0 : coord(rng) / (1 + i % 3);
    const float h = i % 13 == 0 ? 0.0f : heading(rng);
    const double g = gap(rng);
    if (BearingGapAtLeast(h, x1, y1, x1 + dx, y1 + dy, g)) {
      ++ruledOut;
      ASSERT_GE(std::fabs(h - BearingTo(x1, y1, x1 + dx, y1 + dy)), g)
          << x1 << "," << y1 << " -> +" << dx << ",+" << dy << " heading " << h << " gap " << g;
    }
  }
  EXPECT_GT(ruledOut, kTries / 2) << "the quick test must spare most arc tangents to be worth having";
}

TEST(TileDefFile, RoundTripsAndRejectsShortFilesAndTooManyRecords) {
  std::vector<TileDef> defs(3);
  defs[0].At(1, 2) = {0xABCD, 2, 7};
  defs[2].At(8, 8) = {65535, 1, 0};
  std::vector<uint8_t> bytes = EncodeTileDefs(defs);
  ASSERT_EQ(bytes.size(), 3u * 324);
  EXPECT_EQ(bytes[(1 * 9 + 2) * 4], 0xCD);  // vertex (vx, vy) at (vx * 9 + vy) * 4, height little-endian
  EXPECT_EQ(bytes[(1 * 9 + 2) * 4 + 1], 0xAB);
  bytes.push_back(99);  // extra bytes are not read

  auto t = std::make_unique<TerrainState>();
  ParseTileDefs(bytes.data(), bytes.size(), 3, *t, "DATA\\Terrain1.ehm");
  EXPECT_EQ(t->TileDefCount, 3);
  EXPECT_EQ(t->TileDefs[1].At(1, 2).height, 0xABCD);
  EXPECT_EQ(t->TileDefs[1].At(1, 2).kind, 2);
  EXPECT_EQ(t->TileDefs[3].At(8, 8).height, 65535);

  auto fresh = std::make_unique<TerrainState>();
  for (auto [count, size] : {std::pair{4, bytes.size()}, std::pair{1, size_t{323}}, std::pair{256, size_t{256 * 324}}}) {
    std::vector<uint8_t> data(std::max(size, bytes.size()));
    std::copy(bytes.begin(), bytes.end(), data.begin());
    try {
      ParseTileDefs(data.data(), size, count, *fresh, "DATA\\Terrain7.ehm");
      ADD_FAILURE() << count << " records from " << size << " bytes were accepted";
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find("DATA\\Terrain7.ehm"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(fresh->TileDefCount, 0);
  EXPECT_EQ(fresh->TileDefs[1].At(1, 2).height, 0);
}

TEST(TileDefFile, LoadsFromTheGameTree) {
  fs::path root = fs::temp_directory_path() / ("orbane-terrain-" + std::to_string(getpid()));
  fs::create_directories(root / "DATA");
  std::vector<TileDef> defs(2);
  defs[1].At(4, 4).height = 77;
  WriteBinaryFile(root / "DATA" / "Terrain2.ehm", EncodeTileDefs(defs));
  GamePaths paths(root);
  auto t = std::make_unique<TerrainState>();
  LoadTileDefs(paths, 2, 2, *t);
  EXPECT_EQ(t->TileDefs[2].At(4, 4).height, 77);
  EXPECT_THROW(LoadTileDefs(paths, 3, 1, *t), GameError);
  fs::remove_all(root);
}

TEST(MapBlock, RoundTripsColumnByColumnAndRejectsTruncation) {
  TileMapData map;
  map.sizeX = 3;
  map.sizeY = 2;
  map.cells.resize(6);
  for (int tx = 0; tx < 3; ++tx)
    for (int ty = 0; ty < 2; ++ty) map.At(tx, ty) = {static_cast<uint8_t>(10 * tx + ty), static_cast<uint8_t>(tx + 1)};
  std::vector<uint8_t> block = EncodeMapBlock(map);
  ASSERT_EQ(block.size(), 2u + 12);
  EXPECT_EQ(block[0], 3);
  EXPECT_EQ(block[1], 2);
  EXPECT_EQ(block[2 + 2 * (1 * 2 + 1)], 11);  // cell (1, 1): column major
  block.push_back(0xEE);  // whatever follows the block is not the map's

  auto t = std::make_unique<TerrainState>();
  t->SetCell(200, 200, 9, 9);
  EXPECT_EQ(ReadMapBlock(block.data(), block.size(), *t, "MISSIONS\\Mission4.ech"), 14u);
  EXPECT_EQ(t->MapSizeX, 3);
  EXPECT_EQ(t->MapSizeY, 2);
  EXPECT_EQ(t->PictureAt(2, 1), 21);
  EXPECT_EQ(t->TileDefAt(2, 1), 3);
  EXPECT_EQ(t->TileMap[2 * 512 + 1 * 2], 21);
  EXPECT_EQ(t->PictureAt(200, 200), 0);  // the unloaded part is cleared

  for (size_t size : {size_t{0}, size_t{1}, size_t{13}}) {
    auto u = std::make_unique<TerrainState>();
    try {
      ReadMapBlock(block.data(), size, *u, "MISSIONS\\Mission4.ech");
      ADD_FAILURE() << size << " bytes accepted";
    } catch (const GameError& e) {
      EXPECT_NE(std::string(e.what()).find("Mission4.ech"), std::string::npos);
    }
    EXPECT_EQ(u->MapSizeX, 0);
  }
  TileMapData bad;
  bad.sizeX = 256;
  bad.sizeY = 1;
  bad.cells.resize(256);
  EXPECT_THROW(EncodeMapBlock(bad), GameError);
}

}  // namespace
}  // namespace orbane
