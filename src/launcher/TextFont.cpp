/*
 * Wraps a FreeType library and face behind a private Impl, so a TextFont either holds a fully
 * loaded face or nothing. Load builds a new Impl and swaps it in only when every step succeeds, so
 * a failed Load leaves the earlier font in place. TextWidth and Draw map each Windows-1250 byte to
 * Unicode and walk the glyph advances, and DrawCaption uses the line height and the width to place
 * one line inside a rectangle.
 */
#include "launcher/TextFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "platform/Cp1250.h"

namespace orbane {

struct TextFont::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int ascent = 0;
  int descent = 0;

  ~Impl() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

TextFont::TextFont() = default;
TextFont::~TextFont() = default;

bool TextFont::Load(const std::string& file, int pixelHeight) {
  // A failure below drops this partial Impl, whose destructor frees whatever face and library were
  // already made.
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) return false;
  if (FT_New_Face(impl->library, file.c_str(), 0, &impl->face) != 0) return false;
  if (FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) return false;
  // Metrics are 26.6 fixed point, and adding 63 before the shift rounds up: an ascender of 700
  // (10.9 px) gives 11. The descender is negative, so it is negated first.
  impl->ascent = static_cast<int>((impl->face->size->metrics.ascender + 63) >> 6);
  impl->descent = static_cast<int>((-impl->face->size->metrics.descender + 63) >> 6);
  impl_ = std::move(impl);
  return true;
}

bool TextFont::Loaded() const { return impl_ != nullptr; }

int TextFont::LineHeight() const { return impl_ ? impl_->ascent + impl_->descent : 0; }

int TextFont::TextWidth(std::string_view cp1250) const {
  if (!impl_) return 0;
  long advance = 0;
  for (unsigned char c : cp1250) {
    // A byte whose glyph cannot be loaded adds no width, just as Draw skips it.
    if (FT_Load_Char(impl_->face, Cp1250ToUnicode(c), FT_LOAD_DEFAULT) != 0) continue;
    advance += impl_->face->glyph->advance.x;
  }
  // Adding 32 rounds to the nearest pixel: a total of 1000 (15.6 px) gives 16.
  return static_cast<int>((advance + 32) >> 6);
}

void TextFont::Draw(Canvas& canvas, int x, int y, std::string_view cp1250, Rgb color) const {
  if (!impl_) return;
  // The pen stays in 26.6 units, so fractional advances add up without drift. Only each glyph's
  // own left edge is rounded.
  long penX = static_cast<long>(x) << 6;
  const int baseline = y + impl_->ascent;
  for (unsigned char c : cp1250) {
    if (FT_Load_Char(impl_->face, Cp1250ToUnicode(c), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = impl_->face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    const int left = static_cast<int>((penX + 32) >> 6) + g->bitmap_left;
    const int top = baseline - g->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row) {
      for (unsigned col = 0; col < bm.width; ++col) {
        // Each bitmap byte is a coverage value used as the blend weight. Rows are stepped by
        // pitch, not by width.
        const int coverage = bm.buffer[row * bm.pitch + col];
        canvas.Blend(left + static_cast<int>(col), top + static_cast<int>(row), color, coverage);
      }
    }
    penX += g->advance.x;
  }
}

void DrawCaption(Canvas& canvas, const TextFont& font, const Rect& r, std::string_view cp1250, Rgb color,
                 TextAlign align, int dx, int dy) {
  const int h = font.LineHeight();
  // Example: top 10, bottom 31 and a line of 14 give (41 - 14) / 2 = 13.
  const int top = (r.top + r.bottom - h) / 2;
  const int w = font.TextWidth(cp1250);
  int x = r.left;
  if (align == TextAlign::kCenter) x = r.left + (r.Width() - w) / 2;
  if (align == TextAlign::kRight) x = r.right - w;
  // The clip is restored afterwards, so the narrowing lasts only for this caption.
  const Rect saved = canvas.clip;
  // The caption stays inside its control.
  canvas.clip = Rect{std::max(saved.left, r.left), std::max(saved.top, r.top), std::min(saved.right, r.right),
                     std::min(saved.bottom, r.bottom)};
  font.Draw(canvas, x + dx, top + dy, cp1250, color);
  canvas.clip = saved;
}

}  // namespace orbane
