// A bitmap font file (.fnt) as the game loads it, then measured and drawn with every character.
#include "FuzzSupport.h"
#include "shell/Fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orbane;
  fuzz::ScratchGame& rig = fuzz::TheGame();
  fuzz::PutFile("GRAPHICS\\Fuzz.fnt", data, size);
  BitmapFont font;
  if (LoadFont(font, rig.g().paths(), rig.surface, "GRAPHICS\\Fuzz.fnt")) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    (void)TextWidth(font, all, 1.5f);
    (void)TextHeight(font, all);
    DrawFontText(rig.surface, font, all, 10, 10, 0xFFFFFFFFu, 2.0f);
  }
  UnloadFont(font, rig.surface);
  rig.Forget();
  return 0;
}
