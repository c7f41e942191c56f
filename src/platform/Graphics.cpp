/*
 * Turns the game's drawing calls into textured triangles, lines and points for a RenderBackend,
 * optionally recording each call with its arguments in a DrawRecorder. Every DrawSurface drawing
 * method first records the call, then rejects what cannot draw (no pattern, empty size,
 * off-picture), then builds corners and hands them to QuadFromCorners or the backend. Patterns are
 * found through LocatePattern, rotation goes through a shared table of sines and cosines, and
 * pixels are reduced to their texture format's precision before the backend sees them. Recording
 * clears at BeginFrame, so a recording holds exactly one frame's calls.
 */
#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orbane {

BlendFactors BlendFactorsFor(uint32_t mode) {
  BlendFactors f;
  f.useColorAlpha = (mode & blend::kColorAlpha) != 0;
  f.enabled = true;
  // Only the low byte selects factors; the mirror bits are used by QuadFromCorners and bit 8 is
  // passed through as useColorAlpha.
  switch (mode & 0xFF) {
    case blend::kOpaque:
      f.enabled = false;
      f.src = BlendFactor::kOne;
      f.dst = BlendFactor::kZero;
      break;
    case blend::kAdd:
      f.src = BlendFactor::kOne;
      f.dst = BlendFactor::kOne;
      break;
    case blend::kAddAlpha:
      f.src = BlendFactor::kSrcAlpha;
      f.dst = BlendFactor::kOne;
      break;
    case blend::kMultiply:
      f.src = BlendFactor::kZero;
      f.dst = BlendFactor::kSrcColor;
      break;
    case blend::kSoftLight:
      f.src = BlendFactor::kSrcColor;
      f.dst = BlendFactor::kInvSrcColor;
      break;
    case blend::kAddColor:
      f.src = BlendFactor::kSrcColor;
      f.dst = BlendFactor::kOne;
      break;
    case blend::kDarken:
      f.src = BlendFactor::kZero;
      f.dst = BlendFactor::kInvSrcColor;
      break;
    case blend::kDarkenAlpha:
      f.src = BlendFactor::kZero;
      f.dst = BlendFactor::kInvSrcAlpha;
      break;
    case blend::kAlpha:
    case blend::kAlpha2:
    default:
      f.src = BlendFactor::kSrcAlpha;
      f.dst = BlendFactor::kInvSrcAlpha;
      break;
  }
  return f;
}

// Format 28 is not accepted, only 21 to 27 and 29.
bool IsSupportedTextureFormat(int format) { return (format >= 21 && format <= 27) || format == 29; }

namespace {

// Keeps the top `bits` bits of an 8-bit channel and spreads them back over 8 bits, which is what
// a texture of that precision hands to the blender.
inline uint32_t Reduce(uint32_t channel, int bits) {
  if (bits >= 8) return channel;
  if (bits <= 0) return 0;
  uint32_t levels = (1u << bits) - 1;
  // Rounds to the nearest of 2^bits - 1 levels and spreads it back over 0..255. Example, 200 at 5
  // bits: q = (200 * 31 + 127) / 255 = 24, then (24 * 255 + 15) / 31 = 197.
  uint32_t q = (channel * levels + 127) / 255;
  return (q * 255 + levels / 2) / levels;
}

}  // namespace

void QuantizeToFormat(int format, uint32_t* argb, size_t count) {
  int a, r, g, b;
  switch (format) {
    case 25:  // A1R5G5B5
      a = 1, r = 5, g = 5, b = 5;
      break;
    case 26:  // A4R4G4B4
      a = 4, r = 4, g = 4, b = 4;
      break;
    case 23:  // R5G6B5
      a = 0, r = 5, g = 6, b = 5;
      break;
    case 24:  // X1R5G5B5
      a = 0, r = 5, g = 5, b = 5;
      break;
    case 22:  // X8R8G8B8
      a = 0, r = 8, g = 8, b = 8;
      break;
    // Format 21 and every other format not listed keep their pixels unchanged.
    default:
      return;
  }
  for (size_t i = 0; i < count; ++i) {
    uint32_t p = argb[i];
    // Formats without alpha bits force it to 255; a 1-bit alpha keeps only the top bit, so alpha
    // 128 or more becomes 255 and less becomes 0.
    uint32_t pa = a == 0 ? 255 : (a == 1 ? ((p >> 31) ? 255 : 0) : Reduce(p >> 24, a));
    uint32_t pr = Reduce((p >> 16) & 0xFF, r);
    uint32_t pg = Reduce((p >> 8) & 0xFF, g);
    uint32_t pb = Reduce(p & 0xFF, b);
    argb[i] = (pa << 24) | (pr << 16) | (pg << 8) | pb;
  }
}

bool LocatePattern(const Image& image, int pattern, PatternRect& out) {
  if (!image.loaded || image.patternCount <= 0 || image.patternsPerRow <= 0 || image.textures.empty()) return false;
  // An out-of-range pattern is drawn as the nearest valid one rather than failing. Example: 16
  // patterns per texture, 4 per row, pattern 21 gives texture 1, index 5 within it, at column 1
  // and row 1.
  int p = std::clamp(pattern, 0, image.patternCount - 1);
  int tex = p / image.patternsPerTexture;
  int q = p % image.patternsPerTexture;
  if (tex >= static_cast<int>(image.textures.size())) return false;
  out.texture = image.textures[static_cast<size_t>(tex)];
  out.x = (q % image.patternsPerRow) * image.patternWidth;
  out.y = (q / image.patternsPerRow) * image.patternHeight;
  out.w = image.patternWidth;
  out.h = image.patternHeight;
  return true;
}

const char* DrawOpName(DrawOp op) {
  switch (op) {
    case DrawOp::kBeginFrame: return "BeginFrame";
    case DrawOp::kClearScreen: return "ClearScreen";
    case DrawOp::kEndFrame: return "EndFrame";
    case DrawOp::kPresentFrame: return "PresentFrame";
    case DrawOp::kDrawImage: return "DrawImage";
    case DrawOp::kDrawImageScaled: return "DrawImageScaled";
    case DrawOp::kDrawImageRotated: return "DrawImageRotated";
    case DrawOp::kDrawImageRotatedTinted: return "DrawImageRotatedTinted";
    case DrawOp::kFillRect: return "FillRect";
    case DrawOp::kFrameRect: return "FrameRect";
    case DrawOp::kDrawLine: return "DrawLine";
    case DrawOp::kDrawPoints: return "DrawPoints";
    case DrawOp::kDrawText: return "DrawText";
    case DrawOp::kSetClip: return "SetClip";
    case DrawOp::kClearClip: return "ClearClip";
  }
  return "?";
}

// The size is stored whether or not Open succeeds; the rotated draws cull against it.
bool DrawSurface::Initialize(int width, int height, int bitsPerPixel) {
  width_ = width;
  height_ = height;
  return backend_.Open(width, height, bitsPerPixel);
}

TextureId DrawSurface::CreateTexture(int width, int height, int format, const uint32_t* argb,
                                     std::string_view group) {
  // The caller's pixels are never read for an empty size, and are never changed: quantising works
  // on the copy.
  if (width <= 0 || height <= 0) return 0;
  std::vector<uint32_t> copy(argb, argb + static_cast<size_t>(width) * static_cast<size_t>(height));
  QuantizeToFormat(format, copy.data(), copy.size());
  if (!group.empty()) return backend_.CreateGroupedTexture(width, height, format, copy.data(), group);
  return backend_.CreateTexture(width, height, format, copy.data());
}

void DrawSurface::ReleaseImage(Image& image) {
  for (TextureId t : image.textures)
    if (t != 0) backend_.DestroyTexture(t);
  // The name survives the reset; everything else returns to the defaults of Image.
  std::string name = std::move(image.name);
  image = Image{};
  image.name = std::move(name);
}

void DrawSurface::Record(const DrawCall& call) {
  if (recorder_) recorder_->calls.push_back(call);
}

void DrawSurface::BeginFrame() {
  // Clearing here, before anything else records, keeps the recording to the current frame.
  if (recorder_) recorder_->calls.clear();
  Record({.op = DrawOp::kBeginFrame});
  backend_.BeginScene();
}

void DrawSurface::SetClip(int x, int y, int width, int height) {
  // The raw width and height are recorded; the backend gets negative sizes clamped to 0, an empty
  // clip.
  Record({.op = DrawOp::kSetClip, .x = x, .y = y, .x2 = width, .y2 = height});
  const ClipRect rect{x, y, std::max(0, width), std::max(0, height)};
  backend_.SetClip(&rect);
}

void DrawSurface::ClearClip() {
  Record({.op = DrawOp::kClearClip});
  backend_.SetClip(nullptr);
}

void DrawSurface::ClearScreen(Color color) {
  Record({.op = DrawOp::kClearScreen, .color = color});
  backend_.Clear(color);
}

void DrawSurface::EndFrame() {
  Record({.op = DrawOp::kEndFrame});
  backend_.EndScene();
}

void DrawSurface::PresentFrame() {
  Record({.op = DrawOp::kPresentFrame});
  backend_.Present();
  // Counted only after Present returns, so a reader sees the count of frames actually handed on.
  if (recorder_) ++recorder_->framesPresented;
}

void DrawSurface::QuadFromCorners(const PatternRect& r, const Image& image, const float cx[4], const float cy[4],
                                  Color color, uint32_t mode) {
  // Without bit 8 the colour's alpha takes no part: the image's own alpha alone decides.
  if (!(mode & blend::kColorAlpha)) color |= 0xFF000000u;
  const float tw = static_cast<float>(image.width);
  const float th = static_cast<float>(image.height);
  // Texture coordinates are the pattern's pixel rectangle over the whole texture: a pattern at x
  // 32, 32 wide, in a 128-wide texture spans u 0.25 to 0.5.
  float u0 = static_cast<float>(r.x) / tw, u1 = static_cast<float>(r.x + r.w) / tw;
  float v0 = static_cast<float>(r.y) / th, v1 = static_cast<float>(r.y + r.h) / th;
  if (mode & blend::kMirrorX) std::swap(u0, u1);
  if (mode & blend::kMirrorY) std::swap(v0, v1);
  // Corners: top-left, top-right, bottom-right, bottom-left.
  Vertex v[6];
  const float us[4] = {u0, u1, u1, u0};
  const float vs[4] = {v0, v0, v1, v1};
  // Two triangles sharing the diagonal from top-left to bottom-right.
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    int k = order[i];
    v[i] = Vertex{cx[k], cy[k], us[k], vs[k], color};
  }
  backend_.DrawTriangles(r.texture, v, 6, mode, antialias_);
}

void DrawSurface::DrawImage(const Image& image, int x, int y, int pattern, uint32_t mode) {
  Record({.op = DrawOp::kDrawImage, .image = &image, .x = x, .y = y, .pattern = pattern, .blend = mode});
  PatternRect r;
  if (!LocatePattern(image, pattern, r)) return;
  const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
  const float x1 = x0 + static_cast<float>(r.w), y1 = y0 + static_cast<float>(r.h);
  const float cx[4] = {x0, x1, x1, x0}, cy[4] = {y0, y0, y1, y1};
  // Drawn at its own size with (x, y) as the top-left corner; the white colour leaves the pattern
  // untinted.
  QuadFromCorners(r, image, cx, cy, 0xFFFFFFFF, mode);
}

void DrawSurface::DrawImageScaled(const Image& image, int x, int y, int scale, int pattern, uint32_t mode) {
  Record({.op = DrawOp::kDrawImageScaled, .image = &image, .x = x, .y = y, .scale = scale, .pattern = pattern,
          .blend = mode});
  PatternRect r;
  if (!LocatePattern(image, pattern, r)) return;
  const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
  // Scale is in 1/256ths, anchored at the top-left: a 32-pixel pattern at scale 384 is drawn 48
  // pixels wide.
  const float x1 = x0 + static_cast<float>(r.w) * static_cast<float>(scale) / 256.0f;
  const float y1 = y0 + static_cast<float>(r.h) * static_cast<float>(scale) / 256.0f;
  const float cx[4] = {x0, x1, x1, x0}, cy[4] = {y0, y0, y1, y1};
  QuadFromCorners(r, image, cx, cy, 0xFFFFFFFF, mode);
}

namespace {

// Angles are 1/256 turns, clockwise on a screen whose y axis points down. Every shot, puff and
// vehicle is drawn turned, hundreds a frame, and the angles the game hands over lie within a few
// turns of 0: those come from a table, worked out once in just the way the others are.
struct Turn {
  float c, s;
};
Turn TurnOf(int angle) {
  // Covers two turns back to four turns forward, 1536 entries; angle 300 is entry 812.
  constexpr int kFirst = -512, kLast = 1023;
  const auto exact = [](int k) {
    const double a = static_cast<double>(k) * 2.0 * M_PI / 256.0;
    return Turn{static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
  };
  // Built once on first use from the same exact function used outside the range, so both give
  // identical values for the same angle.
  static const std::vector<Turn> table = [&] {
    std::vector<Turn> t;
    for (int k = kFirst; k <= kLast; ++k) t.push_back(exact(k));
    return t;
  }();
  if (angle < kFirst || angle > kLast) return exact(angle);
  return table[static_cast<size_t>(angle - kFirst)];
}

// True when a pattern of the image centred on (x, y) at this scale lies wholly off a picture of
// width x height at any angle: drawing it would leave no pixel, so the work is skipped (the call
// is still recorded, as it was made). A surface not opened has nothing to measure against.
bool TurnedOffPicture(const Image& image, int x, int y, int scale, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // However it is turned, the pattern stays within half its width plus half its height of its
  // centre; a pixel more allows for the sampling at its edge. Counted in 1/512 pixels, all of it
  // is whole.
  const int64_t reach = (static_cast<int64_t>(image.patternWidth) + image.patternHeight) *
                            std::abs(static_cast<int64_t>(scale)) +
                        512;
  const int64_t x512 = static_cast<int64_t>(x) * 512, y512 = static_cast<int64_t>(y) * 512;
  return x512 + reach < 0 || y512 + reach < 0 || x512 - reach > int64_t{width} * 512 ||
         y512 - reach > int64_t{height} * 512;
}

// The turned pictures are most of a frame's calls: each is written straight into its place in the
// recording rather than copied there.
void RecordTurned(DrawCall& call, DrawOp op, const Image& image, int x, int y, int angle, int scale, Color color,
                  int pattern, uint32_t mode) {
  call.op = op;
  call.image = &image;
  call.x = x;
  call.y = y;
  call.angle = angle;
  call.scale = scale;
  call.pattern = pattern;
  call.color = color;
  call.blend = mode;
}

void RotatedCorners(const PatternRect& r, int x, int y, int angle, int scale, float cx[4], float cy[4]) {
  // Half-sizes: scale 256 draws the pattern at its own size, centred on (x, y).
  const float hw = static_cast<float>(r.w) * static_cast<float>(scale) / 512.0f;
  const float hh = static_cast<float>(r.h) * static_cast<float>(scale) / 512.0f;
  const Turn t = TurnOf(angle);
  const float c = t.c, s = t.s;
  const float px[4] = {-hw, hw, hw, -hw}, py[4] = {-hh, -hh, hh, hh};
  for (int i = 0; i < 4; ++i) {
    // The standard rotation with y pointing down, so positive angles turn clockwise on screen: at
    // angle 64 (a quarter turn) c = 0, s = 1, and the top-left corner (-hw, -hh) lands at (hh,
    // -hw), the top-right.
    cx[i] = static_cast<float>(x) + px[i] * c - py[i] * s;
    cy[i] = static_cast<float>(y) + px[i] * s + py[i] * c;
  }
}

}  // namespace

void DrawSurface::DrawImageRotated(const Image& image, int x, int y, int angle, int scale, int pattern,
                                   uint32_t mode) {
  // The call is recorded in place before culling, so off-picture calls still appear in the
  // recording.
  if (recorder_) RecordTurned(recorder_->calls.emplace_back(), DrawOp::kDrawImageRotated, image, x, y, angle, scale,
                             0xFFFFFFFF, pattern, mode);
  // Before Initialize width_ and height_ are 0, and TurnedOffPicture then culls nothing.
  if (TurnedOffPicture(image, x, y, scale, width_, height_)) return;
  PatternRect r;
  if (!LocatePattern(image, pattern, r)) return;
  float cx[4], cy[4];
  RotatedCorners(r, x, y, angle, scale, cx, cy);
  QuadFromCorners(r, image, cx, cy, 0xFFFFFFFF, mode);
}

void DrawSurface::DrawImageRotatedTinted(const Image& image, int x, int y, int angle, int scale, Color color,
                                         int pattern, uint32_t mode) {
  if (recorder_) RecordTurned(recorder_->calls.emplace_back(), DrawOp::kDrawImageRotatedTinted, image, x, y, angle,
                             scale, color, pattern, mode);
  if (TurnedOffPicture(image, x, y, scale, width_, height_)) return;
  PatternRect r;
  if (!LocatePattern(image, pattern, r)) return;
  float cx[4], cy[4];
  RotatedCorners(r, x, y, angle, scale, cx, cy);
  QuadFromCorners(r, image, cx, cy, color, mode);
}

void DrawSurface::FillRect(int x, int y, int width, int height, Color color, uint32_t mode) {
  Record({.op = DrawOp::kFillRect, .x = x, .y = y, .x2 = width, .y2 = height, .color = color, .blend = mode});
  if (width <= 0 || height <= 0) return;
  const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
  const float x1 = x0 + static_cast<float>(width), y1 = y0 + static_cast<float>(height);
  const Vertex v[6] = {{x0, y0, 0, 0, color}, {x1, y0, 0, 0, color}, {x1, y1, 0, 0, color},
                       {x0, y0, 0, 0, color}, {x1, y1, 0, 0, color}, {x0, y1, 0, 0, color}};
  // Texture 0 draws the vertex colour alone; antialiasing is always off for filled rectangles.
  backend_.DrawTriangles(0, v, 6, mode, false);
}

void DrawSurface::FrameRect(int x, int y, int width, int height, Color color, uint32_t mode) {
  Record({.op = DrawOp::kFrameRect, .x = x, .y = y, .x2 = width, .y2 = height, .color = color, .blend = mode});
  if (width <= 0 || height <= 0) return;
  const int r = x + width - 1, b = y + height - 1;
  // Four segments, each ending one pixel short of the next so every corner pixel is drawn once:
  // for 4 x 3 at (0, 0), top (0,0)-(3,0), right (3,1)-(3,2), bottom (2,2)-(0,2), left (0,1)-(0,1).
  const Point ends[8] = {{x, y}, {r, y}, {r, y + 1}, {r, b}, {r - 1, b}, {x, b}, {x, b - 1}, {x, y + 1}};
  // A one-pixel-high or -wide rectangle would draw some pixels twice, which matters when blending.
  if (width == 1 || height == 1) {
    // One line from the first pixel to the last covers the whole rectangle when it is one pixel
    // wide or high.
    const Point line[2] = {{x, y}, {r, b}};
    backend_.DrawLines(line, 2, color, mode);
    return;
  }
  backend_.DrawLines(ends, 8, color, mode);
}

void DrawSurface::DrawLine(int x1, int y1, int x2, int y2, Color color, uint32_t mode) {
  Record({.op = DrawOp::kDrawLine, .x = x1, .y = y1, .x2 = x2, .y2 = y2, .color = color, .blend = mode});
  // Not clipped or rejected here: both ends are drawn, and a zero-length line is one pixel.
  const Point ends[2] = {{x1, y1}, {x2, y2}};
  backend_.DrawLines(ends, 2, color, mode);
}

void DrawSurface::DrawPoints(const std::vector<Point>& points, Color color, uint32_t mode) {
  // Only the number of points is recorded, not the points themselves; an empty list records but
  // never reaches the backend.
  Record({.op = DrawOp::kDrawPoints, .color = color, .blend = mode, .count = points.size()});
  if (!points.empty()) backend_.DrawPoints(points.data(), points.size(), color, mode);
}

void DrawSurface::DrawGlyph(const Image& image, float x, float y, float scale, Color color, int pattern,
                            uint32_t mode) {
  PatternRect r;
  if (!LocatePattern(image, pattern, r)) return;
  // Unlike DrawImageScaled, scale here is a plain factor: 1.0 draws the glyph at its own size, at
  // a position that need not be a whole pixel.
  const float x1 = x + static_cast<float>(r.w) * scale, y1 = y + static_cast<float>(r.h) * scale;
  const float cx[4] = {x, x1, x1, x}, cy[4] = {y, y, y1, y1};
  QuadFromCorners(r, image, cx, cy, color, mode);
}

void DrawSurface::RecordText(const std::string& text, int x, int y, Color color) {
  if (recorder_)
    recorder_->calls.push_back(
        {.op = DrawOp::kDrawText, .x = x, .y = y, .color = color, .count = text.size(), .text = text});
}

}  // namespace orbane
