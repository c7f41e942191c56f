#include <gtest/gtest.h>

#include "entities/WorldLists.h"
#include "world/HudTestSupport.h"
#include "world/Hud.h"
#include "world/Radar.h"

namespace orbane {
namespace {

using testing::HudGame;
namespace pf = player_flag;

// Face 204 x 204 at the bottom of a 600-high screen: centre (102, 498).
TEST(HudRadar, PointMappingAndVisibility) {
  struct Case {
    uint8_t mode;
    uint16_t range;
    float dx, dy;  // world offset of the point from the helicopter
    int px, py;
    bool visible;
  };
  const Case cases[] = {
      {1, 20, 0, 0, 102, 498, true},
      {1, 20, 19, 0, 102, 498, true},          // less than one radar pixel truncates to the centre
      {1, 20, -19, -19, 102, 498, true},       // ... on either side
      {1, 20, 400, -200, 122, 488, true},      // east and north
      {1, 20, 1839, 0, 193, 498, true},        // inside the circle of radius 92
      {1, 20, 1840, 0, 194, 498, false},       // on the circle: outside
      {1, 20, 1300, 1300, 167, 563, true},     // 65^2 + 65^2 < 92^2
      {1, 20, 1320, 1320, 168, 564, false},    // 66^2 + 66^2 > 92^2
      {1, 10, 919, 0, 193, 498, true},
      {2, 20, 49, 0, 102, 498, true},          // mode 2 shows 2.5 times the range: 50 units a pixel
      {2, 20, 4599, 0, 193, 498, true},
      {2, 20, 4600, 0, 194, 498, false},       // right edge excluded
      {2, 20, -4600, 0, 10, 498, true},        // left edge included
      {2, 20, -4650, 0, 9, 498, false},
      {2, 20, 0, -4400, 102, 410, true},       // 88 pixels up, inside the top edge at 406
      {2, 20, 0, -4600, 102, 406, true},       // top edge included
      {2, 20, 0, 4600, 102, 590, false},       // bottom edge excluded
      {2, 20, 4500, 4500, 192, 588, true},     // mode 2 is square: corners count
      {2, 11, 2800, 0, 202, 498, false},       // 11 * 2.5 = 27.5 rounds to 28
      {2, 13, 3200, 0, 202, 498, false},       // 13 * 2.5 = 32.5 rounds to 32 (ties to even)
  };
  for (const Case& c : cases) {
    HudGame h;
    Game& g = h.g();
    g.instruments.RadarMode = c.mode;
    g.instruments.RadarRange = c.range;
    g.player.PlayerX = 10000;
    g.player.PlayerY = 20000;
    const RadarMark m = RadarPoint(MakeRadarView(g), 10000 + c.dx, 20000 + c.dy);
    EXPECT_EQ(m.at.x, c.px) << +c.mode << " " << c.range << " " << c.dx << "," << c.dy;
    EXPECT_EQ(m.at.y, c.py) << +c.mode << " " << c.range << " " << c.dx << "," << c.dy;
    EXPECT_EQ(m.visible, c.visible) << +c.mode << " " << c.range << " " << c.dx << "," << c.dy;
  }
}

TEST(HudRadar, FarPointsDoNotWrapIntoView) {
  HudGame h;
  h.g().instruments.RadarRange = 1;
  const RadarMark m = RadarPoint(MakeRadarView(h.g()), 3.0e9f, 3.0e9f);
  EXPECT_FALSE(m.visible);
}

TEST(HudRadar, MarkUnitGrowsAsTheRadarZoomsIn) {
  HudGame h;
  h.g().instruments.RadarMode = 2;
  EXPECT_EQ(MakeRadarView(h.g()).MarkUnit(), 90);
  h.g().instruments.RadarMode = 1;
  h.g().instruments.RadarRange = 10;
  EXPECT_EQ(MakeRadarView(h.g()).MarkUnit(), 130);
}

SVehicle* Add(Game& g, uint8_t cls, uint8_t graphic, float dx, float dy, float heading = 0, uint16_t flags = 0) {
  TVehicle v;
  v.Class = cls;
  v.Graphic = graphic;
  v.X = g.player.PlayerX + dx;
  v.Y = g.player.PlayerY + dy;
  v.Heading = heading;
  v.Flags = flags;
  return AddEntity(g.world, v);
}

std::vector<DrawCall> Lines(const HudGame& h, Color c) {
  std::vector<DrawCall> out;
  for (const DrawCall& l : h.Calls(DrawOp::kDrawLine))
    if (l.color == c) out.push_back(l);
  return out;
}

// Mode 1 at range 20: u = 120, diamond 6, square 12 wide, stroke 7.
TEST(HudRadar, EntityMarksByClass) {
  HudGame h;
  Game& g = h.g();
  g.player.PlayerX = 5000;
  g.player.PlayerY = 5000;
  g.player.PlayerHeading = 90;
  Add(g, 2, 10, 400, 0, 180, entity_flag::kRadarBright);  // flying, bright: (122, 498), nose south
  Add(g, 1, 10, -400, 0, 0);                               // ground: square at (82, 498)
  Add(g, 0, 156, 0, -400);                                 // static 156: cross at (102, 478), no stroke
  Add(g, 3, 10, 0, 400, 0)->TurretAngle = 90;             // turret: square, gun east from (102, 518)
  Add(g, 1, 81, 0, 800);                                   // graphic 81: no stroke
  Add(g, 1, 10, 200, 200, 0, entity_flag::kRadarHidden);   // not on the radar
  Add(g, 1, 10, 3000, 0);                                  // off the face
  DrawRadar(g);

  const auto squares = h.Calls(DrawOp::kFrameRect);
  ASSERT_EQ(squares.size(), 3u);
  EXPECT_EQ(squares[0].x, 76);
  EXPECT_EQ(squares[0].y, 492);
  EXPECT_EQ(squares[0].x2, 12);
  EXPECT_EQ(squares[0].color, 0x8000u);
  EXPECT_EQ(squares[1].y, 512);
  EXPECT_EQ(squares[2].y, 532);

  const auto bright = Lines(h, 0xBB00);
  // The flying entity's diamond and stroke, then the helicopter's diamond and stroke.
  ASSERT_EQ(bright.size(), 10u);
  EXPECT_EQ(bright[0].x, 116);
  EXPECT_EQ(bright[0].y, 498);
  EXPECT_EQ(bright[0].x2, 122);
  EXPECT_EQ(bright[0].y2, 492);
  EXPECT_EQ(bright[4].x, 122);  // stroke south
  EXPECT_EQ(bright[4].y2, 505);
  EXPECT_EQ(bright[4].x2, 122);
  EXPECT_EQ(bright[5].x, 96);  // the helicopter at the centre
  EXPECT_EQ(bright[5].y, 498);
  EXPECT_EQ(bright[9].x2, 109);  // its stroke points east
  EXPECT_EQ(bright[9].y2, 498);

  const auto dim = Lines(h, 0x8000);
  // Sweep, the ground entity's stroke, the cross, the turret's gun stroke.
  ASSERT_EQ(dim.size(), 5u);
  EXPECT_EQ(dim[1].x, 82);  // ground entity heading north
  EXPECT_EQ(dim[1].y2, 491);
  EXPECT_EQ(dim[2].x, 101);  // cross, half-size u div 100 = 1
  EXPECT_EQ(dim[2].y, 477);
  EXPECT_EQ(dim[2].x2, 103);
  EXPECT_EQ(dim[4].x, 102);  // gun east
  EXPECT_EQ(dim[4].y, 518);
  EXPECT_EQ(dim[4].x2, 109);
  EXPECT_EQ(dim[4].y2, 518);
}

TEST(HudRadar, EntityOnTheHelicopterIsDrawnUnderItsMark) {
  HudGame h;
  Game& g = h.g();
  Add(g, 2, 10, 0, 0, 0);
  DrawRadar(g);
  const auto bright = h.Calls(DrawOp::kDrawLine);
  // Sweep, the entity's diamond and stroke, then the helicopter's over them at the same place.
  ASSERT_EQ(bright.size(), 11u);
  EXPECT_EQ(bright[1].x, bright[6].x);
  EXPECT_EQ(bright[1].y, bright[6].y);
  EXPECT_EQ(bright[6].color, 0xBB00u);
}

TEST(HudRadar, CheckpointsAndProjectiles) {
  HudGame h;
  Game& g = h.g();
  g.player.PlayerX = 1000;
  g.player.PlayerY = 1000;
  AddMissionCheckpoint(g.world, 1400, 1000, 50, kCheckpointCurrent);         // plus at (122, 498), bright
  AddMissionCheckpoint(g.world, 600, 1000, 50, 0);                           // plus at (82, 498), dim
  AddMissionCheckpoint(g.world, 1000, 600, 50, kCheckpointRadarOnlyCurrent);  // hidden until current
  Projectile shot;
  shot.X = 1000;
  shot.Y = 1200;
  AppendProjectile(g.world, shot);
  shot.ShotFlags = 0x08;  // never on the radar
  AppendProjectile(g.world, shot);
  DrawRadar(g);

  const auto bright = Lines(h, 0xBB00);
  ASSERT_GE(bright.size(), 2u);
  EXPECT_EQ(bright[0].x, 118);  // s = 120 div 25 = 4
  EXPECT_EQ(bright[0].x2, 126);
  EXPECT_EQ(bright[1].y, 494);
  const auto dim = Lines(h, 0x8000);
  ASSERT_EQ(dim.size(), 3u);  // the sweep and one plus
  EXPECT_EQ(dim[1].x, 78);
  const auto points = h.Calls(DrawOp::kDrawPoints);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].color, 0xA000u);
}

TEST(HudRadar, FaceAndRimOfTheMode) {
  HudGame h;
  Game& g = h.g();
  g.gfx.ui.radarRim2.patternHeight = 210;
  g.instruments.RadarMode = 2;
  DrawRadar(g);
  const auto images = h.Calls(DrawOp::kDrawImageScaled);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].image, &g.gfx.ui.radar2);
  EXPECT_EQ(images[0].y, 396);
  EXPECT_EQ(images[1].image, &g.gfx.ui.radarRim2);
  EXPECT_EQ(images[1].y, 390);
  EXPECT_EQ(images[1].blend, blend::kAlpha);
  // Two scanning lines across the square face.
  const auto dim = Lines(h, 0x8000);
  ASSERT_EQ(dim.size(), 2u);
  EXPECT_EQ(dim[0].x, dim[0].x2);
  EXPECT_EQ(dim[0].y, 396);
  EXPECT_EQ(dim[0].y2, 600);
  EXPECT_EQ(dim[1].x, 0);
  EXPECT_EQ(dim[1].x2, 203);
  EXPECT_EQ(g.instruments.RadarRange, 20);  // the wider range is for drawing only
}

TEST(HudRadar, ScriptedMomentsBlankTheContents) {
  struct Case {
    uint8_t mission;
    bool flag;
    uint32_t time;
    uint8_t outcome;
    uint8_t precipitation;
    bool shown;
  };
  const Case cases[] = {
      {8, false, 0, 0, 0, true},     {8, true, 0, 0, 0, false},      {17, false, 74000, 0, 0, false},
      {17, false, 75000, 0, 0, true}, {17, false, 76000, 0, 0, false}, {13, false, 0, 2, 0, false},
      {13, false, 0, 1, 0, true},    {26, false, 0, 0, 16, true},    {26, false, 0, 0, 17, false},
  };
  for (const Case& c : cases) {
    HudGame h;
    Game& g = h.g();
    g.mission.MissionNumber = c.mission;
    g.mission.ScriptFlag = c.flag;
    g.mission.MissionTime = c.time;
    g.mission.MissionOutcome = c.outcome;
    g.weather.PrecipitationInterval = c.precipitation;
    EXPECT_EQ(RadarContentsShown(g), c.shown) << +c.mission;
  }
  HudGame h;
  h.g().mission.MissionNumber = 13;
  h.g().mission.MissionOutcome = 2;
  TVehicle boss;
  boss.Id = 1001;
  AddEntity(h.g().world, boss);
  EXPECT_TRUE(RadarContentsShown(h.g()));
}

// Zoom keys, toggles and their repeat guard.
struct HudKeys : ::testing::Test {
  HudGame h;
  Game& g = h.g();
  void Press(int code, bool down = true) { g.shell.Input.keys[static_cast<size_t>(code)] = down; }
  void Frame(uint32_t ms = 20) {
    h.clock.Advance(ms);
    g.shell.FrameTick = h.clock.Tick();
    g.shell.FrameFactor = static_cast<float>(ms) / 20.0f;
    InstrumentKeys(g);
  }
};

TEST_F(HudKeys, ZoomStepsAndStops) {
  Press(g.controls.KeyRadarZoom);
  std::vector<int> ranges;
  for (int i = 0; i < 7; ++i) {
    Frame();
    ranges.push_back(g.instruments.RadarRange);
  }
  EXPECT_EQ(ranges, (std::vector<int>{17, 15, 13, 11, 10, 10, 10}));
  Press(g.controls.KeyRadarZoom, false);

  Press(g.controls.KeyRadarUnzoom);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_GE(g.instruments.RadarRange, 50);
  EXPECT_LT(g.instruments.RadarRange, 60);  // stops at the first step past 50

  // A huge frame cannot push the range below 1 or wrap it.
  Press(g.controls.KeyRadarUnzoom, false);
  Press(g.controls.KeyRadarZoom);
  Frame(400);
  EXPECT_EQ(g.instruments.RadarRange, 1);
}

TEST_F(HudKeys, RadarModeKeyAcceptsOnePressPer200Ms) {
  Press(kKeyRadarMode);
  Frame();
  EXPECT_EQ(g.instruments.RadarMode, 2);
  Frame(100);
  Frame(100);  // 200 ms: not yet more than 200
  EXPECT_EQ(g.instruments.RadarMode, 2);
  Frame(1);
  EXPECT_EQ(g.instruments.RadarMode, 1);
  EXPECT_EQ(g.audio.PlayLog, (std::vector<std::string>{"Klik1", "Klik1"}));

  // Joystick button 3 counts only with the joystick switched on.
  Press(kKeyRadarMode, false);
  g.shell.Input.joystickPresent = true;
  g.shell.Input.joyButtons[kJoyButtonRadarMode] = true;
  Frame(300);
  EXPECT_EQ(g.instruments.RadarMode, 1);
  g.controls.JoystickEnabled = 1;
  Frame(300);
  EXPECT_EQ(g.instruments.RadarMode, 2);
}

TEST_F(HudKeys, LightsAndNightVisionShareOneRepeatGuard) {
  EXPECT_TRUE(g.instruments.LightsOn);
  Press(kKeyLights);
  Press(kKeyNightVision);
  Frame(300);
  EXPECT_FALSE(g.instruments.LightsOn);
  EXPECT_FALSE(g.instruments.NightVision);  // the searchlight took this press
  Press(kKeyLights, false);
  Frame(300);
  EXPECT_TRUE(g.instruments.NightVision);
}

TEST_F(HudKeys, DeadKeys) {
  struct Case {
    const char* why;
    uint32_t flags;
    bool paused;
    bool zoomWorks;
  };
  const Case cases[] = {
      {"destroyed", pf::kDestroyed, false, false},
      {"electronics out", pf::kInstrumentsOff, false, false},
      {"paused", 0, true, true},  // zoom still moves (by a zero frame factor in a real pause)
  };
  for (const Case& c : cases) {
    g.instruments = InstrumentState{};
    g.player.PlayerFlags = c.flags;
    g.shell.Paused = c.paused;
    Press(kKeyLights);
    Press(kKeyRadarMode);
    Press(g.controls.KeyRadarZoom);
    Frame(300);
    EXPECT_TRUE(g.instruments.LightsOn) << c.why;
    EXPECT_EQ(g.instruments.RadarMode, 1) << c.why;
    EXPECT_EQ(g.instruments.RadarRange != 20, c.zoomWorks) << c.why;
  }
}

}  // namespace
}  // namespace orbane
