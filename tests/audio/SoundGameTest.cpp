#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/SoundSources.h"
#include "audio/WaveList.h"
#include "platform/SoundDevice.h"
#include "shell/TestGame.h"

namespace orbane {
namespace {

// The placed sounds as the running game wires them: entities made in the world start their
// engine loops, and the listener is the player's helicopter.
TEST(SoundGame, EntitiesStartTheirEnginesAndThePlayerListens) {
  testing::TempDir dir;
  testing::WriteMinimalTree(dir);
  testing::TestGame t(dir.path());
  Game& g = *t.game;
  StartUp(g);

  SoundDevice device(SoundBackend::Headless);
  for (const WaveListEntry& e : WaveListTable()) device.Define(e.position, std::string(e.name), e.looped, e.maxCount);
  g.audio.device = &device;
  g.player.PlayerX = 2000;
  g.player.PlayerY = 2000;

  TVehicle plane;
  plane.X = 2000 + 8000;  // slot 4 hears 16000 units
  plane.Y = 2000;
  plane.EngineSound = 4;
  AddEntity(g.world, plane);
  ASSERT_EQ(device.Log().size(), 2u);
  EXPECT_EQ(device.Log()[0].kind, SoundEventKind::Volume);
  EXPECT_EQ(device.Log()[0].position, 3);
  EXPECT_EQ(device.Log()[0].value, kSilentVolume);
  EXPECT_EQ(device.Log()[1].kind, SoundEventKind::Play);

  UpdateLoopedSources(g);
  EXPECT_EQ(device.Volume(3), -5000);
  EXPECT_EQ(device.Pan(3), 16000);  // beyond the device's range; it limits the value itself

  g.shell.TimeScale = 0.5f;
  PlacedOneShot(g, kExplosionSlot, 2000, 2000);
  EXPECT_EQ(device.Volume(19), 0);
  EXPECT_GE(SoundFrequency(g.audio, 19), 3875);
  EXPECT_LE(SoundFrequency(g.audio, 19), 4625);
  EXPECT_EQ(SoundFrequency(g.audio, 999), 0);

  PlaySoundNear(g, "Splash1", 2000 - 3000, 2000);
  EXPECT_EQ(device.Volume(28), -5000);
  EXPECT_EQ(device.Pan(28), -6000);
}

}  // namespace
}  // namespace orbane
