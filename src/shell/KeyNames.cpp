#include "shell/KeyNames.h"

#include <string_view>

#include "platform/Gamepad.h"

namespace orbane {

namespace {

struct NamedKey {
  int code;
  const char* name;
};

// The keys whose names are words rather than the character on the cap.
constexpr NamedKey kNamedKeys[] = {
    {14, "BACKSPACE"},     {15, "TAB"},       {28, "ENTER"},       {29, "L CONTROL"},   {41, "`"},
    {42, "L SHIFT"},       {43, "\\"},        {54, "R SHIFT"},     {55, "* (num)"},     {56, "L ALT"},
    {57, "SPACE"},         {58, "Caps Lock"}, {69, "Num Lock"},    {70, "Scroll Lock"}, {71, "7 (num)"},
    {72, "8 (num)"},       {73, "9 (num)"},   {74, "- (num)"},     {75, "4 (num)"},     {76, "5 (num)"},
    {77, "6 (num)"},       {78, "+ (num)"},   {79, "1 (num)"},     {80, "2 (num)"},     {81, "3 (num)"},
    {82, "0 (num)"},       {83, ". (num)"},   {156, "ENTER(num)"}, {157, "R CONTROL"},  {181, "/ (num)"},
    {183, "Print Screen"}, {184, "R ALT"},    {197, "PAUSE"},      {199, "HOME"},       {200, "UP"},
    {201, "PAGE UP"},      {203, "LEFT"},     {205, "RIGHT"},      {207, "END"},        {208, "DOWN"},
    {209, "PAGE DOWN"},    {210, "INSERT"},   {211, "DELETE"},     {219, "L WIN"},      {220, "R WIN"},
    {221, "MENU"},
};

// Runs of keys named by the single character on the cap, from their first scan code on. The key
// beside right Shift has always shown "?".
struct CharacterRun {
  int first;
  std::string_view chars;
};
constexpr CharacterRun kCharacterRuns[] = {
    {2, "1234567890-="}, {16, "QWERTYUIOP[]"}, {30, "ASDFGHJKL;'"}, {44, "ZXCVBNM,.?"}};

}  // namespace

std::string KeyName(int scanCode) {
  // Gamepad buttons bound on the controls page carry codes no keyboard sends.
  if (IsGamepadKey(scanCode)) return GamepadButtonName(scanCode);
  for (const CharacterRun& run : kCharacterRuns) {
    const int i = scanCode - run.first;
    if (i >= 0 && i < static_cast<int>(run.chars.size())) return std::string(1, run.chars[static_cast<size_t>(i)]);
  }
  if (scanCode >= 59 && scanCode <= 68) return "F" + std::to_string(scanCode - 58);
  if (scanCode == 87 || scanCode == 88) return "F" + std::to_string(scanCode - 76);
  for (const NamedKey& k : kNamedKeys)
    if (k.code == scanCode) return k.name;
  return {};
}

}  // namespace orbane
