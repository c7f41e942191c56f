/*
 * Draws the head-up display and handles the instrument keys, reading the player, mission, weather
 * and instrument state held in Game. DrawHud runs the parts in a fixed order. When BlackoutActive
 * holds, a black fill replaces the radio band, damage picture, radar, panel and clock, and the
 * message log moves to the top. The objectives panel and pause banner follow only while paused,
 * then the outcome banner and the malfunction warnings. InstrumentKeys is the only function here
 * that changes state: the radar range and mode, the searchlight and night vision in g.instruments.
 * The pause and outcome banners share BannerScale, so they pulse in step.
 */
#include "world/Hud.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "shell/Game.h"
#include "world/Radar.h"

namespace orbane {

namespace {

namespace pf = player_flag;

constexpr Color kPanelText = 0xDDAAAA;
// Black with 0x66 in the top byte, drawn with blend::kAlpha so the world shows through the boxes,
// dimmed.
constexpr Color kBacking = 0x66000000;

// std::lrint rounds to nearest in the current rounding mode, so under the default mode a tie goes
// to the even value: 2.5 gives 2.
int Round(double v) { return static_cast<int>(std::lrint(v)); }
bool Destroyed(const Game& g) { return (g.player.PlayerFlags & pf::kDestroyed) != 0; }
std::string Pick(const Game& g, std::string_view utf8) { return PickText(utf8, g.settings.Language); }

// Three nested outlines, lightest outside, around a box.
void Outlines(DrawSurface& s, int x, int y, int w, int h) {
  // Each ring is one pixel further in and two pixels smaller, and one step darker: 0xFFDDAAAA,
  // then 0xFFCC9999, then 0xFFBB8888.
  for (int k = 0; k < 3; ++k)
    s.FrameRect(x + k, y + k, w - 2 * k, h - 2 * k, 0xFFDDAAAA - static_cast<Color>(k) * 0x111111, blend::kOpaque);
}

int DigitsWidth(const Game& g, std::string_view text) { return TextWidth(g.fonts.Digits, text); }

// Codes outside 1..255 count as not held, so an unbound key (0) never indexes the key array.
bool Held(const Game& g, int code) { return code > 0 && code < 256 && g.shell.Input.keys[static_cast<size_t>(code)]; }

// One step of the zoom keys; the range is whole units, so a very short frame may not move it.
void Zoom(InstrumentState& in, float f, int direction) {
  const double r = in.RadarRange;
  // The step grows with the range. At r = 30, f = 1 and zooming in, 30 - 2*30/15 = 26. At r = 20
  // and f = 0.1 the step is 0.27, which rounds back to 20.
  const int next = Round(r + direction * 2.0 * f * r / 15.0);
  // The clamp keeps the value inside the uint16_t field and never lets it reach 0.
  in.RadarRange = static_cast<uint16_t>(std::clamp(next, 1, 65535));
}

// A banner line centred on the screen, drawn bright up-left, dark down-right, then in place.
void BannerLine(Game& g, std::string_view text, int top, float scale) {
  DrawSurface& s = g.surface();
  const BitmapFont& font = g.fonts.PowerFont1;
  // Integer halving centres the text on the screen to within a pixel.
  const float x = static_cast<float>(s.Width() / 2 - TextWidth(font, text, scale) / 2);
  const float y = static_cast<float>(top);
  // The order matters: the plain text is drawn last so it sits on top of both offset copies.
  DrawFontText(s, font, text, x - 1, y - 1, 0xFFCCCC, scale);
  DrawFontText(s, font, text, x + 1, y + 1, 0xBB8888, scale);
  DrawFontText(s, font, text, x, y, kPanelText, scale);
}

}  // namespace

float BannerScale(uint32_t tick) {
  // The tick is in ms. Dividing by 5 and taking the result mod 360 gives one degree per 5 ms, so a
  // full cycle takes 1800 ms.
  const double a = static_cast<double>((tick / 5) % 360) * std::numbers::pi / 180.0;
  // 384 ± 64 spans 320..448, and dividing by 256 gives 1.25..1.75. At tick 450 the angle is 90°,
  // giving 448/256 = 1.75.
  return static_cast<float>(Round(384 + 64 * std::sin(a))) / 256.0f;
}

void InstrumentKeys(Game& g) {
  // Nothing responds while destroyed, not even the zoom keys.
  if (Destroyed(g)) return;
  InstrumentState& in = g.instruments;
  const bool electronicsOut = (g.player.PlayerFlags & pf::kInstrumentsOff) != 0;
  const float f = g.shell.FrameFactor;
  // The bound is checked before the step, so one step can pass it. At 49 with f = 1, unzooming
  // gives 49 + 6.53, which rounds to 56.
  if (Held(g, g.controls.KeyRadarZoom) && in.RadarRange > 10 && !electronicsOut) Zoom(in, f, -1);
  if (Held(g, g.controls.KeyRadarUnzoom) && in.RadarRange < 50 && !electronicsOut) Zoom(in, f, +1);
  // Keeps the range at 1 or more whatever set it, so the radar never gets a zero range.
  if (in.RadarRange < 1) in.RadarRange = 1;

  const bool toggles = !g.shell.Paused && !electronicsOut;
  const uint32_t now = g.Now();
  // The unsigned subtraction still gives the elapsed time after the tick counter wraps. A toggle
  // needs strictly more than 200 ms since the last one.
  if (Held(g, kKeyLights) && now - in.ToggleKeyTick > kInstrumentKeyRepeatMs && toggles) {
    PlaySound(g.audio, "Klik1");
    in.ToggleKeyTick = now;
    in.LightsOn = !in.LightsOn;
  }
  // Shares the searchlight's repeat stamp: holding both keys toggles only one of them per 200 ms.
  if (Held(g, kKeyNightVision) && now - in.ToggleKeyTick > kInstrumentKeyRepeatMs && toggles) {
    PlaySound(g.audio, "Klik1");
    in.ToggleKeyTick = now;
    in.NightVision = !in.NightVision;
  }
  const InputState& input = g.shell.Input;
  const bool joyButton =
      input.joystickPresent && input.joyButtons[kJoyButtonRadarMode] && g.controls.JoystickEnabled != 0;
  // The radar mode uses FrameTick and its own stamp, so it repeats independently of the
  // searchlight and night-vision keys.
  if ((Held(g, kKeyRadarMode) || joyButton) && g.shell.FrameTick - in.RadarKeyTick > kInstrumentKeyRepeatMs &&
      toggles) {
    PlaySound(g.audio, "Klik1");
    in.RadarKeyTick = g.shell.FrameTick;
    // Cycles 1 → 2 → 1. A mode of 0 goes to 1, and any value of 2 or more goes back to 1.
    in.RadarMode = in.RadarMode >= 2 ? 1 : in.RadarMode + 1;
  }
}

bool BlackoutActive(const Game& g) {
  const MissionBookkeeping& m = g.mission;
  // Mission 8 is dark while its script flag is set, and 17 and 18 while it is clear. Mission 26 is
  // dark when precipitation is frequent and the darkness is exactly 32.
  switch (m.MissionNumber) {
    case 8:
      return m.ScriptFlag;
    case 17:
    case 18:
      return !m.ScriptFlag;
    case 26:
      return g.weather.PrecipitationInterval >= 17 && g.weather.Darkness == 32.0f;
    default:
      return false;
  }
}

void DrawRadioBand(Game& g, const HudRadio& radio) {
  if (g.shell.Paused || !radio.on) return;
  // Band 5 alone gets the longer suffix.
  const std::string text = radio.bandName + (radio.band == 5 ? " MHz - Zired Iroded" : " MHz");
  // Ends where a 17-digit number would end, clear of the clock box.
  const int x = DigitsWidth(g, "000000000+0000000") - TextWidth(g.fonts.PowerFont1, text);
  DrawShadowText(g.surface(), g.fonts, text, static_cast<float>(x), 2, 0xEEBBBB);
}

void DrawDamagePicture(Game& g) {
  DrawSurface& s = g.surface();
  const Image& lives = g.gfx.ui.lives;
  // The box is laid out with the pattern height across and the width down; the art is square.
  const int a = lives.patternHeight, b = lives.patternWidth;
  const int w = s.Width(), h = s.Height();
  // The outer ring runs to the right and bottom screen edges, 20 pixels larger than the art. The
  // fill sits 3 pixels inside the ring.
  Outlines(s, w - a - 20, h - b - 20, a + 20, b + 20);
  s.FillRect(w - a - 17, h - b - 17, a + 14, b + 14, kBacking, blend::kAlpha);
  if (!Destroyed(g))
    s.DrawImageRotated(lives, w - a / 2 - 10, h - b / 2 - 10, 0, 256, std::min<int>(g.player.Hits, 9), blend::kAlpha);
}

void DrawInstrumentPanel(Game& g) {
  DrawSurface& s = g.surface();
  const int w = s.Width();
  // The widest row sets the panel width. "jX" measures a line from the tallest letter to the
  // lowest descender. Five rows at 14-pixel steps follow.
  const int tw = TextWidth(g.fonts.PowerFont1, "AMMO: 1000/100/1000000 ");
  const int th = TextHeight(g.fonts.PowerFont1, "jX");
  Outlines(s, w - tw - 15, 0, tw + 15, 5 * th + 17);
  s.FillRect(w - tw - 12, 3, tw + 9, 5 * th + 11, kBacking, blend::kAlpha);
  // A destroyed helicopter still gets the empty box.
  if (Destroyed(g)) return;

  const PlayerState& p = g.player;
  const float labelX = static_cast<float>(w - tw - 8);
  auto row = [&](std::string_view label, int y, const std::string& value, int valueX) {
    DrawShadowText(s, g.fonts, Pick(g, label), labelX, static_cast<float>(y), kPanelText);
    DrawShadowDigits(s, g.fonts, value, static_cast<float>(valueX), static_cast<float>(y + 1), kPanelText);
  };
  // The number ends at a fixed place and its unit follows it.
  const int unitColumn = w - DigitsWidth(g, "00000") - 5;
  auto numberWithUnit = [&](std::string_view label, int y, int number, std::string_view unit) {
    const std::string digits = std::to_string(number);
    row(label, y, digits + std::string(unit), unitColumn - DigitsWidth(g, digits));
  };

  // A speed of 3.5 shows as 77 km/h. The absolute value hides the sign of reversing.
  numberWithUnit("SPEED:|RYCHLOST:", 5, std::abs(Round(p.PlayerSpeed * 22.0)), " km/h");
  // The rounded altitude is divided by 12 in whole numbers and floored at 0 before the 4 is taken
  // off, so the lowest reading is -4 m. An altitude of 600 shows 46 m.
  numberWithUnit("ELEVATION:|VÝŠKA:", 19, std::max(Round(p.PlayerAltitude) / 12, 0) - 4, " m");
  row("HEADING:|KURZ:", 33, PadLeft(std::to_string(Round(p.PlayerHeading)), 3, '0'),
      w - DigitsWidth(g, "00000000") - 5);
  // World units divided by 8 and zero-padded to four digits: X = 800 shows "0100".
  row("POSITION:|POZICE:", 47,
      PadLeft(std::to_string(Round(p.PlayerX / 8.0)), 4, '0') + "-" +
          PadLeft(std::to_string(Round(p.PlayerY / 8.0)), 4, '0'),
      w - DigitsWidth(g, "000000000") - 3);
  // A count of 255 is passed to CountText as -1.
  const std::string special = p.SpecialCount == 255 ? CountText(-1) : CountText(p.SpecialCount);
  row("AMMO:|STŘEL.:", 61,
      PadLeft(CountText(p.PrimaryWeapon.Ammo), 4, ' ') + "/" + PadLeft(CountText(p.SecondaryWeapon.Ammo), 3, ' ') +
          "/" + PadLeft(special, 2, ' '),
      w - DigitsWidth(g, "00000000000") - 3);
  // The fuel as a percentage of kFullTank, rounded: half a tank shows 50%.
  numberWithUnit("FUEL:|PALIVO:", 75, Round(p.Fuel / static_cast<double>(kFullTank) * 100.0), "%");
}

std::string MissionClockText(uint32_t t) {
  // t = 125678 gives 2 min, 5 s and 678 ms: "02:05.678".
  return PadLeft(std::to_string(t / 60000), 2, '0') + ":" + PadLeft(std::to_string((t % 60000) / 1000), 2, '0') +
         "." + PadLeft(std::to_string(t % 1000), 3, '0');
}

void DrawMissionClock(Game& g) {
  DrawSurface& s = g.surface();
  // The box is sized for nine digit-font characters, the length of "mm:ss.mmm".
  const int dw = DigitsWidth(g, "000000000");
  const int dh = TextHeight(g.fonts.Digits, "jX");
  Outlines(s, 0, 0, dw + 5, dh + 2);
  s.FillRect(3, 3, dw - 1, dh - 4, kBacking, blend::kAlpha);
  DrawShadowDigits(s, g.fonts, MissionClockText(g.mission.MissionTime), 3, 2, 0xFFCCCC);
}

void DrawMessageLog(Game& g, bool atTop) {
  // At the top when the clock and radio band are hidden, otherwise 22 pixels down, below the clock
  // box.
  const int top = atTop ? 4 : 22;
  int i = 0;
  for (const std::string& line : g.text.MessageLog) {
    // Empty entries are skipped without using up a row. The first character of a line picks its
    // colour and is not drawn.
    if (line.empty()) continue;
    DrawShadowText(g.surface(), g.fonts, std::string_view(line).substr(1), 4, static_cast<float>(top + 14 * i),
                   MessageColor(line[0]));
    ++i;
  }
}

void DrawObjectivesPanel(Game& g) {
  const std::vector<std::string>& lines = g.mission.Objectives;
  if (lines.empty()) return;
  DrawSurface& s = g.surface();
  const int width = g.mission.ObjectivesWidth;
  const int x = s.Width() / 2 - width / 2 - 10;
  // Every line, empty ones included, adds 30 pixels to the box. An empty line keeps its slot,
  // because y is computed from i.
  const int height = 30 * static_cast<int>(lines.size());
  s.FillRect(x, 24, width + 20, height, kBacking, blend::kAlpha);
  // Same colours as Outlines, but the rings grow outward from the filled box instead of inward.
  for (int b = 0; b < 3; ++b)
    s.FrameRect(x - b, 24 - b, width + 20 + 2 * b, height + 2 * b, 0xFFDDAAAA - static_cast<Color>(b) * 0x111111,
                blend::kOpaque);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    // A leading '+' marks a finished objective. It is drawn dimmer and struck through by a
    // two-pixel line across its middle.
    const bool done = lines[i][0] == '+';
    const std::string_view text = std::string_view(lines[i]).substr(1);
    const int tw = TextWidth(g.fonts.PowerFont1, text);
    const int tx = s.Width() / 2 - tw / 2;
    const int y = 30 + 30 * static_cast<int>(i);
    DrawShadowText(s, g.fonts, text, static_cast<float>(tx), static_cast<float>(y), done ? 0xBB9999 : 0xFFDDDD);
    if (done) {
      s.DrawLine(tx - 5, y + 8, tx + tw + 5, y + 8, 0xBB9999, blend::kOpaque);
      s.DrawLine(tx - 5, y + 9, tx + tw + 5, y + 9, 0xAA8888, blend::kOpaque);
    }
  }
}

void DrawPauseBanner(Game& g) {
  const float scale = BannerScale(g.Now());
  const int h = TextHeight(g.fonts.PowerFont1, "jX", scale);
  // The banner is centred vertically on the three-quarter line of the screen.
  const int top = (g.surface().Height() / 4) * 3 - h / 2;
  BannerLine(g, Pick(g, "PAUSED|PAUZA"), top, scale);
  // What has been typed so far, on the line below, so the pilot sees the phrase being entered.
  if (!g.shell.TypedText.empty()) BannerLine(g, g.shell.TypedText, top + h, scale);
}

void DrawOutcomeBanner(Game& g) {
  const uint8_t outcome = g.mission.MissionOutcome;
  // 0 means the mission is undecided. 1 shows COMPLETE, and any other value shows FAILED.
  if (outcome == 0) return;
  const float scale = BannerScale(g.Now());
  const int h = TextHeight(g.fonts.PowerFont1, "jX", scale);
  const int quarter = g.surface().Height() / 4;
  std::string first = Pick(g, "MISSION|MISE");
  std::string second = Pick(g, outcome == 1 ? "COMPLETE|SPLNĚNA" : "FAILED|NESPLNĚNA");
  // Only a failure (2) with the odometer past 64375 replaces both lines.
  if (outcome == 2 && g.player.Odometer > 64375.0f) {
    first = "Five Miles";
    second = "OUT";
  }
  // The first line ends at the quarter line and the second starts there.
  BannerLine(g, first, quarter - h, scale);
  BannerLine(g, second, quarter, scale);
}

void DrawMalfunctionWarnings(Game& g) {
  const MissionBookkeeping& m = g.mission;
  // These exclusions are not the same as BlackoutActive. Missions 8 and 17 never show warnings, 18
  // only while its flag is clear, and 26 only when precipitation is frequent, whatever the
  // darkness.
  if (m.MissionNumber == 8 || m.MissionNumber == 17 || (m.MissionNumber == 18 && !m.ScriptFlag) ||
      (m.MissionNumber == 26 && g.weather.PrecipitationInterval >= 17))
    return;
  struct Warning {
    uint32_t bits;
    const char* text;
    int above;
  };
  // Each entry gives a mask of player flags, its two-language text and its height above the bottom
  // edge. Every warning has its own row, so several can show at once.
  static constexpr Warning kWarnings[] = {
      {pf::kForcedTurnRight | pf::kForcedTurnLeft, "steering malfunction|porucha řízení", 50},
      {pf::kClimbDisabled | pf::kForcedForward | pf::kForcedBackward | pf::kForcedClimb | pf::kForcedDive,
       "propeller malfunction|porucha rotoru", 70},
      {pf::kForcedPrimary | pf::kForcedSecondary | pf::kPrimaryDisabled | pf::kSecondaryDisabled,
       "weapon malfunction|porucha zbraní", 90},
      {pf::kOutOfFuel, "out of fuel|došlo palivo", 110},
      {pf::kForcedSpecial | pf::kSpecialDisabled | pf::kInstrumentsOff, "electronics malfunction|porucha elektroniky",
       30},
  };
  DrawSurface& s = g.surface();
  for (const Warning& w : kWarnings) {
    if ((g.player.PlayerFlags & w.bits) == 0) continue;
    const std::string text = Pick(g, w.text);
    // Ends at a fixed column, left of the damage picture at the design width.
    const int x = 735 - TextWidth(g.fonts.PowerFont1, text);
    DrawShadowText(s, g.fonts, text, static_cast<float>(x), static_cast<float>(s.Height() - w.above), kPanelText);
  }
}

void DrawHud(Game& g, const HudRadio* radio) {
  DrawSurface& s = g.surface();
  const bool blackout = BlackoutActive(g);
  if (blackout) {
    s.FillRect(0, 0, s.Width(), s.Height(), 0xFF000000, blend::kOpaque);
  } else {
    // Without a radio the band is simply not drawn.
    if (radio != nullptr) DrawRadioBand(g, *radio);
    DrawDamagePicture(g);
    DrawRadar(g);
    DrawInstrumentPanel(g);
    DrawMissionClock(g);
  }
  // The dark hides the instruments only: a mission that starts paused in the dark still shows what
  // to do, and a decided one says so.
  DrawMessageLog(g, blackout);
  if (g.shell.Paused) {
    DrawObjectivesPanel(g);
    DrawPauseBanner(g);
  }
  DrawOutcomeBanner(g);
  DrawMalfunctionWarnings(g);
}

}  // namespace orbane
