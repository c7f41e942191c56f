// The storm's pieces on a small world: the sky flash that grows white and ends by chance, the
// jagged bolt and where it strikes, and the contact with a live source that jams the controls and
// burns the helicopter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "missions/Electric.h"
#include "missions/MissionTables.h"
#include "world/PlayerTestWorld.h"
#include "world/Weather.h"

namespace orbane {
namespace {

namespace pf = player_flag;
using testing::PlayerWorld;

// Exercises the sky flash, lightning, bolt and electric-contact rules on a PlayerWorld whose
// DrawRecorder keeps every draw call, so results are read from the recorded fills and lines and
// from the weather and player state. Count and LastFill scan that recording. Live puts the
// helicopter next to one block, and the contact tests call ElectricContactWith or
// ElectricContactRule directly. Each case builds a fresh world, and tests that check drawing clear
// the recorder first so only the call under test is counted.
int Count(const DrawRecorder& r, DrawOp op) {
  int n = 0;
  for (const DrawCall& c : r.calls) n += c.op == op ? 1 : 0;
  return n;
}

// Returns the most recent fill rectangle, or null when none was recorded, so the assertions read
// the last overlay of the frame.
const DrawCall* LastFill(const DrawRecorder& r) {
  const DrawCall* last = nullptr;
  for (const DrawCall& c : r.calls)
    if (c.op == DrawOp::kFillRect) last = &c;
  return last;
}

// The colour is half the elapsed milliseconds e times 0x020101: e = 100 gives 50 steps and e = 254
// gives 127. From 256 on the fill is 0xFFFFFF. Every fill is additive and reaches x2 800.
TEST(SkyFlash, GrowsWhiteAddingToTheSceneAndEndsByChanceLaterAtNight) {
  const struct {
    uint32_t e;
    Color fill;
  } colours[] = {{0, 0}, {1, 0}, {100, 50 * 0x020101u}, {254, 127 * 0x020101u}, {256, 0xFFFFFF}, {90000, 0xFFFFFF}};
  for (const auto& c : colours) {
    PlayerWorld w;
    w.g().weather.Darkness = 32;  // 256 ms at least: none of these ends before it is drawn
    StartSkyFlash(w.g());
    w.g().shell.FrameTick += c.e;
    w.recorder.calls.clear();
    SkyFlash(w.g());
    const DrawCall* fill = LastFill(w.recorder);
    ASSERT_NE(fill, nullptr) << c.e;
    EXPECT_EQ(fill->color, c.fill) << c.e;
    EXPECT_EQ(fill->blend, blend::kAdd);
    EXPECT_EQ(fill->x2, 800);
  }

  // By day it may end from the first frame and surely ends past 99 ms; at Darkness 30 not before 240.
  for (const float darkness : {0.0f, 30.0f}) {
    PlayerWorld w;
    w.g().weather.Darkness = darkness;
    StartSkyFlash(w.g());
    const uint32_t start = w.g().shell.FrameTick;
    uint32_t ended = 0;
    // Steps in 10 ms frames, at most 100 of them, and records how long after the start FlashTick
    // read zero. A flash that never ends leaves ended at 0, which fails the first check below.
    for (int i = 0; i < 100 && ended == 0; ++i) {
      w.g().shell.FrameTick += 10;
      SkyFlash(w.g());
      if (w.g().weather.FlashTick == 0) ended = w.g().shell.FrameTick - start;
    }
    EXPECT_GT(ended, 8 * darkness) << darkness;
    EXPECT_LE(ended, 8 * darkness + 100) << darkness;
  }
}

// While StartSkyFlash's FlashTick is set, WeatherPass neither starts a strike nor ends the flash.
// A strike is counted in FlashCount only once FlashTick is back at zero.
TEST(SkyFlash, TheLightningBlinkLeavesAMissionFlashAloneAndStillEndsItsOwn) {
  PlayerWorld w;
  WeatherState& weather = w.g().weather;
  weather.Darkness = 30;
  weather.WeatherFlags = kWeatherThunder;
  weather.LightningChance = 0;  // a strike in every frame it may
  StartSkyFlash(w.g());
  const uint32_t start = weather.FlashTick;
  w.g().shell.FrameTick += 120;
  WeatherPass(w.g());
  EXPECT_EQ(weather.FlashTick, start) << "no strike over the sky flash, and no 50 ms end";
  EXPECT_EQ(weather.FlashCount, 0);

  weather.FlashTick = 0;
  WeatherPass(w.g());
  EXPECT_EQ(weather.FlashCount, 1) << "the storm strikes again once the sky is dark";
  // 51 ms after the strike, with LightningChance raised and a fixed seed, the next pass ends the
  // strike's blink: FlashTick and FlashCount both go back to zero.
  w.g().shell.FrameTick += 51;
  weather.LightningChance = 200;
  w.g().random.Seed(3);
  WeatherPass(w.g());
  EXPECT_EQ(weather.FlashTick, 0u);
  EXPECT_EQ(weather.FlashCount, 0);
}

// Dense bolts draw 8 × 2^depth lines, so depth 2 gives 32 and depth 4 gives 128. Sparse drawing
// may leave any of them out, hence the range 0 to 128.
TEST(Bolt, SplitsPerLevelDrawsEachFinestPieceFourTimesAndRecordsOneFork) {
  const struct {
    int depth;
    bool sparse;
    int minLines, maxLines;
  } cases[] = {{0, false, 8, 8}, {2, false, 32, 32}, {4, false, 128, 128}, {4, true, 0, 128}};
  for (const auto& c : cases) {
    PlayerWorld w;
    w.recorder.calls.clear();
    w.g().weather.BoltForks.clear();
    DrawBolt(w.g(), {100, 100}, {500, 400}, c.sparse, true, blend::kAddAlpha, 0x55840000, c.depth);
    const int lines = Count(w.recorder, DrawOp::kDrawLine);
    EXPECT_GE(lines, c.minLines) << c.depth;
    EXPECT_LE(lines, c.maxLines) << c.depth;
    ASSERT_EQ(w.g().weather.BoltForks.size(), 1u) << "only the first split is a fork";
    const Point fork = w.g().weather.BoltForks[0];
    // The midpoint (300, 250) moved by at most an eighth of the length (500) on each axis.
    EXPECT_LE(std::abs(fork.x - 300), 63);
    EXPECT_LE(std::abs(fork.y - 250), 63);
    if (!c.sparse) {
      // In dense mode the first line starts at the bolt's start point and carries the blend that
      // was passed in.
      const DrawCall& first = *std::find_if(w.recorder.calls.begin(), w.recorder.calls.end(),
                                            [](const DrawCall& d) { return d.op == DrawOp::kDrawLine; });
      EXPECT_EQ(first.x, 100);
      EXPECT_EQ(first.y, 100);
      EXPECT_EQ(first.blend, blend::kAddAlpha);
    }
  }
}

// The camera sits 400 left of and 300 above the helicopter, which puts it at screen (400, 300).
// With no forks, each of 50 targets falls within a pixel or two of that point.
TEST(Bolt, StrikesTheHelicopterUnlessAForkIsNearerTheSource) {
  PlayerWorld w;
  w.Hover(3000, 3000);
  w.g().camera.CamX = 3000 - 400;
  w.g().camera.CamY = 3000 - 300;
  w.g().weather.BoltForks.clear();
  for (int i = 0; i < 50; ++i) {
    const Point t = BoltTarget(w.g(), {0, 0});
    EXPECT_GE(t.x, 398);
    EXPECT_LE(t.x, 401);
    EXPECT_GE(t.y, 298);
    EXPECT_LE(t.y, 301);
  }
  // Seen from (0, 0), (200, 150) is 250 away, (250, 100) about 269, (700, 500) about 860, and the
  // helicopter 500, so the nearest fork wins.
  w.g().weather.BoltForks = {{700, 500}, {200, 150}, {250, 100}};
  const Point t = BoltTarget(w.g(), {0, 0});
  EXPECT_EQ(t.x, 200);
  EXPECT_EQ(t.y, 150);
  // From (410, 310) the helicopter is about 14 away and the nearest fork about 262, so the strike
  // goes to the helicopter.
  const Point far = BoltTarget(w.g(), {410, 310});
  EXPECT_LE(std::abs(far.x - 400), 2) << "the helicopter is nearer this source than any fork";
}

// Hovers the helicopter at (3000, 3000) with 100 of 100 hit points and places one block distance
// units east of it, with the given flags and graphic. The default graphic makes the block a live
// source.
struct Live : PlayerWorld {
  SVehicle* source = nullptr;
  Live(float distance, uint16_t flags = 0, uint8_t graphic = kElectricSourceGraphic) {
    Hover(3000, 3000, 300);
    p().MaxHitPoints = p().HitPoints = 100;
    source = AddBlock(87, 3000 + distance, 3000, 0, 40, 4, 20, flags);
    source->Graphic = graphic;
  }
};

// Contact starts only strictly under 300 units, and once ElectricContact is set it holds strictly
// under 450. A wreck or any other graphic never counts. Each contact draws bolt lines and records
// exactly one fork; no contact draws nothing.
TEST(ElectricContact, ReachesThreeHundredAndHoldsToFourHundredAndFifty) {
  const struct {
    const char* what;
    float distance;
    bool holding;
    uint16_t flags;
    uint8_t graphic;
    bool contact;
  } cases[] = {
      {"just inside", 299.4f, false, 0, 87, true},
      {"at the reach", 300, false, 0, 87, false},
      {"held further", 449, true, 0, 87, true},
      {"held at the end", 450, true, 0, 87, false},
      {"a wreck is dead", 100, false, entity_flag::kWreck, 87, false},
      {"not a source", 100, false, 0, 86, false},
  };
  for (const auto& c : cases) {
    Live w(c.distance, c.flags, c.graphic);
    w.p().ElectricContact = c.holding;
    w.recorder.calls.clear();
    EXPECT_EQ(ElectricContactWith(w.g(), *w.source), c.contact) << c.what;
    EXPECT_EQ(Count(w.recorder, DrawOp::kDrawLine) > 0, c.contact) << c.what;
    EXPECT_EQ(w.g().weather.BoltForks.size(), c.contact ? 1u : 0u) << c.what;
  }
}

// The first contact returns false because the damage level is kept. It plays the crackle once,
// turns the instruments off and at once sets at least one disturbance bit from the table.
TEST(ElectricContact, JamsTheControlsBurnsTheHelicopterAndLetsGo) {
  Live w(100);
  PlayerState& p = w.p();
  w.g().shell.FrameTick = 50000;
  EXPECT_FALSE(ElectricContactRule(w.g(), kPowerCutDisturbances));
  EXPECT_TRUE(p.ElectricContact);
  EXPECT_EQ(w.SoundEvents(SoundEventKind::Play, "Elektr"), 1);
  EXPECT_NE(p.PlayerFlags & pf::kInstrumentsOff, 0u);
  uint32_t jam = 0;
  // Collects every bit the table can set, so the checks do not depend on which disturbance was
  // picked.
  for (const Disturbance& d : kPowerCutDisturbances) jam |= 1u << d.bit;
  EXPECT_NE(p.PlayerFlags & jam, 0u) << "the first contact disturbs at once";
  EXPECT_EQ(p.HitPoints, 99) << "round(1 x 1 / 1.4)";
  const uint32_t mark = w.g().mission.DisturbanceTick;
  EXPECT_GT(mark, 50000u - 500);

  // No second disturbance within the second; the burn goes on, with every source and the frame.
  w.AddBlock(88, 3000, 3100, 0, 40, 4, 20)->Graphic = kElectricSourceGraphic;
  // The jam bits are cleared by hand, so any bit set again 400 ms later would show a second
  // disturbance.
  p.PlayerFlags &= ~jam;
  w.g().shell.FrameTick += 400;
  w.g().shell.FrameFactor = 2;
  // Damage is the number of sources in reach times FrameFactor over 1.4, rounded: 2 × 2 / 1.4 ≈
  // 2.86 becomes 3, which takes 99 down to 96.
  ElectricContactRule(w.g(), kPowerCutDisturbances);
  EXPECT_EQ(p.PlayerFlags & jam, 0u);
  EXPECT_EQ(p.HitPoints, 96) << "round(2 sources x 2 / 1.4)";
  EXPECT_EQ(w.SoundEvents(SoundEventKind::Play, "Elektr"), 1) << "the crackle goes on";

  // Out of reach: the crackle ends and the jammed controls come free, the crash flags stay.
  p.PlayerFlags |= pf::kForcedClimb | pf::kClimbDisabled | pf::kFuelLeak;
  p.PlayerX = 1500;
  // At X 1500 both sources are out of reach. Afterwards PlayerFlags equals kFuelLeak exactly, so
  // forced climb, climb-disabled, instruments-off and the jam bits are all cleared, and Elektr2
  // plays once.
  ElectricContactRule(w.g(), kPowerCutDisturbances);
  EXPECT_FALSE(p.ElectricContact);
  EXPECT_EQ(w.SoundEvents(SoundEventKind::Stop, "Elektr"), 1);
  EXPECT_EQ(w.SoundEvents(SoundEventKind::Play, "Elektr2"), 1);
  EXPECT_EQ(p.PlayerFlags, pf::kFuelLeak);
}

// With 1 hit point and FrameFactor 3 the burn takes the level. The rule returns true once and
// counts one Hit, then returns false on the next call.
TEST(ElectricContact, ReportsTheDamageLevelItCostsAndSparesAFallingHelicopterLowDown) {
  Live w(100);
  w.p().HitPoints = 1;
  w.g().shell.FrameFactor = 3;  // round(3 / 1.4) = 2 points: the level is gone
  EXPECT_TRUE(ElectricContactRule(w.g(), kVolcanoDisturbances));
  EXPECT_EQ(w.p().Hits, 1);
  EXPECT_FALSE(ElectricContactRule(w.g(), kVolcanoDisturbances));

  // A crashing helicopter makes no contact below altitude 768: at 767 the rule does nothing, and
  // at 768 contact is made again.
  Live falling(100);
  falling.p().PlayerFlags |= pf::kCrashing;
  falling.p().PlayerAltitude = 767;
  EXPECT_FALSE(ElectricContactRule(falling.g(), kVolcanoDisturbances));
  EXPECT_FALSE(falling.p().ElectricContact) << "too low to matter any more";
  falling.p().PlayerAltitude = 768;
  ElectricContactRule(falling.g(), kVolcanoDisturbances);
  EXPECT_TRUE(falling.p().ElectricContact);
}

}  // namespace
}  // namespace orbane
