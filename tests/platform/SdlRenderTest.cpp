// Drawing on a real window. These need an X display (Xvfb in CI) and skip themselves without one.
#include "platform/SdlRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/Graphics.h"
#include "platform/PngWriter.h"
#include "platform/SdlWindow.h"

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

namespace orbane {
namespace {

constexpr int kW = 320;
constexpr int kH = 240;

// Pixels of two frames whose channels differ by more than `tolerance` steps, the first few reported.
int PixelsApart(const std::vector<uint32_t>& a, const char* aName, const std::vector<uint32_t>& b, const char* bName,
                int tolerance) {
  int wrong = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
      if (std::abs(d) > tolerance) {
        if (++wrong <= 5) ADD_FAILURE() << "pixel " << i % kW << "," << i / kW << std::hex << " " << aName << " "
                                        << a[i] << " " << bName << " " << b[i];
        break;
      }
    }
  }
  return wrong;
}

// The GL driver keeps a few allocations for the life of the process and loses track of them when
// SDL unloads it; holding video open until exit keeps it loaded. The session bus library that SDL
// starts keeps one buffer of its own until exit, which the suppression below leaves out.
void KeepVideoLoaded() {
  static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  (void)kept;
}

class DisplaySdlRender : public testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') GTEST_SKIP() << "no display";
    KeepVideoLoaded();
    SdlWindowOptions o;
    o.width = kW;
    o.height = kH;
    o.fullscreen = false;
    o.vsync = false;
    ASSERT_TRUE(window.Open(o)) << window.Error();
    ASSERT_TRUE(surface.Initialize(kW, kH, 32));
    backend.SetKeepFrames(true);
  }

  // One texture of w x h pixels, all of one 0xAARRGGBB value, as a one-pattern image.
  Image Solid(int w, int h, uint32_t argb) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h), argb);
    return FromPixels(w, h, px);
  }
  Image FromPixels(int w, int h, const std::vector<uint32_t>& px) {
    Image im;
    im.format = kFormatA8R8G8B8;
    im.width = im.patternWidth = w;
    im.height = im.patternHeight = h;
    im.patternsPerRow = im.patternRows = im.patternsPerTexture = im.patternCount = 1;
    TextureId t = surface.CreateTexture(w, h, im.format, px.data());
    EXPECT_NE(t, 0u);
    im.textures = {t};
    im.loaded = true;
    return im;
  }

  std::vector<uint32_t> Frame() {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    EXPECT_TRUE(backend.ReadLastFrame(w, h, px));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    return px;
  }

  SdlWindow window;
  SdlRenderBackend backend{window};
  DrawSurface surface{backend};
};

uint32_t At(const std::vector<uint32_t>& f, int x, int y) {
  return f.at(static_cast<size_t>(y) * kW + static_cast<size_t>(x));
}

// The screen as 0..1 channels, red, green, blue.
struct Rgb {
  double r, g, b;
};
Rgb FromArgb(uint32_t p) { return {((p >> 16) & 0xFF) / 255.0, ((p >> 8) & 0xFF) / 255.0, (p & 0xFF) / 255.0}; }

// What the factor pair of a mode gives for a source colour with alpha a over a destination.
Rgb Expected(uint32_t mode, Rgb s, double a, Rgb d) {
  BlendFactors f = BlendFactorsFor(mode);
  if (!f.enabled) return s;
  auto factor = [&](BlendFactor k, double sc) {
    switch (k) {
      case BlendFactor::kZero: return 0.0;
      case BlendFactor::kOne: return 1.0;
      case BlendFactor::kSrcColor: return sc;
      case BlendFactor::kInvSrcColor: return 1.0 - sc;
      case BlendFactor::kSrcAlpha: return a;
      case BlendFactor::kInvSrcAlpha: return 1.0 - a;
    }
    return 0.0;
  };
  auto mix = [&](double sc, double dc) { return std::min(1.0, sc * factor(f.src, sc) + dc * factor(f.dst, sc)); };
  return {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b)};
}

void ExpectNear(uint32_t got, Rgb want, const std::string& what) {
  Rgb g = FromArgb(got);
  const double tol = 3.0 / 255.0;
  EXPECT_NEAR(g.r, want.r, tol) << what;
  EXPECT_NEAR(g.g, want.g, tol) << what;
  EXPECT_NEAR(g.b, want.b, tol) << what;
}

TEST_F(DisplaySdlRender, BlendModesFollowTheirFactors) {
  ASSERT_FALSE(backend.UsedFallbackBlend());
  // A half-bright, three-quarter-opaque texture over a mid-tone background.
  const uint32_t texel = 0xC0C08040u;
  const Rgb src = FromArgb(texel);
  const double srcAlpha = 0xC0 / 255.0;
  const Color background = 0xFF406080u;  // red 0x80, green 0x60, blue 0x40
  const Rgb dst = {0x80 / 255.0, 0x60 / 255.0, 0x40 / 255.0};
  Image im = Solid(16, 16, texel);

  struct Case {
    uint32_t mode;
    Color tint;
  };
  const Case cases[] = {
      {0, 0xFFFFFFFF}, {1, 0xFFFFFFFF}, {2, 0xFFFFFFFF}, {3, 0xFFFFFFFF}, {4, 0xFFFFFFFF},
      {5, 0xFFFFFFFF}, {6, 0xFFFFFFFF}, {7, 0xFFFFFFFF}, {8, 0xFFFFFFFF}, {9, 0xFFFFFFFF},
      // Colour alpha applies only with bit 8; the tint multiplies the colour channels.
      {0x102, 0x80FFFFFF}, {0x002, 0x80FFFFFF}, {0x101, 0x80FFFFFF}, {0x002, 0xFF00FFFF},
  };
  surface.BeginFrame();
  surface.ClearScreen(background);
  int i = 0;
  for (const Case& c : cases) {
    surface.DrawImageRotatedTinted(im, 20 + (i % 8) * 36, 20 + (i / 8) * 36, 0, 256, c.tint, 0, c.mode);
    ++i;
  }
  surface.EndFrame();
  surface.PresentFrame();
  EXPECT_FALSE(backend.UsedFallbackBlend()) << window.RenderDriver();
  std::vector<uint32_t> f = Frame();

  i = 0;
  for (const Case& c : cases) {
    const double tr = (c.tint & 0xFF) / 255.0, tg = ((c.tint >> 8) & 0xFF) / 255.0,
                 tb = ((c.tint >> 16) & 0xFF) / 255.0;
    const double ta = (c.mode & blend::kColorAlpha) ? (c.tint >> 24) / 255.0 : 1.0;
    const Rgb s = {src.r * tr, src.g * tg, src.b * tb};
    char what[64];
    std::snprintf(what, sizeof what, "mode 0x%X tint %08X", c.mode, c.tint);
    ExpectNear(At(f, 20 + (i % 8) * 36, 20 + (i / 8) * 36), Expected(c.mode, s, srcAlpha * ta, dst), what);
    ++i;
  }
  ExpectNear(At(f, 0, 0), dst, "background");
  EXPECT_EQ(At(f, 0, 0) >> 24, 0xFFu);  // a frame read back is opaque
}

TEST_F(DisplaySdlRender, RotationMirrorLinesAndPointsLandOnTheRightPixels) {
  // 16 x 8: left half red, right half blue.
  std::vector<uint32_t> px(16 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) px[static_cast<size_t>(y * 16 + x)] = x < 8 ? 0xFFFF0000u : 0xFF0000FFu;
  Image im = FromPixels(16, 8, px);

  surface.BeginFrame();
  surface.ClearScreen(0xFF000000);
  surface.DrawImage(im, 10, 10, 0, blend::kOpaque);
  surface.DrawImage(im, 10, 30, 0, blend::kOpaque | blend::kMirrorX);
  surface.DrawImageRotated(im, 100, 100, 64, 256, 0, blend::kOpaque);  // a quarter turn clockwise: red on top
  surface.DrawImageScaled(im, 150, 10, 512, 0, blend::kOpaque);        // 32 x 16
  surface.FillRect(200, 100, 10, 10, 0xFF00FF00, blend::kOpaque);
  surface.DrawLine(50, 200, 60, 200, 0xFFFFFFFF, blend::kOpaque);
  surface.DrawPoints({{300, 5}, {301, 7}}, 0xFF00FFFF, blend::kOpaque);  // yellow
  surface.EndFrame();
  surface.PresentFrame();
  std::vector<uint32_t> f = Frame();

  const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu, black = 0xFF000000u;
  struct Probe {
    int x, y;
    uint32_t want;
    const char* what;
  };
  const Probe probes[] = {
      {10, 10, red, "image top-left"},        {25, 17, blue, "image bottom-right"},
      {26, 10, black, "right of the image"},  {10, 18, black, "below the image"},
      {10, 30, blue, "mirrored left"},        {25, 37, red, "mirrored right"},
      {100, 94, red, "rotated top"},          {100, 105, blue, "rotated bottom"},
      {90, 100, black, "rotated narrow"},     {150, 10, red, "scaled top-left"},
      {181, 25, blue, "scaled bottom-right"}, {182, 25, black, "scaled edge"},
      {183, 10, black, "scaled edge"},        {150, 26, black, "scaled edge"},
      {200, 100, 0xFF00FF00u, "fill"},        {209, 109, 0xFF00FF00u, "fill corner"},
      {210, 109, black, "fill edge"},         {50, 200, 0xFFFFFFFFu, "line start"},
      {60, 200, 0xFFFFFFFFu, "line end"},     {61, 200, black, "past the line"},
      {300, 5, 0xFFFFFF00u, "point"},         {301, 7, 0xFFFFFF00u, "point"},
      {301, 6, black, "between points"},
  };
  for (const Probe& p : probes) {
    EXPECT_EQ(At(f, p.x, p.y), p.want) << p.what << " at " << p.x << "," << p.y;
  }
}

TEST_F(DisplaySdlRender, AClipRectangleConfinesDrawingUntilCleared) {
  Image im = Solid(16, 16, 0xFFFF0000u);
  surface.BeginFrame();
  surface.ClearScreen(0xFF000000);
  surface.SetClip(40, 30, 20, 10);
  surface.FillRect(0, 0, kW, kH, 0xFFFFFFFF, blend::kOpaque);
  surface.DrawImage(im, 52, 20, 0, blend::kOpaque);  // reaches in from above
  surface.ClearClip();
  surface.DrawPoints({{5, 5}}, 0xFF00FF00, blend::kOpaque);
  surface.EndFrame();
  surface.PresentFrame();
  std::vector<uint32_t> f = Frame();
  const uint32_t white = 0xFFFFFFFFu, red = 0xFFFF0000u, black = 0xFF000000u;
  struct Probe {
    int x, y;
    uint32_t want;
  };
  const Probe probes[] = {{40, 30, white}, {51, 39, white}, {52, 30, red},   {59, 35, red},   {60, 35, black},
                          {39, 35, black}, {45, 29, black}, {45, 40, black}, {55, 25, black}, {5, 5, 0xFF00FF00u}};
  for (const Probe& p : probes) EXPECT_EQ(At(f, p.x, p.y), p.want) << p.x << "," << p.y;
}

TEST_F(DisplaySdlRender, FramesAreKeptOnlyWhenAskedAndMakeAScreenshot) {
  backend.SetKeepFrames(false);
  surface.BeginFrame();
  surface.ClearScreen(0xFF0000FF);
  surface.EndFrame();
  surface.PresentFrame();
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  EXPECT_FALSE(backend.ReadLastFrame(w, h, px));

  backend.SetKeepFrames(true);
  Image im = Solid(8, 8, 0xFF00FF00u);
  surface.BeginFrame();
  surface.ClearScreen(0xFF0000FF);
  surface.DrawImage(im, 4, 4, 0, blend::kAlpha);
  surface.EndFrame();
  surface.PresentFrame();
  ASSERT_TRUE(backend.ReadLastFrame(w, h, px));
  EXPECT_EQ(At(px, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(px, 5, 5), 0xFF00FF00u);

  const std::string path =
      (std::filesystem::temp_directory_path() / ("orbane_shot_" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(WritePng(path, w, h, px.data()));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
  std::filesystem::remove(path);

  // Images outlive nothing: releasing frees the textures.
  const size_t before = backend.TextureCount();
  surface.ReleaseImage(im);
  EXPECT_EQ(backend.TextureCount(), before - 1);
}

// Points are gathered into runs of one colour; what is drawn later still lands on top.
TEST_F(DisplaySdlRender, PointsKeepTheirPlaceAmongOtherDrawing) {
  const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u, blue = 0xFF0000FFu;
  surface.BeginFrame();
  surface.ClearScreen(0xFF000000);
  surface.DrawPoints({{5, 5}, {6, 5}}, 0xFF0000FF, blend::kOpaque);  // red
  surface.DrawPoints({{7, 5}}, 0xFF0000FF, blend::kOpaque);
  surface.DrawPoints({{6, 5}}, 0xFF00FF00, blend::kOpaque);          // green over red
  surface.FillRect(7, 5, 1, 1, 0xFFFF0000, blend::kOpaque);          // blue over red
  surface.DrawPoints({{8, 5}}, 0xFF00FF00, blend::kOpaque);
  surface.EndFrame();
  surface.PresentFrame();
  std::vector<uint32_t> f = Frame();
  EXPECT_EQ(At(f, 5, 5), red);
  EXPECT_EQ(At(f, 6, 5), green);
  EXPECT_EQ(At(f, 7, 5), blue);
  EXPECT_EQ(At(f, 8, 5), green);
  EXPECT_EQ(backend.LastFrameStats().pointCalls, 3u);
}

// Pictures of one group share a sheet, yet draw exactly as pictures of their own would: no
// neighbour bleeds in at an edge, filtered or not, and a picture drawn smooth does not make the
// others on its sheet smooth. One read after the frame began is placed when it is first drawn.
TEST_F(DisplaySdlRender, PicturesOfAGroupShareASheetAndDrawAsTheirOwn) {
  // Hard edges everywhere, so that a wrong texel or a bleeding neighbour shows.
  auto checker = [](int w, int h, uint32_t a, uint32_t b) {
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[static_cast<size_t>(y * w + x)] = (x + y) % 2 ? a : b;
    return px;
  };
  const std::vector<uint32_t> pa = checker(4, 4, 0xFFFF0000u, 0xFF0000FFu);
  const std::vector<uint32_t> pb = checker(2, 3, 0xFF00FF00u, 0x80FFFFFFu);
  const std::vector<uint32_t> pc = checker(5, 1, 0xFFFFFF00u, 0x00000000u);
  auto make = [&](int w, int h, const std::vector<uint32_t>& px, std::string_view group) {
    Image im;
    im.format = kFormatA8R8G8B8;
    im.width = im.patternWidth = w;
    im.height = im.patternHeight = h;
    im.patternsPerRow = im.patternRows = im.patternsPerTexture = im.patternCount = 1;
    im.textures = {surface.CreateTexture(w, h, im.format, px.data(), group)};
    EXPECT_NE(im.textures[0], 0u);
    im.loaded = true;
    return im;
  };
  auto scene = [&](std::string_view group) {
    Image a = make(4, 4, pa, group), b = make(2, 3, pb, group);
    surface.BeginFrame();
    Image c = make(5, 1, pc, group);  // read in the middle of a frame
    surface.ClearScreen(0xFF203040);
    surface.DrawImageScaled(a, 10, 10, 8 * 256, 0, blend::kOpaque);
    surface.SetAntialias(true);
    surface.DrawImageScaled(b, 60, 10, 8 * 256, 0, blend::kAlpha);
    surface.DrawImageRotated(a, 150, 60, 37, 6 * 256, 0, blend::kAlpha);
    surface.SetAntialias(false);
    surface.DrawImageRotated(a, 220, 60, 64, 5 * 256, 0, blend::kAlpha);
    surface.DrawImageRotated(b, 60, 120, 21, 9 * 256, 0, blend::kAlpha);
    surface.DrawImageScaled(c, 100, 180, 7 * 256, 0, blend::kAlpha);
    surface.EndFrame();
    surface.PresentFrame();
    surface.ReleaseImage(a);
    surface.ReleaseImage(b);
    surface.ReleaseImage(c);
    return Frame();
  };
  const size_t sheetsBefore = backend.SheetCount();
  const std::vector<uint32_t> own = scene({});
  const std::vector<uint32_t> shared = scene("GRAPHICS\\Test.vtd");
  EXPECT_EQ(backend.SheetCount(), sheetsBefore) << "a sheet outlived its pictures";
  ASSERT_EQ(own.size(), shared.size());
  // Filtered pixels may round their weights a few steps apart (the software GL filters a picture
  // that needs clamping at its edge by another routine than one that does not); a wrong texel is
  // far more than that.
  EXPECT_EQ(PixelsApart(own, "own", shared, "shared", 3), 0);
}

// Under the software GL, textures are handed over blue first so that its fast span path draws
// them; what that path draws must be what the GL draws from SDL's own storage: opaque, blended,
// darkened, tinted, sharp and smooth, scaled and rotated, alone or from a shared sheet.
TEST_F(DisplaySdlRender, PicturesStoredBlueFirstDrawAsSdlStoresThem) {
  if (window.RenderDriver() != "opengl") GTEST_SKIP() << "driver " << window.RenderDriver();
  std::vector<uint32_t> noise(24 * 16);
  uint32_t seed = 99;
  for (uint32_t& p : noise) {
    seed = seed * 1664525u + 1013904223u;
    p = seed | 0x40000000u;  // every texel at least a quarter opaque, some fully
  }
  auto scene = [&](bool blueFirst) {
    backend.SetBlueFirst(blueFirst);
    const size_t stored = backend.BlueFirstCount();
    Image own = FromPixels(24, 16, noise);
    Image sheet;
    sheet.format = kFormatA8R8G8B8;
    sheet.width = sheet.patternWidth = 24;
    sheet.height = sheet.patternHeight = 16;
    sheet.patternsPerRow = sheet.patternRows = sheet.patternsPerTexture = sheet.patternCount = 1;
    sheet.textures = {surface.CreateTexture(24, 16, sheet.format, noise.data(), "GRAPHICS\\Test.vtd")};
    sheet.loaded = true;
    surface.BeginFrame();
    surface.ClearScreen(0xFF406080);
    surface.DrawImageScaled(own, 0, 0, 10 * 256, 0, blend::kOpaque);  // 240 x 160, a frame's terrain
    surface.DrawImage(own, 250, 10, 0, blend::kOpaque);
    surface.DrawImageScaled(sheet, 250, 40, 3 * 256, 0, blend::kAlpha);
    surface.DrawImageRotated(own, 60, 200, 37, 2 * 256, 0, blend::kDarken);
    surface.DrawImageRotatedTinted(sheet, 150, 200, 200, 3 * 256, 0x80C0FFFF, 0, blend::kColorAlpha | blend::kAlpha);
    surface.SetAntialias(true);
    surface.DrawImageScaled(own, 20, 20, 5 * 256, 0, blend::kAlpha);
    surface.DrawImageRotated(sheet, 260, 190, 21, 2 * 256, 0, blend::kOpaque);
    surface.SetAntialias(false);
    surface.EndFrame();
    surface.PresentFrame();
    EXPECT_EQ(backend.BlueFirstCount() > stored, blueFirst);
    surface.ReleaseImage(own);
    surface.ReleaseImage(sheet);
    return Frame();
  };
  const std::vector<uint32_t> sdl = scene(false);
  const std::vector<uint32_t> blueFirst = scene(true);
  ASSERT_EQ(sdl.size(), blueFirst.size());
  // The fast path blends and filters in 8-bit steps, the other in floating point: a smooth blend
  // of high-contrast texels may land up to 4 steps apart. A wrong texel or a swapped channel is far
  // more than that.
  EXPECT_EQ(PixelsApart(sdl, "SDL's", blueFirst, "blue first", 4), 0);
}

TEST_F(DisplaySdlRender, AGroupsPicturesDrawInOneCall) {
  std::vector<Image> pictures;
  for (int i = 0; i < 20; ++i) {
    const std::vector<uint32_t> px(static_cast<size_t>((8 + i) * 8), 0xFF000000u | static_cast<uint32_t>(i * 12));
    Image im;
    im.format = kFormatA8R8G8B8;
    im.width = im.patternWidth = 8 + i;
    im.height = im.patternHeight = 8;
    im.patternsPerRow = im.patternRows = im.patternsPerTexture = im.patternCount = 1;
    im.textures = {surface.CreateTexture(8 + i, 8, im.format, px.data(), "GRAPHICS\\Terrain1.vtd")};
    im.loaded = true;
    pictures.push_back(im);
  }
  surface.BeginFrame();
  surface.ClearScreen(0xFF000000);
  for (int i = 0; i < 20; ++i) surface.DrawImageScaled(pictures[static_cast<size_t>(i)], 12 * i, 10 * i, 300, 0, 0);
  surface.EndFrame();
  surface.PresentFrame();
  EXPECT_EQ(backend.LastFrameStats().geometryCalls, 1u);
  EXPECT_EQ(backend.LastFrameStats().uploads, 0u) << "read before the frame, placed before it too";
  for (Image& im : pictures) surface.ReleaseImage(im);
}

// Full screen keeps the desktop's mode and letterboxes the picture; a kept frame is still the
// logical picture, without the bars.
TEST(DisplaySdlWindow, FullScreenLetterboxesAndKeepsTheLogicalPicture) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') GTEST_SKIP() << "no display";
  KeepVideoLoaded();
  SdlWindow window;
  SdlWindowOptions o;
  o.width = kW;
  o.height = kH;
  o.vsync = false;
  ASSERT_TRUE(window.Open(o)) << window.Error();
  SdlRenderBackend backend(window);
  DrawSurface surface(backend);
  ASSERT_TRUE(surface.Initialize(kW, kH, 32));
  backend.SetKeepFrames(true);
  int ow = 0, oh = 0;
  ASSERT_EQ(SDL_GetRendererOutputSize(window.Renderer(), &ow, &oh), 0);
  EXPECT_EQ(ow, window.Desktop().width);
  EXPECT_EQ(oh, window.Desktop().height);

  surface.BeginFrame();
  surface.ClearScreen(0xFF0000FF);                                          // red
  surface.FillRect(0, 0, 10, 10, 0xFF00FF00, blend::kOpaque);               // green
  surface.FillRect(kW - 10, kH - 10, 10, 10, 0xFFFF0000, blend::kOpaque);  // blue
  surface.EndFrame();
  surface.PresentFrame();
  int w = 0, h = 0;
  std::vector<uint32_t> f;
  ASSERT_TRUE(backend.ReadLastFrame(w, h, f));
  ASSERT_EQ(w, kW);
  ASSERT_EQ(h, kH);
  EXPECT_EQ(At(f, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(At(f, 9, 9), 0xFF00FF00u);
  EXPECT_EQ(At(f, 10, 10), 0xFFFF0000u);
  EXPECT_EQ(At(f, kW - 1, kH - 1), 0xFF0000FFu);
  EXPECT_EQ(At(f, kW - 11, kH - 11), 0xFFFF0000u);
}

// A renderer that cannot compose blend modes still draws every mode, with the nearest standard
// one; the modes that are standard anyway come out exact.
TEST(DisplaySdlWindow, RendererWithoutComposedModesFallsBack) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') GTEST_SKIP() << "no display";
  KeepVideoLoaded();
  SdlWindow window;
  SdlWindowOptions o;
  o.width = kW;
  o.height = kH;
  o.fullscreen = false;
  o.vsync = false;
  o.renderDriver = "software";
  ASSERT_TRUE(window.Open(o)) << window.Error();
  if (window.RenderDriver() != "software") GTEST_SKIP() << "driver " << window.RenderDriver();
  SdlRenderBackend backend(window);
  DrawSurface surface(backend);
  ASSERT_TRUE(surface.Initialize(kW, kH, 32));
  backend.SetKeepFrames(true);
  const std::vector<uint32_t> px(16 * 16, 0xC0C08040u);
  Image im;
  im.format = kFormatA8R8G8B8;
  im.width = im.height = im.patternWidth = im.patternHeight = 16;
  im.patternsPerRow = im.patternRows = im.patternsPerTexture = im.patternCount = 1;
  im.textures = {surface.CreateTexture(16, 16, im.format, px.data())};
  im.loaded = true;

  surface.BeginFrame();
  surface.ClearScreen(0xFF406080);
  for (uint32_t mode = 0; mode <= 9; ++mode) surface.DrawImage(im, 20 * static_cast<int>(mode), 0, 0, mode);
  surface.EndFrame();
  surface.PresentFrame();
  EXPECT_TRUE(backend.UsedFallbackBlend());
  int w = 0, h = 0;
  std::vector<uint32_t> f;
  ASSERT_TRUE(backend.ReadLastFrame(w, h, f));
  const Rgb src = FromArgb(0xC0C08040u), dst = {0x80 / 255.0, 0x60 / 255.0, 0x40 / 255.0};
  ExpectNear(At(f, 8, 8), src, "opaque");
  ExpectNear(At(f, 48, 8), Expected(2, src, 0xC0 / 255.0, dst), "transparency");
}

}  // namespace
}  // namespace orbane
