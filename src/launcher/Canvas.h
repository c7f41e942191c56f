#pragma once
// The launcher paints its two small windows in memory and copies the result to the screen, so the
// same picture can be written to a file or checked in a test without a display.
#include <cstdint>
#include <string>
#include <vector>

namespace orbane {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

inline Rect MakeRect(int x, int y, int w, int h) { return Rect{x, y, x + w, y + h}; }

// Half of each channel of a and b, rounded to the nearest integer with halves going to even.
Rgb Mix(Rgb a, Rgb b);

// Pixels are 0xAARRGGBB values, rows top to bottom. Drawing outside the clip rectangle is dropped.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  Rect clip;

  Canvas() = default;
  Canvas(int w, int h);
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  Rgb RgbAt(int x, int y) const;
  void Put(int x, int y, Rgb c);
  // Blends c over the pixel with coverage 0..255.
  void Blend(int x, int y, Rgb c, int coverage);
  void FillRect(const Rect& r, Rgb c);
  // A frame `width` pixels wide inside r: top and left in `topLeft`, bottom and right in
  // `bottomRight` (which also owns the top-right and bottom-left corner pixels).
  void Frame3D(const Rect& r, Rgb topLeft, Rgb bottomRight, int width);
  // Copies an RGB picture into r, stretched with bilinear filtering.
  void DrawStretched(const Rect& r, int srcWidth, int srcHeight, const std::vector<uint8_t>& rgb);
};

// Bevel kinds of a panel.
enum class Bevel { kNone, kLowered, kRaised, kSpace };

// A panel with an outer bevel, a border, an inner bevel, a filled face and a centred caption.
struct PanelStyle {
  Rgb color;
  Bevel outer = Bevel::kRaised;
  Bevel inner = Bevel::kNone;
  int bevelWidth = 1;
  int borderWidth = 0;
};
// Paints the frame and face of a panel and returns the rectangle left for its caption.
Rect PaintPanel(Canvas& canvas, const Rect& bounds, const PanelStyle& style);

}  // namespace orbane
