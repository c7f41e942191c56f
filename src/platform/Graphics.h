#pragma once
// The game's drawing surface: textured quads from pattern grids, rotated, scaled and tinted, with
// the blend modes the game was designed around, plus lines, rectangles and points.
//
// DrawSurface does everything that does not depend on the screen (pattern addressing, geometry,
// the call recorder); a RenderBackend puts the resulting triangles on a screen (SDL) or nowhere
// (headless).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orbane {

// 0xAABBGGRR: alpha in the top byte, then blue, green, red (red in the lowest byte).
using Color = uint32_t;

// Blend mode values: the low byte picks the blend factors, bit 8 multiplies the image's alpha by
// the colour's alpha, bits 9 and 10 mirror the picture horizontally and vertically.
namespace blend {
constexpr uint32_t kOpaque = 0;
constexpr uint32_t kAdd = 1;
constexpr uint32_t kAlpha = 2;
constexpr uint32_t kAddAlpha = 3;
constexpr uint32_t kMultiply = 4;
constexpr uint32_t kSoftLight = 5;
constexpr uint32_t kAddColor = 6;
constexpr uint32_t kDarken = 7;
constexpr uint32_t kDarkenAlpha = 8;
constexpr uint32_t kAlpha2 = 9;
constexpr uint32_t kColorAlpha = 0x100;
constexpr uint32_t kMirrorX = 0x200;
constexpr uint32_t kMirrorY = 0x400;
}  // namespace blend

enum class BlendFactor { kZero, kOne, kSrcColor, kInvSrcColor, kSrcAlpha, kInvSrcAlpha };
struct BlendFactors {
  bool enabled = false;  // false: the source replaces the destination
  BlendFactor src = BlendFactor::kOne;
  BlendFactor dst = BlendFactor::kZero;
  bool useColorAlpha = false;  // bit 8
};
// The factor pair of a blend mode value. Unknown low bytes draw as ordinary transparency.
BlendFactors BlendFactorsFor(uint32_t mode);

// Texture formats by their historic numbers; the loader accepts 21..27 and 29.
constexpr int kFormatA8R8G8B8 = 21;
constexpr int kFormatA1R5G5B5 = 25;
constexpr int kFormatA4R4G4B4 = 26;
bool IsSupportedTextureFormat(int format);
// Reduces A8R8G8B8 pixels (0xAARRGGBB values) to the precision of the format, so that what is
// drawn looks as the format would store it. Format 21 and unknown formats keep every bit.
void QuantizeToFormat(int format, uint32_t* argb, size_t count);

using TextureId = uint32_t;  // 0: no texture

// A picture made of T textures of W x H pixels, each cut into a grid of patterns.
struct Image {
  std::string name;
  bool loaded = false;
  int format = 0;
  int width = 0;
  int height = 0;
  int patternWidth = 0;
  int patternHeight = 0;
  int patternsPerRow = 0;
  int patternRows = 0;
  int patternsPerTexture = 0;
  int patternCount = 0;
  std::vector<TextureId> textures;
};

struct PatternRect {
  TextureId texture = 0;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};
// Where pattern p of the image lies: p is clamped to 0 .. count - 1, patterns run left to right,
// top to bottom, then on to the next texture. False for an unloaded image.
bool LocatePattern(const Image& image, int pattern, PatternRect& out);

struct Vertex {
  float x = 0;
  float y = 0;
  float u = 0;  // texture coordinates in 0..1
  float v = 0;
  Color color = 0xFFFFFFFF;
};

struct Point {
  int x = 0;
  int y = 0;
};

// A rectangle of the picture in pixels: left, top, width, height.
struct ClipRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Opens the output at the logical size of the picture. False when it cannot.
  virtual bool Open(int width, int height, int bitsPerPixel) = 0;
  // Pixels are 0xAARRGGBB values, already quantised to the format. Returns 0 on failure.
  virtual TextureId CreateTexture(int width, int height, int format, const uint32_t* argb) = 0;
  // The same, for a picture of a named group (the pictures of one database): a backend may pack
  // the pictures of a group onto shared textures, so that runs of them draw in one call.
  virtual TextureId CreateGroupedTexture(int width, int height, int format, const uint32_t* argb,
                                         std::string_view group) {
    (void)group;
    return CreateTexture(width, height, format, argb);
  }
  virtual void DestroyTexture(TextureId texture) = 0;
  virtual void BeginScene() = 0;
  virtual void Clear(Color color) = 0;
  // Triangles in groups of three vertices; texture 0 draws the vertex colours alone.
  virtual void DrawTriangles(TextureId texture, const Vertex* vertices, size_t count, uint32_t blend,
                             bool antialias) = 0;
  // Pairs of end points, both ends included.
  virtual void DrawLines(const Point* ends, size_t count, Color color, uint32_t blend) = 0;
  virtual void DrawPoints(const Point* points, size_t count, Color color, uint32_t blend) = 0;
  // Confines what is drawn from now on to the rectangle; null frees the whole picture again. A
  // backend that shows nothing may ignore it.
  virtual void SetClip(const ClipRect* rect) { (void)rect; }
  virtual void EndScene() = 0;
  virtual void Present() = 0;
  // The picture last presented as 0xAARRGGBB rows. False when the backend keeps none.
  virtual bool ReadLastFrame(int& width, int& height, std::vector<uint32_t>& argb) = 0;
};

// Draws nothing; hands out texture numbers so that images count as loaded.
class NullBackend final : public RenderBackend {
 public:
  bool Open(int, int, int) override { return true; }
  TextureId CreateTexture(int, int, int, const uint32_t*) override { return ++last_; }
  void DestroyTexture(TextureId) override {}
  void BeginScene() override {}
  void Clear(Color) override {}
  void DrawTriangles(TextureId, const Vertex*, size_t, uint32_t, bool) override {}
  void DrawLines(const Point*, size_t, Color, uint32_t) override {}
  void DrawPoints(const Point*, size_t, Color, uint32_t) override {}
  void EndScene() override {}
  void Present() override {}
  bool ReadLastFrame(int&, int&, std::vector<uint32_t>&) override { return false; }

 private:
  TextureId last_ = 0;
};

enum class DrawOp {
  kBeginFrame,
  kClearScreen,
  kEndFrame,
  kPresentFrame,
  kDrawImage,
  kDrawImageScaled,
  kDrawImageRotated,
  kDrawImageRotatedTinted,
  kFillRect,
  kFrameRect,
  kDrawLine,
  kDrawPoints,
  kDrawText,
  kSetClip,    // x, y, x2 = width, y2 = height
  kClearClip,
};
const char* DrawOpName(DrawOp op);

// One drawing call with its arguments as the game made it. Fields an operation does not take keep
// their defaults: x2/y2 are the line's second end or the rectangle's width and height.
struct DrawCall {
  DrawOp op = DrawOp::kBeginFrame;
  const Image* image = nullptr;
  int x = 0;
  int y = 0;
  int x2 = 0;
  int y2 = 0;
  int angle = 0;
  int scale = 256;
  int pattern = 0;
  Color color = 0xFFFFFFFF;
  uint32_t blend = 0;
  size_t count = 0;  // points drawn, or characters of a text
  std::string text;  // kDrawText only
};

// Keeps the calls of the current frame (cleared by BeginFrame) and counts the frames presented.
struct DrawRecorder {
  std::vector<DrawCall> calls;
  uint64_t framesPresented = 0;
};

class DrawSurface {
 public:
  explicit DrawSurface(RenderBackend& backend) : backend_(backend) {}

  bool Initialize(int width, int height, int bitsPerPixel);
  int Width() const { return width_; }
  int Height() const { return height_; }
  RenderBackend& Backend() { return backend_; }

  void SetRecorder(DrawRecorder* recorder) { recorder_ = recorder; }
  DrawRecorder* Recorder() const { return recorder_; }
  void SetAntialias(bool on) { antialias_ = on; }
  bool Antialias() const { return antialias_; }

  // Quantises a copy of the pixels to the format and creates the texture; pictures of one group
  // (empty: none) may share textures.
  TextureId CreateTexture(int width, int height, int format, const uint32_t* argb, std::string_view group = {});
  // Frees the image's textures and returns it to the empty state (sizes 0, not loaded).
  void ReleaseImage(Image& image);

  void BeginFrame();
  void ClearScreen(Color color);
  void EndFrame();
  void PresentFrame();
  void DrawImage(const Image& image, int x, int y, int pattern, uint32_t blend);
  void DrawImageScaled(const Image& image, int x, int y, int scale, int pattern, uint32_t blend);
  void DrawImageRotated(const Image& image, int x, int y, int angle, int scale, int pattern, uint32_t blend);
  void DrawImageRotatedTinted(const Image& image, int x, int y, int angle, int scale, Color color, int pattern,
                              uint32_t blend);
  void FillRect(int x, int y, int width, int height, Color color, uint32_t blend);
  void FrameRect(int x, int y, int width, int height, Color color, uint32_t blend);
  void DrawLine(int x1, int y1, int x2, int y2, Color color, uint32_t blend);
  void DrawPoints(const std::vector<Point>& points, Color color, uint32_t blend);
  // Everything drawn until ClearClip lands inside the rectangle only.
  void SetClip(int x, int y, int width, int height);
  void ClearClip();

  // For the bitmap fonts: one glyph pattern, top-left at (x, y), scaled, tinted. Not recorded on
  // its own; the font records the whole text once with RecordText.
  void DrawGlyph(const Image& image, float x, float y, float scale, Color color, int pattern, uint32_t blend);
  void RecordText(const std::string& text, int x, int y, Color color);

 private:
  void Record(const DrawCall& call);
  void QuadFromCorners(const PatternRect& r, const Image& image, const float cx[4], const float cy[4], Color color,
                       uint32_t blend);

  RenderBackend& backend_;
  DrawRecorder* recorder_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool antialias_ = false;
};

}  // namespace orbane
