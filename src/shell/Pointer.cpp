/*
 * Moves and draws the software pointer. Each move keeps the pointer 5 pixels inside the screen,
 * then lets the trail point (tx, ty) chase it by a fraction of the gap. Drawing reads the state
 * the moves leave: the click square sits on the trail, while the rays and crosshair sit on the
 * pointer itself.
 */
#include "shell/Pointer.h"

#include <algorithm>
#include <cmath>

namespace orbane {
namespace {

int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

void Trail(int& t, int target, int divisor, float frameFactor) {
  // Integer division truncates the gap first, and the extra step of one lets a small gap still
  // close: from t = 0 toward 23 with divisor 5 and factor 1, t moves by 4 + 1 to 5.
  if (t < target) t += Round(((target - t) / divisor) * frameFactor) + 1;
  else if (t > target) t += Round(((target - t) / divisor) * frameFactor) - 1;
}

// The pointer's colours were chosen as 0xAARRGGBB; the surface takes 0xAABBGGRR.
constexpr Color FromArgb(uint32_t argb) {
  // Keeps alpha and green and swaps the red and blue bytes: 0xCCFFCCCC becomes 0xCCCCCCFF.
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

}  // namespace

void MovePointerMenus(PointerState& p, int dx, int dy, float speedFactor, float frameFactor, int width, int height) {
  p.x = std::clamp(p.x + Round(dx * speedFactor * 1.2), 5, width - 5);
  p.y = std::clamp(p.y + Round(dy * speedFactor * 1.2), 5, height - 5);
  Trail(p.tx, p.x, 5, frameFactor);
  Trail(p.ty, p.y, 5, frameFactor);
}

void MovePointerAwards(PointerState& p, int dx, int dy, float frameFactor, int width, int height) {
  // While a click animates the pointer holds still, and only the trail keeps closing in.
  if (!p.clicking) {
    p.x = std::clamp(p.x + dx, 5, width - 5);
    p.y = std::clamp(p.y + dy, 5, height - 5);
  }
  Trail(p.tx, p.x, 8, frameFactor);
  Trail(p.ty, p.y, 8, frameFactor);
}

void DrawPointer(DrawSurface& s, const PointerState& p, uint32_t tick) {
  // Rounded and kept at least 1, so the square never shrinks to nothing.
  const int r = std::max(1, Round(p.r));
  // Two outlines of the click's square, the second one pixel up and left, as the menu frames are.
  s.FrameRect(p.tx - r / 2, p.ty - r / 2, r, r, FromArgb(0xCCFFCCCC), blend::kAlpha);
  s.FrameRect(p.tx - r / 2 - 1, p.ty - r / 2 - 1, r, r, FromArgb(0x66FFCCCC), blend::kAlpha);
  // Seven pairs of rays fan out from the pointer and breathe with the clock.
  const double deg = M_PI / 180.0;
  const double a = std::sin(tick / 3.0 * deg), b = std::sin(tick / 5.0 * deg), c = std::sin(tick / 4.0 * deg);
  for (int k = 1; k <= 7; ++k) {
    // Odd rays lengthen as a rises and even ones shorten, between 0.1 and 1.0 times 50k + 50; ray
    // 1 spans 10 to 100 pixels.
    const double len = (k * 50 + 50) * (0.55 + 0.45 * a * (k % 2 ? 1 : -1));
    const double dir = (k * 360.0 / 7.0 + 25.0 * b + 15.0 * c * k) * deg;
    const int ex = p.x + Round(std::sin(dir) * len), ey = p.y - Round(std::cos(dir) * len);
    // A shorter ray, 0.35 of the length, points the opposite way.
    const int ox = p.x - Round(std::sin(dir) * len * 0.35), oy = p.y + Round(std::cos(dir) * len * 0.35);
    s.DrawLine(p.x, p.y, ex, ey, FromArgb(0x66FFCCCC), blend::kAlpha);
    s.DrawLine(p.x, p.y, ox, oy, FromArgb(0x66FFCCCC), blend::kAlpha);
  }
  // A faint and a brighter line side by side cross the whole surface through the pointer, once
  // upright and once across.
  s.DrawLine(p.x, 0, p.x, s.Height() - 1, FromArgb(0x44FFCCCC), blend::kAlpha);
  s.DrawLine(p.x - 1, 0, p.x - 1, s.Height() - 1, FromArgb(0x99FFCCCC), blend::kAlpha);
  s.DrawLine(0, p.y, s.Width() - 1, p.y, FromArgb(0x44FFCCCC), blend::kAlpha);
  s.DrawLine(0, p.y - 1, s.Width() - 1, p.y - 1, FromArgb(0x99FFCCCC), blend::kAlpha);
}

}  // namespace orbane
