/*
 * Draws generated pictures on a raster of float RGBA pixels with straight (non-premultiplied)
 * colour. Every shape reaches the pixels through Blend, which does antialiased source-over
 * compositing. Most shapes are filled through the signed-distance pass FillSdf; polygons use
 * sub-scanlines with the nonzero winding rule. Hash-based value noise supplies textures. Finished
 * canvases are packed to 32-bit ARGB, optionally tiled into a pattern sheet, and encoded to PNG in
 * memory with libpng before being written out.
 */
#include "databuild/Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Errors.h"

namespace orbane {

// For example, 0xFF8000 gives r 1, g 128/255 ≈ 0.502 and b 0.
Rgba Hex(uint32_t rgb, float a) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// t is not clamped: 0 gives x, 1 gives y, and values outside 0..1 extrapolate.
Rgba Mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Fade(const Rgba& c, float f) { return {c.r, c.g, c.b, c.a * f}; }

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// For example, e0 0, e1 2 and v 1 give t 0.5 and a result of 0.5.
float SmoothStep(float e0, float e1, float v) {
  const float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

namespace {

// Hashes an integer lattice point together with the seed into a float in 0..1. The same (x, y,
// seed) always gives the same value.
float Lattice(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Only the low 24 bits are kept, so the integer is exact in a float's 24-bit mantissa.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

}  // namespace

// Interpolates the four surrounding lattice values bilinearly, with weights eased by smoothstep,
// so the result is continuous and stays in 0..1. For example, x 2.25 gives tx 0.25, eased to
// 0.15625.
float ValueNoise(float x, float y, uint32_t seed) {
  // floor, not truncation, so negative coordinates take the cell below: x -0.5 gives cell -1 and
  // tx 0.5.
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  const float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float FractalNoise(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 101u) * amp;
    norm += amp;
    amp *= 0.5f;
    x *= 2.03f;
    y *= 2.03f;
  }
  return sum / norm;
}

// Pixels are stored row by row, width × height of them, all set to fill.
Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), px_(static_cast<size_t>(width) * height, fill) {}

// Coordinates outside the canvas repeat the nearest edge pixel.
const Rgba& Canvas::Clamped(int x, int y) const {
  return At(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
}

void Canvas::Clear(Rgba c) { std::fill(px_.begin(), px_.end(), c); }

// Source-over with straight alpha: the new alpha is sa + da(1 − sa), and each colour is weighted
// by its alpha, then divided by the new alpha. For example, white at sa 0.5 over opaque black
// gives oa 1 and r 0.5. Pixels off the canvas are ignored.
void Canvas::Blend(int x, int y, const Rgba& c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float sa = Clamp01(c.a * coverage);
  if (sa <= 0) return;
  Rgba& d = At(x, y);
  const float oa = sa + d.a * (1 - sa);
  if (oa <= 0) return;
  d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
  d.a = oa;
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, const Rgba& c) {
  FillRect(x0, y0, x1, y1, [c](float, float) { return c; });
}

// Each pixel's coverage is the product of its horizontal and vertical overlap with the rectangle,
// so fractional edges antialias; for example, x0 1.25 gives pixel column 1 a coverage of 0.75.
// Paint is sampled at pixel centres.
void Canvas::FillRect(float x0, float y0, float x1, float y1, const Paint& paint) {
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
  const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1))), iy1 = std::min(height_, static_cast<int>(std::ceil(y1)));
  for (int y = iy0; y < iy1; ++y) {
    const float cy = std::min(y1, y + 1.0f) - std::max(y0, static_cast<float>(y));
    for (int x = ix0; x < ix1; ++x) {
      const float cx = std::min(x1, x + 1.0f) - std::max(x0, static_cast<float>(x));
      Blend(x, y, paint(x + 0.5f, y + 0.5f), Clamp01(cx) * Clamp01(cy));
    }
  }
}

// Coverage is 0.5 − distance/soft: full from −soft/2 inward, none from soft/2 outward. For
// example, soft 1 and a centre 0.25 outside gives 0.25. The bounds are widened by soft plus one
// pixel so the fading rim is not cut off.
void Canvas::FillSdf(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& sdf,
                     const Paint& paint, float soft) {
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0 - soft))), iy0 = std::max(0, static_cast<int>(std::floor(y0 - soft)));
  const int ix1 = std::min(width_, static_cast<int>(std::ceil(x1 + soft)) + 1);
  const int iy1 = std::min(height_, static_cast<int>(std::ceil(y1 + soft)) + 1);
  for (int y = iy0; y < iy1; ++y) {
    for (int x = ix0; x < ix1; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float cov = Clamp01(0.5f - sdf(px, py) / soft);
      if (cov > 0) Blend(x, y, paint(px, py), cov);
    }
  }
}

void Canvas::FillDisc(float cx, float cy, float r, const Rgba& c, float soft) {
  FillDisc(cx, cy, r, [c](float, float) { return c; }, soft);
}

void Canvas::FillDisc(float cx, float cy, float r, const Paint& paint, float soft) {
  FillSdf(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; }, paint,
          soft);
}

void Canvas::FillRing(float cx, float cy, float rInner, float rOuter, const Rgba& c, float soft) {
  // The ring is a band of half-width half around the middle circle; for example, rInner 4 and
  // rOuter 6 give mid 5 and half 1.
  const float mid = (rInner + rOuter) / 2, half = (rOuter - rInner) / 2;
  FillSdf(cx - rOuter, cy - rOuter, cx + rOuter, cy + rOuter,
          [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - mid) - half; },
          [c](float, float) { return c; }, soft);
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint, float soft) {
  const float rmin = std::min(rx, ry);
  // This is not an exact distance: the normalised radius minus 1 is scaled by the smaller radius.
  // The edge width is exact along the short axis and wider by rx/ry along the long one.
  FillSdf(cx - rx, cy - ry, cx + rx, cy + ry,
          [=](float x, float y) { return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * rmin; }, paint, soft);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, const Rgba& c) {
  // The distance is measured to the nearest point of the segment, with t clamped to 0..1, which
  // rounds the ends. len2 has a floor, so a zero-length line becomes a disc of radius hw.
  const float dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6f), hw = width / 2;
  FillSdf(std::min(x0, x1) - hw, std::min(y0, y1) - hw, std::max(x0, x1) + hw, std::max(y0, y1) + hw,
          [=](float x, float y) {
            const float t = Clamp01(((x - x0) * dx + (y - y0) * dy) / len2);
            return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - hw;
          },
          [c](float, float) { return c; }, 1.0f);
}

void Canvas::FillPolygon(const std::vector<Vec2>& points, const Rgba& c) {
  FillPolygon(points, [c](float, float) { return c; });
}

// Nonzero winding: each edge crossing adds +1 or −1 by the edge's direction in y, and spans where
// the running sum is not zero are filled. Four sub-scanlines per pixel row each add a quarter of
// their horizontal overlap to the pixel's coverage.
void Canvas::FillPolygon(const std::vector<Vec2>& pts, const Paint& paint) {
  if (pts.size() < 3) return;
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (const Vec2& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const int xMin = std::max(0, static_cast<int>(std::floor(minX)));
  const int xMax = std::min(width_ - 1, static_cast<int>(std::ceil(maxX)));
  const int yMin = std::max(0, static_cast<int>(std::floor(minY)));
  const int yMax = std::min(height_ - 1, static_cast<int>(std::ceil(maxY)));
  // The polygon's bounding box lies wholly off the canvas.
  if (xMin > xMax || yMin > yMax) return;
  constexpr int kSub = 4;
  std::vector<float> coverage(static_cast<size_t>(xMax - xMin + 2));
  std::vector<std::pair<float, int>> crossings;
  for (int y = yMin; y <= yMax; ++y) {
    std::fill(coverage.begin(), coverage.end(), 0.0f);
    for (int k = 0; k < kSub; ++k) {
      const float sy = y + (k + 0.5f) / kSub;
      crossings.clear();
      for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2& a = pts[i];
        const Vec2& b = pts[(i + 1) % pts.size()];
        // The half-open test counts a vertex lying exactly on a sub-scanline once and skips
        // horizontal edges.
        if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) {
          const float x = a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x);
          crossings.push_back({x, b.y > a.y ? 1 : -1});
        }
      }
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      // The winding after crossing i decides whether the span up to crossing i + 1 is inside.
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        if (winding == 0) continue;
        const float xa = std::max(crossings[i].first, static_cast<float>(xMin));
        const float xb = std::min(crossings[i + 1].first, static_cast<float>(xMax + 1));
        for (int px = static_cast<int>(std::floor(xa)); px < xb && px <= xMax; ++px) {
          // Span ends give fractional coverage: a span from 2.5 to 4.0 adds 0.5/4 to pixel 2 and
          // 1/4 to pixel 3.
          const float overlap = std::min(xb, px + 1.0f) - std::max(xa, static_cast<float>(px));
          if (overlap > 0) coverage[static_cast<size_t>(px - xMin)] += overlap / kSub;
        }
      }
    }
    // Coverage summed from touching spans can pass 1; CoverSpanRow caps it.
    CoverSpanRow(y, coverage, xMin, xMax, paint);
  }
}

void Canvas::CoverSpanRow(int y, const std::vector<float>& coverage, int xMin, int xMax, const Paint& paint) {
  for (int x = xMin; x <= xMax; ++x) {
    const float c = coverage[static_cast<size_t>(x - xMin)];
    if (c > 0) Blend(x, y, paint(x + 0.5f, y + 0.5f), std::min(c, 1.0f));
  }
}

void Canvas::Shade(const std::function<Rgba(int x, int y, const Rgba& old)>& f) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) At(x, y) = f(x, y, At(x, y));
}

// src's origin lands at (dx, dy), and Blend drops whatever falls off this canvas. opacity scales
// src alpha.
void Canvas::Composite(const Canvas& src, int dx, int dy, float opacity) {
  for (int y = 0; y < src.height_; ++y)
    for (int x = 0; x < src.width_; ++x) Blend(x + dx, y + dy, src.At(x, y), opacity);
}

// Adds src colour weighted by src alpha times gain, clamping each channel at 1. The destination
// alpha stays unchanged.
void Canvas::AddLight(const Canvas& src, int dx, int dy, float gain) {
  for (int y = 0; y < src.height_; ++y) {
    for (int x = 0; x < src.width_; ++x) {
      const int tx = x + dx, ty = y + dy;
      if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
      const Rgba& s = src.At(x, y);
      Rgba& d = At(tx, ty);
      const float k = s.a * gain;
      d.r = Clamp01(d.r + s.r * k);
      d.g = Clamp01(d.g + s.g * k);
      d.b = Clamp01(d.b + s.b * k);
    }
  }
}

namespace {

// One running-sum box pass over n values spaced stride apart.
void BoxPass(float* data, int n, int stride, int r, std::vector<float>& tmp) {
  // Ends are clamped, so every window averages 2r + 1 samples. For example, r 1 on the values 0,
  // 3, 6 gives a first output of (0 + 0 + 3)/3 = 1.
  tmp.resize(static_cast<size_t>(n));
  const float inv = 1.0f / static_cast<float>(2 * r + 1);
  float sum = 0;
  for (int i = -r; i <= r; ++i) sum += data[static_cast<size_t>(std::clamp(i, 0, n - 1)) * stride];
  for (int i = 0; i < n; ++i) {
    tmp[static_cast<size_t>(i)] = sum * inv;
    // Slides the window: the value at i + r + 1 enters and the value at i − r leaves, each clamped
    // to the ends.
    sum += data[static_cast<size_t>(std::min(i + r + 1, n - 1)) * stride];
    sum -= data[static_cast<size_t>(std::max(i - r, 0)) * stride];
  }
  // Results wait in tmp so that the running sums read only unblurred values.
  for (int i = 0; i < n; ++i) data[static_cast<size_t>(i) * stride] = tmp[static_cast<size_t>(i)];
}

}  // namespace

void Canvas::Blur(float radius) {
  if (radius <= 0 || px_.empty()) return;
  // Three box passes of this half-width approximate a Gaussian of sigma = radius.
  const int r = std::max(1, static_cast<int>(std::lround(radius * 0.85f)));
  std::vector<float> ch[4];
  for (auto& c : ch) c.resize(px_.size());
  for (size_t i = 0; i < px_.size(); ++i) {
    // Premultiplied, so transparent neighbours do not bleed their colour in.
    ch[0][i] = px_[i].r * px_[i].a;
    ch[1][i] = px_[i].g * px_[i].a;
    ch[2][i] = px_[i].b * px_[i].a;
    ch[3][i] = px_[i].a;
  }
  std::vector<float> tmp;
  for (auto& c : ch) {
    for (int pass = 0; pass < 3; ++pass) {
      for (int y = 0; y < height_; ++y) BoxPass(c.data() + static_cast<size_t>(y) * width_, width_, 1, r, tmp);
      for (int x = 0; x < width_; ++x) BoxPass(c.data() + x, height_, width_, r, tmp);
    }
  }
  for (size_t i = 0; i < px_.size(); ++i) {
    const float a = ch[3][i];
    // Back to straight colour. A near-zero alpha becomes transparent black, which avoids dividing
    // by it.
    px_[i] = a > 1e-6f ? Rgba{ch[0][i] / a, ch[1][i] / a, ch[2][i] / a, a} : Rgba{0, 0, 0, 0};
  }
}

void Canvas::Vignette(float strength, float power) {
  // d is normalised so that the corners are 1. For example, strength 0.5 and power 2 halve the
  // colour at the corners. Alpha is kept.
  const float cx = width_ / 2.0f, cy = height_ / 2.0f, norm = std::hypot(cx, cy);
  Shade([&](int x, int y, const Rgba& c) {
    const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / norm;
    const float k = 1 - strength * std::pow(d, power);
    return Rgba{c.r * k, c.g * k, c.b * k, c.a};
  });
}

// Channels are clamped, then rounded to 0..255; 0.5 gives 128.
uint32_t PackArgb(const Rgba& c) {
  auto q = [](float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); };
  // Fully transparent pixels carry no colour, so additive and darkening blends leave them alone too.
  if (q(c.a) == 0) return 0;
  return (q(c.a) << 24) | (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
}

AgfPixels Canvas::ToAgf() const {
  AgfPixels out;
  out.width = width_;
  out.height = height_;
  out.argb.reserve(px_.size());
  for (const Rgba& c : px_) out.argb.push_back(PackArgb(c));
  return out;
}

// Every cell has the size of the first pattern: smaller patterns leave the rest of their cell
// transparent, and larger ones are cropped. Pattern i goes to column i % perRow and row i /
// perRow, so 6 patterns at 4 per row make 4×2 cells, two of them empty.
AgfPixels PackPatterns(const std::vector<Canvas>& patterns, int perRow) {
  AgfPixels out;
  if (patterns.empty() || perRow < 1) return out;
  const int pw = patterns[0].Width(), ph = patterns[0].Height();
  const int cols = std::min(perRow, static_cast<int>(patterns.size()));
  const int rows = (static_cast<int>(patterns.size()) + perRow - 1) / perRow;
  out.width = pw * cols;
  out.height = ph * rows;
  out.patternWidth = pw;
  out.patternHeight = ph;
  out.argb.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (size_t i = 0; i < patterns.size(); ++i) {
    const int ox = static_cast<int>(i) % perRow * pw, oy = static_cast<int>(i) / perRow * ph;
    const Canvas& p = patterns[i];
    for (int y = 0; y < std::min(ph, p.Height()); ++y)
      for (int x = 0; x < std::min(pw, p.Width()); ++x)
        out.argb[static_cast<size_t>(oy + y) * out.width + ox + x] = PackArgb(p.At(x, y));
  }
  return out;
}

}  // namespace orbane

namespace orbane {

namespace {

// libpng's write callback appends each chunk of encoded bytes to the vector given as the io
// pointer.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + length);
}

void FlushNothing(png_structp) {}

}  // namespace

// The height is height × textureCount, so stacked textures become one tall picture. Packed ARGB is
// reordered into RGBA bytes.
std::vector<uint8_t> EncodePng(const AgfPixels& image) {
  const int w = image.width, h = image.height * image.textureCount;
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp; the structs are then freed and GameError
  // is thrown.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw GameError("cannot encode a PNG picture");
  }
  png_set_write_fn(png, &bytes, AppendToVector, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(w) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = image.argb[static_cast<size_t>(y) * w + x];
      row[static_cast<size_t>(x) * 4 + 0] = static_cast<uint8_t>(p >> 16);
      row[static_cast<size_t>(x) * 4 + 1] = static_cast<uint8_t>(p >> 8);
      row[static_cast<size_t>(x) * 4 + 2] = static_cast<uint8_t>(p);
      row[static_cast<size_t>(x) * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// The picture is encoded before the file is opened, so a failed encoding leaves no file behind. A
// short write and a failing fclose raise the same error.
void WritePng(const AgfPixels& image, const std::filesystem::path& file) {
  const std::vector<uint8_t> bytes = EncodePng(image);
  FILE* f = std::fopen(file.string().c_str(), "wb");
  if (!f) throw GameError("cannot write " + file.string());
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written) throw GameError("cannot write " + file.string());
}

}  // namespace orbane
