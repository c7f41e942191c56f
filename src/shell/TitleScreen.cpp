/*
 * Draws one frame of the title screen and watches for the first input. The frame shows the current
 * title picture, then an iris that opens and closes over it. Any key, joystick button or mouse
 * button plays a click, picks music style 1 and switches to the menus. All timing comes from the
 * milliseconds since TitleStartTick.
 */
#include <cmath>

#include "shell/FrameLoop.h"
#include "shell/Screens.h"

namespace orbane {

int TitleIris(uint32_t t) {
  // The integer division gives whole degrees from 0 to 179. The iris peaks at 1200 when t = 1800.
  // For example, t = 900 gives 45°, which gives 849.
  const double degrees = static_cast<double>((t % 3600) / 20);
  return static_cast<int>(std::nearbyint(std::sin(degrees * M_PI / 180.0) * 1200.0));
}

// Each picture lasts 3.6 s, so the three phases repeat every 10.8 s.
int TitlePhase(uint32_t t) { return static_cast<int>((t / 3600) % 3); }

void TitleFrame(Game& g) {
  DrawSurface& s = g.surface();
  const uint32_t t = g.shell.FrameTick - g.shell.TitleStartTick;
  const int z = TitleIris(t);
  const int w = s.Width(), h = s.Height(), cx = w / 2, cy = h / 2;

  s.BeginFrame();
  s.ClearScreen(0);
  const int phase = TitlePhase(t);
  const Image* picture = phase == 0 ? &g.gfx.ui.bramble : phase == 1 ? &g.gfx.ui.orbaneLogo : nullptr;
  if (picture && picture->loaded)
    s.DrawImage(*picture, cx - picture->patternWidth / 2, cy - picture->patternHeight / 2, 0, blend::kAlpha);

  // The iris: a white mask with a see-through disc, darkening everything outside the disc, and
  // four bands that darken the rest of the screen beyond the mask's edges.
  const Image& mask = g.gfx.ui.irisMask;
  s.SetAntialias(true);
  s.DrawImageRotatedTinted(mask, cx, cy, 64, z * 4, 0xFFFFFFFF, 0, blend::kDarken);
  // The gap between the bands grows with z. At z = 0 both widths are 0, and the four bands cover
  // the whole screen.
  const int bw = (mask.width * 2 * z) / 256;
  const int bh = (mask.height * 2 * z) / 256;
  const Color white = 0xFFFFFFFF;
  // The ±1 makes each band overlap the mask's edge by one pixel.
  s.FillRect(0, 0, cx - bw + 1, h, white, blend::kDarken);
  s.FillRect(cx + bw - 1, 0, w - (cx + bw - 1), h, white, blend::kDarken);
  s.FillRect(0, 0, w, cy - bh + 1, white, blend::kDarken);
  s.FillRect(0, cy + bh - 1, w, h - (cy + bh - 1), white, blend::kDarken);
  s.SetAntialias(false);
  s.EndFrame();
  s.PresentFrame();

  g.platform.input->Poll(g.shell.Input);
  const InputState& in = g.shell.Input;
  bool key = false, mouse = false;
  for (bool b : in.joyButtons) key = key || b;
  for (bool b : in.mouseButtons) mouse = mouse || b;
  // Key codes 1 to 255 are checked. The loop stops as soon as any input is found.
  for (int k = 1; k <= 255 && !key && !mouse; ++k) key = in.keys[static_cast<size_t>(k)];
  if (!key && !mouse) return;
  PlaySound(g.audio, "Klik1");
  SelectMusicStyle(g, 1);
  g.shell.GameState = kStateMenus;
  // Only keyboard or joystick entry records MenuEntryTick; a mouse click sets IgnoreMouse instead.
  if (key) g.shell.MenuEntryTick = g.Now();
  else g.shell.IgnoreMouse = true;
}

}  // namespace orbane
