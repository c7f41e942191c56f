/*
 * Tests the drawing layer against a backend that records every triangle list it receives: how
 * blend mode numbers map to blend factors, how DrawSurface turns one pattern of an image into a
 * textured quad (rotation, scale, pattern choice, mirroring, tint alpha, skipping pictures off the
 * screen), how pixels are rounded to the precision of a texture format, and that WritePng
 * round-trips pictures exactly and fails without leaving a file.
 */
#include "platform/Graphics.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include <unistd.h>

#include "platform/PngWriter.h"

namespace orbane {
namespace {

using BF = BlendFactor;

// The low byte picks one of the modes 0 to 9, and bit 0x100 adds useColorAlpha; mode 0 turns
// blending off, so its factors are only checked while blending is on.
TEST(BlendFactors, TableForEveryMode) {
  struct Case {
    uint32_t mode;
    bool enabled;
    BF src;
    BF dst;
    bool colorAlpha;
  };
  const Case cases[] = {
      {0, false, BF::kOne, BF::kZero, false},
      {1, true, BF::kOne, BF::kOne, false},
      {2, true, BF::kSrcAlpha, BF::kInvSrcAlpha, false},
      {3, true, BF::kSrcAlpha, BF::kOne, false},
      {4, true, BF::kZero, BF::kSrcColor, false},
      {5, true, BF::kSrcColor, BF::kInvSrcColor, false},
      {6, true, BF::kSrcColor, BF::kOne, false},
      {7, true, BF::kZero, BF::kInvSrcColor, false},
      {8, true, BF::kZero, BF::kInvSrcAlpha, false},
      {9, true, BF::kSrcAlpha, BF::kInvSrcAlpha, false},
      {0x100, false, BF::kOne, BF::kZero, true},
      {0x101, true, BF::kOne, BF::kOne, true},
      {0x102, true, BF::kSrcAlpha, BF::kInvSrcAlpha, true},
      {0x103, true, BF::kSrcAlpha, BF::kOne, true},
      {0x104, true, BF::kZero, BF::kSrcColor, true},
      {0x105, true, BF::kSrcColor, BF::kInvSrcColor, true},
      {0x106, true, BF::kSrcColor, BF::kOne, true},
      {0x107, true, BF::kZero, BF::kInvSrcColor, true},
      {0x108, true, BF::kZero, BF::kInvSrcAlpha, true},
      {0x109, true, BF::kSrcAlpha, BF::kInvSrcAlpha, true},
      // Mirror bits do not change the blending; an unknown low byte is ordinary transparency.
      {0x601, true, BF::kOne, BF::kOne, false},
      {0x2A, true, BF::kSrcAlpha, BF::kInvSrcAlpha, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode 0x" << std::hex << c.mode);
    BlendFactors f = BlendFactorsFor(c.mode);
    EXPECT_EQ(f.enabled, c.enabled);
    if (c.enabled) {
      EXPECT_EQ(f.src, c.src);
      EXPECT_EQ(f.dst, c.dst);
    }
    EXPECT_EQ(f.useColorAlpha, c.colorAlpha);
  }
}

// Keeps every triangle list handed to it.
class CaptureBackend final : public RenderBackend {
 public:
  // One DrawTriangles call: the texture it used, a copy of its vertices and the blend word exactly
  // as it was passed.
  struct Batch {
    TextureId texture;
    std::vector<Vertex> vertices;
    uint32_t blend;
  };
  std::vector<Batch> batches;

  bool Open(int, int, int) override { return true; }
  // Hands out ids 1, 2, 3 and so on, never zero.
  TextureId CreateTexture(int, int, int, const uint32_t*) override { return ++last_; }
  void DestroyTexture(TextureId) override {}
  void BeginScene() override {}
  void Clear(Color) override {}
  // Copies the count vertices out of v, so the checks never depend on the caller's buffer.
  void DrawTriangles(TextureId texture, const Vertex* v, size_t count, uint32_t blend, bool) override {
    batches.push_back({texture, std::vector<Vertex>(v, v + count), blend});
  }
  void DrawLines(const Point*, size_t, Color, uint32_t) override {}
  void DrawPoints(const Point*, size_t, Color, uint32_t) override {}
  void EndScene() override {}
  void Present() override {}
  // There is never a frame to read back.
  bool ReadLastFrame(int&, int&, std::vector<uint32_t>&) override { return false; }

 private:
  TextureId last_ = 0;
};

// One 40 x 20 texture holding four 20 x 10 patterns, two to a row.
Image FourPatterns() {
  // Each pattern covers half of the texture in each direction, and patterns run along a row before
  // moving down, so pattern 3 starts at u = v = 0.5; the single texture id 7 lets batches be
  // matched to this image.
  Image im;
  im.loaded = true;
  im.format = kFormatA8R8G8B8;
  im.width = 40;
  im.height = 20;
  im.patternWidth = 20;
  im.patternHeight = 10;
  im.patternsPerRow = 2;
  im.patternRows = 2;
  im.patternsPerTexture = 4;
  im.patternCount = 4;
  im.textures = {7};
  return im;
}

// The four corners of a captured quad (two triangles: 0 1 2, 0 2 3).
std::array<Vertex, 4> Corners(const CaptureBackend::Batch& b) {
  // A quad arrives as six vertices, and the fourth corner is the last vertex of the second
  // triangle.
  EXPECT_EQ(b.vertices.size(), 6u);
  return {b.vertices[0], b.vertices[1], b.vertices[2], b.vertices[5]};
}

void ExpectXY(const Vertex& v, float x, float y) {
  EXPECT_NEAR(v.x, x, 1e-3);
  EXPECT_NEAR(v.y, y, 1e-3);
}

// Exact comparison suffices because coordinates such as 0.5 and 1 are exactly representable as
// floats.
void ExpectUV(const Vertex& v, float u, float vv) {
  EXPECT_FLOAT_EQ(v.u, u);
  EXPECT_FLOAT_EQ(v.v, vv);
}

TEST(DrawSurfaceGeometry, RotationTurnsClockwiseAroundTheCentre) {
  CaptureBackend be;
  DrawSurface s(be);
  Image im = FourPatterns();
  // Scale 256 is actual size and 512 is double; angle 64 is a quarter turn, 256 a full one;
  // pattern 0 is drawn centred on 100, 100.
  s.DrawImageRotated(im, 100, 100, 0, 512, 0, blend::kAlpha);
  s.DrawImageRotated(im, 100, 100, 64, 256, 0, blend::kAlpha);
  ASSERT_EQ(be.batches.size(), 2u);

  auto a = Corners(be.batches[0]);  // doubled: 40 x 20 around the centre
  ExpectXY(a[0], 80, 90);
  ExpectXY(a[1], 120, 90);
  ExpectXY(a[2], 120, 110);
  ExpectXY(a[3], 80, 110);

  // A quarter turn clockwise (y down): the top-left corner goes to the top right.
  auto q = Corners(be.batches[1]);
  // The 20 x 10 pattern at actual size runs from 90 to 110 and from 95 to 105; turning its
  // top-left offset of -10, -5 a quarter turn clockwise gives 5, -10, which lands at 105, 90.
  ExpectXY(q[0], 105, 90);
  ExpectXY(q[1], 105, 110);
  ExpectXY(q[2], 95, 110);
  ExpectXY(q[3], 95, 90);
  ExpectUV(q[0], 0, 0);
  ExpectUV(q[2], 0.5f, 0.5f);
  EXPECT_EQ(be.batches[1].texture, 7u);
}

TEST(DrawSurfaceGeometry, ScaledSizeAndPatternAddressing) {
  CaptureBackend be;
  DrawSurface s(be);
  Image im = FourPatterns();
  // Scale 384 / 256 = 1.5 makes pattern 3 30 x 15, and the given point is its top-left corner, so
  // it reaches 40, 35.
  s.DrawImageScaled(im, 10, 20, 384, 3, blend::kOpaque);  // 20 x 10 * 1.5
  // Pattern 99 is beyond the four patterns, so pattern 3 is drawn at actual size, from 5, 6 to 25,
  // 16.
  s.DrawImage(im, 5, 6, 99, blend::kOpaque);               // clamped to the last pattern
  ASSERT_EQ(be.batches.size(), 2u);
  auto c = Corners(be.batches[0]);
  ExpectXY(c[0], 10, 20);
  ExpectXY(c[2], 40, 35);
  ExpectUV(c[0], 0.5f, 0.5f);
  ExpectUV(c[2], 1, 1);
  auto d = Corners(be.batches[1]);
  ExpectXY(d[0], 5, 6);
  ExpectXY(d[2], 25, 16);
  ExpectUV(d[0], 0.5f, 0.5f);
}

TEST(DrawSurfaceGeometry, MirrorFlagsSwapTextureCoordinates) {
  struct Case {
    uint32_t blend;
    float u0, v0, u2, v2;  // top-left and bottom-right corners
  };
  // Mirroring in X exchanges the left and right u, mirroring in Y the top and bottom v, and the
  // blend word reaches the backend unchanged.
  const Case cases[] = {
      {blend::kAlpha, 0, 0, 0.5f, 0.5f},
      {blend::kAlpha | blend::kMirrorX, 0.5f, 0, 0, 0.5f},
      {blend::kAlpha | blend::kMirrorY, 0, 0.5f, 0.5f, 0},
      {blend::kAlpha | blend::kMirrorX | blend::kMirrorY, 0.5f, 0.5f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blend);
    CaptureBackend be;
    DrawSurface s(be);
    Image im = FourPatterns();
    // At angle 0 and scale 256 the 20 x 10 pattern centred on 50, 50 has its top-left corner at
    // 40, 45.
    s.DrawImageRotatedTinted(im, 50, 50, 0, 256, 0xFFFFFFFF, 0, c.blend);
    ASSERT_EQ(be.batches.size(), 1u);
    auto k = Corners(be.batches[0]);
    ExpectUV(k[0], c.u0, c.v0);
    ExpectUV(k[2], c.u2, c.v2);
    ExpectXY(k[0], 40, 45);  // the picture stays where it was
    EXPECT_EQ(be.batches[0].blend, c.blend);
  }
}

TEST(DrawSurfaceGeometry, ColourAlphaCountsOnlyWithBit8) {
  CaptureBackend be;
  DrawSurface s(be);
  Image im = FourPatterns();
  // The tint 0x80FF0010 keeps its colour either way; its alpha 0x80 counts only with kColorAlpha,
  // otherwise the vertices are fully opaque.
  s.DrawImageRotatedTinted(im, 0, 0, 0, 256, 0x80FF0010, 0, blend::kAlpha);
  s.DrawImageRotatedTinted(im, 0, 0, 0, 256, 0x80FF0010, 0, blend::kAlpha | blend::kColorAlpha);
  ASSERT_EQ(be.batches.size(), 2u);
  for (const Vertex& v : be.batches[0].vertices) EXPECT_EQ(v.color, 0xFFFF0010u);
  for (const Vertex& v : be.batches[1].vertices) EXPECT_EQ(v.color, 0x80FF0010u);
}

// A turned picture wholly off the picture is recorded but hands the backend nothing; one that
// reaches in by a pixel is drawn. The 20 x 10 pattern at scale 512 is 40 x 20:
// turned, it stays within 30 of its centre, 31 with the pixel allowed for sampling.
TEST(DrawSurfaceGeometry, TurnedPicturesWhollyOffThePictureAreSkipped) {
  struct Case {
    int x, y, angle;
    bool drawn;
  };
  // On an 800 x 600 picture, centres 32 beyond an edge are more than the 31 allowed and are
  // skipped, while those 19 beyond it still reach in and are drawn.
  const Case cases[] = {
      {-32, 300, 0, false}, {-19, 300, 0, true},  {-20, 300, 32, true},  {832, 300, 0, false},
      {819, 300, 0, true},  {400, -32, 64, false}, {400, -19, 64, true}, {400, 632, 0, false},
      {400, 609, 0, true},  {-35, -35, 5000, false},
      // Far outside the angles the game uses, and still turned the same way.
      {400, 300, 64 + 256 * 40, true}, {400, 300, 64 - 256 * 40, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " at " << c.angle);
    CaptureBackend be;
    DrawSurface s(be);
    ASSERT_TRUE(s.Initialize(800, 600, 32));
    DrawRecorder rec;
    s.SetRecorder(&rec);
    Image im = FourPatterns();
    s.DrawImageRotated(im, c.x, c.y, c.angle, 512, 0, blend::kAlpha);
    s.DrawImageRotatedTinted(im, c.x, c.y, c.angle, 512, 0x80FFFFFF, 0, blend::kAlpha);
    // The recorder receives both calls either way; only the backend sees whether a picture was
    // skipped.
    EXPECT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(be.batches.size(), c.drawn ? 2u : 0u);
    // Turned a quarter, the 40 x 20 pattern centred on 400, 300 has its top-left offset -20, -10
    // moved to 10, -20, giving 410, 280.
    if (c.x == 400 && c.y == 300) {
      auto q = Corners(be.batches[0]);  // a quarter turn, as at angle 64
      ExpectXY(q[0], 410, 280);
      ExpectXY(q[2], 390, 320);
    }
  }
}

// A default-constructed Image is not loaded, so neither call reaches the backend.
TEST(DrawSurfaceGeometry, UnloadedImageDrawsNothing) {
  CaptureBackend be;
  DrawSurface s(be);
  Image empty;
  s.DrawImageRotated(empty, 10, 10, 3, 256, 0, blend::kAlpha);
  s.DrawImage(empty, 10, 10, 0, blend::kAlpha);
  EXPECT_TRUE(be.batches.empty());
}

// The 8 bits of p that start at bit shift.
uint32_t Channel(uint32_t p, int shift) { return (p >> shift) & 0xFF; }

TEST(QuantizeToFormat, KeepsThePrecisionOfTheFormat) {
  // Every 8-bit value through each channel: count the distinct results and the largest error.
  struct Case {
    int format;
    int shift;
    size_t levels;
  };
  const Case cases[] = {
      {kFormatA8R8G8B8, 16, 256}, {kFormatA8R8G8B8, 24, 256}, {kFormatA1R5G5B5, 16, 32}, {kFormatA1R5G5B5, 8, 32},
      {kFormatA1R5G5B5, 0, 32},   {kFormatA1R5G5B5, 24, 2},   {kFormatA4R4G4B4, 16, 16}, {kFormatA4R4G4B4, 0, 16},
      {kFormatA4R4G4B4, 24, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " shift " << c.shift);
    std::set<uint32_t> seen;
    uint32_t prev = 0;
    for (uint32_t x = 0; x < 256; ++x) {
      // Alpha set to FF, the other colours to 0x80, and the channel under test cleared before x is
      // placed in it.
      uint32_t p = 0xFF808080u & ~(0xFFu << c.shift);
      p |= x << c.shift;
      QuantizeToFormat(c.format, &p, 1);
      uint32_t y = Channel(p, c.shift);
      seen.insert(y);
      EXPECT_GE(y, prev);  // never reorders shades
      prev = y;
      if (c.levels > 2) {
        // Within half a step of the format's grid.
        EXPECT_LE(std::abs(static_cast<int>(y) - static_cast<int>(x)), static_cast<int>(128 / (c.levels - 1) + 1));
      }
    }
    // 256 distinct values mean an 8-bit channel is left as it was; 5-bit channels give 32, 4-bit
    // ones 16, and one-bit alpha gives 2.
    EXPECT_EQ(seen.size(), c.levels);
    EXPECT_TRUE(seen.count(0) && seen.count(255));  // black, white and full alpha survive
  }
}

TEST(QuantizeToFormat, OneBitAlphaThresholdAndUntouchedFormats) {
  // One-bit alpha splits at 0x80: 0x7F becomes 0 and 0x80 becomes 255.
  uint32_t px[] = {0x7FFFFFFFu, 0x80000000u, 0x00123456u};
  QuantizeToFormat(kFormatA1R5G5B5, px, 3);
  EXPECT_EQ(px[0] >> 24, 0u);
  EXPECT_EQ(px[1] >> 24, 255u);
  EXPECT_EQ(px[2] >> 24, 0u);

  uint32_t keep[] = {0x12345678u, 0x01FEFD03u};
  QuantizeToFormat(kFormatA8R8G8B8, keep, 2);
  // Format 99 is not a known format, and its pixels are left exactly as they were, just as with
  // A8R8G8B8.
  QuantizeToFormat(99, keep, 2);
  EXPECT_EQ(keep[0], 0x12345678u);
  EXPECT_EQ(keep[1], 0x01FEFD03u);
}

// Reads through libpng's simplified API, noting whether the file itself holds alpha before asking
// for BGRA; a row stride of 0 means rows packed one after another.
bool ReadPng(const std::string& path, int& w, int& h, bool& hasAlpha, std::vector<uint32_t>& argb) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB on a little-endian machine
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  argb.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  if (!png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr)) return false;
  return true;
}

// The process id in the name keeps test processes running at the same time from using the same
// file.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("orbane_") + std::to_string(::getpid()) + name))
      .string();
}

TEST(WritePng, RoundTripsOpaqueAndTranslucentPictures) {
  const std::vector<uint32_t> opaque = {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF123456u};
  const std::vector<uint32_t> translucent = {0x00000000u, 0x80FF0000u, 0xFF00FF00u, 0x400000FFu, 0xFFFFFFFFu,
                                             0x7F123456u};
  // Looping over pointers lets the check below tell which picture is being written: only the
  // translucent one should come back with an alpha channel.
  for (const auto* pic : {&opaque, &translucent}) {
    const std::string path = TempPath("_rt.png");
    ASSERT_TRUE(WritePng(path, 3, 2, pic->data()));
    int w = 0, h = 0;
    bool alpha = false;
    std::vector<uint32_t> back;
    ASSERT_TRUE(ReadPng(path, w, h, alpha, back));
    std::filesystem::remove(path);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(alpha, pic == &translucent);
    EXPECT_EQ(back, *pic);
  }
}

TEST(WritePng, FailsWithoutLeavingAFile) {
  const uint32_t px = 0xFFFFFFFFu;
  // A directory that does not exist cannot hold the file, and a picture of width zero is refused
  // without creating one.
  EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", 1, 1, &px));
  const std::string path = TempPath("_empty.png");
  EXPECT_FALSE(WritePng(path, 0, 5, &px));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace orbane
