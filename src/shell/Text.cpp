/*
 * Picks one language out of "English|Czech" texts and keeps the mission's message log. The log
 * gains entries through AddMessageLine and loses its oldest through DropOldestMessage.
 * DropOldestMessage is called when the log overflows or by ExpireMessages once per frame. It also
 * draws text with a one-pixel dark shadow.
 */
#include "shell/Text.h"

#include <algorithm>

#include "platform/Cp1250.h"
#include "shell/Fonts.h"

namespace orbane {

// Splits at the first '|'. For example, "Tide|Příliv" gives "Příliv" for language 2 and "Tide" for
// any other value.
std::string PickLanguage(std::string_view text, uint8_t language) {
  const size_t bar = text.find('|');
  if (bar == std::string_view::npos) return std::string(text);
  return std::string(language == 2 ? text.substr(bar + 1) : text.substr(0, bar));
}

std::string PickText(std::string_view utf8, uint8_t language) {
  return Utf8ToCp1250(PickLanguage(utf8, language));
}

// Truncates the result. For example, a height of 600 gives 600 × 0.6 / 14 = 25.7, so 25 lines.
int MessageLogCapacity(int surfaceHeight) { return static_cast<int>(surfaceHeight * 0.6 / 14.0); }

void AddMessageLine(TextState& text, std::string_view message, uint8_t kind, int surfaceHeight, uint32_t now) {
  text.MessageLog.push_back(std::to_string(kind) + std::string(message));
  if (static_cast<int>(text.MessageLog.size()) > MessageLogCapacity(surfaceHeight)) DropOldestMessage(text, now);
}

void DropOldestMessage(TextState& text, uint32_t now) {
  if (text.MessageLog.empty()) return;
  // Restarting MessageAge at each drop makes the next entry's expiry time count from this moment.
  text.MessageAge = now;
  text.MessageLog.pop_front();
}

void ExpireMessages(TextState& text, uint32_t frameTick, float speedFactor) {
  if (text.MessageLog.empty()) {
    text.MessageAge = frameTick;
    return;
  }
  const double n = static_cast<double>(text.MessageLog.size());
  // Worked values: 3 entries at speed 1.0 give 1 × 1 × 5500 = 5500 ms. 6 entries at speed 1.25
  // give 0.5 × 0.75 × 5500 ≈ 2063 ms.
  const double limit = (3.0 / n) * (2.0 - speedFactor) * 5500.0;
  // The unsigned subtraction keeps the elapsed time correct when the tick counter wraps.
  if (static_cast<double>(static_cast<uint32_t>(frameTick - text.MessageAge)) > limit)
    DropOldestMessage(text, frameTick);
}

Color MessageColor(char kind) {
  switch (kind) {
    case '1': return 0x00FF00;
    case '2': return 0xFFFF00;
    case '3': return 0x0000FF;
    case '4': return 0xFFDDDD;
    default: return 0xDDBBBB;
  }
}

std::string PadLeft(std::string_view text, size_t width, char fill) {
  if (text.size() >= width) return std::string(text);
  return std::string(width - text.size(), fill) + std::string(text);
}

std::string CountText(int64_t n) { return n < 0 ? std::string("i.") : std::to_string(n); }

Color ShadowColor(Color c) {
  // Each colour channel loses 128, floored at 0. For example, 0xFFDDDD becomes 0x7F5D5D. The alpha
  // byte is dropped.
  auto dim = [&](int shift) { return static_cast<Color>(std::max<int>(static_cast<int>((c >> shift) & 0xFF) - 128, 0)) << shift; };
  return dim(0) | dim(8) | dim(16);
}

void DrawShadowText(DrawSurface& surface, const BitmapFont& font, std::string_view text, float x, float y,
                    Color color, float scale) {
  // The shadow is drawn first so that the main text covers it.
  DrawFontText(surface, font, text, x + 1, y + 1, ShadowColor(color), scale);
  DrawFontText(surface, font, text, x, y, color, scale);
}

void DrawShadowText(DrawSurface& surface, const FontState& fonts, std::string_view text, float x, float y,
                    Color color, float scale) {
  DrawShadowText(surface, fonts.PowerFont1, text, x, y, color, scale);
}

void DrawShadowDigits(DrawSurface& surface, const FontState& fonts, std::string_view text, float x, float y,
                      Color color, float scale) {
  DrawShadowText(surface, fonts.Digits, text, x, y, color, scale);
}

}  // namespace orbane
