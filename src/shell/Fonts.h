#pragma once
// Bitmap fonts: a texture database (signature "AFNX") holding the glyph image "font" and the
// metrics record "sizedata": glyph count, first character code, one spare value, then an
// (advance, height) pair per glyph. Pattern i of the image is the glyph of code first + i.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"
#include "platform/Graphics.h"

namespace orbane {

struct BitmapFont {
  std::string file;
  Image image;
  int first = 0;
  std::vector<int> advance;
  std::vector<int> height;
  bool Loaded() const { return image.loaded && !advance.empty(); }
};

struct FontState {
  BitmapFont PowerFont1;  // every text
  BitmapFont Digits;      // the head-up display's numbers
  bool NoNameActive = false;
};

constexpr char kMainFontFile[] = "GRAPHICS\\OrbaneFont.fnt";
constexpr char kDigitsFontFile[] = "GRAPHICS\\Digits.fnt";
constexpr char kNoNameFontFile[] = "GRAPHICS\\NoName.fnt";

// Loads a font file; a file that cannot be read, lacks either record or starts at a code outside
// 0..255 leaves the font unloaded (every text drawn with it is then invisible). Glyph sizes are
// kept within 0..1024 pixels. Returns whether it loaded.
bool LoadFont(BitmapFont& font, const GamePaths& paths, DrawSurface& surface, std::string_view gamePath);
void UnloadFont(BitmapFont& font, DrawSurface& surface);
// Both fonts from their files (or both from the cheat font while it is active).
void LoadGameFonts(FontState& fonts, const GamePaths& paths, DrawSurface& surface);

// Text is Windows-1250 bytes; characters outside the font's range are skipped without advancing.
void DrawFontText(DrawSurface& surface, const BitmapFont& font, std::string_view text, float x, float y, Color color,
                  float scale = 1.0f);
int TextWidth(const BitmapFont& font, std::string_view text, float scale = 1.0f);
// The tallest glyph among the text's characters.
int TextHeight(const BitmapFont& font, std::string_view text, float scale = 1.0f);

}  // namespace orbane
