// A test pilot flies the first leg of mission 1 over the shipped data: he takes off from the home
// pad, flies to the first checkpoint steering from the game's state each frame, and lands there.
#include <gtest/gtest.h>

#include <cmath>

#include "pilot/BuildPaths.h"
#include "shell/TestGame.h"
#include "world/MissionStart.h"
#include "world/Terrain.h"

namespace orbane {
namespace {

// Keeps exactly the keys of `wanted` down, through the scripted keyboard.
void HoldKeys(testing::TestGame& t, const std::vector<int>& wanted) {
  static const int kAll[] = {key::kUp, key::kDown, key::kLeft, key::kRight, 0x1E, 0x2C};
  for (int k : kAll) {
    const bool want = std::find(wanted.begin(), wanted.end(), k) != wanted.end();
    if (want) t.input.PressKey(k);
    else t.input.ReleaseKey(k);
  }
}

TEST(MissionFlight, TakesOffFliesTheFirstLegAndLands) {
  testing::TestGame t(ORBANE_GAME_DIR);
  Game& g = *t.game;
  StartUp(g);
  StartMise(g, 1);
  ASSERT_EQ(g.shell.GameState, kStateMission);
  ASSERT_TRUE(g.shell.Paused);
  ASSERT_FALSE(g.world.missionCheckpointList.Empty());
  const MissionCheckpoint& first = **g.world.missionCheckpointList.begin();
  const KeyBindings& k = g.controls;

  // The mission waits for the Pause key.
  t.Frame(300);
  t.input.Schedule(t.frame + 1, InputEvent{InputEventKind::kKeyDown, key::kPause});
  t.Frame();
  ASSERT_FALSE(g.shell.Paused);

  const float startAltitude = g.player.PlayerAltitude;
  enum { kClimb, kCruise, kBrake, kDescend, kDone } phase = kClimb;
  int frames = 0;
  for (; frames < 3000 && phase != kDone; ++frames) {
    const PlayerState& p = g.player;
    ASSERT_EQ(p.PlayerFlags & (1u << 8), 0u) << "destroyed at frame " << frames;
    const double dx = first.X - p.PlayerX, dy = first.Y - p.PlayerY;
    const double distance = std::hypot(dx, dy);
    double turn = WrapAngle(static_cast<float>(BearingTo(static_cast<int32_t>(p.PlayerX), static_cast<int32_t>(p.PlayerY),
                                                         first.X, first.Y) -
                                               p.PlayerHeading));
    if (turn > 180) turn -= 360;
    std::vector<int> keys;
    if (std::fabs(turn) > 4 && distance > 150) keys.push_back(turn > 0 ? k.KeyTailLeft : k.KeyTailRight);
    switch (phase) {
      case kClimb:
        keys.push_back(k.KeyClimb);
        if (p.PlayerAltitude > startAltitude + 60) phase = kCruise;
        break;
      case kCruise:
        if (std::fabs(turn) < 30) keys.push_back(k.KeyForward);
        if (distance < 250 + 25 * p.PlayerSpeed) phase = kBrake;
        break;
      case kBrake:
        if (p.PlayerSpeed > 0.3f) keys.push_back(k.KeyBackward);
        else phase = kDescend;
        break;
      case kDescend:
        keys.push_back(k.KeyDive);
        if (p.PlayerLanded) phase = kDone;
        break;
      case kDone:
        break;
    }
    HoldKeys(t, keys);
    t.Frame();
  }
  const PlayerState& p = g.player;
  EXPECT_EQ(phase, kDone) << "stuck; altitude " << p.PlayerAltitude << " speed " << p.PlayerSpeed;
  EXPECT_TRUE(p.PlayerLanded);
  EXPECT_LT(std::hypot(first.X - p.PlayerX, first.Y - p.PlayerY), 350.0) << p.PlayerX << ", " << p.PlayerY;
  EXPECT_EQ(p.PlayerFlags & (1u << 8), 0u);
  EXPECT_LT(p.Fuel, 500000.0f);
  // The leg is about 1700 units: a real flight, not a hop.
  EXPECT_GT(frames, 100);
}

}  // namespace
}  // namespace orbane
