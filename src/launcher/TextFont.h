#pragma once
// Captions drawn with FreeType from a TrueType file. Texts are Windows-1250 bytes.
#include <memory>
#include <string>
#include <string_view>

#include "launcher/Canvas.h"

namespace orbane {

// The fonts the launcher draws with (Debian's fonts-dejavu-core).
inline constexpr const char* kLauncherFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kLauncherBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class TextFont {
 public:
  TextFont();
  ~TextFont();
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  // Loads the font at a character height of `pixelHeight`. False (and nothing is drawn later)
  // when the file cannot be used.
  bool Load(const std::string& file, int pixelHeight);
  bool Loaded() const;

  // Height of a line of text (ascent plus descent).
  int LineHeight() const;
  int TextWidth(std::string_view cp1250) const;
  // Draws with the top of the line at y.
  void Draw(Canvas& canvas, int x, int y, std::string_view cp1250, Rgb color) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

enum class TextAlign { kLeft, kCenter, kRight };

// The caption placement of panels and buttons: a one-line box as high as the font's line, centred
// vertically in r (halves truncated), the text aligned horizontally within r.
void DrawCaption(Canvas& canvas, const TextFont& font, const Rect& r, std::string_view cp1250, Rgb color,
                 TextAlign align = TextAlign::kCenter, int dx = 0, int dy = 0);

}  // namespace orbane
