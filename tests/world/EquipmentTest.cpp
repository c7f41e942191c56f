/*
 * Tests the player's equipment step. It covers primary and secondary gunfire against the reload
 * interval, ammo running out, and the flags that block or force fire. It also covers the special
 * kinds: pivots with their cable, bombs that can jam, beacons that extend an escort's route, slow
 * motion and autorotation. The fixture hovers the helicopter at (2000, 2000), height 240, with
 * unlimited machine guns on both mounts. EquipmentFrame advances FrameTick and the world clock
 * together before one PlayerEquipmentStep; tests needing the full frame use PlayerWorld::Step.
 * Results are read from the sound event log, the message log and the world's pivot list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/Text.h"
#include "world/Equipment.h"
#include "world/PlayerTestWorld.h"

namespace orbane::testing {
namespace {

namespace pf = player_flag;

// Wave names exactly as the sound log records them for the gun and the heavy gun shots.
constexpr char kGunWave[] = "Gun_1_-_Musi_zustat_na_pozici_20";
constexpr char kHeavyGunWave[] = "Gun_3_-_Musi_zustat_na_pozici_22";

// The pivot list can hold null entries, so only non-null records are counted.
size_t PivotCount(const Game& g) {
  size_t n = 0;
  for (const PivotRecord* v : g.world.pivotList) n += v != nullptr;
  return n;
}

class EquipmentTest : public ::testing::Test {
 protected:
  PlayerWorld w;
  Game& g = w.g();
  PlayerState& p = w.p();

  void SetUp() override {
    w.Hover(2000, 2000, 240);
    p.PrimaryWeapon = MachineGun(-1, 0);
    p.SecondaryWeapon = MachineGun(-1, 0);
  }

  int Plays(const std::string& name) const { return w.SoundEvents(SoundEventKind::Play, name); }
  // The value of the last setting of kind made on the named item, or -1 if none.
  int32_t LastSetting(SoundEventKind kind, const std::string& name) const {
    int32_t v = -1;
    for (const SoundEvent& e : w.sound.Log())
      if (e.kind == kind && e.name == name) v = e.value;
    return v;
  }
  // Each log line starts with a one-character kind, so the text is compared from the second
  // character on, in the game's current language.
  int LogCount(const std::string& bilingual) const {
    const std::string text = PickText(bilingual, g.settings.Language);
    int n = 0;
    for (const std::string& line : g.text.MessageLog)
      if (line.substr(1) == text) ++n;
    return n;
  }
  // Ready for a special action: the interval since the last one has passed.
  void SpecialReady() { p.LastSpecialTick = g.shell.FrameTick - 1000; }
  // FrameTick and the world clock move by the same amount, so sound and equipment timing agree.
  void EquipmentFrame(uint32_t ms = 20) {
    g.shell.FrameTick += ms;
    w.clock.Advance(ms);
    PlayerEquipmentStep(g);
  }
};

TEST_F(EquipmentTest, PrimaryFireKeepsToTheReloadTimeAndAlternatesSides) {
  struct Case {
    uint8_t gameSpeed;
    float timeScale;
    uint32_t frameMs;
    int frames;
    int shots;
  };
  const Case cases[] = {
      {3, 1.0f, 20, 10, 5},  // every 40 ms
      {3, 1.0f, 60, 4, 4},   // frames longer than the reload: one shot a frame
      {3, 0.5f, 20, 10, 2},  // slow motion lengthens the interval in real time: 80 ms
      {1, 1.0f, 20, 10, 1},  // the slowest game speed: 160 ms
  };
  for (const Case& c : cases) {
    PlayerWorld fresh;
    fresh.Hover(2000, 2000, 240);
    Game& game = fresh.g();
    PlayerState& pl = fresh.p();
    pl.PrimaryWeapon = MachineGun(-1, 0);
    game.settings.GameSpeed = c.gameSpeed;
    fresh.Hold(game.controls.KeyFirePrimary);
    std::vector<int> sides;
    for (int i = 0; i < c.frames; ++i) {
      const int before = fresh.SoundEvents(SoundEventKind::Play, kGunWave);
      game.shell.TimeScale = c.timeScale;
      fresh.Step(1, c.frameMs);
      if (fresh.SoundEvents(SoundEventKind::Play, kGunWave) > before) sides.push_back(pl.GunSide);
    }
    ASSERT_EQ(static_cast<int>(sides.size()), c.shots) << c.frameMs << " ms, speed " << int(c.gameSpeed);
    // Shots alternate sides starting at side 1: 1, 0, 1, 0 and so on.
    for (size_t i = 0; i < sides.size(); ++i) EXPECT_EQ(sides[i], i % 2 == 0 ? 1 : 0) << "shot " << i;
    // Ammo -1 is unlimited and is never counted down.
    EXPECT_EQ(pl.PrimaryWeapon.Ammo, -1);
  }
}

TEST_F(EquipmentTest, LastRoundReportsOnceAndTheBurstEndsNextFrame) {
  for (uint8_t language : {1, 2}) {
    PlayerWorld fresh;
    fresh.Hover(2000, 2000, 240);
    Game& game = fresh.g();
    game.settings.Language = language;
    fresh.p().PrimaryWeapon = MachineGun(1, 0);
    fresh.Hold(game.controls.KeyFirePrimary);
    fresh.Step(3, 20);  // the first frame is inside the reload time of the spawn
    EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, kGunWave), 1);
    EXPECT_EQ(fresh.p().PrimaryWeapon.Ammo, 0);
    EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, "OutOfCannonAmmo"), 1);
    // The last round plays the out-of-ammo and burst-end sounds and stops firing in the same
    // frame.
    EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, "KonecStrelby"), 1);
    EXPECT_FALSE(fresh.p().GunFiring);
    // Five more frames with the key held fire nothing and repeat neither sound.
    fresh.Step(5, 20);
    EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, kGunWave), 1);
    EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, "KonecStrelby"), 1);
    const std::string expected = PickText("Out of ammo|Došly náboje", language);
    ASSERT_EQ(game.text.MessageLog.size(), 1u);
    // The single message has kind 5 in front of the text in the chosen language.
    EXPECT_EQ(game.text.MessageLog.back(), "5" + expected);
  }
}

TEST_F(EquipmentTest, BurstEndSoundOnlyForLimitedAmmo) {
  struct Case {
    int32_t ammo;
    uint8_t mission;
    int endSounds;
    int32_t volume;
  };
  // Unlimited ammo plays no burst-end sound. Limited ammo plays it once, and its volume is set to
  // 0, or to -2000 in mission 33. A volume of -1 means no volume event was logged.
  const Case cases[] = {{-1, 1, 0, -1}, {50, 1, 1, 0}, {50, 33, 1, -2000}};
  for (const Case& c : cases) {
    PlayerWorld fresh;
    fresh.Hover(2000, 2000, 240);
    fresh.g().mission.MissionNumber = c.mission;
    fresh.p().PrimaryWeapon = MachineGun(c.ammo, 0);
    fresh.Hold(fresh.g().controls.KeyFirePrimary);
    fresh.Step(6, 20);
    fresh.ReleaseAll();
    fresh.Step(3, 20);
    EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, "KonecStrelby"), c.endSounds) << c.ammo;
    int32_t volume = -1;
    for (const SoundEvent& e : fresh.sound.Log())
      if (e.kind == SoundEventKind::Volume && e.name == "KonecStrelby") volume = e.value;
    EXPECT_EQ(volume, c.volume);
  }
}

TEST_F(EquipmentTest, NothingFiresWhileBlocked) {
  struct Case {
    const char* what;
    uint32_t flags;
    bool paused;
    bool secondary;
  };
  const Case cases[] = {
      {"primary disabled", pf::kPrimaryDisabled, false, false},
      {"secondary disabled", pf::kSecondaryDisabled, false, true},
      {"destroyed", pf::kDestroyed, false, false},
      {"destroyed, secondary", pf::kDestroyed, false, true},
      {"paused", 0, true, false},
  };
  for (const Case& c : cases) {
    p.PlayerFlags = c.flags;
    g.shell.Paused = c.paused;
    p.PrimaryWeapon = MachineGun(5, 0);
    p.SecondaryWeapon = MachineGun(5, 0);
    w.ReleaseAll();
    w.Hold(c.secondary ? g.controls.KeyFireSecondary : g.controls.KeyFirePrimary);
    // Five 50 ms frames give 250 ms, well past the 40 ms reload at normal speed, so unblocked
    // weapons would have fired.
    for (int i = 0; i < 5; ++i) EquipmentFrame(50);
    EXPECT_EQ(p.PrimaryWeapon.Ammo, 5) << c.what;
    EXPECT_EQ(p.SecondaryWeapon.Ammo, 5) << c.what;
  }
  // The whole table, run on one fixture, must produce no gun shot.
  EXPECT_EQ(Plays(kGunWave), 0);
}

TEST_F(EquipmentTest, ForcedFireBitsShootWithoutKeys) {
  p.PrimaryWeapon = MachineGun(10, 0);
  p.SecondaryWeapon = MachineGun(10, 0);
  // The forced bits fire both mounts with no key held.
  p.PlayerFlags = pf::kForcedPrimary | pf::kForcedSecondary;
  EquipmentFrame(50);
  EXPECT_EQ(p.PrimaryWeapon.Ammo, 9);
  EXPECT_EQ(p.SecondaryWeapon.Ammo, 9);
}

TEST_F(EquipmentTest, JoystickButtonsFireOnlyWhenTheJoystickIsSwitchedOn) {
  InputState& in = g.shell.Input;
  in.joystickPresent = true;
  in.joyButtons[0] = in.joyButtons[1] = true;
  p.PrimaryWeapon = MachineGun(10, 0);
  p.SecondaryWeapon = MachineGun(10, 0);
  // The buttons are pressed but JoystickEnabled is still off, so nothing fires until it is set.
  EquipmentFrame(50);
  EXPECT_EQ(p.PrimaryWeapon.Ammo, 10);
  g.controls.JoystickEnabled = 1;
  EquipmentFrame(50);
  EXPECT_EQ(p.PrimaryWeapon.Ammo, 9);
  EXPECT_EQ(p.SecondaryWeapon.Ammo, 9);
}

TEST_F(EquipmentTest, SecondaryShotSoundFollowsItsFlags) {
  struct Case {
    uint8_t flags;
    int gun, heavy;
  };
  // Flag 0x20 picks the gun wave, even together with 0x08. Flag 0x08 alone plays no shot wave, and
  // with neither flag the heavy gun wave plays.
  const Case cases[] = {{0, 0, 1}, {0x20, 1, 0}, {0x08, 0, 0}, {0x28, 1, 0}};
  for (const Case& c : cases) {
    PlayerWorld fresh;
    fresh.Hover(2000, 2000, 240);
    fresh.p().SecondaryWeapon = MachineGun(-1, c.flags);
    // LastSecondaryTick 0 puts the reload long past, so the first step shoots.
    fresh.p().LastSecondaryTick = 0;
    fresh.Hold(fresh.g().controls.KeyFireSecondary);
    PlayerEquipmentStep(fresh.g());
    EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, kGunWave), c.gun) << int(c.flags);
    EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, kHeavyGunWave), c.heavy) << int(c.flags);
    // The secondary weapon starts on the other side from the gun.
    EXPECT_EQ(fresh.p().SecondarySide, 0);
  }
}

TEST_F(EquipmentTest, SecondaryRunsOutOnce) {
  p.SecondaryWeapon = MachineGun(2, 0);
  w.Hold(g.controls.KeyFireSecondary);
  // Two rounds run out within six 50 ms frames; the message and sound must appear only once.
  for (int i = 0; i < 6; ++i) EquipmentFrame(50);
  EXPECT_EQ(p.SecondaryWeapon.Ammo, 0);
  EXPECT_EQ(LogCount("Out of ammo|Došlo střelivo"), 1);
  EXPECT_EQ(Plays("OutOfCannonAmmo"), 1);
  EXPECT_EQ(Plays(kHeavyGunWave), 2);
  EXPECT_EQ(Plays("KonecStrelby"), 0);  // the end of a burst belongs to the gun
}

TEST_F(EquipmentTest, BombsKeepTheSpecialIntervalAndRunOut) {
  p.SpecialKind = 3;
  p.SpecialCount = 2;
  w.Hold(g.controls.KeySpecial);
  SpecialReady();
  EquipmentFrame(20);
  EXPECT_EQ(p.SpecialCount, 1);
  EXPECT_EQ(Plays(kGunWave), 1);
  EquipmentFrame(200);  // 200 ms since the drop: too soon
  EXPECT_EQ(p.SpecialCount, 1);
  // 250 ms after the first drop the second bomb drops, so the special interval ends between 200
  // and 250 ms.
  EquipmentFrame(50);
  EXPECT_EQ(p.SpecialCount, 0);
  EXPECT_EQ(LogCount("Out of ammo|Došlo střelivo"), 1);
  EXPECT_EQ(Plays("OutOfCannonAmmo"), 1);
  EXPECT_EQ(Plays(kGunWave), 2);  // the last bomb still drops
  // With the count at 0, further frames drop nothing and repeat no message.
  for (int i = 0; i < 4; ++i) EquipmentFrame(300);
  EXPECT_EQ(Plays(kGunWave), 2);
  EXPECT_EQ(LogCount("Out of ammo|Došlo střelivo"), 1);
}

TEST_F(EquipmentTest, UnlimitedSpecialCountNeverChanges) {
  for (uint8_t kind : {1, 3}) {
    PlayerWorld fresh;
    fresh.Hover(2000, 2000, 240);
    PlayerState& pl = fresh.p();
    pl.SpecialKind = kind;
    pl.SpecialCount = 255;
    fresh.Hold(fresh.g().controls.KeySpecial);
    for (int i = 0; i < 8; ++i) {
      // Resetting LastSpecialTick each loop makes every step ready to use the special.
      pl.LastSpecialTick = 0;
      fresh.g().shell.FrameTick += 20;
      PlayerEquipmentStep(fresh.g());
    }
    EXPECT_EQ(pl.SpecialCount, 255);
    EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, "OutOfCannonAmmo"), 0);
    if (kind == 1) {
      // Pivots are the kind that leaves a countable trace: eight steps add eight pivots while the
      // count stays at 255.
      EXPECT_EQ(PivotCount(fresh.g()), 8u);
    }
  }
}

TEST_F(EquipmentTest, JammedBombDropsOnTheHelicopterTwoSecondsLater) {
  g.mission.MissionNumber = 26;
  p.SpecialKind = 3;
  p.SpecialCount = 255;
  w.Hold(g.controls.KeySpecial);
  int drops = 0;
  // A jam happens at random, so drops are tried until SlowMotionStart is set, up to 500 times.
  while (g.shell.SlowMotionStart == 0 && drops < 500) {
    SpecialReady();
    EquipmentFrame(20);
    ++drops;
  }
  ASSERT_NE(g.shell.SlowMotionStart, 0u) << "no jam in " << drops << " drops";
  EXPECT_EQ(LogCount("Bomb jammed|Bomba zaseknuta"), 1);
  EXPECT_EQ(Plays("OutOfCannonAmmo"), 1);
  const int wavesAtJam = Plays(kGunWave);
  const uint32_t jam = g.shell.SlowMotionStart;
  // Further bombs wait for the jammed one.
  while (g.shell.FrameTick + 100 - jam < 2001) {
    SpecialReady();
    EquipmentFrame(100);
  }
  EXPECT_EQ(Plays(kGunWave), wavesAtJam);
  EXPECT_NE(g.shell.SlowMotionStart, 0u);
  // The frame that reaches 2001 ms ends the jam's slow motion.
  EquipmentFrame(100);
  EXPECT_EQ(g.shell.SlowMotionStart, 0u);
}

TEST_F(EquipmentTest, SlowMotionStartsOnlyWhenAllowed) {
  struct Case {
    uint32_t flags;
    uint32_t running;  // SlowMotionStart before
    bool starts;
  };
  // Slow motion starts only when none is running and neither the disabled nor the out-of-fuel flag
  // is set. Starting moves ScriptStep from 0 to 1 and stores FrameTick in SlowMotionStart; a
  // running value of 500 is left unchanged.
  const Case cases[] = {
      {0, 0, true},    {pf::kForcedSpecial, 0, true}, {pf::kSpecialDisabled, 0, false}, {pf::kOutOfFuel, 0, false},
      {0, 500, false},
  };
  for (const Case& c : cases) {
    g.shell.SlowMotionStart = c.running;
    g.mission.ScriptStep = 0;
    p.PlayerFlags = c.flags;
    p.SpecialKind = 4;
    p.Autorotation = true;  // keeps the out-of-fuel case from engaging autorotation
    w.ReleaseAll();
    if (!(c.flags & pf::kForcedSpecial)) w.Hold(g.controls.KeySpecial);
    SpecialReady();
    EquipmentFrame(20);
    EXPECT_EQ(g.mission.ScriptStep, c.starts ? 1 : 0) << c.flags;
    EXPECT_EQ(g.shell.SlowMotionStart, c.starts ? g.shell.FrameTick : c.running);
  }
}

TEST_F(EquipmentTest, AutorotationNeedsTheRealSpecialInput) {
  struct Case {
    bool key;
    uint32_t flags;
    bool engages;
  };
  // Autorotation engages only when the special key is really held while out of fuel. The forced
  // bit does not count, and the disabled flag blocks it; when it engages, FrameTick is stored in
  // AutorotationTick.
  const Case cases[] = {
      {true, pf::kOutOfFuel, true},
      {false, pf::kOutOfFuel | pf::kForcedSpecial, false},
      {true, pf::kOutOfFuel | pf::kSpecialDisabled, false},
      {true, 0, false},
  };
  for (const Case& c : cases) {
    PlayerWorld fresh;
    fresh.Hover(2000, 2000, 240);
    PlayerState& pl = fresh.p();
    pl.PlayerFlags = c.flags;
    pl.LastSpecialTick = fresh.g().shell.FrameTick;  // the interval does not matter here
    if (c.key) fresh.Hold(fresh.g().controls.KeySpecial);
    PlayerEquipmentStep(fresh.g());
    EXPECT_EQ(pl.Autorotation, c.engages) << c.flags;
    EXPECT_EQ(pl.AutorotationTick, c.engages ? fresh.g().shell.FrameTick : 0u);
  }
}

TEST_F(EquipmentTest, PivotsLeaveTheHelicopterAndRunOut) {
  p.SpecialKind = 1;
  p.SpecialCount = 2;
  p.PlayerHeading = 90;
  w.Hold(g.controls.KeySpecial);
  SpecialReady();
  EquipmentFrame();
  ASSERT_EQ(PivotCount(g), 1u);
  const PivotRecord& v = *g.world.pivotList.Last();
  EXPECT_FLOAT_EQ(v.X, p.PlayerX);
  EXPECT_FLOAT_EQ(v.Y, p.PlayerY);
  EXPECT_FLOAT_EQ(v.Angle, 90);
  // The pivot leaves at the helicopter's position, heading and height, falling at 24 per unit of
  // FrameFactor.
  EXPECT_FLOAT_EQ(v.ClimbRate, -24);
  EXPECT_FLOAT_EQ(v.Height, 240);
  EXPECT_EQ(v.Landed, 0);
  EXPECT_EQ(Plays("NastreleniKoliku"), 1);
  SpecialReady();
  EquipmentFrame();
  EXPECT_EQ(PivotCount(g), 2u);
  // The second pivot empties the count, and the message appears at that point.
  EXPECT_EQ(LogCount("Out of pivots|Došly kolíky"), 1);
  SpecialReady();
  EquipmentFrame();
  // A third press adds no pivot and plays no launch sound.
  EXPECT_EQ(PivotCount(g), 2u);
  EXPECT_EQ(Plays("NastreleniKoliku"), 2);
}

TEST_F(EquipmentTest, CableRipsOnceBeyondEightHundredUnits) {
  p.SpecialKind = 1;
  p.SpecialCount = 10;
  AddPivot(g.world, 2000, 2000, 0, 0, 0, 1);
  p.PlayerX = 2800;
  p.PlayerY = 2000;
  EquipmentFrame();
  // Exactly 800 units from the pivot still holds; at 2801 the cable rips.
  EXPECT_EQ(p.SpecialKind, 1);  // exactly 800 holds
  p.PlayerX = 2801;
  EquipmentFrame();
  // Two frames past the limit must still log the rip and play its sound only once.
  EquipmentFrame();
  EXPECT_EQ(p.SpecialKind, 0);
  EXPECT_EQ(LogCount("Cable ripped|Kabel přetržen"), 1);
  EXPECT_EQ(Plays("UtrzeniKabelu"), 1);
  w.Hold(g.controls.KeySpecial);
  SpecialReady();
  EquipmentFrame();
  // After the rip SpecialKind is 0, so the special key neither adds a pivot nor spends a count.
  EXPECT_EQ(PivotCount(g), 1u);
  EXPECT_EQ(p.SpecialCount, 10);
}

TEST_F(EquipmentTest, FallingPivotLandsWithTheRightSound) {
  struct Case {
    float x;
    const char* sound;
  };
  // In this world a landing at x 2000 plays the ground sound and one at x 4100 plays the splash.
  const Case cases[] = {{2000, "DoZeme"}, {4100, "Splash1"}};
  for (const Case& c : cases) {
    PlayerWorld fresh;
    fresh.Hover(c.x, 2000, 240);
    Game& game = fresh.g();
    game.shell.FrameFactor = 1;
    AddPivot(game.world, c.x, 2000, 0, -24, 240, 0);
    const PivotRecord& v = *game.world.pivotList.Last();
    int frames = 0;
    while (!v.Landed && frames < 50) {
      UpdatePivots(game);
      ++frames;
    }
    // Height 240 falling 24 a frame lands after 10 frames, having drifted 40 in both x and y.
    EXPECT_EQ(frames, 10) << c.sound;
    EXPECT_FLOAT_EQ(v.X, c.x + 40);
    EXPECT_FLOAT_EQ(v.Y, 2040);
    EXPECT_EQ(v.ShadowOffset, 0);
    EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, c.sound), 1);
    const float before = v.X;
    UpdatePivots(game);
    EXPECT_FLOAT_EQ(v.X, before);  // planted for good
    EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, c.sound), 1);
  }
  // On land the thud is pitched by the slow motion and placed by the pivot's side of the player.
  PlayerWorld land;
  land.Hover(2000, 2000, 240);
  land.g().shell.TimeScale = 0.5f;
  // FrameFactor 10 makes the 240 fall in a single update, so the landing sound comes from that one
  // call.
  land.g().shell.FrameFactor = 10;
  land.p().PlayerX = 2100;
  AddPivot(land.g().world, 2000, 2000, 0, -24, 240, 0);
  UpdatePivots(land.g());
  int32_t hz = -1, pan = 1;
  for (const SoundEvent& e : land.sound.Log()) {
    if (e.name != "DoZeme") continue;
    if (e.kind == SoundEventKind::Frequency) hz = e.value;
    if (e.kind == SoundEventKind::Pan) pan = e.value;
  }
  EXPECT_EQ(hz, 6500);
  // The landing point is 60 left of the player at 2100, and the pan is twice that offset, negative
  // for the left.
  EXPECT_EQ(pan, -120);  // the pivot landed at X 2040, 60 left of the player
}

TEST_F(EquipmentTest, CableCastsAShadowUntilBothEndsHaveLandedAndTornSegmentsVanish) {
  auto lines = [&](uint32_t blendMode) {
    int n = 0;
    for (const DrawCall& d : w.recorder.calls)
      if (d.op == DrawOp::kDrawLine && d.blend == blendMode) ++n;
    return n;
  };
  g.shell.FrameFactor = 0;  // nothing falls: the test sets the states itself
  PivotRecord* a = AddPivot(g.world, 2000, 2000, 0, -24, 0, 1);
  // Pivot a is planted at height 0, b hangs at 100 still falling, and c is planted beyond b.
  PivotRecord* b = AddPivot(g.world, 2100, 2000, 0, -24, 100, 0);
  PivotRecord* c = AddPivot(g.world, 2200, 2000, 0, -24, 0, 1);
  struct Case {
    uint8_t bLanded, cTorn;
    int cable, shadow;
  };
  const Case cases[] = {
      {0, 0, 8, 8},  // both segments touch the falling pivot
      {1, 0, 8, 0},  // all planted: only the light cable
      {1, 1, 4, 0},  // the segment to the torn pivot is gone
  };
  for (const Case& k : cases) {
    b->Landed = k.bLanded;
    c->Torn = k.cTorn;
    // UpdatePivots draws without a FrameOf, so the recorder is cleared by hand before each case.
    w.recorder.calls.clear();
    UpdatePivots(g);
    EXPECT_EQ(lines(blend::kOpaque), k.cable) << int(k.bLanded) << int(k.cTorn);
    EXPECT_EQ(lines(blend::kDarken), k.shadow);
  }
  (void)a;
  // The cable's four lines, the (1, 1) line first: darkest there, lightest on (0, 0).
  std::vector<Color> colours;
  for (const DrawCall& d : w.recorder.calls)
    if (d.op == DrawOp::kDrawLine) colours.push_back(d.color);
  ASSERT_EQ(colours.size(), 4u);
  // After the last case only the segment from a to b is left, drawn as its four cable lines.
  EXPECT_EQ(colours, (std::vector<Color>{0xFF707070, 0xFFB5B5B5, 0xFFB5B5B5, 0xFFCCCCCC}));
}

TEST_F(EquipmentTest, BeaconsExtendTheEscortRoute) {
  p.SpecialKind = 2;
  p.PlayerX = 2000;
  p.PlayerY = 2000;
  p.ShadowOffset = 40;
  TVehicle escort;
  escort.Id = 1;
  escort.X = 2500;  // east of the ground point: a remark always follows
  escort.Y = 2000;
  escort.Checkpoints = {{100, 100}, {kRouteStop, kRouteStop}};
  escort.CheckpointIndex = 1;
  escort.CollisionPoints = {{0, 0}};
  escort.Flags = entity_flag::kOwnAltitude;
  SVehicle* e = AddEntity(g.world, escort);
  w.Hold(g.controls.KeySpecial);
  SpecialReady();
  EquipmentFrame();
  // The beacon's ground point is the helicopter position moved by ShadowOffset 40 on both axes,
  // (2040, 2040). It is inserted just before the route stop and becomes the escort's destination.
  const TCheckPoints expected = {{100, 100}, {2040, 2040}, {kRouteStop, kRouteStop}};
  EXPECT_EQ(e->Checkpoints, expected);
  EXPECT_EQ(e->DestX, 2040);
  EXPECT_EQ(e->DestY, 2040);
  EXPECT_FLOAT_EQ(e->CruiseSpeed, 2.5f);
  EXPECT_FLOAT_EQ(e->TurnSpeed, 0);
  EXPECT_FLOAT_EQ(e->Agility, 1.45f);
  ASSERT_EQ(g.text.MessageLog.size(), 2u);
  EXPECT_EQ(g.text.MessageLog[0], "5" + PickText("Beacon deployed|Bóje vypuštěna", 1));
  // The escort's remark follows the deployment message with kind 2.
  EXPECT_EQ(g.text.MessageLog[1][0], '2');
  EXPECT_EQ(p.LastSpecialTick, g.shell.FrameTick);
  EXPECT_EQ(p.SpecialCount, 0);  // beacons are not counted
}

TEST_F(EquipmentTest, BeaconsWithoutEscortsOnlyTakeTheInterval) {
  p.SpecialKind = 2;
  w.Hold(g.controls.KeySpecial);
  SpecialReady();
  EquipmentFrame();
  EXPECT_EQ(p.LastSpecialTick, g.shell.FrameTick);
  EXPECT_TRUE(g.text.MessageLog.empty());
}

TEST_F(EquipmentTest, BeaconEastOfTheEscortDrawsFewRemarks) {
  // West of the ground point the escort is heading the right way and mostly keeps quiet.
  int remarks = 0;
  for (int i = 0; i < 100; ++i) {
    ClearEntities(g.world);
    g.text.MessageLog.clear();
    TVehicle escort;
    escort.Id = 1;
    escort.X = 1500;
    escort.Checkpoints = {{kRouteStop, kRouteStop}};
    escort.CollisionPoints = {{0, 0}};
    AddEntity(g.world, escort);
    p.SpecialKind = 2;
    w.Hold(g.controls.KeySpecial);
    SpecialReady();
    EquipmentFrame();
    // The deployment message is always logged, so only lines beyond the first count as remarks.
    // Across 100 runs the remarks must be more than none but fewer than 40.
    remarks += static_cast<int>(g.text.MessageLog.size()) - 1;
  }
  EXPECT_GT(remarks, 0);
  EXPECT_LT(remarks, 40);
}

}  // namespace
}  // namespace orbane::testing
