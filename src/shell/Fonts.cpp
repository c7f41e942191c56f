/*
 * Loads a bitmap font from its texture database and measures and draws byte strings with it.
 * LoadFont reads the 12-byte header of the "sizedata" record (glyph count at offset 0, first code
 * at offset 4), checks it, loads the "font" image, then fills the advance and height tables from
 * the 8-byte pairs starting at offset 12. Every later call maps a byte to glyph index byte minus
 * first. Bytes outside the table add nothing to the drawing, width or height.
 */
#include "shell/Fonts.h"

#include <algorithm>
#include <cmath>

#include "world/GraphicsDb.h"

namespace orbane {
namespace {

constexpr int32_t kMaxGlyphSize = 1024;

// Little-endian read; the caller must ensure at + 4 does not exceed b.size().
int32_t Get32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int32_t>(static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
                              (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}

// With first = 32, byte 65 gives index 33; a byte below first or past the last glyph gives null.
const int* Glyph(const BitmapFont& font, unsigned char c) {
  const int i = static_cast<int>(c) - font.first;
  if (i < 0 || i >= static_cast<int>(font.advance.size())) return nullptr;
  return &font.advance[static_cast<size_t>(i)];
}

}  // namespace

bool LoadFont(BitmapFont& font, const GamePaths& paths, DrawSurface& surface, std::string_view gamePath) {
  // Unloading first means any failed step below leaves Loaded() false. font.file is still set, so
  // the name is available for messages.
  UnloadFont(font, surface);
  font.file = std::string(gamePath);
  TextureDatabase db{std::string(gamePath), kSignatureAFNX};
  std::vector<uint8_t> sizes;
  if (db.ReadRecord(paths, "sizedata", sizes) != vtd::kOk || sizes.size() < 12) return false;
  const int32_t count = Get32(sizes, 0);
  const int32_t first = Get32(sizes, 4);
  // For example, 96 glyphs need at least 12 + 96 * 8 = 780 bytes.
  if (count <= 0 || count > 65536 || sizes.size() < 12 + static_cast<size_t>(count) * 8) return false;
  // Characters are bytes: a font that starts outside them has no glyph the game can ask for, and
  // its first code would overflow every look-up.
  if (first < 0 || first > 255) return false;
  if (LoadImage(font.image, db, paths, surface, kFormatA4R4G4B4, "font") != vtd::kOk) return false;
  font.first = first;
  font.advance.resize(static_cast<size_t>(count));
  font.height.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // Widths are summed along a text; a made-up size must not overflow the sum.
    font.advance[static_cast<size_t>(i)] = std::clamp(Get32(sizes, 12 + static_cast<size_t>(i) * 8), 0, kMaxGlyphSize);
    font.height[static_cast<size_t>(i)] = std::clamp(Get32(sizes, 16 + static_cast<size_t>(i) * 8), 0, kMaxGlyphSize);
  }
  return true;
}

void UnloadFont(BitmapFont& font, DrawSurface& surface) {
  surface.ReleaseImage(font.image);
  font.advance.clear();
  font.height.clear();
  font.first = 0;
}

void LoadGameFonts(FontState& fonts, const GamePaths& paths, DrawSurface& surface) {
  LoadFont(fonts.PowerFont1, paths, surface, fonts.NoNameActive ? kNoNameFontFile : kMainFontFile);
  LoadFont(fonts.Digits, paths, surface, fonts.NoNameActive ? kNoNameFontFile : kDigitsFontFile);
}

void DrawFontText(DrawSurface& surface, const BitmapFont& font, std::string_view text, float x, float y, Color color,
                  float scale) {
  // The text is recorded before the loaded check, so it is recorded even when nothing can be
  // drawn.
  surface.RecordText(std::string(text), static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), color);
  if (!font.Loaded()) return;
  float pen = x;
  for (unsigned char c : text) {
    const int* adv = Glyph(font, c);
    if (!adv) continue;
    surface.DrawGlyph(font.image, pen, y, scale, color, static_cast<int>(c) - font.first, blend::kAlpha);
    pen += static_cast<float>(*adv) * scale;
  }
}

int TextWidth(const BitmapFont& font, std::string_view text, float scale) {
  int sum = 0;
  for (unsigned char c : text)
    if (const int* adv = Glyph(font, c)) sum += *adv;
  // Scale is applied once to the summed advances: 7 + 9 at scale 1.5 gives 24.
  return static_cast<int>(std::lround(static_cast<float>(sum) * scale));
}

int TextHeight(const BitmapFont& font, std::string_view text, float scale) {
  int tallest = 0;
  for (unsigned char c : text) {
    const int i = static_cast<int>(c) - font.first;
    // An empty text, or one with no byte in range, gives 0.
    if (i >= 0 && i < static_cast<int>(font.height.size())) tallest = std::max(tallest, font.height[static_cast<size_t>(i)]);
  }
  return static_cast<int>(std::lround(static_cast<float>(tallest) * scale));
}

}  // namespace orbane
