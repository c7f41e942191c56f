#include "databuild/TerrainSets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>

#include "databuild/MapBuilder.h"
#include "pilot/BuildPaths.h"
#include "platform/Errors.h"
#include "world/GraphicsDb.h"
#include "world/Terrain.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

// The terrain sets as the game reads them: the build wrote them into the game's tree from the real
// content; they are read back through the game's own readers.
struct BuiltSets {
  fs::path root = ORBANE_GAME_DIR;
  std::map<int, std::vector<AgfPixels>> pictures;
  std::map<int, std::vector<TileDef>> defs;

  BuiltSets() {
    GamePaths paths(root);
    size_t n = TileCatalogue().size();
    for (int t = 1; t <= kTerrainSetCount; ++t) {
      auto state = std::make_unique<TerrainState>();
      LoadTileDefs(paths, t, static_cast<int>(n), *state);
      TextureDatabase db{TerrainDatabaseName(t)};
      for (size_t i = 1; i <= n; ++i) {
        defs[t].push_back(state->TileDefs[i]);
        std::vector<uint8_t> record;
        AgfPixels pic;
        if (db.ReadRecord(paths, "Deska" + std::to_string(i), record) != vtd::kOk || DecodeAgfImage(record, pic) != vtd::kOk)
          throw GameError("Deska" + std::to_string(i) + " of set " + std::to_string(t) + " unreadable");
        pictures[t].push_back(std::move(pic));
      }
    }
  }
};

const BuiltSets& Sets() {
  static BuiltSets sets;
  return sets;
}

// The palette rule of the terrain content: water is the only thing drawn blue.
bool LooksWet(uint32_t argb) {
  int r = (argb >> 16) & 255, b = argb & 255;
  return b - r > 50;
}

TEST(TerrainSets, EveryPictureIs128SquareAndEveryDefinitionIsThere) {
  for (int t = 1; t <= kTerrainSetCount; ++t) {
    ASSERT_EQ(Sets().pictures.at(t).size(), TileCatalogue().size());
    ASSERT_LE(TileCatalogue().size(), 255u);
    for (const AgfPixels& p : Sets().pictures.at(t)) {
      EXPECT_EQ(p.width, 128);
      EXPECT_EQ(p.height, 128);
    }
  }
}

// What the player sees is what the ground does: land cells show no water, water cells nothing but
// water, and deep water is darker than shallow.
TEST(TerrainSets, PicturesShowWaterExactlyWhereTheDefinitionsDo) {
  for (int t = 1; t <= kTerrainSetCount; ++t) {
    double deepLight = 0, shallowLight = 0;
    int deepCells = 0, shallowCells = 0, waterCells = 0;
    for (size_t i = 0; i < TileCatalogue().size(); ++i) {
      auto state = std::make_unique<TerrainState>();
      state->MapSizeX = state->MapSizeY = 1;
      state->TileDefCount = 1;
      state->TileDefs[1] = Sets().defs.at(t)[i];
      state->SetCell(0, 0, 1, 1);
      const AgfPixels& pic = Sets().pictures.at(t)[i];
      for (int cx = 0; cx < 8; ++cx)
        for (int cy = 0; cy < 8; ++cy) {
          TerrainKind k = TerrainClass(*state, 0, 0, cx, cy);
          if (k == TerrainKind::Shore) continue;
          bool wet = k != TerrainKind::Land;
          double light = 0;
          for (int y = cy * 16; y < cy * 16 + 16; ++y)
            for (int x = cx * 16; x < cx * 16 + 16; ++x) {
              uint32_t p = pic.argb[static_cast<size_t>(y * 128 + x)];
              ASSERT_EQ(LooksWet(p), wet) << "set " << t << " tile " << TileCatalogue()[i].Name() << " cell (" << cx
                                          << ", " << cy << ") pixel (" << x << ", " << y << ") " << std::hex << p;
              light += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
            }
          if (k == TerrainKind::DeepWater) deepLight += light, ++deepCells;
          if (k == TerrainKind::Water) shallowLight += light, ++shallowCells;
          waterCells += wet;
        }
    }
    EXPECT_GT(waterCells, 0) << "set " << t;
    EXPECT_GT(deepCells, 0) << "set " << t;
    if (shallowCells > 0) {
      EXPECT_LT(deepLight / deepCells, shallowLight / shallowCells) << "set " << t;
    }
  }
}

// What a tile shows at one side: the material at its two corners there and what crosses it.
std::string SideOf(const TileKind& k, int side) {
  static const int kCornerA[4] = {1, 2, 4, 8}, kCornerB[4] = {2, 4, 8, 1};  // N: TL TR, E: TR BR, S: BR BL, W: BL TL
  auto corner = [&](int bit) { return (k.corners & bit) ? static_cast<int>(k.overlay) : 0; };
  uint8_t sideBit = static_cast<uint8_t>(1 << side);
  std::string across = "-";
  switch (k.feature) {
    case Feature::Road: across = (k.mask & sideBit) ? "road" : "-"; break;
    case Feature::Town: across = "road"; break;
    case Feature::Rail: across = (k.mask & sideBit) ? "rail" : "-"; break;
    case Feature::Crossing: across = (k.mask & sideBit) ? "road" : "rail"; break;
    case Feature::Runway: across = (k.mask & sideBit) ? "runway" : "-"; break;
    default: break;
  }
  // Stored with the corners in the order they meet the neighbour.
  return std::to_string(corner(side < 2 ? kCornerA[side] : kCornerB[side])) + "/" +
         std::to_string(corner(side < 2 ? kCornerB[side] : kCornerA[side])) + "/" + across;
}

// Any two tiles that may lie side by side share their edge: the same heights and water marks on
// the shared vertices, and pictures that run on without a visible step.
TEST(TerrainSets, NeighbouringTilesMeetWithoutASeam) {
  const auto& cat = TileCatalogue();
  for (int t = 1; t <= kTerrainSetCount; ++t) {
    const auto& defs = Sets().defs.at(t);
    const auto& pics = Sets().pictures.at(t);
    int pairs = 0;
    for (size_t a = 0; a < cat.size(); ++a)
      for (size_t b = 0; b < cat.size(); ++b)
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
          // a left of b (east side against west side) or a above b (south against north).
          int sideA = horizontal ? 1 : 2, sideB = horizontal ? 3 : 0;
          if (SideOf(cat[a], sideA) != SideOf(cat[b], sideB)) continue;
          ++pairs;
          for (int i = 0; i < 9; ++i) {
            const TerrainVertex& va = horizontal ? defs[a].At(8, i) : defs[a].At(i, 8);
            const TerrainVertex& vb = horizontal ? defs[b].At(0, i) : defs[b].At(i, 0);
            ASSERT_EQ(va.height, vb.height) << "set " << t << ": " << cat[a].Name() << " / " << cat[b].Name();
            ASSERT_EQ(va.kind, vb.kind) << "set " << t << ": " << cat[a].Name() << " / " << cat[b].Name();
          }
          // Mean colour step between two columns (or rows) of texels: across the shared edge it
          // must be no larger than the texture's own steps just inside either tile.
          auto texel = [&](size_t tile, int along, int across) {
            int x = horizontal ? across : along, y = horizontal ? along : across;
            return pics[tile].argb[static_cast<size_t>(y * 128 + x)];
          };
          auto step = [&](size_t ta, int ca, size_t tb, int cb) {
            double d = 0;
            for (int i = 0; i < 128; ++i) {
              uint32_t pa = texel(ta, i, ca), pb = texel(tb, i, cb);
              for (int s = 0; s < 24; s += 8)
                d += std::abs(static_cast<int>((pa >> s) & 255) - static_cast<int>((pb >> s) & 255));
            }
            return d / (128 * 3);
          };
          double seam = step(a, 127, b, 0);
          double inside = std::max(step(a, 126, a, 127), step(b, 0, b, 1));
          EXPECT_LT(seam, inside * 1.5 + 4) << "set " << t << ": " << cat[a].Name() << (horizontal ? " | " : " over ")
                                            << cat[b].Name();
        }
    EXPECT_GT(pairs, 1000);
  }
}

std::string KindAt(const TileMapData& m, int x, int y) { return TileCatalogue()[m.At(x, y)[0] - 1u].Name(); }

TEST(BuildTileMap, PicksShoreTilesAtACoastAndConnectsFeatures) {
  nlohmann::json src = {{"margin", 0},
                        {"rows", {"~~~~~", "~....", "~.==.", "~.#..", "~...."}}};
  TileMapData m = BuildTileMap(src, 1, "test.json");
  ASSERT_EQ(m.sizeX, 5);
  ASSERT_EQ(m.sizeY, 5);
  EXPECT_EQ(KindAt(m, 0, 0).rfind("sea.15", 0), 0u);  // painted sea is sea throughout
  EXPECT_EQ(KindAt(m, 2, 1), "sea.3");                // sea along its top side
  EXPECT_EQ(KindAt(m, 1, 1), "sea.11");               // an inner corner: sea on three corners
  EXPECT_EQ(KindAt(m, 1, 2), "sea.9");                // sea along its left side
  EXPECT_EQ(KindAt(m, 2, 2), "road.2");               // dead end to the east
  EXPECT_EQ(KindAt(m, 3, 2), "road.8");
  EXPECT_EQ(KindAt(m, 2, 3), "rail.10");              // a lone piece of track runs straight
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) EXPECT_EQ(m.At(x, y)[0], m.At(x, y)[1]);  // picture n goes with definition n
}

TEST(BuildTileMap, AddsTheMarginAroundThePaintedPlayArea) {
  nlohmann::json src = {{"rows", {"~..", "~=.", "~=H"}}};
  TileMapData m = BuildTileMap(src, 2, "test.json");
  ASSERT_EQ(m.sizeX, 9);
  ASSERT_EQ(m.sizeY, 9);
  EXPECT_EQ(KindAt(m, 0, 0).rfind("sea.15", 0), 0u);   // the edge's ground repeats outwards
  EXPECT_EQ(KindAt(m, 4, 5), "road.5");                // the road meeting the edge head on runs on out
  EXPECT_EQ(KindAt(m, 4, 8), "road.5");
  EXPECT_EQ(KindAt(m, 5, 5), "helipad");
  EXPECT_EQ(KindAt(m, 5, 7).rfind("land", 0), 0u);     // the pad itself does not repeat
}

// Painted through to the game's own queries: where the author put sea the helicopter sinks, on a
// land tile away from the coast it lands.
TEST(BuildTileMap, WhatIsPaintedIsWhatTheGroundDoes) {
  nlohmann::json src = {{"rows", {"~~~~~", "~~...", "~~...", "~~..."}}};
  TileMapData m = BuildTileMap(src, 1, "test.json");
  std::vector<uint8_t> block = EncodeMapBlock(m);
  auto state = std::make_unique<TerrainState>();
  ReadMapBlock(block.data(), block.size(), *state, "Mission1.ech");
  state->TileDefCount = static_cast<uint16_t>(TileCatalogue().size());
  for (size_t i = 0; i < TileCatalogue().size(); ++i) state->TileDefs[i + 1] = Sets().defs.at(1)[i];
  auto at = [&](int col, int row, int dx, int dy) {
    return TerrainClassAt(*state, (col + 3) * 400 + dx, (row + 3) * 400 + dy);
  };
  for (int d : {1, 100, 200, 399}) {
    EXPECT_EQ(at(0, 0, d, d), TerrainKind::DeepWater);
    EXPECT_EQ(at(4, 0, d, 399 - d), TerrainKind::DeepWater);
  }
  EXPECT_EQ(at(4, 3, 200, 200), TerrainKind::Land);
  EXPECT_EQ(at(3, 2, 200, 200), TerrainKind::Land);
  EXPECT_EQ(TerrainHeightAt(*state, 3 * 400 + 200, 3 * 400 + 200), 12);  // the water surface
  int land = TerrainHeightAt(*state, 7 * 400 + 200, 6 * 400 + 200);
  EXPECT_GE(land, 24);
  EXPECT_LE(land, 36);
}

TEST(BuildTileMap, ReportsWhatIsWrongWithTheSource) {
  struct Case {
    nlohmann::json src;
    int set;
    std::string says;
  } cases[] = {
      {{{"rows", {"..", ".?"}}}, 1, "unknown tile '?' at row 2 column 2"},
      {{{"rows", {"...", ".."}}}, 1, "row 2 has 2 tiles"},
      {{{"rows", nlohmann::json::array()}}, 1, "\"rows\""},
      {{{"rowz", {".."}}}, 1, "\"rows\""},
      {{{"rows", {".#.", "###", ".#."}}}, 1, "railway junction at row 2 column 2"},
      {{{"rows", {std::string(250, '.')}}}, 1, "256 x 7"},
      {{{"rows", {".."}}, {"margin", -1}}, 1, "\"margin\""},
      {{{"rows", {".."}}}, 9, "terrain set 9"},
  };
  for (const Case& c : cases) {
    try {
      BuildTileMap(c.src, c.set, "missions/m5.json");
      ADD_FAILURE() << "accepted: " << c.src.dump();
    } catch (const GameError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("missions/m5.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace orbane
