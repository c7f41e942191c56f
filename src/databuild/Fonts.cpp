/*
 * Rasterises TrueType glyphs with FreeType and builds the game's bitmap fonts from them.
 * TrueTypeFace owns one library and one face, and Render returns a Glyph placed relative to the
 * pen on the baseline. Both RenderTextMask, which makes a lettering mask, and BuildFont use these
 * glyphs. BuildFont shrinks the pixel size until the Windows-1250 range fits the style's ink
 * height, adds a drawn arrow for code 127, lays every glyph into equal cells and packs the cells
 * into a grid. FontSizeData and WriteFontFile serialise the result, and WriteFontPreviews draws it
 * back for inspection.
 */
#include "databuild/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "databuild/VtdWriter.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"

namespace orbane {
namespace fs = std::filesystem;

fs::path DejaVuDirectory() { return "/usr/share/fonts/truetype/dejavu"; }

// Keeps the FreeType types out of the header; the face belongs to the library.
struct TrueTypeFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

// The library is started before the face is opened. If opening fails, the library is released
// here, because the destructor does not run after a constructor throws.
TrueTypeFace::TrueTypeFace(const fs::path& file, int pixelSize) : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->library) != 0) throw GameError("cannot start the font rasteriser");
  if (FT_New_Face(impl_->library, file.string().c_str(), 0, &impl_->face) != 0) {
    FT_Done_FreeType(impl_->library);
    throw GameError("cannot open the font " + file.string() + " (Debian package fonts-dejavu-core)");
  }
  SetPixelSize(pixelSize);
}

TrueTypeFace::~TrueTypeFace() {
  // The face is released before the library that created it.
  FT_Done_Face(impl_->face);
  FT_Done_FreeType(impl_->library);
}

void TrueTypeFace::SetPixelSize(int pixelSize) {
  pixelSize_ = pixelSize;
  // A width of 0 tells FreeType to match the height, so glyphs keep their proportions.
  FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize));
}

// FreeType size metrics are 26.6 fixed point, so shifting right by 6 keeps whole pixels. The
// descender is negative below the baseline and is negated into a positive depth.
int TrueTypeFace::Ascender() const { return static_cast<int>(impl_->face->size->metrics.ascender >> 6); }
int TrueTypeFace::Descender() const { return static_cast<int>(-(impl_->face->size->metrics.descender >> 6)); }

TrueTypeFace::Glyph TrueTypeFace::Render(uint32_t codePoint) const {
  Glyph g;
  FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  // Index 0 is FreeType's missing glyph. For it, and for any load or render failure, an empty
  // Glyph with present false is returned rather than a placeholder box.
  if (index == 0) return g;
  // Light hinting keeps stems crisp at small sizes without distorting the letter shapes.
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_LIGHT) != 0) return g;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  g.present = true;
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  // The advance is 26.6 fixed point, and adding 32 before the shift rounds to the nearest pixel:
  // 480 (7.5 px) becomes 8, and 448 becomes 7.
  g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  g.coverage.resize(static_cast<size_t>(g.width) * g.height);
  // Rows are read through bm.pitch, because FreeType rows can be wider than the bitmap; coverage
  // is stored tightly, width bytes per row.
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x)
      g.coverage[static_cast<size_t>(y) * g.width + x] = bm.buffer[y * bm.pitch + x];
  return g;
}

namespace {

// Decodes each sequence by the high bits of its lead byte: below 0x80 is one byte, 110xxxxx is
// two, 1110xxxx three and 11110xxx four. A stray lead byte, or a sequence cut off by the end of
// the text, yields '?' and skips one byte. For example, C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

Canvas RenderTextMask(const TrueTypeFace& face, std::string_view utf8, int tracking, int pad) {
  struct Placed {
    TrueTypeFace::Glyph g;
    int pen;
  };
  std::vector<Placed> glyphs;
  // First pass: lays the glyphs along the pen and tracks the ink's box, with x growing right and
  // top growing up from the baseline. any records that the bounds hold a real value yet, since a
  // line may begin with a space.
  int pen = 0, minX = 0, maxX = 0, maxTop = 0, minBottom = 0;
  bool any = false;
  for (uint32_t cp : DecodeUtf8(utf8)) {
    TrueTypeFace::Glyph g = face.Render(cp);
    if (g.width > 0 && g.height > 0) {
      const int x0 = pen + g.left, x1 = x0 + g.width;
      minX = any ? std::min(minX, x0) : x0;
      maxX = any ? std::max(maxX, x1) : x1;
      maxTop = any ? std::max(maxTop, g.top) : g.top;
      minBottom = any ? std::min(minBottom, g.top - g.height) : g.top - g.height;
      any = true;
    }
    // Tracking is added after every glyph, inked or not, so spaces widen too. The trailing
    // tracking never shows, because the canvas is sized from the ink.
    const int advance = g.advance + tracking;
    glyphs.push_back({std::move(g), pen});
    pen += advance;
  }
  // Text with no ink at all, empty or only spaces, still returns a canvas (2·pad+1) pixels square.
  if (!any) return Canvas(2 * pad + 1, 2 * pad + 1);
  Canvas out(maxX - minX + 2 * pad, maxTop - minBottom + 2 * pad);
  for (const Placed& p : glyphs) {
    for (int y = 0; y < p.g.height; ++y) {
      for (int x = 0; x < p.g.width; ++x) {
        // Converts the upward glyph tops into downward canvas rows, so the tallest ink lands on
        // row pad.
        const int tx = p.pen + p.g.left + x - minX + pad, ty = maxTop - p.g.top + y + pad;
        Rgba& d = out.At(tx, ty);
        const float a = p.g.coverage[static_cast<size_t>(y) * p.g.width + x] / 255.0f;
        // Where glyphs overlap, the larger coverage wins, so alpha never exceeds 1.
        d = {1, 1, 1, std::max(d.a, a)};
      }
    }
  }
  return out;
}

std::vector<FontStyle> GameFontStyles() {
  std::vector<FontStyle> styles(3);
  // Menus, the log and the head-up display labels: a compact bold sans, 16-pixel lines.
  styles[0].fileName = "GRAPHICS\\OrbaneFont.fnt";
  styles[0].ttf = "DejaVuSansCondensed-Bold.ttf";
  styles[0].pixelSize = 13;
  styles[0].lineHeight = 16;
  styles[0].maxInk = 14;
  // Instrument numbers: a monospaced bold with a wide fixed pitch, so right-aligned columns line up.
  styles[1].fileName = "GRAPHICS\\Digits.fnt";
  styles[1].ttf = "DejaVuSansMono-Bold.ttf";
  styles[1].pixelSize = 15;
  styles[1].lineHeight = 18;
  styles[1].maxInk = 17;
  styles[1].fixedAdvance = 10;
  // The cheat font replaces both of the others, so it is monospaced too and keeps the 16-pixel lines.
  styles[2].fileName = "GRAPHICS\\NoName.fnt";
  styles[2].ttf = "DejaVuSansMono-BoldOblique.ttf";
  styles[2].pixelSize = 13;
  styles[2].lineHeight = 16;
  styles[2].maxInk = 14;
  styles[2].fixedAdvance = 8;
  return styles;
}

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
constexpr int kArrowCode = 127;
constexpr int kGlyphsPerRow = 16;

// The menus use one glyph for both their up and their down buttons, so it must read either way:
// a diamond from the capital height down to the baseline, vertically symmetric.
TrueTypeFace::Glyph ArrowGlyph(int pitch, int capHeight) {
  // A capital height of 9 gives h = 11 and w = max(6, 6) + 2 = 8.
  const int h = std::max(6, capHeight) + 2;
  const int w = std::max(6, capHeight * 3 / 4) + 2;
  Canvas c(w, h);
  const float cx = w / 2.0f, cy = h / 2.0f;
  c.FillPolygon({{cx, 0.5f}, {w - 0.5f, cy}, {cx, h - 0.5f}, {0.5f, cy}}, Hex(0xFFFFFF));
  TrueTypeFace::Glyph g;
  g.present = true;
  g.width = w;
  g.height = h;
  // The advance is at least the digit pitch, so an arrow inside a digit column lines up; left
  // centres the diamond within that advance.
  g.advance = std::max(pitch, w + 2);
  g.left = (g.advance - w) / 2;
  g.top = h - 1;  // one row below the baseline, so the diamond's centre sits at half the capital height
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g.coverage.push_back(static_cast<uint8_t>(std::lround(c.At(x, y).a * 255)));
  return g;
}

}  // namespace

BuiltFont BuildFont(const FontStyle& style) {
  TrueTypeFace face(DejaVuDirectory() / style.ttf, style.pixelSize);
  const int count = kLastCode - kFirstCode + 1;
  std::vector<TrueTypeFace::Glyph> glyphs(count);
  int maxTop = 0, minBottom = 0;
  // Shrink until every glyph's ink (capital accents and descenders included) fits the allowed span.
  for (int size = style.pixelSize; size >= 6; --size) {
    face.SetPixelSize(size);
    maxTop = 0;
    minBottom = 0;
    for (int code = kFirstCode; code <= kLastCode; ++code) {
      TrueTypeFace::Glyph& g = glyphs[code - kFirstCode];
      // Each slot is cleared first, so a glyph from a larger try never survives into a smaller
      // one.
      g = TrueTypeFace::Glyph{};
      const uint32_t cp = Cp1250ToUnicode(static_cast<uint8_t>(code));
      // Code 127 and bytes whose code point comes back as 0 stay empty here. So do code points the
      // face lacks. Every glyph without present later advances by unassignedAdvance.
      if (code == kArrowCode || cp == 0) continue;
      g = face.Render(cp);
      if (g.width > 0 && g.height > 0) {
        maxTop = std::max(maxTop, g.top);
        minBottom = std::min(minBottom, g.top - g.height);
      }
    }
    if (maxTop - minBottom <= style.maxInk) break;
  }

  BuiltFont font;
  font.first = kFirstCode;
  font.lineHeight = style.lineHeight;
  font.pixelSize = face.PixelSize();
  const int span = maxTop - minBottom;
  // Centres the ink vertically in the line: with lineHeight 16 and a span of 14, topMargin is 1
  // and the baseline falls at 1 + maxTop.
  const int topMargin = std::max(0, (style.lineHeight - span) / 2);
  const int baseline = topMargin + maxTop;
  font.inkTop = topMargin;
  font.inkBottom = topMargin + span;

  int tabular = 0;
  // The widest natural digit advance, measured before fixedAdvance or tabularDigits apply, becomes
  // the arrow's pitch and the shared digit width. The arrow's size comes from the top of capital
  // X.
  for (int d = '0'; d <= '9'; ++d) tabular = std::max(tabular, glyphs[d - kFirstCode].advance);
  glyphs[kArrowCode - kFirstCode] = ArrowGlyph(tabular, glyphs['X' - kFirstCode].top);

  // Advances first: they decide the cell width.
  font.advance.resize(count);
  for (int i = 0; i < count; ++i) {
    const int code = kFirstCode + i;
    const TrueTypeFace::Glyph& g = glyphs[i];
    // Overrides apply in this order: the natural advance (or unassignedAdvance when nothing was
    // rendered), then fixedAdvance, then tabularDigits for 0 to 9.
    int adv = g.present ? g.advance : style.unassignedAdvance;
    if (style.fixedAdvance > 0) adv = style.fixedAdvance;
    if (style.tabularDigits && code >= '0' && code <= '9') adv = tabular;
    font.advance[i] = adv;
  }
  int cellW = 1;
  for (int i = 0; i < count; ++i) {
    const TrueTypeFace::Glyph& g = glyphs[i];
    // A monospaced glyph is shifted by half the gap between its pitch and its own advance. For
    // example, fixedAdvance 8 with a natural advance of 5 shifts it right by 1.
    const int shift = style.fixedAdvance > 0 ? (font.advance[i] - g.advance) / 2 : 0;
    // All cells share one width: the largest advance or ink right edge of any glyph, so no glyph
    // is cropped sideways.
    cellW = std::max({cellW, font.advance[i], std::max(0, g.left + shift) + g.width});
  }
  const int cellH = style.lineHeight;

  std::vector<Canvas> cells;
  cells.reserve(count);
  for (int i = 0; i < count; ++i) {
    const TrueTypeFace::Glyph& g = glyphs[i];
    Canvas cell(cellW, cellH);
    // Monospaced glyphs sit in the middle of their pitch.
    const int shift = style.fixedAdvance > 0 ? (font.advance[i] - g.advance) / 2 : 0;
    const int ox = std::max(0, g.left + shift), oy = baseline - g.top;
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        const int tx = ox + x, ty = oy + y;
        // Ink that falls outside the cell, which is lineHeight rows tall, is dropped.
        if (tx < 0 || ty < 0 || tx >= cellW || ty >= cellH) continue;
        cell.At(tx, ty) = {1, 1, 1, g.coverage[static_cast<size_t>(y) * g.width + x] / 255.0f};
      }
    }
    cells.push_back(std::move(cell));
  }
  // 224 codes at 16 per row make a grid of 14 rows, and pattern i holds code 32 + i.
  font.image = PackPatterns(cells, kGlyphsPerRow);
  return font;
}

std::vector<uint8_t> FontSizeData(const BuiltFont& font) {
  std::vector<uint8_t> out;
  // Each value is written as four little-endian bytes.
  auto put = [&out](int32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  };
  put(static_cast<int32_t>(font.advance.size()));
  put(font.first);
  put(0);
  // For BuildFont's 224 glyphs, the record is 12 + 224 × 8 = 1804 bytes.
  for (int adv : font.advance) {
    put(adv);
    put(font.lineHeight);
  }
  return out;
}

void WriteFontFile(const BuiltFont& font, const fs::path& file) {
  VtdWriter db(kSignatureAFNX);
  db.AddImage("font", font.image);
  db.AddRecord("sizedata", FontSizeData(font));
  db.WriteFile(file);
}

void BuildGameFonts(const fs::path& out) {
  for (const FontStyle& style : GameFontStyles()) {
    WriteFontFile(BuildFont(style), GamePaths(out).Resolve(style.fileName));
  }
}

}  // namespace orbane

namespace orbane {
namespace {

// Draws Windows-1250 text the way the game does: glyph patterns side by side, each advanced by its width.
void DrawFontText(Canvas& c, const BuiltFont& font, const std::string& text, int x, int y, const Rgba& colour) {
  // Pattern i sits at column i % perRow and row i / perRow of the packed image, each pattern pw ×
  // ph pixels.
  const int pw = font.image.patternWidth, ph = font.image.patternHeight, perRow = font.image.width / pw;
  for (unsigned char ch : text) {
    const int i = ch - font.first;
    // Bytes below first, or past the last glyph, are skipped without moving the pen.
    if (i < 0 || i >= static_cast<int>(font.advance.size())) continue;
    const int ox = i % perRow * pw, oy = i / perRow * ph;
    for (int yy = 0; yy < ph; ++yy) {
      for (int xx = 0; xx < pw; ++xx) {
        const uint32_t p = font.image.argb[static_cast<size_t>(oy + yy) * font.image.width + ox + xx];
        c.Blend(x + xx, y + yy, colour, static_cast<float>(p >> 24) / 255.0f);
      }
    }
    x += font.advance[static_cast<size_t>(i)];
  }
}

}  // namespace

void WriteFontPreviews(const fs::path& dir) {
  // The samples are converted to Windows-1250 because DrawFontText picks patterns by single bytes.
  // The third sample is plain ASCII, with \x7F selecting the arrow glyph.
  const std::vector<std::string> samples = {
      Utf8ToCp1250("ORBANE jX  New player|Nový hráč  AMMO: 1000/100/1000000"),
      Utf8ToCp1250("Příliš žluťoučký kůň úpěl ďábelské ódy ŠŤŽÁČÉĚÍĎŇÓŘŮÚÝ"),
      "0123456789 :.-/%+ km/h m i. \x7F\x7F up/down  121.6 MHz  [ ] ; ' , . ? * + - = / \\ `",
  };
  for (const FontStyle& style : GameFontStyles()) {
    const BuiltFont font = BuildFont(style);
    // The finished sheet is enlarged by nearest neighbour, so the pixels stay sharp.
    const int scale = 2;
    Canvas sheet(std::max(font.image.width, 620) + 20, font.image.height + 20 + 3 * (font.lineHeight + 4) + 10,
                 Hex(0x101820));
    for (int y = 0; y < font.image.height; ++y) {
      for (int x = 0; x < font.image.width; ++x) {
        const uint32_t p = font.image.argb[static_cast<size_t>(y) * font.image.width + x];
        // Cell borders in a faint blue show the pattern grid.
        if (x % font.image.patternWidth == 0 || y % font.image.patternHeight == 0) sheet.At(x + 10, y + 10) = Hex(0x243448);
        sheet.Blend(x + 10, y + 10, Hex(0xFFFFFF), static_cast<float>(p >> 24) / 255.0f);
      }
    }
    int y = font.image.height + 20;
    for (const std::string& s : samples) {
      DrawFontText(sheet, font, s, 10, y, Hex(0xE8D0A0));
      y += font.lineHeight + 4;
    }
    Canvas big(sheet.Width() * scale, sheet.Height() * scale);
    for (int yy = 0; yy < big.Height(); ++yy)
      for (int xx = 0; xx < big.Width(); ++xx) big.At(xx, yy) = sheet.At(xx / scale, yy / scale);
    // Takes the text after the first backslash, without its extension, so GRAPHICS\Digits.fnt
    // gives font_Digits.png. A name with no backslash is used whole, because npos + 1 wraps to 0.
    std::string name = fs::path(style.fileName.substr(style.fileName.find('\\') + 1)).stem().string();
    WritePng(big.ToAgf(), dir / ("font_" + name + ".png"));
  }
}

}  // namespace orbane
