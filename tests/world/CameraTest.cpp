/*
 * Tests the in-mission camera and the draw functions that follow it. These cover which terrain
 * tiles are in view, crater culling at the screen edge, the look keys with their drift back to
 * centre, and the helicopter, shadow, rotor and cable draw calls. Each test works on a PlayerWorld
 * whose surface records every draw into a DrawRecorder. FrameOf begins a new frame and then calls
 * one draw function, so the recorder holds only that function's calls. UpdateCamera must run
 * before drawing, because every screen position is a world position less CamX and CamY, and it
 * derives those from the helicopter.
 */
#include <gtest/gtest.h>

#include "world/Camera.h"
#include "world/PlayerTestWorld.h"
#include "world/TerrainDraw.h"

namespace orbane::testing {
namespace {

// Keeps only the calls of one operation, in recorded order, so checks can index the n-th image or
// line without counting the frame's begin call or other operations.
std::vector<DrawCall> Calls(const DrawRecorder& r, DrawOp op) {
  std::vector<DrawCall> out;
  for (const DrawCall& c : r.calls)
    if (c.op == op) out.push_back(c);
  return out;
}

class CameraTest : public ::testing::Test {
 protected:
  PlayerWorld w;
  Game& g = w.g();
  PlayerState& p = w.p();

  // The recorder starts over with each BeginFrame, which records one call of its own. That is why
  // the helicopter checks expect one call more than the number of images drawn.
  void FrameOf(void (*draw)(Game&)) {
    w.surface.BeginFrame();
    draw(g);
  }
};

TEST_F(CameraTest, TileRange) {
  struct Case {
    int32_t camX;
    int mapSize;
    int tx0, tx1;
  };
  // Tiles are 400 pixels wide, and the range starts one column before the camera's column. The end
  // is clamped to mapSize - 1: a 5-column map stops at 4, while a 6-column map leaves the in-view
  // end 5 unchanged.
  const Case cases[] = {
      {800, 255, 1, 5},  // PlayerX 1200 on an 800-pixel screen
      {800, 6, 1, 5},
      {800, 5, 1, 4},      // the map's last columns are never reached
      {-1000, 255, 0, 1},  // -600 div 400 truncates to -1
  };
  for (const Case& c : cases) {
    const TileRange r = TerrainTileRange(c.camX, 0, 800, 600, c.mapSize, c.mapSize);
    EXPECT_EQ(r.tx0, c.tx0) << c.camX << " " << c.mapSize;
    EXPECT_EQ(r.tx1, c.tx1) << c.camX << " " << c.mapSize;
  }
}

TEST_F(CameraTest, TerrainTilesAreDrawnUnlessEmptyMissingOrGapped) {
  g.gfx.terrain[1].loaded = true;
  w.Hover(1200, 1200, 100);
  UpdateCamera(g);
  // Hovering at (1200, 1200) puts the helicopter at the centre of the 800 by 600 screen: CamX =
  // 1200 - 400 and CamY = 1200 - 300.
  ASSERT_EQ(g.camera.CamX, 800);
  ASSERT_EQ(g.camera.CamY, 900);

  FrameOf(DrawTerrain);
  std::vector<DrawCall> tiles = Calls(w.recorder, DrawOp::kDrawImageScaled);
  ASSERT_EQ(tiles.size(), 25u);  // columns and rows 1..5
  // Tile (1, 1) sits at world (400, 400), so it lands at (400 - CamX, 400 - CamY) on screen.
  EXPECT_EQ(tiles[0].x, 400 - 800);
  EXPECT_EQ(tiles[0].y, 400 - 900);
  EXPECT_EQ(tiles[0].scale, 800);
  EXPECT_EQ(tiles[0].blend, blend::kOpaque);
  // The second tile is the next row of the first column, because rows are walked inside columns.
  EXPECT_EQ(tiles[1].y, 800 - 900);  // rows inside columns

  g.terrain.SetCell(2, 2, 0, 0);  // no picture: black
  g.terrain.SetCell(3, 3, 7, 0);  // a picture this mission never loaded: black too
  FrameOf(DrawTerrain);
  // Two cells lose their picture, so 25 tiles become 23; neither cell falls back to another image.
  EXPECT_EQ(Calls(w.recorder, DrawOp::kDrawImageScaled).size(), 23u);

  g.camera.TerrainGapsCheat = true;
  FrameOf(DrawTerrain);
  tiles = Calls(w.recorder, DrawOp::kDrawImageScaled);
  EXPECT_EQ(tiles.size(), 12u);  // columns 1, 3, 4 by rows 1, 2, 4, 5
  for (const DrawCall& c : tiles) {
    // Undoes the camera offset and divides by the 400-pixel tile size to recover each drawn tile's
    // column and row.
    const int tx = (c.x + 800) / 400, ty = (c.y + 900) / 400;
    EXPECT_FALSE(TerrainGapSkips(tx, ty)) << tx << "," << ty;
  }
  EXPECT_FALSE(TerrainGapSkips(1, 1));
  EXPECT_TRUE(TerrainGapSkips(1, 3));
  EXPECT_TRUE(TerrainGapSkips(2, 1));
  EXPECT_TRUE(TerrainGapSkips(4, 0));
}

TEST_F(CameraTest, CratersNearTheScreenEdgeAreCulled) {
  g.camera.CamX = 1000;
  g.camera.CamY = 2000;
  struct Case {
    int32_t x, y;
    uint8_t kind;
    bool drawn;
  };
  // With the camera at (1000, 2000), a crater is drawn only while its screen x stays above -10 and
  // below 810. Its screen y must likewise stay above -10, and 610 below the top is already out.
  // Kind 0 is never drawn.
  const Case cases[] = {
      {1000 - 9, 2300, 1, true},    {1000 - 10, 2300, 1, false}, {1000 + 809, 2300, 1, true},
      {1000 + 810, 2300, 1, false}, {1400, 2000 - 9, 2, true},   {1400, 2000 + 610, 2, false},
      {1400, 2300, 0, false},
  };
  for (const Case& c : cases) {
    ClearCraters(g.craters);
    AddCrater(g.craters, c.x, c.y, c.kind, 77);
    FrameOf(DrawCraters);
    const std::vector<DrawCall> drawn = Calls(w.recorder, DrawOp::kDrawImageRotated);
    ASSERT_EQ(drawn.size(), c.drawn ? 1u : 0u) << c.x << "," << c.y;
    if (!c.drawn) continue;
    // The picture is picked by kind - 1 and scaled by 256 per kind, so kind 2 draws the second
    // hole picture at scale 512.
    EXPECT_EQ(drawn[0].image, &g.gfx.ui.hole[c.kind - 1u]);
    EXPECT_EQ(drawn[0].x, c.x - 1000);
    EXPECT_EQ(drawn[0].scale, 256 * c.kind);
    EXPECT_EQ(drawn[0].angle, 77);
    EXPECT_EQ(drawn[0].blend, blend::kDarken);
  }

  // The ring wraps: the 501st crater replaces the first.
  ClearCraters(g.craters);
  for (int i = 0; i < kCraterCount + 1; ++i) AddCrater(g.craters, i, 0, 1, 0);
  // After kCraterCount + 1 adds, slot 1 holds the last crater (X = kCraterCount) and the next
  // index has wrapped to 2, so ring slots start at 1.
  EXPECT_EQ(g.craters.At(1).X, kCraterCount);
  EXPECT_EQ(g.craters.CraterNext, 2);
}

TEST_F(CameraTest, LookKeysAndTheReturnToCentre) {
  w.Hover(3000, 3000, 100);
  g.camera.CameraLookOn = true;
  g.camera.CameraLookX = 100;
  w.Hold(key::kNumpad5);
  UpdateCamera(g);
  w.ReleaseAll();
  for (int i = 0; i < 100; ++i) UpdateCamera(g);
  // Releasing the look key lets the offset of 100 decay over the updates. The camera keeps the
  // remaining offset, so CamX is the centred value plus 4.
  EXPECT_EQ(g.camera.CameraLookX, 4);  // rounding stops it here
  EXPECT_TRUE(g.camera.CameraLookReturn);
  EXPECT_EQ(g.camera.CamX, 3000 - 400 + 4);

  w.Hold(key::kNumpad9);  // up and right
  UpdateCamera(g);
  // From an offset of 4, one update with the up-right key adds 20 to X and sets Y to -20, so up is
  // negative. A pressed look key also cancels the return.
  EXPECT_EQ(g.camera.CameraLookX, 24);
  EXPECT_EQ(g.camera.CameraLookY, -20);
  EXPECT_FALSE(g.camera.CameraLookReturn);

  // Without the cheat the view stays on the helicopter.
  g.camera.CameraLookOn = false;
  UpdateCamera(g);
  EXPECT_EQ(g.camera.CamX, 3000 - 400);
  EXPECT_EQ(g.camera.CamY, 3000 - 300);
}

TEST_F(CameraTest, TheHelicopterIsDrawnShadowFirst) {
  for (bool slow : {false, true}) {
    PlayerWorld fresh;
    Game& game = fresh.g();
    PlayerState& pl = fresh.p();
    // The fractional x of 1000.4 still draws the body at screen x 400.
    fresh.Hover(1000.4f, 1000, 120);
    pl.pictures.SlowRotor = slow;
    pl.PlayerHeading = 90;
    pl.RotorPhase = 10;
    pl.PlayerDrawScale = 512;
    game.weather.Darkness = 10;
    UpdateCamera(game);
    fresh.surface.BeginFrame();
    DrawPlayerHelicopter(game);

    const std::vector<DrawCall>& calls = fresh.recorder.calls;
    const PlayerPictures& pic = pl.pictures;
    std::vector<const Image*> order = {&pic.shadow, &pic.rotorShadow, &pic.body, &pic.rotor};
    // The slow rotor draws its shadow and its rotor twice each, so six images follow the begin
    // call instead of four.
    if (slow) order = {&pic.shadow, &pic.rotorShadow, &pic.rotorShadow, &pic.body, &pic.rotor, &pic.rotor};
    ASSERT_EQ(calls.size(), order.size() + 1);
    // Index i + 1 skips the begin-frame call.
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(calls[i + 1].image, order[i]) << i;
    const DrawCall& shadow = calls[1];
    EXPECT_EQ(shadow.x, 400 + 20);  // the shadow offset, 120 / 6
    EXPECT_EQ(shadow.y, 300 + 20);
    // A heading of 90 becomes angle 64, so a full turn is 256 angle units.
    EXPECT_EQ(shadow.angle, 64);
    EXPECT_EQ(shadow.scale, 512);
    EXPECT_EQ(shadow.color, 0x373737u);  // the night thins the shadow
    EXPECT_EQ(shadow.blend, blend::kDarken);
    const DrawCall& body = calls[slow ? 4 : 3];
    EXPECT_EQ(body.op, DrawOp::kDrawImageRotated);
    EXPECT_EQ(body.x, 400);
    EXPECT_EQ(body.blend, blend::kAlpha);
    const DrawCall& rotor = calls[slow ? 5 : 4];
    EXPECT_EQ(rotor.angle, 71);
    EXPECT_EQ(rotor.color, 0x44FFFFFFu);
    EXPECT_EQ(rotor.blend, 0x102u);
    if (slow) {
      EXPECT_EQ(calls[6].angle, 255 - 71);  // the second rotor turns the other way
    }
    // Drawing resets PlayerDrawScale to 256 after the scale of 512 has been used for the shadow.
    EXPECT_EQ(pl.PlayerDrawScale, 256);
  }
}

TEST_F(CameraTest, TheCableHangsFromTheNewestPivot) {
  w.Hover(1000, 1000, 60);
  p.SpecialKind = 1;
  AddPivot(g.world, 500, 500, 0, 0, 0, 1);
  PivotRecord* newest = AddPivot(g.world, 1100, 1000, 0, 0, 30, 0);
  newest->ShadowOffset = 5;
  g.weather.Darkness = 2;
  UpdateCamera(g);
  FrameOf(DrawPlayerHelicopter);
  const std::vector<DrawCall> lines = Calls(w.recorder, DrawOp::kDrawLine);
  // Eight lines: for each of four one-pixel offsets, a darkened shadow line is followed by an
  // opaque cable line. The odd indices are therefore the cable.
  ASSERT_EQ(lines.size(), 8u);
  // The helicopter's shadow end moves by height 60 / 6 = 10. The pivot end at world 1100 is screen
  // 500, moved by the pivot's ShadowOffset of 5.
  EXPECT_EQ(lines[0].x, 400 + 10 + 1);  // shadow end under the helicopter, (dx, dy) = (1, 1)
  EXPECT_EQ(lines[0].x2, 500 + 5 + 1);
  // The shadow starts at 0x333333 and loses 0x060606 per step of darkness, so darkness 2 removes
  // 0x0C0C0C.
  EXPECT_EQ(lines[0].color, 0x333333u - 2 * 0x060606u);
  EXPECT_EQ(lines[0].blend, blend::kDarken);
  EXPECT_EQ(lines[1].x, 401);
  EXPECT_EQ(lines[1].x2, 501);
  EXPECT_EQ(lines[1].color, 0xFF707070u);  // 0xFFCCCCCC less (dx + dy)^2 steps of 0x171717
  EXPECT_EQ(lines[3].color, 0xFFB5B5B5u);
  EXPECT_EQ(lines[7].color, 0xFFCCCCCCu);
  EXPECT_EQ(lines[7].blend, blend::kOpaque);
}

TEST_F(CameraTest, ASunkHelicopterFadesAndADestroyedOneIsNotDrawn) {
  struct Case {
    uint32_t flags;
    uint32_t sinceDeath;
    uint32_t bodyAlpha, rotorAlpha;
    bool drawn;
  };
  // For a sunk helicopter the body alpha is 255 less a seventh of the milliseconds since death,
  // and the rotor alpha is 102 less the same amount. For example, at 700 ms it is 255 - 100 = 155
  // and 2; by 714 ms the rotor is gone, and by 1785 ms the body is too. A destroyed but unsunk
  // helicopter draws nothing.
  const Case cases[] = {
      {player_flag::kDestroyed | player_flag::kSunk, 0, 255, 102, true},
      {player_flag::kDestroyed | player_flag::kSunk, 700, 155, 2, true},
      {player_flag::kDestroyed | player_flag::kSunk, 714, 153, 0, true},
      {player_flag::kDestroyed | player_flag::kSunk, 1785, 0, 0, true},
      {player_flag::kDestroyed, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    w.Hover(1000, 1000, 0);
    p.PlayerFlags = c.flags;
    p.DeathTick = 5000;
    g.shell.FrameTick = 5000 + c.sinceDeath;
    UpdateCamera(g);
    FrameOf(DrawPlayerHelicopter);
    const std::vector<DrawCall> tinted = Calls(w.recorder, DrawOp::kDrawImageRotatedTinted);
    ASSERT_EQ(tinted.size(), c.drawn ? 2u : 0u);
    EXPECT_EQ(w.recorder.calls.size(), tinted.size() + 1);  // no shadow, no plain body
    if (!c.drawn) continue;
    EXPECT_EQ(tinted[0].image, &p.pictures.body);
    EXPECT_EQ(tinted[0].color, (c.bodyAlpha << 24) | 0xFFFFFFu) << c.sinceDeath;
    EXPECT_EQ(tinted[0].blend, 0x102u);
    EXPECT_EQ(tinted[1].color, (c.rotorAlpha << 24) | 0xFFFFFFu) << c.sinceDeath;
  }

  // The blinking cheat hides it in odd seconds.
  p.PlayerFlags = 0;
  g.camera.BlinkCheat = true;
  g.shell.FrameTick = 7500;
  FrameOf(DrawPlayerHelicopter);
  // FrameTick 7500 falls in second 7, so only the begin call is recorded; at 8500 the four
  // helicopter images follow it.
  EXPECT_EQ(w.recorder.calls.size(), 1u);
  g.shell.FrameTick = 8500;
  FrameOf(DrawPlayerHelicopter);
  EXPECT_EQ(w.recorder.calls.size(), 5u);
}

TEST_F(CameraTest, HelicopterTypeByMissionRow) {
  struct Case {
    int row;
    uint8_t type;
    bool slow;
  };
  // In these rows the type changes in bands, and type 2 is the only one drawn with the slow, twin
  // rotor.
  const Case cases[] = {{1, 1, false},  {16, 1, false}, {17, 2, true},  {28, 1, false},
                        {34, 3, false}, {36, 2, true},  {255, 4, false}};
  for (const Case& c : cases) {
    SelectPlayerHelicopter(g, c.row);
    EXPECT_EQ(p.pictures.PlayerHeliType, c.type) << c.row;
    EXPECT_EQ(p.pictures.SlowRotor, c.slow) << c.row;
  }
  EXPECT_FALSE(p.pictures.body.loaded);  // no database here: drawn as nothing
}

}  // namespace
}  // namespace orbane::testing
