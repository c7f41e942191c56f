/*
 * Checks the HUD drawing functions by the draw calls they leave in a recorder. It covers the
 * instrument panel's frames, backing and label-value rows, value formats, Czech labels, the
 * mission clock, the damage picture, what a destroyed helicopter or a blackout still shows, the
 * message log, malfunction warnings, the radio band, pause objectives and outcome banners. Each
 * check builds a fresh HudGame (800 x 600, main font 8 px per glyph and 16 high, digits 10 px),
 * sets game state, calls one draw function and filters the recorded calls. FindText takes a text's
 * last draw, so shadowed text is checked where it finally lands.
 */
#include "world/Hud.h"

#include <gtest/gtest.h>

#include "platform/Cp1250.h"
#include "world/HudTestSupport.h"

namespace orbane {
namespace {

using testing::HudGame;
namespace pf = player_flag;

// Panel labels, values and malfunction warnings are expected in this colour with no alpha byte,
// while the panel frames carry 0xFF in the top byte.
constexpr Color kPanel = 0xDDAAAA;

// A player state with every instrument showing something.
void KnownPlayer(Game& g) {
  // Every later panel expectation derives from these values, so changing one here means changing
  // the matching expected text.
  PlayerState& p = g.player;
  p.PlayerSpeed = -2;  // flying backwards
  p.PlayerAltitude = 600;
  // 7.4 is expected as "007" and 359.6 as "360": the heading is rounded to whole degrees and
  // padded to three digits.
  p.PlayerHeading = 7.4f;
  // 8000, 400 is expected as "1000-0050": each coordinate divided by 8 and padded to four digits.
  p.PlayerX = 8000;
  p.PlayerY = 400;
  p.PrimaryWeapon.Ammo = 250;
  p.SecondaryWeapon.Ammo = 12;
  // A special count of 255 shows as "i." in the ammo text, the same mark an unlimited primary (-1)
  // gets.
  p.SpecialCount = 255;
  // 250000 shows as 50% and 500000 as 100%.
  p.Fuel = 250000;
}

TEST(Hud, PanelShowsValuesAtTheirColumns) {
  HudGame h;
  KnownPlayer(h.g());
  DrawInstrumentPanel(h.g());

  // tw = 23 glyphs of 8 = 184; th = 16.
  const auto frames = h.Calls(DrawOp::kFrameRect);
  // Three nested outlines, each 1 px further in and 0x111111 darker, so the third starts at x 603
  // and is 4 px shorter (97 to 93).
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].x, 601);
  EXPECT_EQ(frames[0].y, 0);
  // x2 and y2 hold sizes here: 601 + 199 = 800, so the outer frame ends at the right screen edge.
  EXPECT_EQ(frames[0].x2, 199);
  EXPECT_EQ(frames[0].y2, 97);
  EXPECT_EQ(frames[0].color, 0xFFDDAAAAu);
  EXPECT_EQ(frames[2].x, 603);
  EXPECT_EQ(frames[2].y2, 93);
  EXPECT_EQ(frames[2].color, 0xFFDDAAAAu - 2 * 0x111111u);
  const auto fill = h.Calls(DrawOp::kFillRect);
  ASSERT_EQ(fill.size(), 1u);
  EXPECT_EQ(fill[0].x, 604);
  EXPECT_EQ(fill[0].y, 3);
  EXPECT_EQ(fill[0].x2, 193);
  EXPECT_EQ(fill[0].y2, 91);
  // The backing is translucent black (alpha 0x66), alpha-blended, 1 px inside the innermost frame.
  EXPECT_EQ(fill[0].color, 0x66000000u);
  EXPECT_EQ(fill[0].blend, blend::kAlpha);

  struct Row {
    const char* label;
    const char* value;
    int y;
    int valueX;
  };
  // Digits are 10 wide: the speed-like numbers end at 800 - 50 - 5 = 745 with their unit after.
  const Row rows[] = {
      {"SPEED:", "44 km/h", 5, 725},     {"ELEVATION:", "46 m", 19, 725},      {"HEADING:", "007", 33, 715},
      {"POSITION:", "1000-0050", 47, 707}, {"AMMO:", " 250/ 12/i.", 61, 687}, {"FUEL:", "50%", 75, 725},
  };
  // Labels share x 608 and step down 14 px from y 5; each value sits 1 px lower than its label.
  for (const Row& r : rows) {
    const DrawCall* label = h.FindText(r.label);
    const DrawCall* value = h.FindText(r.value);
    ASSERT_NE(label, nullptr) << r.label;
    ASSERT_NE(value, nullptr) << r.value;
    EXPECT_EQ(label->x, 608) << r.label;
    EXPECT_EQ(label->y, r.y) << r.label;
    EXPECT_EQ(label->color, kPanel);
    // With 10-px digits "44" is 20 px wide, so it starts at 745 - 20 = 725; three-digit values
    // start at 715.
    EXPECT_EQ(value->x, r.valueX) << r.value;
    EXPECT_EQ(value->y, r.y + 1) << r.value;
    EXPECT_EQ(value->color, kPanel);
  }
  // Twelve is six labels plus six values; shadow draws use another colour and are not counted, so
  // any extra text in the panel colour fails here.
  EXPECT_EQ(h.Texts(kPanel).size(), 12u);
}

TEST(Hud, PanelValueFormats) {
  struct Case {
    const char* what;
    void (*set)(PlayerState&);
    const char* value;
    int valueX;
  };
  const Case cases[] = {
      {"ground level", [](PlayerState& p) { p.PlayerAltitude = 0; }, "-4 m", 725},
      {"heading rounds up to 360", [](PlayerState& p) { p.PlayerHeading = 359.6f; }, "360", 715},
      {"full tank", [](PlayerState& p) { p.Fuel = 500000; }, "100%", 715},
      {"unlimited primary", [](PlayerState& p) { p.PrimaryWeapon.Ammo = -1; }, "  i./ 12/i.", 687},
      {"long counts overflow their fields",
       [](PlayerState& p) {
         // 12345 overflows the four-character primary field and is written whole; the secondary
         // and special fields keep their widths of three and two.
         p.PrimaryWeapon.Ammo = 12345;
         p.SecondaryWeapon.Ammo = 0;
         p.SpecialCount = 3;
       },
       "12345/  0/ 3", 687},
      {"fast", [](PlayerState& p) { p.PlayerSpeed = 14; }, "308 km/h", 715},
  };
  // A fresh HudGame per case keeps one case's recorded calls and player changes out of the next.
  for (const Case& c : cases) {
    HudGame h;
    KnownPlayer(h.g());
    c.set(h.g().player);
    DrawInstrumentPanel(h.g());
    const DrawCall* value = h.FindText(c.value);
    ASSERT_NE(value, nullptr) << c.what;
    EXPECT_EQ(value->x, c.valueX) << c.what;
  }
}

TEST(Hud, CzechLabels) {
  HudGame h;
  // Language 2 selects the Czech labels.
  h.g().settings.Language = 2;
  DrawInstrumentPanel(h.g());
  // Drawn text is in Windows-1250, so the UTF-8 labels are converted before comparing.
  for (const char* label : {"RYCHLOST:", "VÝŠKA:", "KURZ:", "POZICE:", "STŘEL.:", "PALIVO:"})
    EXPECT_NE(h.FindText(Utf8ToCp1250(label)), nullptr) << label;
  EXPECT_EQ(h.FindText("SPEED:"), nullptr);
}

TEST(Hud, MissionClock) {
  // The clock takes milliseconds: 125043 is 2 min 5 s 43 ms.
  EXPECT_EQ(MissionClockText(125043), "02:05.043");
  EXPECT_EQ(MissionClockText(0), "00:00.000");
  // 6000000 ms is 100 minutes, so the minutes field grows past two digits.
  EXPECT_EQ(MissionClockText(6000000), "100:00.000");

  HudGame h;
  h.g().mission.MissionTime = 125043;
  DrawMissionClock(h.g());
  const DrawCall* t = h.FindText("02:05.043");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->x, 3);
  EXPECT_EQ(t->y, 2);
  EXPECT_EQ(t->color, 0xFFCCCCu);
  // dw = 90, dh = 18.
  const auto frames = h.Calls(DrawOp::kFrameRect);
  ASSERT_EQ(frames.size(), 3u);
  // The outer frame is dw + 5 by dh + 2 (95 by 20); each inner frame is 2 px narrower (93), and
  // the fill inside is 89 by 14.
  EXPECT_EQ(frames[0].x2, 95);
  EXPECT_EQ(frames[0].y2, 20);
  EXPECT_EQ(frames[1].x, 1);
  EXPECT_EQ(frames[1].x2, 93);
  const auto fill = h.Calls(DrawOp::kFillRect);
  ASSERT_EQ(fill.size(), 1u);
  EXPECT_EQ(fill[0].x2, 89);
  EXPECT_EQ(fill[0].y2, 14);
}

TEST(Hud, DamagePicturePatternFollowsHitsUpToNine) {
  // The pattern follows hits but stops at 9, so 12 hits still shows pattern 9.
  for (const auto& [hits, pattern] : {std::pair{0, 0}, {3, 3}, {9, 9}, {12, 9}}) {
    HudGame h;
    h.g().player.Hits = static_cast<uint8_t>(hits);
    DrawDamagePicture(h.g());
    const auto images = h.Calls(DrawOp::kDrawImageRotated);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].pattern, pattern) << hits;
    EXPECT_EQ(images[0].image, &h.g().gfx.ui.lives);
    // 770 is 740 + 30, the middle of the damage frame's 60-px width that ends at the screen's
    // right edge.
    EXPECT_EQ(images[0].x, 770);
    EXPECT_EQ(images[0].y, 570);
    EXPECT_EQ(images[0].blend, blend::kAlpha);
  }
  HudGame h;
  DrawDamagePicture(h.g());
  const auto frames = h.Calls(DrawOp::kFrameRect);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].x, 740);
  EXPECT_EQ(frames[0].y, 540);
  EXPECT_EQ(frames[0].x2, 60);
}

TEST(Hud, DestroyedHelicopterKeepsOnlyFramesFaceRimAndClock) {
  HudGame h;
  KnownPlayer(h.g());
  h.g().player.PlayerFlags = pf::kDestroyed;
  h.g().mission.MissionTime = 1000;
  DrawHud(h.g());
  EXPECT_EQ(h.FindText("SPEED:"), nullptr);
  EXPECT_EQ(h.FindText("44 km/h"), nullptr);
  EXPECT_NE(h.FindText("00:01.000"), nullptr);
  EXPECT_TRUE(h.Calls(DrawOp::kDrawImageRotated).empty());  // no damage picture
  EXPECT_EQ(h.Calls(DrawOp::kDrawImageScaled).size(), 2u);   // radar face and rim
  EXPECT_TRUE(h.Calls(DrawOp::kDrawLine).empty());           // no sweep, no marks
  EXPECT_EQ(h.Calls(DrawOp::kFrameRect).size(), 9u);          // damage, panel and clock outlines
}

TEST(Hud, MessageLogRowsAndColours) {
  HudGame h;
  // The first character of each entry picks the colour and is not drawn: '1' green, '3' blue, '9'
  // 0xDDBBBB.
  h.g().text.MessageLog = {"1first", "3second", "9third"};
  DrawHud(h.g());
  const DrawCall* lines[] = {h.FindText("first"), h.FindText("second"), h.FindText("third")};
  const Color colours[] = {0x00FF00, 0x0000FF, 0xDDBBBB};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(lines[i], nullptr) << i;
    EXPECT_EQ(lines[i]->x, 4);
    // Rows start at y 22, just below the clock frame that ends at y 20, and step 14 px.
    EXPECT_EQ(lines[i]->y, 22 + 14 * i);
    EXPECT_EQ(lines[i]->color, colours[i]);
  }
}

// The dark hides the instruments, not the prompts: a mission that starts paused in the dark still
// shows what to do, and a decided one its banner.
TEST(Hud, BlackoutHidesTheInstrumentsButNotTheLogObjectivesOrBanners) {
  HudGame h;
  h.g().mission.MissionNumber = 18;  // black while its script flag is clear
  // The out-of-fuel flag is set so its warning would show if the blackout did not hide it.
  h.g().player.PlayerFlags = pf::kOutOfFuel;
  h.g().shell.Paused = true;
  h.g().shell.TypedText = "HUSH";
  h.g().mission.Objectives = {"-Land"};
  h.g().mission.ObjectivesWidth = 32;
  h.g().text.MessageLog = {"1a", "1b"};
  DrawHud(h.g());
  const auto fills = h.Calls(DrawOp::kFillRect);
  ASSERT_EQ(fills.size(), 2u);  // the dark, then the objectives' backing
  // The dark covers the whole 800 x 600 screen.
  EXPECT_EQ(fills[0].x2, 800);
  EXPECT_EQ(fills[0].y2, 600);
  // With the clock hidden the log moves up to y 4, still 14 px per row.
  EXPECT_EQ(h.FindText("a")->y, 4);
  EXPECT_EQ(h.FindText("b")->y, 18);
  for (const char* shown : {"Land", "PAUSED", "HUSH"}) EXPECT_NE(h.FindText(shown), nullptr) << shown;
  // No radar, instrument panel, clock or malfunction warning.
  EXPECT_TRUE(h.Calls(DrawOp::kDrawImageScaled).empty());
  for (const char* hidden : {"SPEED:", "00:00.000", "out of fuel"}) EXPECT_EQ(h.FindText(hidden), nullptr) << hidden;

  // Clearing the recorder makes the second DrawHud's calls the only ones checked.
  h.recorder.calls.clear();
  h.g().shell.Paused = false;
  h.g().mission.MissionOutcome = 2;
  DrawHud(h.g());
  // A decided mission shows its banner through the dark, and the PAUSED banner goes with the
  // pause.
  EXPECT_NE(h.FindText("FAILED"), nullptr);
  EXPECT_EQ(h.FindText("PAUSED"), nullptr);

  h.g().mission.ScriptFlag = true;  // the scene is over
  EXPECT_FALSE(BlackoutActive(h.g()));
  h.g().mission.MissionNumber = 26;
  h.g().weather.PrecipitationInterval = 17;
  h.g().weather.Darkness = 31;
  // For mission 26 with precipitation interval 17, darkness 31 is not yet a blackout and 32 is.
  EXPECT_FALSE(BlackoutActive(h.g()));
  h.g().weather.Darkness = 32;
  EXPECT_TRUE(BlackoutActive(h.g()));
}

TEST(Hud, MalfunctionWarningsEndAtColumn735) {
  HudGame h;
  h.g().player.PlayerFlags = pf::kForcedTurnLeft | pf::kClimbDisabled | pf::kPrimaryDisabled | pf::kOutOfFuel |
                             pf::kInstrumentsOff;
  DrawMalfunctionWarnings(h.g());
  struct Line {
    const char* text;
    int y;
  };
  const Line lines[] = {{"steering malfunction", 550},
                        {"propeller malfunction", 530},
                        {"weapon malfunction", 510},
                        {"out of fuel", 490},
                        {"electronics malfunction", 570}};
  const auto drawn = h.Texts(kPanel);
  ASSERT_EQ(drawn.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    // Texts keeps draw order, so the warnings must be drawn in this order, not sorted by y.
    EXPECT_EQ(drawn[i].text, lines[i].text);  // in list order
    // Right-aligned: "out of fuel" is 11 glyphs of 8 px, so it starts at 735 - 88 = 647.
    EXPECT_EQ(drawn[i].x + 8 * static_cast<int>(drawn[i].text.size()), 735) << lines[i].text;
    EXPECT_EQ(drawn[i].y, lines[i].y) << lines[i].text;
  }

  // The fuel warning is hidden in missions 8 and 17 with the script flag set and in 18 with it
  // clear, and shown in 18 with it set and in 5 with it clear.
  for (auto [mission, flag, shown] : {std::tuple{8, true, false}, {17, true, false}, {18, false, false},
                                      {18, true, true}, {5, false, true}}) {
    HudGame m;
    m.g().player.PlayerFlags = pf::kOutOfFuel;
    m.g().mission.MissionNumber = static_cast<uint8_t>(mission);
    m.g().mission.ScriptFlag = flag;
    DrawMalfunctionWarnings(m.g());
    EXPECT_EQ(m.FindText("out of fuel") != nullptr, shown) << mission << " " << flag;
  }
}

TEST(Hud, RadioBandEndsWhereASeventeenDigitNumberWould) {
  HudGame h;
  HudRadio radio{.on = true, .band = 5, .bandName = "121.6"};
  DrawRadioBand(h.g(), radio);
  const std::string text = "121.6 MHz - Zired Iroded";
  const DrawCall* t = h.FindText(text);
  ASSERT_NE(t, nullptr);
  // Seventeen 10-px digits end at 170; this 24-glyph text is 192 px wide, so it starts at -22.
  EXPECT_EQ(t->x + 8 * static_cast<int>(text.size()), 170);
  EXPECT_EQ(t->y, 2);
  EXPECT_EQ(t->color, 0xEEBBBBu);

  h.recorder.calls.clear();
  // Band 2 while paused draws no text; unpaused it shows only the frequency and unit.
  radio.band = 2;
  h.g().shell.Paused = true;
  DrawRadioBand(h.g(), radio);
  EXPECT_TRUE(h.Calls(DrawOp::kDrawText).empty());
  h.g().shell.Paused = false;
  DrawRadioBand(h.g(), radio);
  EXPECT_NE(h.FindText("121.6 MHz"), nullptr);
}

TEST(Hud, PauseShowsObjectivesAndBanner) {
  HudGame h;
  h.g().shell.Paused = true;
  h.g().shell.TypedText = "abc";
  // '-' marks an open objective and '+' a done one; the mark is not drawn.
  h.g().mission.Objectives = {"-Find the convoy", "+Land"};
  h.g().mission.ObjectivesWidth = 200;
  DrawHud(h.g());
  const DrawCall* open = h.FindText("Find the convoy");
  const DrawCall* done = h.FindText("Land");
  ASSERT_NE(open, nullptr);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(open->color, 0xFFDDDDu);
  EXPECT_EQ(open->y, 30);
  // Lines are centred on x 400: "Find the convoy" is 120 px wide, so it starts at 340; the next
  // line is 30 px lower.
  EXPECT_EQ(open->x, 400 - 60);
  EXPECT_EQ(done->color, 0xBB9999u);
  EXPECT_EQ(done->y, 60);
  // The done line is struck through, 5 px beyond the text on each side.
  const auto strikes = h.Calls(DrawOp::kDrawLine);
  bool struck = false;
  for (const DrawCall& l : strikes)
    struck = struck || (l.y == 68 && l.y2 == 68 && l.x == 379 && l.x2 == 421 && l.color == 0xBB9999u);
  EXPECT_TRUE(struck);
  EXPECT_NE(h.FindText("PAUSED"), nullptr);
  EXPECT_NE(h.FindText("abc"), nullptr);
}

TEST(Hud, OutcomeBanners) {
  HudGame h;
  Game& g = h.g();
  // Outcome 1 draws its banner as two texts, MISSION and COMPLETE.
  g.mission.MissionOutcome = 1;
  DrawHud(g);
  EXPECT_NE(h.FindText("MISSION"), nullptr);
  EXPECT_NE(h.FindText("COMPLETE"), nullptr);

  h.recorder.calls.clear();
  g.mission.MissionOutcome = 2;
  g.mission.OutcomeTick = g.shell.FrameTick - 1100;
  DrawHud(g);
  EXPECT_NE(h.FindText("FAILED"), nullptr);

  h.recorder.calls.clear();
  // With this odometer value the failure banner gives way to Five Miles and OUT.
  g.player.Odometer = 64376;
  DrawHud(g);
  EXPECT_NE(h.FindText("Five Miles"), nullptr);
  EXPECT_NE(h.FindText("OUT"), nullptr);
  EXPECT_EQ(h.FindText("FAILED"), nullptr);
}

}  // namespace
}  // namespace orbane
