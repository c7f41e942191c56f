#pragma once
// Bilingual texts ("English|Czech") and the message log of a mission.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/Graphics.h"

namespace orbane {

struct FontState;
struct BitmapFont;

struct TextState {
  std::deque<std::string> MessageLog;  // kind digit followed by the text, oldest first
  uint32_t MessageAge = 0;
};

// The half of a bilingual text for the language: 2 picks the Czech half, anything else the
// English one; a text without "|" is the same in both.
std::string PickLanguage(std::string_view text, uint8_t language);

// The same for a bilingual text written in UTF-8 in our sources: the picked half in Windows-1250.
std::string PickText(std::string_view utf8, uint8_t language);

// The log's capacity at a drawing surface height: (height x 0.6) / 14 lines.
int MessageLogCapacity(int surfaceHeight);
// Appends "<kind><text>"; drops the oldest entry when the log then holds more than its capacity.
// Returns whether the caller should play the message beep.
void AddMessageLine(TextState& text, std::string_view message, uint8_t kind, int surfaceHeight, uint32_t now);
void DropOldestMessage(TextState& text, uint32_t now);
// Once per mission frame: the oldest entry goes once it has been there long enough; faster game
// speeds and more entries shorten the time.
void ExpireMessages(TextState& text, uint32_t frameTick, float speedFactor);
Color MessageColor(char kindCharacter);

// Enough copies of fill in front of text to make it width characters long.
std::string PadLeft(std::string_view text, size_t width, char fill);
// The decimal form of n; "i." (unlimited) for a negative n.
std::string CountText(int64_t n);

// The shadow colour of a text colour: each channel 128 darker, not below 0, alpha 0.
Color ShadowColor(Color color);
// A text with a one-pixel shadow below and right of it, in the font given: the main font for
// every text, Digits for the numbers of the head-up display (DrawShadowDigits).
void DrawShadowText(DrawSurface& surface, const BitmapFont& font, std::string_view text, float x, float y,
                    Color color, float scale = 1.0f);
void DrawShadowText(DrawSurface& surface, const FontState& fonts, std::string_view text, float x, float y,
                    Color color, float scale = 1.0f);
void DrawShadowDigits(DrawSurface& surface, const FontState& fonts, std::string_view text, float x, float y,
                      Color color, float scale = 1.0f);

}  // namespace orbane
