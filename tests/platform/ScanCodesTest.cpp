/*
 * Checks the two-way mapping between SDL scancodes and the game's one-byte key codes:
 * ScanCodeFromSdl goes one way and SdlFromScanCode the other. The tests look keys up by their SDL
 * names along the character rows and walk a table of named keys in both directions. They also
 * round-trip every code the controls page names and pin down which inputs must map to 0 or
 * SDL_SCANCODE_UNKNOWN. No test shares state with another.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/ScanCodes.h"

namespace orbane {
namespace {

// The character rows of the main block, in scan code order, starting at the given code.
TEST(ScanCodes, CharacterRowsFollowTheKeyboardLayout) {
  // Each row holds consecutive codes, so the key at index i must map to firstCode + i: 'Q' is
  // 0x10, 'W' 0x11 and 'P' 0x19.
  const struct {
    const char* keys;
    int firstCode;
  } rows[] = {{"1234567890-=", 0x02}, {"QWERTYUIOP[]", 0x10}, {"ASDFGHJKL;'`", 0x1E}, {"ZXCVBNM,./", 0x2C}};
  for (const auto& row : rows) {
    const std::string keys = row.keys;
    for (size_t i = 0; i < keys.size(); ++i) {
      // A one-character name finds the key through SDL's own lookup. The ASSERT stops on a name
      // SDL does not know, so the test never goes on to check the mapping of SDL_SCANCODE_UNKNOWN.
      const SDL_Scancode sdl = SDL_GetScancodeFromName(std::string(1, keys[i]).c_str());
      ASSERT_NE(sdl, SDL_SCANCODE_UNKNOWN) << keys[i];
      EXPECT_EQ(ScanCodeFromSdl(sdl), row.firstCode + static_cast<int>(i)) << "key " << keys[i];
    }
  }
  // Backslash is in none of the rows; its code lies between left shift at 0x2A and 'Z' at 0x2C.
  EXPECT_EQ(ScanCodeFromSdl(SDL_SCANCODE_BACKSLASH), 0x2B);
}

TEST(ScanCodes, NamedKeys) {
  const struct {
    SDL_Scancode sdl;
    int code;
  } expected[] = {
      {SDL_SCANCODE_ESCAPE, 0x01},
      {SDL_SCANCODE_BACKSPACE, 0x0E},
      {SDL_SCANCODE_TAB, 0x0F},
      {SDL_SCANCODE_RETURN, 0x1C},
      {SDL_SCANCODE_LCTRL, 0x1D},
      {SDL_SCANCODE_LSHIFT, 0x2A},
      {SDL_SCANCODE_RSHIFT, 0x36},
      {SDL_SCANCODE_LALT, 0x38},
      {SDL_SCANCODE_SPACE, 0x39},
      {SDL_SCANCODE_CAPSLOCK, 0x3A},
      {SDL_SCANCODE_F1, 0x3B},
      {SDL_SCANCODE_F5, 0x3F},
      {SDL_SCANCODE_F10, 0x44},
      {SDL_SCANCODE_F11, 0x57},
      {SDL_SCANCODE_F12, 0x58},
      {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
      {SDL_SCANCODE_SCROLLLOCK, 0x46},
      // Keypad.
      {SDL_SCANCODE_KP_7, 0x47},
      {SDL_SCANCODE_KP_8, 0x48},
      {SDL_SCANCODE_KP_9, 0x49},
      {SDL_SCANCODE_KP_MINUS, 0x4A},
      {SDL_SCANCODE_KP_4, 0x4B},
      {SDL_SCANCODE_KP_5, 0x4C},
      {SDL_SCANCODE_KP_6, 0x4D},
      {SDL_SCANCODE_KP_PLUS, 0x4E},
      {SDL_SCANCODE_KP_1, 0x4F},
      {SDL_SCANCODE_KP_2, 0x50},
      {SDL_SCANCODE_KP_3, 0x51},
      {SDL_SCANCODE_KP_0, 0x52},
      {SDL_SCANCODE_KP_PERIOD, 0x53},
      {SDL_SCANCODE_KP_MULTIPLY, 0x37},
      {SDL_SCANCODE_KP_ENTER, 0x9C},
      {SDL_SCANCODE_KP_DIVIDE, 0xB5},
      // Prefixed keys.
      {SDL_SCANCODE_RCTRL, 0x9D},
      {SDL_SCANCODE_RALT, 0xB8},
      {SDL_SCANCODE_PRINTSCREEN, 0xB7},
      {SDL_SCANCODE_PAUSE, 0xC5},
      {SDL_SCANCODE_HOME, 0xC7},
      {SDL_SCANCODE_UP, 0xC8},
      {SDL_SCANCODE_PAGEUP, 0xC9},
      {SDL_SCANCODE_LEFT, 0xCB},
      {SDL_SCANCODE_RIGHT, 0xCD},
      {SDL_SCANCODE_END, 0xCF},
      {SDL_SCANCODE_DOWN, 0xD0},
      {SDL_SCANCODE_PAGEDOWN, 0xD1},
      {SDL_SCANCODE_INSERT, 0xD2},
      {SDL_SCANCODE_DELETE, 0xD3},
      {SDL_SCANCODE_LGUI, 0xDB},
      {SDL_SCANCODE_RGUI, 0xDC},
      {SDL_SCANCODE_APPLICATION, 0xDD},
  };
  // Each pair is checked both ways, so no two listed keys share a code. A prefixed key is its
  // plain counterpart plus 0x80: right control 0x9D is left control 0x1D + 0x80, and keypad Enter
  // 0x9C is Return 0x1C + 0x80.
  for (const auto& e : expected) {
    EXPECT_EQ(ScanCodeFromSdl(e.sdl), e.code) << SDL_GetScancodeName(e.sdl);
    EXPECT_EQ(SdlFromScanCode(e.code), e.sdl) << e.code;
  }
  // The constants the game names itself agree with the table.
  EXPECT_EQ(SdlFromScanCode(key::kPause), SDL_SCANCODE_PAUSE);
  EXPECT_EQ(SdlFromScanCode(key::kNumpad5), SDL_SCANCODE_KP_5);
  EXPECT_EQ(SdlFromScanCode(key::kB), SDL_SCANCODE_B);
}

// Every code that has a name on the controls page must be reachable from a real key.
TEST(ScanCodes, EveryNamedBindingHasAKey) {
  // Codes 2 to 83 (0x02..0x53) run without a gap through the main block and the keypad. The list
  // below adds the single codes above them and leaves 84 to 86 out; 0x54 is checked further down
  // to have no key.
  std::vector<int> named;
  for (int c = 2; c <= 83; ++c) named.push_back(c);
  for (int c : {87, 88, 156, 157, 181, 183, 184, 197, 199, 200, 201, 203, 205, 207, 208, 209, 210, 211, 219, 220, 221})
    named.push_back(c);
  for (int code : named) {
    const SDL_Scancode sdl = SdlFromScanCode(code);
    EXPECT_NE(sdl, SDL_SCANCODE_UNKNOWN) << "code " << code;
    // A code must come back unchanged from its key, so two codes that share one SDL key fail here.
    EXPECT_EQ(ScanCodeFromSdl(sdl), code) << "code " << code;
  }
}

TEST(ScanCodes, UnknownAndOutOfRange) {
  // F24 is a real SDL scancode with no code here. SDL_NUM_SCANCODES and -1 lie outside SDL's
  // range, and 256 and -3 lie outside one byte. Each of these must come back as 0 or
  // SDL_SCANCODE_UNKNOWN.
  EXPECT_EQ(ScanCodeFromSdl(SDL_SCANCODE_UNKNOWN), 0);
  EXPECT_EQ(ScanCodeFromSdl(SDL_SCANCODE_F24), 0);
  EXPECT_EQ(ScanCodeFromSdl(static_cast<SDL_Scancode>(SDL_NUM_SCANCODES)), 0);
  EXPECT_EQ(ScanCodeFromSdl(static_cast<SDL_Scancode>(-1)), 0);
  EXPECT_EQ(SdlFromScanCode(0), SDL_SCANCODE_UNKNOWN);
  EXPECT_EQ(SdlFromScanCode(0x54), SDL_SCANCODE_UNKNOWN);
  EXPECT_EQ(SdlFromScanCode(256), SDL_SCANCODE_UNKNOWN);
  EXPECT_EQ(SdlFromScanCode(-3), SDL_SCANCODE_UNKNOWN);
}

}  // namespace
}  // namespace orbane
