#pragma once
// A small float RGBA raster for the pictures the data builder draws in code: anti-aliased shapes,
// gradients, noise, blur and compositing, and the conversion to image records with pattern grids.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "world/GraphicsDb.h"

namespace orbane {

// Straight (not premultiplied) colour, every channel 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};
// 0xRRGGBB as written in art code, with an alpha.
Rgba Hex(uint32_t rgb, float a = 1.0f);
Rgba Mix(const Rgba& x, const Rgba& y, float t);
// The same colour with its alpha multiplied by f.
Rgba Fade(const Rgba& c, float f);

struct Vec2 {
  float x = 0, y = 0;
};

// A colour per point, for gradient and textured fills.
using Paint = std::function<Rgba(float x, float y)>;

float Clamp01(float v);
float SmoothStep(float e0, float e1, float v);

// Smooth value noise in 0..1 with unit feature size, and its fractal sum over octaves (also 0..1).
float ValueNoise(float x, float y, uint32_t seed);
float FractalNoise(float x, float y, int octaves, uint32_t seed);

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height, Rgba fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgba& At(int x, int y) { return px_[static_cast<size_t>(y) * width_ + x]; }
  const Rgba& At(int x, int y) const { return px_[static_cast<size_t>(y) * width_ + x]; }
  // Pixel lookup with coordinates clamped to the edge.
  const Rgba& Clamped(int x, int y) const;

  void Clear(Rgba c);
  // Source-over blend of c at the given coverage (0..1) into one pixel; outside pixels are ignored.
  void Blend(int x, int y, const Rgba& c, float coverage);

  // Shapes. Coordinates are in pixels with pixel centres at +0.5; soft widens the edge ramp.
  void FillRect(float x0, float y0, float x1, float y1, const Rgba& c);
  void FillRect(float x0, float y0, float x1, float y1, const Paint& paint);
  void FillDisc(float cx, float cy, float r, const Rgba& c, float soft = 1.0f);
  void FillDisc(float cx, float cy, float r, const Paint& paint, float soft = 1.0f);
  void FillRing(float cx, float cy, float rInner, float rOuter, const Rgba& c, float soft = 1.0f);
  void FillEllipse(float cx, float cy, float rx, float ry, const Paint& paint, float soft = 1.0f);
  void Line(float x0, float y0, float x1, float y1, float width, const Rgba& c);
  // Non-zero winding fill, anti-aliased by 4 sub-scanlines with exact horizontal span coverage.
  void FillPolygon(const std::vector<Vec2>& points, const Rgba& c);
  void FillPolygon(const std::vector<Vec2>& points, const Paint& paint);
  // Any shape given by a signed distance (negative inside) within a bounding box.
  void FillSdf(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& sdf,
               const Paint& paint, float soft = 1.0f);

  // Replaces every pixel by f(x, y, old).
  void Shade(const std::function<Rgba(int x, int y, const Rgba& old)>& f);
  // Source-over of src with its top-left at (dx, dy), with an overall opacity.
  void Composite(const Canvas& src, int dx, int dy, float opacity = 1.0f);
  // Additive blend of src's colour times its alpha.
  void AddLight(const Canvas& src, int dx, int dy, float gain = 1.0f);
  // Approximate Gaussian blur of every channel (three box passes).
  void Blur(float radius);
  // Multiplies colours by a radial falloff towards the corners.
  void Vignette(float strength, float power = 2.0f);

  // The picture as one pattern: 0xAARRGGBB, rounding each channel.
  AgfPixels ToAgf() const;

 private:
  void CoverSpanRow(int y, const std::vector<float>& coverage, int xMin, int xMax, const Paint& paint);

  int width_ = 0, height_ = 0;
  std::vector<Rgba> px_;
};

uint32_t PackArgb(const Rgba& c);

// Lays equally sized patterns out left to right, top to bottom, perRow to a row, as one texture.
// Unused cells stay transparent black.
AgfPixels PackPatterns(const std::vector<Canvas>& patterns, int perRow);

}  // namespace orbane

namespace orbane {

// Every texture of the image below one another as an RGBA PNG.
std::vector<uint8_t> EncodePng(const AgfPixels& image);
// Writes EncodePng's bytes to file, for looking at the art. Throws GameError when the file cannot
// be written.
void WritePng(const AgfPixels& image, const std::filesystem::path& file);

}  // namespace orbane
