/*
 * Draws and runs one frame of the awards screen: the menu background and helicopter, one text row
 * per earned award, the picture of the award under the pointer, and the pointer with its click
 * ring. Drawing and presenting come before input is polled, so a click read here starts its ring
 * on the next frame.
 */
#include "shell/FrameLoop.h"
#include "shell/Menus.h"
#include "shell/Screens.h"

namespace orbane {

// Rows are 16 units tall, and row k's text is drawn at 16k+47, so y 80 gives row 2. Any y below 63
// gives row 0 or less.
int AwardsPointerRow(int pointerY) { return (pointerY - 47) / 16; }

void AwardsFrame(Game& g) {
  DrawSurface& s = g.surface();
  ShellState& sh = g.shell;
  PointerState& p = sh.Pointer;
  s.BeginFrame();
  s.ClearScreen(0);
  DrawMenuBackground(g);
  // A frame around the whole menu area, from the left panel's corner to the lower right panel's.
  const SOvl* left = FindMenuItem(g.world, 100);
  const SOvl* right = FindMenuItem(g.world, 102);
  if (left != nullptr && right != nullptr) {
    const int w = right->Right - left->Left, h = right->Bottom - left->Top;
    s.FrameRect(left->Left, left->Top, w, h, 0xFF774444u, blend::kOpaque);
    s.FrameRect(left->Left - 1, left->Top - 1, w, h, 0xFF996666u, blend::kOpaque);
  }
  g.menus.HeliPhase += sh.FrameFactor;
  DrawMenuHelicopter(g);

  const float scale = static_cast<float>(s.Width()) / 800.0f;
  const uint8_t language = g.settings.Language;
  DrawShadowText(s, g.fonts, PickText("AWARDS:|OCENĚNÍ:", language), 25, 30, 0xDDAAAA, scale);
  const int row = AwardsPointerRow(p.y);
  const PilotRecord& held = g.pilots.EarnedAwards;
  for (int k = 1; k <= static_cast<int>(kPilotRecordSize); ++k) {
    // An award not earned, or one without a text line, leaves its row empty.
    if (held[static_cast<size_t>(k - 1)] == 0 || static_cast<int>(g.awardsText.size()) < k) continue;
    DrawShadowText(s, g.fonts, PickLanguage(g.awardsText[static_cast<size_t>(k - 1)], language), 25,
                   static_cast<float>(16 * k + 47), row == k ? 0xFFCCCC : 0xDDAAAA, scale);
  }
  if (row >= 1 && row <= static_cast<int>(kPilotRecordSize) && held[static_cast<size_t>(row - 1)] != 0 && p.y >= 63 &&
      g.gfx.ui.awards.loaded)
    s.DrawImage(g.gfx.ui.awards, s.Width() - 120, 50, row - 1, blend::kAlpha);

  MovePointerAwards(p, sh.Input.mouseDx, sh.Input.mouseDy, sh.FrameFactor, s.Width(), s.Height());
  // The ring shrinks only once the pointer has reached its target, by 2 per frame factor. When it
  // falls under 1 it resets to 20 and the click ends.
  if (p.clicking && p.tx == p.x && p.ty == p.y) {
    p.r -= 2.0f * sh.FrameFactor;
    if (p.r < 1.0f) {
      p.r = 20.0f;
      p.clicking = false;
    }
  }
  DrawPointer(s, p, sh.FrameTick);
  s.EndFrame();
  s.PresentFrame();

  g.platform.input->Poll(sh.Input);
  if (sh.Input.mouseButtons[0] && !p.clicking) {
    PlaySound(g.audio, "Klik1");
    p.clicking = true;
  }
}

}  // namespace orbane
