/*
 * Paints into an in-memory 0xAARRGGBB buffer. Every drawing call ends in Put, which drops pixels
 * outside both the clip rectangle and the canvas, so callers may pass rectangles that overhang.
 * Blend reads back the pixel underneath and writes the mix through Put, and FillRect, Frame3D and
 * DrawStretched are loops over Put. PaintPanel stacks Frame3D layers from the outside in,
 * shrinking the rectangle after each one and filling what is left.
 */
#include "launcher/Canvas.h"

#include <algorithm>
#include <cmath>

namespace orbane {

namespace {

// Averages two channel values and rounds an exact half to the even neighbour. 3 and 4 sum to 7,
// half 3 is odd, so the result is 4. 4 and 5 sum to 9, half 4 is already even and stays.
uint8_t HalfEven(int a, int b) {
  const int sum = a + b;
  int half = sum / 2;
  if ((sum & 1) != 0 && (half & 1) != 0) ++half;  // x.5 goes to the even neighbour
  return static_cast<uint8_t>(half);
}

// The top byte is always 0xFF, so every pixel Put writes is opaque.
uint32_t Pack(Rgb c) { return 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

}  // namespace

Rgb Mix(Rgb a, Rgb b) { return Rgb{HalfEven(a.r, b.r), HalfEven(a.g, b.g), HalfEven(a.b, b.b)}; }

// A new canvas is opaque black and clips to its own bounds. Put checks the buffer bounds apart
// from the clip, so a clip set larger than the canvas still cannot write outside the vector.
Canvas::Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0xFF000000u), clip{0, 0, w, h} {}

Rgb Canvas::RgbAt(int x, int y) const {
  const uint32_t p = At(x, y);
  return Rgb{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
}

void Canvas::Put(int x, int y, Rgb c) {
  if (!clip.Contains(x, y) || x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[static_cast<size_t>(y) * width + x] = Pack(c);
}

// Coverage of 0 or less draws nothing, and 255 or more replaces the pixel. In between, each
// channel is (fg*cov + bg*(255-cov) + 127) / 255, rounded to nearest: fg 255 over bg 0 at coverage
// 110 gives 28177 / 255 = 110.
void Canvas::Blend(int x, int y, Rgb c, int coverage) {
  if (coverage <= 0) return;
  if (!clip.Contains(x, y) || x < 0 || y < 0 || x >= width || y >= height) return;
  if (coverage >= 255) {
    Put(x, y, c);
    return;
  }
  const Rgb under = RgbAt(x, y);
  auto mix = [coverage](uint8_t fg, uint8_t bg) {
    return static_cast<uint8_t>((fg * coverage + bg * (255 - coverage) + 127) / 255);
  };
  Put(x, y, Rgb{mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b)});
}

void Canvas::FillRect(const Rect& r, Rgb c) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) Put(x, y, c);
}

// Each pass draws one ring and shrinks the rectangle by a pixel on every side, stopping early once
// it has no area left. Right and bottom are drawn after top and left, which is why bottomRight
// wins the two mixed corners.
void Canvas::Frame3D(const Rect& r, Rgb topLeft, Rgb bottomRight, int frameWidth) {
  Rect f = r;
  for (int i = 0; i < frameWidth && f.Width() > 0 && f.Height() > 0; ++i) {
    for (int x = f.left; x < f.right; ++x) Put(x, f.top, topLeft);
    for (int y = f.top; y < f.bottom; ++y) Put(f.left, y, topLeft);
    for (int y = f.top; y < f.bottom; ++y) Put(f.right - 1, y, bottomRight);
    for (int x = f.left; x < f.right; ++x) Put(x, f.bottom - 1, bottomRight);
    f = Rect{f.left + 1, f.top + 1, f.right - 1, f.bottom - 1};
  }
}

// Does nothing for an empty source or target, or when rgb is shorter than srcWidth*srcHeight*3.
// Each target pixel centre maps back into the source and is clamped. Source width 2 into target
// width 4 gives sx 0.5, so x = 0, 1, 2, 3 sample at 0 (clamped from -0.25), 0.25, 0.75 and 1
// (clamped from 1.25). At the far edge x1 repeats the last column.
void Canvas::DrawStretched(const Rect& r, int srcWidth, int srcHeight, const std::vector<uint8_t>& rgb) {
  if (srcWidth <= 0 || srcHeight <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
  if (rgb.size() < static_cast<size_t>(srcWidth) * srcHeight * 3) return;
  const float sx = static_cast<float>(srcWidth) / r.Width();
  const float sy = static_cast<float>(srcHeight) / r.Height();
  auto sample = [&](int x, int y, int ch) { return rgb[(static_cast<size_t>(y) * srcWidth + x) * 3 + ch]; };
  for (int y = r.top; y < r.bottom; ++y) {
    const float fy = std::clamp((y - r.top + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(srcHeight - 1));
    const int y0 = static_cast<int>(fy);
    const int y1 = std::min(y0 + 1, srcHeight - 1);
    const float ty = fy - y0;
    for (int x = r.left; x < r.right; ++x) {
      const float fx = std::clamp((x - r.left + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(srcWidth - 1));
      const int x0 = static_cast<int>(fx);
      const int x1 = std::min(x0 + 1, srcWidth - 1);
      const float tx = fx - x0;
      uint8_t out[3];
      for (int ch = 0; ch < 3; ++ch) {
        const float top = sample(x0, y0, ch) * (1 - tx) + sample(x1, y0, ch) * tx;
        const float bottom = sample(x0, y1, ch) * (1 - tx) + sample(x1, y1, ch) * tx;
        out[ch] = static_cast<uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
      }
      Put(x, y, Rgb{out[0], out[1], out[2]});
    }
  }
}

namespace {

// Draws one bevel of bevelWidth pixels and shrinks r past it; kNone leaves r untouched. The shades
// are the colour mixed halfway toward white and black. kLowered puts the dark shade top-left, and
// every other kind puts the light shade there.
void PaintBevel(Canvas& canvas, Rect& r, Bevel bevel, Rgb color, int bevelWidth) {
  if (bevel == Bevel::kNone) return;
  const Rgb light = Mix(color, Rgb{255, 255, 255});
  const Rgb dark = Mix(color, Rgb{0, 0, 0});
  if (bevel == Bevel::kLowered) {
    canvas.Frame3D(r, dark, light, bevelWidth);
  } else {
    canvas.Frame3D(r, light, dark, bevelWidth);
  }
  r = Rect{r.left + bevelWidth, r.top + bevelWidth, r.right - bevelWidth, r.bottom - bevelWidth};
}

}  // namespace

// The order is outer bevel, then a border in the face colour, then the inner bevel, then the fill,
// each inside the last. A 100x50 panel with a width-3 outer bevel, no border and no inner bevel
// returns a 94x44 caption area inset 3 on each side.
Rect PaintPanel(Canvas& canvas, const Rect& bounds, const PanelStyle& style) {
  Rect r = bounds;
  PaintBevel(canvas, r, style.outer, style.color, style.bevelWidth);
  canvas.Frame3D(r, style.color, style.color, style.borderWidth);
  r = Rect{r.left + style.borderWidth, r.top + style.borderWidth, r.right - style.borderWidth,
           r.bottom - style.borderWidth};
  PaintBevel(canvas, r, style.inner, style.color, style.bevelWidth);
  canvas.FillRect(r, style.color);
  return r;
}

}  // namespace orbane
