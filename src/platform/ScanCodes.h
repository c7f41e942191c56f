#pragma once
// The bridge between SDL's key numbering (USB usage based) and the PC keyboard's set-1 scan codes
// that the game and its key bindings file use. Keys with an 0xE0 prefix on the PC keyboard carry
// bit 7 here (Up is 0x48 | 0x80 = 0xC8); Pause, which the keyboard sends as a prefixed sequence of
// its own, is 0xC5.
#include <SDL_scancode.h>

namespace orbane {

// The set-1 scan code of an SDL key, 0 for keys the PC keyboard does not have.
int ScanCodeFromSdl(SDL_Scancode sdl);
// The SDL key for a set-1 scan code, SDL_SCANCODE_UNKNOWN when there is none. Where several SDL
// keys share a code (the two mute keys), the first in the table answers.
SDL_Scancode SdlFromScanCode(int scanCode);

}  // namespace orbane
