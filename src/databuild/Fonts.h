#pragma once
// The game's bitmap fonts, rasterised from the DejaVu TrueType fonts with FreeType, and text
// rendering for pictures that carry lettering (the logo, the title picture).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "databuild/Canvas.h"
#include "world/GraphicsDb.h"

namespace orbane {

// Where Debian's fonts-dejavu-core puts its files.
std::filesystem::path DejaVuDirectory();

// One TrueType face at one pixel size. Throws GameError naming the file when it cannot be opened.
class TrueTypeFace {
 public:
  TrueTypeFace(const std::filesystem::path& file, int pixelSize);
  ~TrueTypeFace();
  TrueTypeFace(const TrueTypeFace&) = delete;
  TrueTypeFace& operator=(const TrueTypeFace&) = delete;

  struct Glyph {
    bool present = false;  // the face has a glyph for the code point
    int left = 0, top = 0;  // bitmap offset from the pen position on the baseline; top is upwards
    int width = 0, height = 0;
    int advance = 0;  // whole pixels
    std::vector<uint8_t> coverage;  // width * height
  };
  Glyph Render(uint32_t codePoint) const;
  void SetPixelSize(int pixelSize);
  int PixelSize() const { return pixelSize_; }
  // Pixels from the baseline to the top of capitals and to the lowest descender, from the face's metrics.
  int Ascender() const;
  int Descender() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int pixelSize_ = 0;
};

// Renders one line of UTF-8 text as white with alpha = coverage, tightly around its ink plus pad
// pixels on every side. tracking adds pixels between letters.
Canvas RenderTextMask(const TrueTypeFace& face, std::string_view utf8, int tracking = 0, int pad = 0);

struct FontStyle {
  std::string fileName;  // the game's name, e.g. "GRAPHICS\OrbaneFont.fnt"
  std::string ttf;  // file name inside DejaVuDirectory()
  int pixelSize = 12;  // the largest size tried; shrunk until the ink fits maxInk
  int lineHeight = 16;  // the height value of every glyph
  int maxInk = 14;  // the tallest span of ink, accents and descenders included
  int fixedAdvance = 0;  // > 0: every glyph advances this far (monospaced)
  bool tabularDigits = false;  // 0-9 share the widest digit's advance
  int unassignedAdvance = 3;  // for the code page's unassigned bytes
};

struct BuiltFont {
  int first = 32;
  std::vector<int> advance;  // per glyph
  int lineHeight = 0;
  int pixelSize = 0;  // the size the ink fitted at
  int inkTop = 0, inkBottom = 0;  // rows of the cell the ink spans, [top, bottom)
  AgfPixels image;  // pattern i = glyph of code first + i, drawn from the cell's top-left
};

// The three fonts the game loads: OrbaneFont (all texts), Digits (head-up display numbers) and
// NoName (the cheat font that stands in for both).
std::vector<FontStyle> GameFontStyles();

// Every Windows-1250 code from 32 to 255; code 127 is the up-and-down arrow of the menus' buttons.
BuiltFont BuildFont(const FontStyle& style);
// The "sizedata" record: count, first code, an unused value, then (advance, height) per glyph.
std::vector<uint8_t> FontSizeData(const BuiltFont& font);
// Writes an AFNX database with the records "font" and "sizedata".
void WriteFontFile(const BuiltFont& font, const std::filesystem::path& file);

// Builds and writes all game fonts under out (a path such as out/GRAPHICS/OrbaneFont.fnt).
void BuildGameFonts(const std::filesystem::path& out);

}  // namespace orbane

namespace orbane {

// A PNG sheet of each game font's glyph grid on a dark background, and a line of sample text.
void WriteFontPreviews(const std::filesystem::path& dir);

}  // namespace orbane
