/*
 * Draws the screens shown while the menus are not yet built and during the awards, one full
 * picture a frame: clear, background, input poll, pointer move, pointer, present. Both lay things
 * out on an 800 by 600 grid scaled to the surface.
 */
#include "shell/FrameLoop.h"
#include "shell/Screens.h"

namespace orbane {

namespace {

// The menu background, scaled to the surface width, and the dimmed logo in the left panel.
void DrawMenuBackground(Game& g) {
  DrawSurface& s = g.surface();
  const Image& back = g.gfx.ui.back;
  // Scale is in 256ths: a 1024-wide pattern on an 800-wide surface gives 800*256/1024 = 200,
  // filling the width; the width check keeps this from dividing by zero.
  if (back.loaded && back.patternWidth > 0) s.DrawImageScaled(back, 0, 0, s.Width() * 256 / back.patternWidth, 0, blend::kAlpha);
  const Image& logo = g.gfx.ui.orbaneLogo;
  if (logo.loaded) {
    const int scale = 150 * s.Width() / 800;
    const int lw = logo.patternWidth * scale / 256, lh = logo.patternHeight * scale / 256;
    s.SetAntialias(true);
    // The rotated draw places the image by its centre, so half the scaled size is added to the
    // corner at (40, 505) on the 800 by 600 grid; the 0x333333 tint dims it.
    s.DrawImageRotatedTinted(logo, 40 * s.Width() / 800 + lw / 2, 505 * s.Height() / 600 + lh / 2, 0, scale,
                             0x333333, 0, blend::kAlpha);
    s.SetAntialias(false);
  }
}

}  // namespace

void MenusFrame(Game& g) {
  DrawSurface& s = g.surface();
  s.BeginFrame();
  s.ClearScreen(0);
  DrawMenuBackground(g);
  g.platform.input->Poll(g.shell.Input);
  const InputState& in = g.shell.Input;
  MovePointerMenus(g.shell.Pointer, in.mouseDx, in.mouseDy, GameSpeedFactor(g.settings.GameSpeed),
                   g.shell.FrameFactor, s.Width(), s.Height());
  DrawPointer(s, g.shell.Pointer, g.shell.FrameTick);
  s.EndFrame();
  s.PresentFrame();

  // For the first 500 ms after entering, no key or button is acted on; Escape also waits 250 ms
  // after its last use.
  if (g.shell.FrameTick - g.shell.MenuEntryTick > 500) {
    // Until the menus exist, Escape leaves the game from here.
    if (in.keys[key::kEscape] && g.shell.FrameTick - g.shell.EscKeyTick > 250) {
      PlaySound(g.audio, "Klik1");
      g.shell.EscKeyTick = g.shell.FrameTick;
      ShutDown(g);
      return;
    }
    bool anyButton = in.mouseButtons[0] || in.mouseButtons[1] || in.mouseButtons[2];
    if (!anyButton) g.shell.IgnoreMouse = false;
  }
}

void AwardsFrame(Game& g) {
  DrawSurface& s = g.surface();
  s.BeginFrame();
  s.ClearScreen(0);
  DrawMenuBackground(g);
  DrawShadowText(s, g.fonts.PowerFont1, PickText("AWARDS:|OCENĚNÍ:", g.settings.Language), 25, 30, 0xDDAAAA,
                 static_cast<float>(s.Width()) / 800.0f);
  g.platform.input->Poll(g.shell.Input);
  MovePointerAwards(g.shell.Pointer, g.shell.Input.mouseDx, g.shell.Input.mouseDy, g.shell.FrameFactor, s.Width(),
                    s.Height());
  DrawPointer(s, g.shell.Pointer, g.shell.FrameTick);
  s.EndFrame();
  s.PresentFrame();
}

}  // namespace orbane
