/*
 * Checks the data builder's Canvas rasteriser by summing coverage. Shapes drawn on a 32 by 32
 * canvas must add up to alpha close to their geometric area, even when they are off the pixel
 * grid, overlap themselves or are clipped at the edge. Packed patterns must be laid out left to
 * right and then down in ARGB, with fully transparent pixels stored as 0. Blur must conserve
 * coverage and keep the colour of transparent neighbours out.
 */
#include "databuild/Canvas.h"

#include <gtest/gtest.h>

namespace orbane {
namespace {

// With antialiased edges, the sum of alpha over every pixel approximates the painted area in
// pixels.
float TotalAlpha(const Canvas& c) {
  float sum = 0;
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) sum += c.At(x, y).a;
  return sum;
}

TEST(Canvas, ShapesCoverTheirArea) {
  struct Case {
    const char* what;
    std::function<void(Canvas&)> draw;
    float area;
  };
  const Rgba white = Hex(0xFFFFFF);
  const Case cases[] = {
      {"square off the pixel grid", [&](Canvas& c) { c.FillPolygon({{2.5f, 2.5f}, {12.5f, 2.5f}, {12.5f, 12.5f}, {2.5f, 12.5f}}, white); }, 100},
      {"triangle", [&](Canvas& c) { c.FillPolygon({{4, 4}, {24, 4}, {4, 24}}, white); }, 200},
      {"self-overlapping star counts once", [&](Canvas& c) { c.FillPolygon({{4, 4}, {24, 4}, {4, 24}, {4, 4}, {24, 4}, {4, 24}}, white); }, 200},
      {"disc", [&](Canvas& c) { c.FillDisc(16, 16, 10, white); }, 314.16f},
      {"rectangle clipped at the edge", [&](Canvas& c) { c.FillRect(-5, -5, 5, 5, white); }, 25},
  };
  for (const Case& k : cases) {
    Canvas c(32, 32);
    k.draw(c);
    // The tolerance is 2% of the area, so the disc of radius 10 must total 314.16 plus or minus
    // about 6.3.
    EXPECT_NEAR(TotalAlpha(c), k.area, k.area * 0.02f) << k.what;
  }
}

TEST(Canvas, PatternsPackLeftToRightThenDownAndTransparentPixelsAreZero) {
  std::vector<Canvas> cells;
  for (int i = 0; i < 5; ++i) cells.emplace_back(4, 3, Rgba{0, 0, static_cast<float>(i) / 255.0f, 1});
  cells.emplace_back(4, 3, Rgba{1, 1, 1, 0});
  // Six cells at four per row give two rows, so the image is 4 x 4 = 16 pixels wide and 2 x 3 = 6
  // high.
  const AgfPixels im = PackPatterns(cells, 4);
  EXPECT_EQ(im.width, 16);
  EXPECT_EQ(im.height, 6);
  EXPECT_EQ(im.patternWidth, 4);
  EXPECT_EQ(im.patternHeight, 3);
  // Row 2 still lies in the first pattern row, and column 3 x 4 + 1 = 13 lies in the fourth cell;
  // its blue of 3/255 packs to the low byte 3.
  EXPECT_EQ(im.argb[2 * 16 + 3 * 4 + 1], 0xFF000003u);  // pattern 3: first row, fourth cell
  EXPECT_EQ(im.argb[4 * 16 + 0], 0xFF000004u);          // pattern 4 starts the second row
  EXPECT_EQ(im.argb[4 * 16 + 5], 0u);                   // pattern 5 is clear white: stored as 0
  EXPECT_EQ(im.argb[5 * 16 + 12], 0u);                  // the unused cells
}

TEST(Canvas, BlurKeepsColourOfTransparentNeighboursOut) {
  Canvas c(21, 21);
  c.FillRect(8, 8, 13, 13, Hex(0xFF0000));
  const float before = TotalAlpha(c);
  c.Blur(2);
  EXPECT_NEAR(TotalAlpha(c), before, before * 0.05f);  // coverage is conserved away from the edges
  // The column x = 6 is two pixels left of the square, inside the reach of a blur of radius 2.
  const Rgba edge = c.At(6, 10);
  EXPECT_GT(edge.a, 0.0f);
  EXPECT_NEAR(edge.r, 1.0f, 1e-3f);  // still pure red, not darkened towards the transparent black
  EXPECT_NEAR(edge.g, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace orbane
