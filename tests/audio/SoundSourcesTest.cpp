#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/Sound.h"
#include "audio/SoundSources.h"
#include "audio/WaveList.h"
#include "entities/WorldLists.h"
#include "platform/Random.h"
#include "platform/SoundDevice.h"

namespace orbane {
namespace {

// The whole wave list on a headless device: every call the game makes lands in its log.
struct HeadlessSound {
  SoundDevice device{SoundBackend::Headless};
  AudioState audio;
  HeadlessSound() {
    for (const WaveListEntry& e : WaveListTable()) {
      device.Define(e.position, std::string(e.name), e.looped, e.maxCount);
      WaveData w;
      w.rate = 22050;
      w.samples.assign(2205, 0.1f);
      device.SetWave(e.position, std::move(w));
    }
    audio.device = &device;
  }
  std::vector<SoundEvent> EventsOf(int position) const {
    std::vector<SoundEvent> out;
    for (const SoundEvent& e : device.Log())
      if (e.position == position) out.push_back(e);
    return out;
  }
};

TEST(SoundPlacement, PanAndVolumeAroundTheListener) {
  struct Case {
    const char* what;
    double x, y;
    int32_t range;
    int32_t pan, volume;
  };
  // Listener at (1000, 1000).
  const Case cases[] = {
      {"on top of the listener", 1000, 1000, 6000, 0, 0},
      {"right, halfway", 4000, 1000, 6000, 6000, -5000},
      {"left, a sixth", 0, 1000, 6000, -2000, -1667},
      {"straight below: no pan", 1000, 4000, 6000, 0, -5000},
      {"diagonal 3-4-5", 1300, 1400, 1000, 600, -5000},
      {"exactly at the range edge is silent", 7000, 1000, 6000, 12000, -10000},
      {"beyond the range stays silent, pan unlimited", 1000 + 20000, 1000, 6000, 40000, -10000},
      {"one unit inside the range", 6999, 1000, 6000, 11998, -9998},
      {"a half rounds to even", 1004, 1000, 16000, 8, -2},  // 10000 x 4 / 16000 = 2.5
      {"range 0 is silent", 1000, 1000, 0, 0, -10000},
  };
  for (const Case& c : cases) {
    const Placement p = PlaceSound(1000, 1000, c.x, c.y, c.range);
    EXPECT_EQ(p.pan, c.pan) << c.what;
    EXPECT_EQ(p.volume, c.volume) << c.what;
  }
}

TEST(SoundSources, InitialTable) {
  const SoundSourceTable t = InitialSoundSources();
  EXPECT_EQ(t[kExplosionSlot].Wave, 19);
  EXPECT_EQ(t[kExplosionSlot].Range, 10000);
  // slot -> wave
  const std::vector<std::pair<int, int>> waves = {{1, 0},   {2, 1},   {15, 14}, {16, 17}, {17, 18},
                                                  {18, 13}, {19, 40}, {20, 45}, {21, 46}, {22, 47},
                                                  {23, 48}, {24, 13}, {26, 13}, {27, 0},  {50, 0}};
  for (auto [slot, wave] : waves) EXPECT_EQ(t[static_cast<size_t>(slot)].Wave, wave) << "slot " << slot;
  for (int n = 1; n <= kEngineSlotCount; ++n) {
    const SoundSource& s = t[static_cast<size_t>(n)];
    int range = 6000;
    if (n == 4 || n == 15 || n == 20) range = 16000;
    if (n == 7) range = 10000;
    if (n == 21) range = 20000;
    if (n == 22) range = 3200;
    EXPECT_EQ(s.Range, range) << "slot " << n;
    EXPECT_EQ(s.Nearest, kNoSourceNearby);
    EXPECT_EQ(s.Flag, 0);
    // Every slot drives a looped item, except the near-silent filler 13 of the spare slots.
    const WaveListEntry& w = WaveListTable()[s.Wave];
    EXPECT_TRUE(w.looped || s.Wave == 13) << "slot " << n << " " << w.name;
  }
}

TEST(SoundSources, PlacedOneShotSetsPitchPanVolumeThenPlays) {
  HeadlessSound h;
  Random random(7);
  Random same(7);
  const int32_t draw = same.Next(1500);
  // Explosion 2500 units left of the listener, during slow motion at half speed.
  PlacedOneShot(h.audio, random, kExplosionSlot, 500, 0, 3000, 0, 0.5f);
  const auto ev = h.EventsOf(19);
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_EQ(ev[0].kind, SoundEventKind::Frequency);
  EXPECT_EQ(ev[0].value, static_cast<int32_t>(std::nearbyint((7750 + draw) * 0.5)));
  EXPECT_EQ(ev[1].kind, SoundEventKind::Pan);
  EXPECT_EQ(ev[1].value, -5000);
  EXPECT_EQ(ev[2].kind, SoundEventKind::Volume);
  EXPECT_EQ(ev[2].value, -2500);
  EXPECT_EQ(ev[3].kind, SoundEventKind::Play);
  EXPECT_EQ(h.audio.PlayLog, std::vector<std::string>{"Exploze_1_-_Musi_zustat_na_pozici_19"});
}

TEST(SoundSources, BadSlotsAndPositionsAndNoDeviceNeverCrash) {
  HeadlessSound h;
  Random random(1);
  for (int slot : {-1, 51, 1000}) {
    PlacedOneShot(h.audio, random, slot, 0, 0, 0, 0, 1.0f);
    StartEngineSound(h.audio, slot);
    ClaimLoopedSource(h.audio, slot, 0, 0, 0, 0);
  }
  StartEngineSound(h.audio, 0);  // the explosion slot is not an engine
  PlaySound(h.audio, -1);
  PlaySound(h.audio, 58);
  PlaySound(h.audio, "NoSuchWave");
  EXPECT_TRUE(h.device.Log().empty());

  // A script pointed a slot at a position past the list.
  h.audio.SoundSources[5].Wave = 999;
  StartEngineSound(h.audio, 5);
  ClaimLoopedSource(h.audio, 5, 10, 0, 0, 0);
  PlacedOneShot(h.audio, random, 5, 0, 0, 0, 0, 1.0f);
  EXPECT_TRUE(h.device.Log().empty());
  BeginLoopedSources(h.audio);  // silences the other slots' waves, and only those
  for (const SoundEvent& e : h.device.Log()) EXPECT_LT(e.position, kWaveCount);

  // No device at all: the calls only keep the state and the play log.
  AudioState silent;
  Random r2(1);
  PlacedOneShot(silent, r2, kExplosionSlot, 0, 0, 0, 0, 1.0f);
  StartEngineSound(silent, 3);
  ClaimLoopedSource(silent, 3, 100, 0, 0, 0);
  EXPECT_EQ(silent.SoundSources[3].Nearest, 100);
  UpdateLoopedSources(silent, EntityList{}, 0, 0);
  PlaySound(silent, 32);
  EXPECT_EQ(silent.PlayLog, (std::vector<std::string>{"Exploze_1_-_Musi_zustat_na_pozici_19", "Klik1"}));
}

TEST(SoundSources, EngineSoundStartsSilentAndLooping) {
  HeadlessSound h;
  StartEngineSound(h.audio, 16);  // wave 17
  const auto ev = h.EventsOf(17);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].kind, SoundEventKind::Volume);
  EXPECT_EQ(ev[0].value, kSilentVolume);
  EXPECT_EQ(ev[1].kind, SoundEventKind::Play);
  EXPECT_TRUE(h.device.IsPlaying(17));
  EXPECT_TRUE(h.audio.PlayLog.empty());
}

struct World {
  WorldLists lists;
  SVehicle* Add(float x, float y, int8_t engine) {
    TVehicle v;
    v.X = x;
    v.Y = y;
    v.EngineSound = engine;
    return AddEntity(lists, v);
  }
};

TEST(SoundSources, LoopedSourcesFollowTheNearestEntityOfEachSlot) {
  HeadlessSound h;
  World w;
  // Listener at the origin. Slot 2 (wave 1, range 6000): two jeeps at 800 and 500 (right).
  w.Add(-800, 0, 2);
  SVehicle* nearJeep = w.Add(500, 0, 2);
  // Slot 3 (wave 2): one boat out of range.
  w.Add(0, 7000, 3);
  // Slot 7 (wave 6, range 10000): a tank at 7000 is heard.
  w.Add(0, -7000, 7);
  // An entity without an engine sound claims nothing.
  w.Add(10, 0, 0);

  UpdateLoopedSources(h.audio, w.lists.entityList, 0, 0);
  EXPECT_EQ(h.device.Volume(1), VolumeForDistance(500, 6000));
  EXPECT_EQ(h.device.Pan(1), 1000);
  EXPECT_EQ(h.audio.SoundSources[2].Nearest, 500);
  EXPECT_EQ(h.audio.SoundSources[3].Nearest, kNoSourceNearby);
  EXPECT_EQ(h.device.Volume(6), -7000);

  // The near jeep drives off beyond the range: the far one takes over in the same frame.
  nearJeep->X = 9000;
  UpdateLoopedSources(h.audio, w.lists.entityList, 0, 0);
  EXPECT_EQ(h.device.Volume(1), VolumeForDistance(800, 6000));
  EXPECT_EQ(h.device.Pan(1), -1600);

  // Then the far one leaves too: it keeps its last level this frame and falls silent in the next.
  w.lists.entityList.First()->X = -9000;
  UpdateLoopedSources(h.audio, w.lists.entityList, 0, 0);
  EXPECT_EQ(h.device.Volume(1), VolumeForDistance(800, 6000));
  UpdateLoopedSources(h.audio, w.lists.entityList, 0, 0);
  EXPECT_EQ(h.device.Volume(1), kSilentVolume);
  EXPECT_EQ(h.device.Volume(6), -7000);  // the tank still holds its slot
}

TEST(SoundSources, SpareSlotsSharingAWaveDoNotSilenceAClaimedOne) {
  HeadlessSound h;
  World w;
  // Slot 1 and the spare slots 27..50 all drive wave 0; only slot 1 has an entity.
  w.Add(300, 400, 1);
  for (int frame = 0; frame < 3; ++frame) {
    UpdateLoopedSources(h.audio, w.lists.entityList, 0, 0);
    EXPECT_EQ(h.device.Volume(0), VolumeForDistance(500, 6000)) << "frame " << frame;
  }
}

TEST(SoundSources, UnclaimedSilentSlotsAreNotResentEveryFrame) {
  HeadlessSound h;
  World w;
  UpdateLoopedSources(h.audio, w.lists.entityList, 0, 0);
  h.device.ClearLog();
  UpdateLoopedSources(h.audio, w.lists.entityList, 0, 0);
  EXPECT_TRUE(h.device.Log().empty());
}

TEST(SoundSources, AmbientByDayAndNight) {
  struct Case {
    const char* what;
    int mission;
    float frameFactor;
    float darkness;
    int position;  // -1: nothing plays
  };
  // A frame factor of 1000 makes the odds 1 in round(0.5) = 0: a sure play.
  const Case cases[] = {
      {"day", 1, 1000, 0, 16},         {"dusk still day", 1, 1000, 15.9f, 16},
      {"night", 1, 1000, 16, 15},      {"mission 7 has none", 7, 1000, 0, -1},
      {"mission 15", 15, 1000, 0, -1}, {"mission 16", 16, 1000, 0, -1},
      {"mission 17", 17, 1000, 0, -1}, {"a paused frame", 1, 0, 0, -1},
  };
  for (const Case& c : cases) {
    HeadlessSound h;
    Random random(3);
    const bool played = AmbientSoundStep(h.audio, random, c.mission, c.frameFactor, c.darkness);
    EXPECT_EQ(played, c.position >= 0) << c.what;
    if (c.position < 0) {
      EXPECT_TRUE(h.device.Log().empty()) << c.what;
      continue;
    }
    const auto ev = h.EventsOf(c.position);
    ASSERT_EQ(ev.size(), 2u) << c.what;
    EXPECT_EQ(ev[0].kind, SoundEventKind::Pan);
    EXPECT_GE(ev[0].value, -5000);
    EXPECT_LE(ev[0].value, 4999);
    EXPECT_EQ(ev[1].kind, SoundEventKind::Play);
  }

  // At a normal frame the chance is about 1 in 500.
  HeadlessSound h;
  Random random(11);
  int plays = 0;
  for (int i = 0; i < 50000; ++i) plays += AmbientSoundStep(h.audio, random, 1, 1.0f, 0) ? 1 : 0;
  EXPECT_GT(plays, 60);
  EXPECT_LT(plays, 140);
}

TEST(SoundSources, FrequenciesFollowTimeScale) {
  HeadlessSound h;
  ScaleAllWaveFrequencies(h.audio, 0.25f);
  EXPECT_EQ(h.device.Frequency(31), 5512);  // 22050 x 0.25 = 5512.5, a half to even
  EXPECT_EQ(h.device.Frequency(0), 5512);
  ScaleAllWaveFrequencies(h.audio, 1.0f);
  EXPECT_EQ(h.device.Frequency(31), 22050);

  for (float scale : {1.0f, 0.5f, 0.05f}) {
    Random random(9);
    Random same(9);
    PlacedOneShot(h.audio, random, kExplosionSlot, 0, 0, 0, 0, scale);
    EXPECT_EQ(h.device.Frequency(19), static_cast<int32_t>(std::nearbyint((7750 + same.Next(1500)) * scale)));
  }
}

TEST(SoundSources, ClosingAMissionStopsAllButTheClick) {
  HeadlessSound h;
  StartEngineSound(h.audio, 1);
  PlaySound(h.audio, "Klik1");
  PlaySound(h.audio, "Rain");
  StopAllSoundsExcept(h.audio, "Klik1");
  EXPECT_FALSE(h.device.IsPlaying(0));
  EXPECT_FALSE(h.device.IsPlaying(30));
  EXPECT_TRUE(h.device.IsPlaying(32));
}

TEST(MixerBalance, PanAndVolumeRoundTrip) {
  struct Case {
    int32_t left, right, min, max;
    int32_t volume, pan;
  };
  const Case cases[] = {
      {65535, 65535, 0, 65535, 65535, 0},
      {65535, 0, 0, 65535, 65535, -32767},
      {0, 65535, 0, 65535, 65535, 32767},
      {30000, 15000, 0, 65535, 30000, -16383},
      {0, 0, 0, 65535, 0, 0},
      {100, 50, 0, 0, 100, 0},
  };
  for (const Case& c : cases) {
    const PanAndVolume pv = CalcPanAndVolume(c.left, c.right, c.min, c.max);
    EXPECT_EQ(pv.volume, c.volume) << c.left << " " << c.right;
    EXPECT_EQ(pv.pan, c.pan) << c.left << " " << c.right;
  }
  // Back to the sides: the louder side keeps the volume, the other loses its share.
  EXPECT_EQ(CalcLRFromPanAndVolume(-16383, 30000, 0, 65535).left, 30000);
  EXPECT_EQ(CalcLRFromPanAndVolume(-16383, 30000, 0, 65535).right, 15000);
  EXPECT_EQ(CalcLRFromPanAndVolume(0, 30000, 0, 65535).left, 30000);
  EXPECT_EQ(CalcLRFromPanAndVolume(0, 30000, 0, 65535).right, 30000);
  EXPECT_EQ(CalcLRFromPanAndVolume(32767, 1000, 0, 65535).left, 0);
  EXPECT_EQ(CalcLRFromPanAndVolume(32767, 1000, 0, 65535).right, 1000);
  // A control without a range cannot divide by its half.
  EXPECT_EQ(CalcLRFromPanAndVolume(5, 1000, 7, 7).left, 1000);
  EXPECT_EQ(CalcLRFromPanAndVolume(5, 1000, 7, 7).right, 1000);
}

}  // namespace
}  // namespace orbane
