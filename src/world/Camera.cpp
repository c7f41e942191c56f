/*
 * Moves the camera's look offset with the numeric keypad, then places the view centred on the
 * player plus that offset. UpdateCamera runs the two steps in that order, so the view uses this
 * frame's offsets. The crater ring keeps the last 500 craters, overwriting the oldest.
 */
#include "world/Camera.h"

#include <cmath>

#include "shell/Game.h"

namespace orbane {

namespace {

int32_t Round(double v) { return static_cast<int32_t>(std::lrint(v)); }

}  // namespace

void ClearCraters(CraterRing& ring) {
  for (Crater& c : ring.records) c = Crater{};
  ring.CraterNext = 1;
}

void AddCrater(CraterRing& ring, int32_t x, int32_t y, uint8_t kind, uint8_t angle) {
  // An out-of-range CraterNext restarts at record 1.
  if (ring.CraterNext < 1 || ring.CraterNext > kCraterCount) ring.CraterNext = 1;
  ring.At(ring.CraterNext) = Crater{x, y, kind, angle};
  // For example, 37 becomes 38, and 500 becomes 500 % 500 + 1 = 1.
  ring.CraterNext = static_cast<uint16_t>(ring.CraterNext % kCraterCount + 1);
}

void CameraLookKeys(Game& g) {
  CameraState& c = g.camera;
  const auto& keys = g.shell.Input.keys;
  // A factor of 0 freezes the offsets while the game is paused or the application is inactive.
  const double f = (g.shell.Paused || !g.shell.AppActive) ? 0.0 : g.shell.FrameFactor;
  auto held = [&](std::initializer_list<int> codes) {
    for (int k : codes)
      if (keys[static_cast<size_t>(k)]) return true;
    return false;
  };
  if (held({key::kNumpad5})) c.CameraLookReturn = true;
  if (c.CameraLookReturn) {
    // Rounding to nearest stops the shrinking a few pixels short of the centre; the flag then
    // stays set until a look key clears it.
    c.CameraLookX = Round((1.0 - 0.1 * f) * c.CameraLookX);
    c.CameraLookY = Round((1.0 - 0.1 * f) * c.CameraLookY);
    if (c.CameraLookX == 0 && c.CameraLookY == 0) c.CameraLookReturn = false;
  }
  const double step = 20.0 * f;
  // The diagonal keys 7, 9, 1 and 3 appear in two groups each, so they move both axes at once.
  if (held({key::kNumpad8, key::kNumpad7, key::kNumpad9})) {
    c.CameraLookY = Round(c.CameraLookY - step);
    c.CameraLookReturn = false;
  }
  if (held({key::kNumpad2, key::kNumpad1, key::kNumpad3})) {
    c.CameraLookY = Round(c.CameraLookY + step);
    c.CameraLookReturn = false;
  }
  if (held({key::kNumpad4, key::kNumpad7, key::kNumpad1})) {
    c.CameraLookX = Round(c.CameraLookX - step);
    c.CameraLookReturn = false;
  }
  if (held({key::kNumpad6, key::kNumpad9, key::kNumpad3})) {
    c.CameraLookX = Round(c.CameraLookX + step);
    c.CameraLookReturn = false;
  }
}

void ComputeCamera(Game& g) {
  CameraState& c = g.camera;
  c.CamX = Round(g.player.PlayerX) - g.surface().Width() / 2;
  c.CamY = Round(g.player.PlayerY) - g.surface().Height() / 2;
  // The offsets still change while CameraLookOn is off; they simply are not applied to the view.
  if (c.CameraLookOn) {
    c.CamX += c.CameraLookX;
    c.CamY += c.CameraLookY;
  }
}

void UpdateCamera(Game& g) {
  CameraLookKeys(g);
  ComputeCamera(g);
}

}  // namespace orbane
