/*
 * Builds every game font style once and checks the glyph atlases that result. Each font is a grid
 * of equal cells, one cell per code from 32 upward, with an advance for each code. The fonts are
 * built on first use into a shared static map keyed by file name, so all tests reuse one build.
 * The helpers read a glyph's alpha from its cell and find the rows that hold ink. The tests cover
 * code-page coverage, the main font's line height, the digit font's fixed widths, the mirror
 * symmetry of code 127 and the records of the written font file.
 */
#include "databuild/Fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "databuild/DbReader.h"
#include "platform/Cp1250.h"

namespace orbane {
namespace {

// The constructor builds every style from GameFontStyles; a repeated fileName would overwrite the
// earlier entry.
struct Fonts {
  std::map<std::string, BuiltFont> byName;
  Fonts() {
    for (const FontStyle& s : GameFontStyles()) byName[s.fileName] = BuildFont(s);
  }
};

const Fonts& AllFonts() {
  // A function-local static, so the fonts are built on first use and shared by every later test in
  // the process.
  static const Fonts fonts;
  return fonts;
}

const BuiltFont& Font(const std::string& name) { return AllFonts().byName.at("GRAPHICS\\" + name); }

uint8_t AlphaAt(const BuiltFont& f, int code, int x, int y) {
  // Cells run left to right and then wrap by row. For example, with width 160 and patternWidth 10
  // there are 16 cells per row, so code 50 (index 18) is at column 2, row 1, which gives ox 20 and
  // oy patternHeight.
  const int i = code - f.first, perRow = f.image.width / f.image.patternWidth;
  const int ox = i % perRow * f.image.patternWidth, oy = i / perRow * f.image.patternHeight;
  // Alpha is the top byte of each ARGB pixel. There is no bounds check, so x and y must lie inside
  // the cell and code inside the font's range.
  return static_cast<uint8_t>(f.image.argb[static_cast<size_t>(oy + y) * f.image.width + ox + x] >> 24);
}

// Rows [first, last] of the cell that hold any ink, or {-1, -1} for an empty glyph.
std::pair<int, int> InkRows(const BuiltFont& f, int code) {
  // Every pixel is scanned: first keeps the topmost inked row, while last is overwritten by each
  // later inked row and so ends at the bottommost.
  int first = -1, last = -1;
  for (int y = 0; y < f.image.patternHeight; ++y)
    for (int x = 0; x < f.image.patternWidth; ++x)
      if (AlphaAt(f, code, x, y) > 0) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

// The cast through unsigned char keeps codes above 127 positive before first is subtracted.
int Advance(const BuiltFont& f, char c) { return f.advance[static_cast<unsigned char>(c) - f.first]; }

TEST(Fonts, EveryFontCoversWindows1250From32To255InOneCellPerCode) {
  for (const auto& [name, f] : AllFonts().byName) {
    SCOPED_TRACE(name);
    EXPECT_EQ(f.first, 32);
    // 224 advances, one for each code from 32 to 255.
    ASSERT_EQ(f.advance.size(), 224u);
    const int pw = f.image.patternWidth, ph = f.image.patternHeight;
    ASSERT_GT(pw, 0);
    EXPECT_EQ(ph, f.lineHeight);
    EXPECT_EQ(f.image.width % pw, 0);
    // The grid must hold at least 224 whole cells; integer division leaves out any partial column
    // or row.
    EXPECT_GE((f.image.width / pw) * (f.image.height / ph), 224);
    // The Czech letters of names and texts, the key-name punctuation and the arrow all have ink.
    for (const char* text : {"ŠŤŽšťžÁČÉĚÍĎŇÓŘŮÚÝáčéěíďňóřůúý", "`\\[];',.?*+-=/09azAZ"}) {
      // Utf8ToCp1250 turns the UTF-8 literals into single-byte codes, and each code is then looked
      // up as a cell.
      for (unsigned char c : Utf8ToCp1250(text)) EXPECT_GE(InkRows(f, c).first, 0) << "code " << int(c);
    }
    EXPECT_GE(InkRows(f, 127).first, 0);
    // The code page's unassigned bytes are blank but still advance a little.
    for (int code : {0x81, 0x83, 0x88, 0x90, 0x98}) {
      EXPECT_EQ(InkRows(f, code).first, -1);
      // Advances are indexed from code 32, the same offset as first.
      EXPECT_GT(f.advance[static_cast<size_t>(code - 32)], 0);
    }
  }
}

TEST(Fonts, MainFontLinesAreSixteenPixelsWithInkInFourteen) {
  const BuiltFont& f = Font("OrbaneFont.fnt");
  EXPECT_EQ(f.lineHeight, 16);
  // top starts past the last row and bottom before the first, so the first inked glyph replaces
  // both.
  int top = f.image.patternHeight, bottom = -1;
  for (int code = 32; code <= 255; ++code) {
    const auto [a, b] = InkRows(f, code);
    if (a < 0) continue;
    top = std::min(top, a);
    bottom = std::max(bottom, b);
  }
  // This is the union of ink rows over all codes: for example, top 1 and bottom 14 give 14 rows.
  EXPECT_LE(bottom - top + 1, 14);
  // Descenders and accents are inside the cell, not cut off at its edges.
  EXPECT_GT(InkRows(f, 'j').second, InkRows(f, 'X').second);
  EXPECT_LT(InkRows(f, 0xD8).first, InkRows(f, 'X').first);  // Ř
}

TEST(Fonts, DigitsShareOneAdvanceWithEverythingTheDisplayAppends) {
  const BuiltFont& f = Font("Digits.fnt");
  EXPECT_LE(f.lineHeight, 20);
  const int dw = Advance(f, '0');
  EXPECT_GE(dw, 9);
  EXPECT_LE(dw, 10);
  // Every listed character must match the advance of '0', so a string shown in this font has a
  // width fixed by its length.
  for (char c : std::string("0123456789 :.-/%+ikmhjX")) EXPECT_EQ(Advance(f, c), dw) << c;
}

TEST(Fonts, ArrowGlyphReadsTheSameUpsideDown) {
  for (const auto& [name, f] : AllFonts().byName) {
    SCOPED_TRACE(name);
    const auto [top, bottom] = InkRows(f, 127);
    ASSERT_GE(top, 0);
    // At least six rows of ink, so the mirror check covers more than a sliver.
    EXPECT_GE(bottom - top, 5);
    // Row y is compared with its mirror row top + bottom - y, within 2 alpha levels. For example,
    // top 3 and bottom 10 pair row 4 with row 9.
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < f.image.patternWidth; ++x)
        EXPECT_NEAR(AlphaAt(f, 127, x, y), AlphaAt(f, 127, x, top + bottom - y), 2) << x << "," << y;
  }
}

TEST(Fonts, FontFileHoldsTheGlyphImageAndTheSizeRecord) {
  const BuiltFont& f = Font("OrbaneFont.fnt");
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "font_test.fnt";
  WriteFontFile(f, file);
  const testing::TestDb db = testing::ReadTestDb(file);
  ASSERT_EQ(db.error, "");
  // The FONT record holds the glyph image; it is decoded back with DecodeAgfImage and its pattern
  // width is compared with the built font.
  EXPECT_EQ(db.signature, kSignatureAFNX);
  ASSERT_TRUE(db.records.count("FONT"));
  ASSERT_TRUE(db.records.count("SIZEDATA"));
  AgfPixels image;
  ASSERT_EQ(DecodeAgfImage(db.records.at("FONT"), image), vtd::kOk);
  EXPECT_EQ(image.patternWidth, f.image.patternWidth);

  const std::vector<uint8_t>& sd = db.records.at("SIZEDATA");
  // SIZEDATA is a 12-byte header followed by one 8-byte pair per code. The first two little-endian
  // words of the header are the count 224 and the first code 32.
  ASSERT_EQ(sd.size(), 12u + 8u * 224u);
  EXPECT_EQ(testing::Le32(sd.data()), 224u);
  EXPECT_EQ(testing::Le32(sd.data() + 4), 32u);
  // "jX" measures as the tallest of its two glyphs: the line height.
  for (char c : {'j', 'X'}) {
    // A code's pair is at 12 + 8 * (code - 32); for example, 'X' (88) is at 12 + 8 * 56 = 460.
    const uint8_t* pair = sd.data() + 12 + 8 * (c - 32);
    EXPECT_EQ(testing::Le32(pair), static_cast<uint32_t>(Advance(f, c)));
    // The second word of each pair is 16, the main font's line height, for both glyphs.
    EXPECT_EQ(testing::Le32(pair + 4), 16u);
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace orbane
