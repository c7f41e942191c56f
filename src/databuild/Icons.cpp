#include "databuild/Icons.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "databuild/DataFiles.h"
#include "databuild/InterfaceArtParts.h"
#include "platform/Errors.h"

namespace orbane {
namespace {

// The larger helicopter of the title picture, with sky around it and a strip of the burning
// horizon below, so that it still reads as the game at 16 pixels.
constexpr float kCropX = 150, kCropY = 70, kCropSize = 220;

// Box-filtered resample of the crop to size x size: every target pixel averages the source area
// it covers, weighting by alpha so that no dark fringe appears.
Canvas Resample(const Canvas& src, float x0, float y0, float span, int size) {
  Canvas out(size, size);
  const float step = span / static_cast<float>(size);
  const int taps = std::max(1, static_cast<int>(std::ceil(step * 2)));
  out.Shade([&](int x, int y, const Rgba&) {
    Rgba sum{};
    for (int j = 0; j < taps; ++j) {
      for (int i = 0; i < taps; ++i) {
        const float sx = x0 + (x + (i + 0.5f) / taps) * step, sy = y0 + (y + (j + 0.5f) / taps) * step;
        const Rgba& p = src.Clamped(static_cast<int>(sx), static_cast<int>(sy));
        sum = {sum.r + p.r * p.a, sum.g + p.g * p.a, sum.b + p.b * p.a, sum.a + p.a};
      }
    }
    const float n = static_cast<float>(taps * taps);
    return sum.a > 0 ? Rgba{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n} : Rgba{};
  });
  return out;
}

}  // namespace

Canvas DrawIcon(int size) {
  static const Canvas title = art::DrawTitlePicture();
  Canvas icon = Resample(title, kCropX, kCropY, kCropSize, size);
  // Rounded corners and a thin bright rim, as desktop icons are drawn.
  const float s = static_cast<float>(size), radius = s * 0.18f, rim = std::max(1.0f, s / 64.0f);
  icon.Shade([&](int x, int y, const Rgba& p) {
    const float cx = std::clamp(x + 0.5f, radius, s - radius), cy = std::clamp(y + 0.5f, radius, s - radius);
    const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;  // < 0 inside the rounded square
    const float inside = Clamp01(0.5f - d);
    const float edge = Clamp01(1.0f - std::abs(d + rim) / rim) * 0.6f;
    const Rgba c = Mix(p, Hex(0xF8C880), edge);
    return Rgba{c.r, c.g, c.b, p.a * inside};
  });
  return icon;
}

void BuildIcons(const std::filesystem::path& out) {
  for (const int size : kIconSizes) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = out / "icons" / "hicolor" / name / "apps";
    MakeDataDirectory(dir);
    WriteDataFile(dir / "orbane.png", EncodePng(DrawIcon(size).ToAgf()));
  }
}

}  // namespace orbane
