/*
 * Draws the launcher picture and writes the launcher's data files. The picture is painted in float
 * RGB on a canvas twice the final size: sky and sea first fill every pixel, then sun, islands and
 * helicopter blend over them. Downsample then averages it to 339 x 480 bytes, DrawTitle writes
 * FreeType text straight onto those bytes, and EncodeJpeg compresses the result through libjpeg.
 * BuildLauncherData converts the ini file to Windows-1250, stores the JPEG and copies the README
 * when one exists. PaintSun changes the canvas's shared clipBottom and restores it before
 * returning, so later layers can reach the sea.
 */
#include "databuild/LauncherData.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <jpeglib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "databuild/DataFiles.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace orbane {
namespace fs = std::filesystem;

namespace {

constexpr int kArtWidth = 339;
constexpr int kArtHeight = 480;
constexpr int kSuper = 2;  // drawn at twice the size and averaged down, for smooth edges
// Row of the horizon on the supersampled canvas: row 300 of the final picture, 600 here.
constexpr int kHorizon = 300 * kSuper;

// Channels are on the 0..255 scale as floats; they are only rounded and clamped in Downsample.
struct Color3 {
  float r, g, b;
};

Color3 Lerp(Color3 a, Color3 b, float t) {
  return Color3{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Art {
  int w = kArtWidth * kSuper;
  int h = kArtHeight * kSuper;
  std::vector<Color3> px = std::vector<Color3>(static_cast<size_t>(w) * h);
  // Rows at or below clipBottom refuse blending; it normally equals h.
  int clipBottom = kArtHeight * kSuper;

  void Blend(int x, int y, Color3 c, float alpha) {
    if (x < 0 || y < 0 || x >= w || y >= clipBottom || alpha <= 0) return;
    Color3& p = px[static_cast<size_t>(y) * w + x];
    // An alpha above 1 acts as 1, so a full-strength draw replaces the pixel outright.
    p = Lerp(p, c, std::min(alpha, 1.0f));
  }
};

// A shape given in its own coordinates, placed by offset, scale and rotation.
struct Placement {
  float x = 0, y = 0, scale = 1, angle = 0;  // angle in radians, clockwise on screen
};

using InsideTest = std::function<bool(float, float)>;

// Scans the square of half-side extent * scale around the placement. Each pixel centre is moved
// back into the shape's own units by undoing offset, scale and rotation, then tested. Edges are
// hard per sample and only soften in Downsample. extent must cover the shape's farthest point from
// its origin, or the shape is cut off: the helicopter's extent 80 at scale 2.7 scans 216 pixels
// each way.
void FillShape(Art& art, const Placement& at, float extent, const InsideTest& inside, Color3 c, float alpha) {
  const float reach = extent * at.scale;
  const int x0 = static_cast<int>(std::floor(at.x - reach)), x1 = static_cast<int>(std::ceil(at.x + reach));
  const int y0 = static_cast<int>(std::floor(at.y - reach)), y1 = static_cast<int>(std::ceil(at.y + reach));
  const float cs = std::cos(at.angle), sn = std::sin(at.angle);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float dx = (x + 0.5f - at.x) / at.scale, dy = (y + 0.5f - at.y) / at.scale;
      // Inverse rotation: it turns canvas offsets back by angle into the shape's frame.
      const float lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
      if (inside(lx, ly)) art.Blend(x, y, c, alpha);
    }
  }
}

// Axis-aligned in shape units; the Placement's angle is what tilts it on the canvas.
InsideTest Ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) {
    const float u = (x - cx) / rx, v = (y - cy) / ry;
    return u * u + v * v <= 1.0f;
  };
}

// Even-odd test: counts the edges that cross the horizontal through the point to its right,
// toggling on each.
InsideTest Polygon(std::vector<std::array<float, 2>> pts) {
  return [pts = std::move(pts)](float x, float y) {
    bool in = false;
    // j trails i, so each pass is one edge and the first pass closes the polygon from the last
    // point to the first.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const auto& a = pts[i];
      const auto& b = pts[j];
      // The half-open comparison of y counts a shared vertex once and skips horizontal edges, so
      // the division never has a zero divisor.
      if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
    }
    return in;
  };
}

InsideTest Box(float left, float top, float right, float bottom) {
  return [=](float x, float y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

void PaintSkyAndSea(Art& art) {
  // The upper 60% of the sky blends zenith to mid and the rest mid to glow, so at y = 0.3 *
  // kHorizon the colour is halfway from zenith to mid.
  const Color3 zenith{18, 22, 62}, mid{92, 62, 118}, glow{246, 158, 84};
  const Color3 seaNear{8, 18, 44}, seaFar{52, 62, 112};
  for (int y = 0; y < art.h; ++y) {
    Color3 c;
    if (y < kHorizon) {
      const float t = static_cast<float>(y) / kHorizon;
      c = t < 0.6f ? Lerp(zenith, mid, t / 0.6f) : Lerp(mid, glow, (t - 0.6f) / 0.4f);
    } else {
      const float t = static_cast<float>(y - kHorizon) / static_cast<float>(art.h - kHorizon);
      // The square root makes the sea's colour change fastest just below the horizon.
      c = Lerp(seaFar, seaNear, std::sqrt(t));
    }
    for (int x = 0; x < art.w; ++x) art.px[static_cast<size_t>(y) * art.w + x] = c;
  }
  // Stars high up, from a fixed little generator so that every build draws the same sky.
  uint32_t seed = 2731;
  // A linear congruential step, returning 16 bits taken above the lowest 8.
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFF;
  };
  // Stars sit in the upper half of the sky and fade to nothing at its middle; radii are 1, 1.6 or
  // 2.2 pixels.
  for (int i = 0; i < 90; ++i) {
    const int x = static_cast<int>(next() % art.w);
    const int y = static_cast<int>(next() % (kHorizon / 2));
    const float fade = 1.0f - static_cast<float>(y) / (kHorizon / 2.0f);
    const float r = 1.0f + static_cast<float>(next() % 3) * 0.6f;
    FillShape(art, Placement{static_cast<float>(x), static_cast<float>(y)}, r + 1, Ellipse(0, 0, r, r),
              Color3{255, 250, 230}, 0.8f * fade);
  }
}

void PaintSun(Art& art) {
  // The centre lies 36 final pixels above the horizon and the radius is 30, so the clip hides the
  // lower part of the disc.
  const float cx = 236 * kSuper, cy = 282 * kSuper, r = 30 * kSuper;
  // The sun sinks behind the horizon, so neither it nor its glow spill onto the sea.
  art.clipBottom = kHorizon;
  // Six faint halos from 3.1 r down to 1.35 r, each at 0.07; they overlap, so the glow thickens
  // toward the disc.
  for (int ring = 6; ring >= 1; --ring) {
    const float rr = r * (1.0f + ring * 0.35f);
    FillShape(art, Placement{cx, cy}, rr + 2, Ellipse(0, 0, rr, rr), Color3{255, 196, 120}, 0.07f);
  }
  FillShape(art, Placement{cx, cy}, r + 2, Ellipse(0, 0, r, r), Color3{255, 226, 150}, 1.0f);
  // Restored here so the glitter and every later layer can draw on the sea.
  art.clipBottom = art.h;
  // Its glitter on the water: short streaks that thin out toward the viewer.
  for (int y = kHorizon + 2; y < art.h; y += 5) {
    const float depth = static_cast<float>(y - kHorizon) / static_cast<float>(art.h - kHorizon);
    // The half-width grows to 2.6 times its horizon value at the bottom and the sine makes
    // neighbouring streaks differ in length.
    const float half = (r * 0.9f) * (1.0f + depth * 1.6f) * (0.55f + 0.45f * std::sin(y * 0.37f));
    // Alpha runs from 0.85 at the horizon to 0.1 at the bottom edge.
    const float alpha = 0.75f * (1.0f - depth) + 0.1f;
    for (int x = static_cast<int>(cx - half); x < static_cast<int>(cx + half); ++x) {
      for (int t = 0; t < 2; ++t) art.Blend(x, y + t, Color3{255, 200, 120}, alpha);
    }
  }
}

// A sine hump over left..right, flattened at the top by the 0.8 power; the ripple scales it by
// 0.81 to 1.19. Outside the span it is 0.
float IslandHeight(float x, float left, float right, float peak) {
  if (x <= left || x >= right) return 0;
  const float t = (x - left) / (right - left);
  const float shape = std::pow(std::sin(t * 3.14159265f), 0.8f);
  const float ripple = 1.0f + 0.12f * std::sin(x * 0.09f) + 0.07f * std::sin(x * 0.23f + 1.3f);
  return peak * shape * ripple;
}

void PaintIslands(Art& art) {
  const Color3 land{26, 22, 42};
  const Color3 shadow{20, 26, 56};
  for (int x = 0; x < art.w; ++x) {
    const float fx = static_cast<float>(x);
    // Taking the highest of the three humps merges overlapping islands into one silhouette; the
    // first begins left of the canvas and is cut by its edge.
    const float h = std::max({IslandHeight(fx, -40 * kSuper, 170 * kSuper, 62 * kSuper),
                              IslandHeight(fx, 120 * kSuper, 205 * kSuper, 24 * kSuper),
                              IslandHeight(fx, 284 * kSuper, 380 * kSuper, 34 * kSuper)});
    if (h <= 0) continue;
    const int top = kHorizon - static_cast<int>(h);
    for (int y = top; y < kHorizon; ++y) art.Blend(x, y, land, 1.0f);
    // A dim reflection under the island.
    for (int y = kHorizon; y < kHorizon + static_cast<int>(h * 0.45f); ++y) {
      // The reflection reaches 45% of the island's height below the horizon, fading from 0.6 to 0.
      art.Blend(x, y, shadow, 0.6f * (1.0f - static_cast<float>(y - kHorizon) / (h * 0.45f)));
    }
  }
  // A lighthouse on the big island, its lamp still lit.
  const Placement tower{64 * kSuper, static_cast<float>(kHorizon) - 58 * kSuper, kSuper, 0};
  FillShape(art, tower, 30, Polygon({{-4, 0}, {4, 0}, {3, -22}, {-3, -22}}), land, 1.0f);
  FillShape(art, tower, 30, Ellipse(0, -24, 3, 3), Color3{255, 236, 170}, 1.0f);
  // A pale translucent wedge from the lamp toward the left.
  FillShape(art, tower, 40, Polygon({{0, -24}, {-34, -30}, {-34, -18}}), Color3{255, 236, 170}, 0.18f);
}

void PaintHelicopter(Art& art) {
  const Color3 body{30, 26, 48};
  // Every part shares this placement, so the scale of 2.7 and the tilt of -0.1 radians apply to
  // the whole craft at once.
  const Placement at{118 * kSuper, 178 * kSuper, 1.35f * kSuper, -0.1f};
  const float extent = 80;
  FillShape(art, at, extent, Ellipse(0, 0, 26, 10), body, 1.0f);
  FillShape(art, at, extent, Ellipse(-12, -2, 15, 9.5f), body, 1.0f);
  // Drawn after the cabin ellipse, so its tint lies on top.
  FillShape(art, at, extent, Ellipse(-15, -3, 8, 5), Color3{70, 74, 112}, 0.8f);  // the canopy catches the sky
  FillShape(art, at, extent, Polygon({{14, -5}, {70, -3}, {70, 1}, {14, 6}}), body, 1.0f);
  FillShape(art, at, extent, Polygon({{63, -2}, {72, -17}, {77, -17}, {73, 1}}), body, 1.0f);
  FillShape(art, at, extent, Ellipse(71, -5, 8, 8), body, 0.35f);
  FillShape(art, at, extent, Box(-2, -17, 2, -9), body, 1.0f);
  // A wide faint ellipse and a thin darker one over the same span give a blurred blade.
  FillShape(art, at, extent, Ellipse(0, -18, 64, 2.2f), body, 0.55f);
  FillShape(art, at, extent, Ellipse(0, -18, 64, 0.9f), body, 0.9f);
  // The parts drawn from here sit below the body at 8..17 shape units.
  FillShape(art, at, extent, Box(-24, 15, 20, 17), body, 1.0f);
  FillShape(art, at, extent, Polygon({{-24, 15}, {-27, 12}, {-26, 11}, {-23, 14}}), body, 1.0f);
  FillShape(art, at, extent, Box(-13, 8, -11, 15), body, 1.0f);
  FillShape(art, at, extent, Box(8, 8, 10, 15), body, 1.0f);
}

// Each output pixel is the mean of a 2 x 2 block, rounded and clamped to 0..255.
std::vector<uint8_t> Downsample(const Art& art) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kArtWidth) * kArtHeight * 3);
  for (int y = 0; y < kArtHeight; ++y) {
    for (int x = 0; x < kArtWidth; ++x) {
      Color3 sum{0, 0, 0};
      for (int sy = 0; sy < kSuper; ++sy) {
        for (int sx = 0; sx < kSuper; ++sx) {
          const Color3& p = art.px[static_cast<size_t>(y * kSuper + sy) * art.w + x * kSuper + sx];
          sum = Color3{sum.r + p.r, sum.g + p.g, sum.b + p.b};
        }
      }
      const float n = kSuper * kSuper;
      uint8_t* out = &rgb[(static_cast<size_t>(y) * kArtWidth + x) * 3];
      out[0] = static_cast<uint8_t>(std::clamp(std::lround(sum.r / n), 0L, 255L));
      out[1] = static_cast<uint8_t>(std::clamp(std::lround(sum.g / n), 0L, 255L));
      out[2] = static_cast<uint8_t>(std::clamp(std::lround(sum.b / n), 0L, 255L));
    }
  }
  return rgb;
}

// Draws a line of text centred on cx with its top at y; letterSpacing in pixels.
void DrawTitle(std::vector<uint8_t>& rgb, const char* fontFile, int pixelHeight, const std::string& text, int cx, int y,
               std::array<uint8_t, 3> color, int letterSpacing) {
  // The library and face are created on every call and released before returning or throwing.
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib) != 0) throw GameError("cannot start FreeType");
  if (FT_New_Face(lib, fontFile, 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
    if (face != nullptr) FT_Done_Face(face);
    FT_Done_FreeType(lib);
    throw GameError(std::string("cannot load the font ") + fontFile);
  }
  // Width is measured in 26.6 fixed point (1/64 pixel): glyph advances plus spacing after each
  // glyph, with the last glyph's spacing removed below. A spacing of 4 adds 256 units per glyph.
  long width = 0;
  for (unsigned char c : text) {
    if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) width += face->glyph->advance.x + (letterSpacing << 6);
  }
  width -= letterSpacing << 6;
  // The pen starts half the measured width left of cx, which centres the line.
  long pen = (static_cast<long>(cx) << 6) - width / 2;
  // y is the top of the line, so the baseline sits one ascender below it.
  const int baseline = y + static_cast<int>(face->size->metrics.ascender >> 6);
  for (unsigned char c : text) {
    // A glyph that fails to load is skipped here and was also left out of the measured width.
    if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const int left = static_cast<int>(pen >> 6) + g->bitmap_left;
    const int top = baseline - g->bitmap_top;
    for (unsigned row = 0; row < g->bitmap.rows; ++row) {
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
        if (px < 0 || py < 0 || px >= kArtWidth || py >= kArtHeight) continue;
        // The glyph's 0..255 coverage is the blend weight; the + 127 rounds, so coverage 255 gives
        // exactly the text colour.
        const int a = g->bitmap.buffer[row * g->bitmap.pitch + col];
        uint8_t* p = &rgb[(static_cast<size_t>(py) * kArtWidth + px) * 3];
        for (int ch = 0; ch < 3; ++ch) p[ch] = static_cast<uint8_t>((color[ch] * a + p[ch] * (255 - a) + 127) / 255);
      }
    }
    pen += g->advance.x + (letterSpacing << 6);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
}

// mgr must stay the first member: JpegFail casts cinfo->err back to the whole JpegTrap.
struct JpegTrap {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error exit, which ends the process, with formatting the message and
// jumping back to CompressInto's setjmp.
void JpegFail(j_common_ptr cinfo) {
  auto* trap = reinterpret_cast<JpegTrap*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, trap->message);
  longjmp(trap->jump, 1);
}

// Only C data between setjmp and the calls that may jump back.
const char* CompressInto(jpeg_compress_struct& cinfo, JpegTrap& trap, int width, int height, const uint8_t* rgb,
                         int quality, unsigned char** buffer, unsigned long* size) {
  cinfo.err = jpeg_std_error(&trap.mgr);
  trap.mgr.error_exit = JpegFail;
  // After a jump this branch runs: it frees the encoder and returns the message, which lives in
  // the caller's trap.
  if (setjmp(trap.jump) != 0) {
    jpeg_destroy_compress(&cinfo);
    return trap.message;
  }
  jpeg_create_compress(&cinfo);
  // The encoder allocates and grows buffer itself; the caller frees it with free.
  jpeg_mem_dest(&cinfo, buffer, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // TRUE restricts the quantisation tables to baseline JPEG.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg's row type is not const, hence the cast; rows are width * 3 bytes, top to bottom.
    JSAMPROW row = const_cast<uint8_t*>(rgb) + static_cast<size_t>(cinfo.next_scanline) * width * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return nullptr;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality) {
  // Empty sizes and buffers too short for width * height * 3 bytes are refused before the encoder
  // runs.
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) {
    throw GameError("no picture to encode");
  }
  jpeg_compress_struct cinfo{};
  JpegTrap trap{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const char* error = CompressInto(cinfo, trap, width, height, rgb.data(), quality, &buffer, &size);
  std::vector<uint8_t> out;
  // The output is copied out and buffer freed on both paths, before any throw.
  if (error == nullptr) out.assign(buffer, buffer + size);
  std::free(buffer);
  if (error != nullptr) throw GameError(std::string("JPEG encoder: ") + error);
  return out;
}

// Painting order matters: each layer blends over the ones before it, and the text goes onto the
// downsampled bytes after all of them.
std::vector<uint8_t> RenderLauncherArt(int& width, int& height) {
  Art art;
  PaintSkyAndSea(art);
  PaintSun(art);
  PaintIslands(art);
  PaintHelicopter(art);
  std::vector<uint8_t> rgb = Downsample(art);
  const char* bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  const char* regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Title with a soft dark shadow under it.
  for (int d = 3; d >= 1; --d) {
    // Three dark copies 3, 2 and 1 pixels down-right, drawn farthest first, make a soft shadow
    // under the main title.
    DrawTitle(rgb, bold, 58, "ORBANE", kArtWidth / 2 + d, 28 + d, {10, 10, 30}, 4);
  }
  DrawTitle(rgb, bold, 58, "ORBANE", kArtWidth / 2, 28, {244, 232, 206}, 4);
  // Each subtitle gets one dark copy a pixel down-right, drawn first.
  DrawTitle(rgb, regular, 17, "2731", kArtWidth / 2 + 1, 99, {10, 10, 30}, 10);
  DrawTitle(rgb, regular, 17, "2731", kArtWidth / 2, 98, {250, 190, 120}, 10);
  DrawTitle(rgb, regular, 17, "Tides of Meridian", kArtWidth / 2 + 1, 123, {10, 10, 30}, 1);
  DrawTitle(rgb, regular, 17, "Tides of Meridian", kArtWidth / 2, 122, {220, 214, 236}, 1);
  width = kArtWidth;
  height = kArtHeight;
  return rgb;
}

fs::path ReadmeBesideContent(const fs::path& content) {
  // A trailing separator leaves an empty file name after normalising, so it is stripped:
  // "repo/content/" becomes "repo/content", and the result is "repo/README.md".
  fs::path repo = content.lexically_normal();
  if (repo.filename().empty()) repo = repo.parent_path();
  return repo.parent_path() / "README.md";
}

void BuildLauncherData(const fs::path& content, const fs::path& out) {
  const fs::path dir = out / "Launcher";
  MakeDataDirectory(dir);

  std::vector<std::string> lines = ReadTextLines(content / "launcher" / "Launcher.ini");
  // A leading UTF-8 byte order mark is removed before conversion, so it never reaches the
  // Windows-1250 text.
  if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
  for (std::string& line : lines) line = Utf8ToCp1250(line);
  WriteDataLines(dir / "Launcher.ini", lines);

  int w = 0, h = 0;
  const std::vector<uint8_t> rgb = RenderLauncherArt(w, h);
  WriteDataFile(dir / "Launcher.jpg", EncodeJpeg(w, h, rgb, 90));

  const fs::path readme = ReadmeBesideContent(content);
  std::error_code ec;
  // The error_code overload means that a missing README, or a failed check, skips the copy instead
  // of throwing.
  if (fs::is_regular_file(readme, ec)) WriteDataFile(out / "README.txt", ReadBinaryFile(readme));
}

}  // namespace orbane
