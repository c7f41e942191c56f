#include "world/Weather.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "entities/Effects.h"
#include "shell/Game.h"

namespace orbane {

namespace {

constexpr int kDropCell = 50;   // one drop per cell of the screen
constexpr int kRingCell = 100;  // one try for a ring per cell of the world
constexpr uint32_t kFlashMs = 50;

// Nearest integer, ties to even (the rounding mode in force).
int Nearest(double v) { return static_cast<int>(std::lrint(v)); }

bool PlayerDestroyed(const Game& g) { return (g.player.PlayerFlags & (1u << 8)) != 0; }

// A veil over the whole screen; the kit's rectangle draws its outline as well.
void Veil(Game& g, Color fill, Color outline, uint32_t mode) {
  DrawSurface& s = g.surface();
  s.FillRect(0, 0, s.Width(), s.Height(), fill, mode);
  s.FrameRect(0, 0, s.Width(), s.Height(), outline, mode);
}

void RenewDrops(Game& g, int cols, int rows) {
  std::vector<Point>& drops = g.weather.PrecipitationPoints;
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j)
      drops[static_cast<size_t>(rows * i + j)] = {kDropCell * i + g.random.Next(kDropCell),
                                                  kDropCell * j + g.random.Next(kDropCell)};
}

// Rings on the water around the view: the screen's width serves for both axes.
void MakeRings(Game& g, int width) {
  const bool look = g.camera.CameraLookOn;
  const int cx = Nearest(g.player.PlayerX + (look ? static_cast<float>(g.camera.CameraLookX) : 0.0f));
  const int cy = Nearest(g.player.PlayerY + (look ? static_cast<float>(g.camera.CameraLookY) : 0.0f));
  for (int i = std::max((cx - width) / kRingCell, 0); i <= (cx + width) / kRingCell; ++i)
    for (int j = std::max((cy - width) / kRingCell, 0); j <= (cy + width) / kRingCell; ++j) {
      const int32_t x = kRingCell * i + g.random.Next(kRingCell);
      const int32_t y = kRingCell * j + g.random.Next(kRingCell);
      const TerrainKind kind = TerrainClassAt(g.terrain, x, y);
      if ((kind == TerrainKind::Water || kind == TerrainKind::DeepWater) && g.random.Next(10) == 0)
        AddRingEffect(g, x, y, TerrainHeightAt(g.terrain, x, y), 64.0f, 256, 5.0f);
    }
}

void Precipitation(Game& g) {
  WeatherState& w = g.weather;
  if ((w.WeatherFlags & (kWeatherRain | kWeatherSnow)) == 0) return;
  const int width = g.surface().Width(), height = g.surface().Height();
  const int cols = width / kDropCell, rows = height / kDropCell;
  // Sized for the screen in use, which may have changed since the last mission.
  w.PrecipitationPoints.resize(static_cast<size_t>(cols * rows));
  if (!g.shell.Paused && g.shell.FrameTick - w.PrecipitationTick > w.PrecipitationInterval) {
    w.PrecipitationTick = g.shell.FrameTick;
    RenewDrops(g, cols, rows);
    MakeRings(g, width);
  }
  g.surface().DrawPoints(w.PrecipitationPoints, (w.WeatherFlags & kWeatherRain) ? 0xFFFF00 : 0xFFFFFF, blend::kOpaque);
}

void Night(Game& g) {
  const WeatherState& w = g.weather;
  if ((w.WeatherFlags & kWeatherNight) == 0 || g.camera.CameraLookOn) return;
  const Color d = NightColor(w.Darkness);
  const PlayerState& p = g.player;
  if (!PlayerDestroyed(g) && g.mission.MissionOutcome != 2 && w.Darkness > 13.0f && g.instruments.LightsOn) {
    // The light flickers in flight; it turns with the helicopter and widens with its height.
    const double flicker = p.PlayerLanded ? 0.0 : g.random.Next(35) / 100.0;
    const int ground = TerrainHeightAt(g.terrain, Nearest(p.PlayerX + p.ShadowOffset), Nearest(p.PlayerY + p.ShadowOffset));
    const int angle = Nearest((p.PlayerHeading - 90.0) / 360.0 * 256.0);
    const int scale = Nearest((Nearest((p.PlayerAltitude - ground) / 5.0) + 256) * (6.25 + flicker));
    DrawSurface& s = g.surface();
    s.DrawImageRotatedTinted(g.gfx.ui.cLight, s.Width() / 2, s.Height() / 2, angle, scale, d, 0, blend::kDarken);
  } else {
    Veil(g, d, d, blend::kDarken);
  }
}

// Lightning counts its flashes; a flash showing with none counted was started by the mission.
bool IsSkyFlash(const WeatherState& w) { return w.FlashTick != 0 && w.FlashCount == 0; }

void Lightning(Game& g) {
  WeatherState& w = g.weather;
  if ((w.WeatherFlags & kWeatherThunder) == 0 || g.shell.Paused) return;
  // The sky is white already; a strike would cut the mission's flash short.
  if (IsSkyFlash(w)) return;
  if (g.random.Next(3 * w.LightningChance) != 0 || w.FlashCount >= 3) return;
  ++w.FlashCount;
  w.FlashTick = g.shell.FrameTick;
  SetSoundFrequency(g.audio, "Thunder1", Nearest(9000.0 * g.shell.TimeScale));
  SetSoundPan(g.audio, "Thunder1", g.random.Next(10000) - 5000);
  PlaySound(g.audio, "Thunder1");
}

// Lightning: drawn until the first frame past 50 ms. A mission's sky flash draws and ends itself.
void Flash(Game& g) {
  WeatherState& w = g.weather;
  if (w.FlashTick == 0 || IsSkyFlash(w)) return;
  const uint32_t e = g.shell.FrameTick - w.FlashTick;
  Veil(g, FlashFillColor(e), FlashOutlineColor(e), blend::kAddAlpha);
  if (e > kFlashMs) {
    // A sky flash set by a mission was never counted; it must not wrap the count and stop the
    // lightning for good.
    if (w.FlashCount > 0) --w.FlashCount;
    w.FlashTick = 0;
  }
}

void NightVisionNoise(Game& g) {
  if (!g.instruments.NightVision || PlayerDestroyed(g) || g.mission.MissionOutcome == 2) return;
  DrawSurface& s = g.surface();
  const int x = s.Width() / 2 + g.random.Next(101) - 50;
  const int y = s.Height() / 2 + g.random.Next(101) - 50;
  uint32_t mode = blend::kAdd | blend::kColorAlpha;
  if (g.random.Next(2) == 0) mode |= blend::kMirrorX;
  if (g.random.Next(2) == 0) mode |= blend::kMirrorY;
  s.SetAntialias(true);
  s.DrawImageRotatedTinted(g.gfx.ui.radar2, x, y, 0, 1792, 0xFF00FF00, 0, mode);
  s.SetAntialias(false);
}

}  // namespace

Color FogColor(float fogDensity) {
  const int alpha = std::clamp(Nearest(fogDensity / 32.0 * 255.0), 0, 255);
  return (static_cast<Color>(alpha) << 24) + 0xAAAAAA;
}

Color NightColor(float darkness) {
  const int v = std::clamp(Nearest(darkness * 7.0), 0, 255);
  return static_cast<Color>(v) * 0x010101;
}

Color FlashFillColor(uint32_t e) {
  // White whose alpha falls by one a millisecond; a long frame fades it out, it never wraps round.
  const uint32_t alpha = e < 0x70 ? 0x70 - e : 0;
  return (alpha << 24) | 0xFFFFFF;
}

Color FlashOutlineColor(uint32_t e) {
  const uint32_t v = e < 0x66 ? 0xCC - 2 * e : 0;
  return v * 0x010101;
}

void ResetWeather(WeatherState& weather, const MissionWeather& fromFile, uint32_t now) {
  static_cast<MissionWeather&>(weather) = fromFile;
  weather.FlashTick = 0;
  // A flash cut short by the mission start would otherwise stay counted for the rest of the game.
  weather.FlashCount = 0;
  weather.PrecipitationTick = now;
}

void WeatherPass(Game& g) {
  Precipitation(g);
  if (g.weather.WeatherFlags & kWeatherFog) {
    const Color fog = FogColor(g.weather.FogDensity);
    Veil(g, fog, fog, blend::kAlpha);
  }
  g.surface().SetAntialias(true);
  Night(g);
  g.surface().SetAntialias(false);
  Lightning(g);
  Flash(g);
  NightVisionNoise(g);
}

}  // namespace orbane
