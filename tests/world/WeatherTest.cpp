/*
 * Tests for the weather pass, which draws rain or snow, fog, night darkness, lightning flashes and
 * night-vision noise over the frame. Each test drives `WeatherPass` on a `HudGame`, then checks
 * both the calls its recorder captured and the fields left in `g.weather`. Timers are driven only
 * by advancing `shell.FrameTick` between passes. A pass with rain, fog, night, thunder and night
 * vision all on records its draws in the fixed order given by `LayersComeInOrder`. `ResetWeather`
 * is tested on its own, on a bare `WeatherState`.
 */
#include "world/Weather.h"

#include <gtest/gtest.h>

#include <set>

#include "world/HudTestSupport.h"

namespace orbane {
namespace {

using testing::HudGame;

// One weather pass on a fresh recording.
void Pass(HudGame& h, uint32_t ms = 20) {
  // Clearing first leaves only this pass's calls to inspect. Advancing `FrameTick` before the pass
  // makes the tick-based timers (precipitation renewal, flash age) see `ms` of elapsed time.
  h.recorder.calls.clear();
  h.g().shell.FrameTick += ms;
  WeatherPass(h.g());
}

// Copies drop positions into plain pairs, so the whole set can be compared with == before and
// after a pass.
std::vector<std::pair<int, int>> Drops(const Game& g) {
  std::vector<std::pair<int, int>> out;
  for (const Point& p : g.weather.PrecipitationPoints) out.emplace_back(p.x, p.y);
  return out;
}

// A rectangle spanning the 800 x 600 surface these tests draw on.
bool FullScreen(const DrawCall& c) { return c.x == 0 && c.y == 0 && c.x2 == 800 && c.y2 == 600; }

TEST(Weather, VeilColours) {
  struct Case {
    float value;
    Color fog, night;
  };
  // By the table, fog alpha is value x 255 / 32, rounded half to even, so 16 gives 127.5 and then
  // 128 (0x80). Each night channel is value x 7, so 26 gives 182 (0xB6).
  const Case cases[] = {
      {0, 0x00AAAAAA, 0},                    // a fully transparent veil; full day
      {13, 0x68AAAAAA, 91 * 0x010101u},      // 103.6 rounds up; 91 each
      {16, 0x80AAAAAA, 112 * 0x010101u},     // 127.5 rounds to even: 128
      {26, 0xCFAAAAAA, 0xB6B6B6},            // 182 each
      {32, 0xFFAAAAAA, 224 * 0x010101u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FogColor(c.value), c.fog) << c.value;
    EXPECT_EQ(NightColor(c.value), c.night) << c.value;
  }
}

TEST(Weather, FogIsAFullScreenVeilFilledAndOutlined) {
  HudGame h;
  h.g().weather.WeatherFlags = kWeatherFog;
  // Density 16 gives alpha 0x80, as in the colour table above.
  h.g().weather.FogDensity = 16;
  Pass(h);
  const auto fill = h.Calls(DrawOp::kFillRect);
  const auto frame = h.Calls(DrawOp::kFrameRect);
  ASSERT_EQ(fill.size(), 1u);
  ASSERT_EQ(frame.size(), 1u);
  // The fill and its outline share one colour and one blend mode.
  for (const DrawCall& c : {fill[0], frame[0]}) {
    EXPECT_TRUE(FullScreen(c));
    EXPECT_EQ(c.color, 0x80AAAAAAu);
    EXPECT_EQ(c.blend, blend::kAlpha);
  }
  // With no flags set the pass records nothing, so fog leaves no draw behind.
  h.g().weather.WeatherFlags = 0;
  Pass(h);
  EXPECT_TRUE(h.recorder.calls.empty());
}

TEST(Weather, NightDrawsTheSearchlightOrAPlainVeil) {
  enum Shown { kNothing, kVeil, kLight };
  struct Case {
    const char* what;
    float darkness;
    bool lights, look, destroyed;
    uint8_t outcome;
    Shown shown;
  };
  // Exactly 13 still gives a veil, so the searchlight needs darkness above 13. A destroyed player
  // or outcome 2 falls back to the veil, outcome 1 keeps the light, and camera look suppresses
  // both.
  const Case cases[] = {
      {"dark, lights on", 26, true, false, false, 0, kLight},
      {"dark, lights off", 26, false, false, false, 0, kVeil},
      {"exactly 13", 13, true, false, false, 0, kVeil},
      {"destroyed", 26, true, false, true, 0, kVeil},
      {"mission lost", 26, true, false, false, 2, kVeil},
      {"mission won", 26, true, false, false, 1, kLight},
      {"camera look", 26, true, true, false, 0, kNothing},
  };
  for (const Case& c : cases) {
    HudGame h;
    Game& g = h.g();
    g.weather.WeatherFlags = kWeatherNight;
    g.weather.Darkness = c.darkness;
    g.instruments.LightsOn = c.lights;
    g.camera.CameraLookOn = c.look;
    // Bit 8 of `PlayerFlags` is the state these cases treat as destroyed.
    g.player.PlayerFlags = c.destroyed ? 1u << 8 : 0;
    g.mission.MissionOutcome = c.outcome;
    Pass(h);
    const auto light = h.Calls(DrawOp::kDrawImageRotatedTinted);
    const auto fill = h.Calls(DrawOp::kFillRect);
    const Color d = NightColor(c.darkness);
    EXPECT_EQ(light.size(), c.shown == kLight ? 1u : 0u) << c.what;
    EXPECT_EQ(fill.size(), c.shown == kVeil ? 1u : 0u) << c.what;
    if (c.shown == kLight) {
      EXPECT_EQ(light[0].image, &g.gfx.ui.cLight);
      EXPECT_EQ(light[0].color, d);
      EXPECT_EQ(light[0].blend, blend::kDarken);
      // The searchlight is centred on the 800 x 600 screen.
      EXPECT_EQ(light[0].x, 400);
      EXPECT_EQ(light[0].y, 300);
    }
    if (c.shown == kVeil) {
      EXPECT_TRUE(FullScreen(fill[0]));
      EXPECT_EQ(fill[0].color, d) << c.what;
      EXPECT_EQ(fill[0].blend, blend::kDarken);
      EXPECT_EQ(h.Calls(DrawOp::kFrameRect).size(), 1u);
    }
    // Checked in every case, including the ones where nothing is drawn.
    EXPECT_FALSE(h.surface.Antialias()) << "smoothing is switched off again";
  }
}

TEST(Weather, SearchlightTurnsWithTheHeadingAndWidensWithHeight) {
  HudGame h;
  Game& g = h.g();
  g.weather.WeatherFlags = kWeatherNight;
  g.weather.Darkness = 26;
  g.player.PlayerLanded = true;
  g.player.PlayerAltitude = 0;
  g.player.PlayerHeading = 180;
  Pass(h);
  auto light = h.Calls(DrawOp::kDrawImageRotatedTinted);
  ASSERT_EQ(light.size(), 1u);
  // Scale 1600 is 256 x 6.25, with no flicker while landed. The angle is in 256ths of a turn, so
  // heading 180 gives (180 - 90) / 360 x 256 = 64.
  EXPECT_EQ(light[0].scale, 1600);  // 256 x 6.25, no flicker on the ground
  EXPECT_EQ(light[0].angle, 64);    // (180 - 90) / 360 of a turn

  g.player.PlayerLanded = false;
  g.player.PlayerAltitude = 500;
  std::set<int> scales;
  // At altitude 500 the base scale is 356 x 6.25 = 2225. Over 300 passes the flicker spreads it up
  // to about 356 x 6.59 = 2346.
  for (int i = 0; i < 300; ++i) {
    Pass(h);
    light = h.Calls(DrawOp::kDrawImageRotatedTinted);
    ASSERT_EQ(light.size(), 1u);
    scales.insert(light[0].scale);
  }
  EXPECT_GE(*scales.begin(), 2225);   // 356 x 6.25
  EXPECT_LE(*scales.rbegin(), 2346);  // 356 x 6.59
  EXPECT_GT(scales.size(), 20u);      // it flickers
}

TEST(Weather, DropsFillOneCellEachAndMoveOnlyAtRenewals) {
  HudGame h;
  Game& g = h.g();
  g.weather.WeatherFlags = kWeatherRain;
  // The tick is set to now with an interval of 50, so the 60 ms pass is past the interval and
  // renews the drops.
  g.weather.PrecipitationInterval = 50;
  g.weather.PrecipitationTick = g.shell.FrameTick;
  Pass(h, 60);
  const auto drawn = h.Calls(DrawOp::kDrawPoints);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].count, 192u);  // 16 columns by 12 rows
  EXPECT_EQ(drawn[0].color, 0xFFFF00u);
  EXPECT_EQ(drawn[0].blend, blend::kOpaque);
  const std::vector<std::pair<int, int>> drops = Drops(g);
  ASSERT_EQ(drops.size(), 192u);
  // Drops are stored column by column: index 12 x i + j lies in the 50-pixel cell (i, j), and 16 x
  // 12 cells cover 800 x 600.
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 12; ++j) {
      const auto [x, y] = drops[static_cast<size_t>(12 * i + j)];
      EXPECT_EQ(x / 50, i);
      EXPECT_EQ(y / 50, j);
    }
  EXPECT_EQ(g.weather.PrecipitationTick, g.shell.FrameTick);

  // After exactly 50 ms the interval has not been exceeded, so the drops stay put.
  Pass(h, 50);  // not more than the interval yet
  EXPECT_EQ(Drops(g), drops);
  g.shell.Paused = true;
  // Even though 150 ms have now passed, no renewal happens while paused, yet the drops are still
  // drawn.
  Pass(h, 100);
  EXPECT_EQ(Drops(g), drops);
  EXPECT_EQ(h.Calls(DrawOp::kDrawPoints).size(), 1u) << "drawn while paused as well";
  g.shell.Paused = false;
  // Once unpaused, 151 ms is past the interval, so a single millisecond is enough to renew.
  Pass(h, 1);
  EXPECT_NE(Drops(g), drops);
}

TEST(Weather, RainIsCyanSnowWhite) {
  struct Case {
    uint16_t flags;
    size_t draws;
    Color color;
  };
  // With both flags set, rain's colour wins. Fog alone draws no points.
  const Case cases[] = {{kWeatherRain, 1, 0xFFFF00}, {kWeatherSnow, 1, 0xFFFFFF},
                        {kWeatherRain | kWeatherSnow, 1, 0xFFFF00}, {kWeatherFog, 0, 0}};
  for (const Case& c : cases) {
    HudGame h;
    h.g().weather.WeatherFlags = c.flags;
    Pass(h);
    const auto drawn = h.Calls(DrawOp::kDrawPoints);
    ASSERT_EQ(drawn.size(), c.draws) << c.flags;
    if (c.draws) {
      EXPECT_EQ(drawn[0].color, c.color) << c.flags;
    }
  }
}

TEST(Weather, DropsFollowTheScreenSize) {
  HudGame h;
  h.surface.Initialize(1024, 768, 32);
  h.g().weather.WeatherFlags = kWeatherSnow;
  Pass(h);
  // 1024 x 768 in 50-pixel cells gives 20 x 15, the partial cells being dropped.
  EXPECT_EQ(h.g().weather.PrecipitationPoints.size(), 20u * 15u);
}

TEST(Weather, FlashFadesAndEndsInTheFirstFramePast50Ms) {
  struct Case {
    uint32_t e;
    Color fill, outline;
    bool ends;
  };
  // Fill alpha falls 1 per ms from 0x70, and the outline grey falls 2 per ms from 0xCC. At 51 ms
  // the flash still draws but then ends, and at 200 ms both are clamped at 0.
  const Case cases[] = {
      {0, 0x70FFFFFF, 0xCCCCCC, false},
      {50, 0x3EFFFFFF, 0x686868, false},
      {51, 0x3DFFFFFF, 0x666666, true},
      // A long frame fades the flash out instead of wrapping its alpha round to bright.
      {200, 0x00FFFFFF, 0, true},
  };
  for (const Case& c : cases) {
    HudGame h;
    Game& g = h.g();
    g.weather.FlashCount = 1;
    // Set so that after `Pass` adds 20 ms, the flash's age equals `e`.
    g.weather.FlashTick = g.shell.FrameTick + 20 - c.e;
    Pass(h);
    const auto fill = h.Calls(DrawOp::kFillRect);
    const auto frame = h.Calls(DrawOp::kFrameRect);
    ASSERT_EQ(fill.size(), 1u) << c.e;
    ASSERT_EQ(frame.size(), 1u) << c.e;
    EXPECT_EQ(fill[0].color, c.fill) << c.e;
    EXPECT_EQ(frame[0].color, c.outline) << c.e;
    EXPECT_EQ(fill[0].blend, blend::kAddAlpha);
    EXPECT_EQ(g.weather.FlashTick == 0, c.ends) << c.e;
    EXPECT_EQ(g.weather.FlashCount, c.ends ? 0 : 1) << c.e;
  }
}

// A mission's sky flash is not a strike: the weather pass neither blinks it out nor counts it, and
// strikes wait until the mission has ended it.
TEST(Weather, SkyFlashOfAScriptIsLeftToTheScript) {
  HudGame h;
  Game& g = h.g();
  g.weather.WeatherFlags = kWeatherThunder;
  g.weather.LightningChance = 0;  // lightning whenever fewer than three flashes are counted
  const uint32_t start = g.shell.FrameTick;
  // A nonzero `FlashTick` with `FlashCount` 0 stands for a flash the mission started.
  g.weather.FlashTick = start;
  Pass(h, 60);
  EXPECT_EQ(g.weather.FlashTick, start);
  EXPECT_EQ(g.weather.FlashCount, 0) << "no strike over a mission's flash, and no count to underflow";
  // Clearing `FlashTick` ends the mission's flash, so the next pass may strike.
  g.weather.FlashTick = 0;
  Pass(h);
  EXPECT_EQ(g.weather.FlashCount, 1) << "lightning starts once the flash is over";
}

TEST(Weather, LightningStartsWithThunderUpToThreeFlashes) {
  HudGame h;
  Game& g = h.g();
  g.weather.WeatherFlags = kWeatherThunder;
  g.weather.LightningChance = 0;
  // Even with `TimeScale` halved, each of the four passes is allowed to strike. The count stops at
  // 3 and only three thunder sounds play.
  g.shell.TimeScale = 0.5f;
  Pass(h);
  EXPECT_EQ(g.weather.FlashCount, 1);
  EXPECT_EQ(g.weather.FlashTick, g.shell.FrameTick);
  EXPECT_EQ(g.audio.PlayLog, std::vector<std::string>{"Thunder1"});
  Pass(h);
  Pass(h);
  Pass(h);
  EXPECT_EQ(g.weather.FlashCount, 3);
  EXPECT_EQ(g.audio.PlayLog.size(), 3u);
}

TEST(Weather, LightningChanceTenStartsOnceInThirtyFrames) {
  HudGame h;
  Game& g = h.g();
  g.weather.WeatherFlags = kWeatherThunder;
  g.weather.LightningChance = 10;
  int starts = 0;
  // Resetting the flash state each frame makes every pass a fresh chance. At 1 in 30 over 30000
  // frames about 1000 starts are expected, within 120.
  for (int i = 0; i < 30000; ++i) {
    g.weather.FlashCount = 0;
    g.weather.FlashTick = 0;
    g.shell.FrameTick += 20;
    WeatherPass(g);
    starts += g.weather.FlashCount;
  }
  EXPECT_NEAR(starts, 1000, 120);

  // With three flashes already counted, no further strike starts even at chance 0.
  g.weather.FlashCount = 3;
  g.weather.LightningChance = 0;
  for (int i = 0; i < 100; ++i) Pass(h);
  EXPECT_EQ(g.weather.FlashCount, 3);
}

TEST(Weather, NightVisionNoiseShakesAndMirrors) {
  HudGame h;
  Game& g = h.g();
  g.instruments.NightVision = true;  // by day as well
  std::set<uint32_t> modes;
  for (int i = 0; i < 200; ++i) {
    Pass(h);
    const auto noise = h.Calls(DrawOp::kDrawImageRotatedTinted);
    ASSERT_EQ(noise.size(), 1u);
    const DrawCall& c = noise[0];
    EXPECT_EQ(c.image, &g.gfx.ui.radar2);
    EXPECT_LE(std::abs(c.x - 400), 50);
    EXPECT_LE(std::abs(c.y - 300), 50);
    EXPECT_EQ(c.scale, 1792);
    EXPECT_EQ(c.color, 0xFF00FF00u);
    // The low nine bits stay at 0x101, while bits 0x200 and 0x400 vary, giving the four modes
    // checked below.
    EXPECT_EQ(c.blend & 0x1FFu, 0x101u);
    modes.insert(c.blend);
  }
  EXPECT_EQ(modes, (std::set<uint32_t>{0x101, 0x301, 0x501, 0x701}));

  // A destroyed player or a lost mission removes the noise.
  for (auto [flags, outcome] : {std::pair{1u << 8, 0}, std::pair{0u, 2}}) {
    g.player.PlayerFlags = flags;
    g.mission.MissionOutcome = static_cast<uint8_t>(outcome);
    Pass(h);
    EXPECT_TRUE(h.Calls(DrawOp::kDrawImageRotatedTinted).empty());
  }
}

TEST(Weather, LayersComeInOrder) {
  HudGame h;
  Game& g = h.g();
  g.weather.WeatherFlags = kWeatherRain | kWeatherFog | kWeatherNight | kWeatherThunder;
  g.weather.Darkness = 20;
  g.weather.LightningChance = 0;
  g.instruments.NightVision = true;
  Pass(h);
  std::vector<DrawOp> ops;
  for (const DrawCall& c : h.recorder.calls) ops.push_back(c.op);
  // One entry per recorded call: points, then fog's fill and frame, a rotated image, the flash's
  // fill and frame, and the noise image.
  const std::vector<DrawOp> want = {DrawOp::kDrawPoints, DrawOp::kFillRect, DrawOp::kFrameRect,
                                    DrawOp::kDrawImageRotatedTinted, DrawOp::kFillRect, DrawOp::kFrameRect,
                                    DrawOp::kDrawImageRotatedTinted};
  EXPECT_EQ(ops, want);
}

TEST(Weather, MissionStartTakesTheFileValuesAndRestartsTheClocks) {
  WeatherState w;
  w.FlashCount = 2;
  w.FlashTick = 5;
  w.PrecipitationPoints.resize(3);
  // The mission values are copied, flash state is zeroed and the precipitation clock restarts at
  // the given tick. Existing drop points are left as they were.
  ResetWeather(w, MissionWeather{kWeatherRain, 4.0f, 26.0f, 40, 7}, 1234);
  EXPECT_EQ(static_cast<const MissionWeather&>(w), (MissionWeather{kWeatherRain, 4.0f, 26.0f, 40, 7}));
  EXPECT_EQ(w.FlashTick, 0u);
  EXPECT_EQ(w.FlashCount, 0);
  EXPECT_EQ(w.PrecipitationTick, 1234u);
  EXPECT_EQ(w.PrecipitationPoints.size(), 3u);
}

}  // namespace
}  // namespace orbane
