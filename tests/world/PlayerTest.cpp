#include <gtest/gtest.h>

#include <cmath>

#include "world/PlayerTestWorld.h"

namespace orbane::testing {
namespace {

namespace pf = player_flag;

class PlayerTest : public ::testing::Test {
 protected:
  PlayerWorld w;
  Game& g = w.g();
  PlayerState& p = w.p();

  bool Destroyed() const { return (p.PlayerFlags & pf::kDestroyed) != 0; }
  // Puts the hovering helicopter on the ground at (x, y) with a speed, the shadow under it.
  void TouchDown(float x, float y, float speed, float heading = 0) {
    w.Hover(x, y, 200);
    p.PlayerAltitude = TerrainHeightAt(g.terrain, static_cast<int>(x), static_cast<int>(y));
    p.ShadowOffset = 0;
    p.PlayerSpeed = speed;
    p.PlayerHeading = heading;
  }
};

TEST_F(PlayerTest, SpawnPlacesTheHelicopterFromTheHeaderCopy) {
  struct Case {
    float altitude;
    int32_t startEntity;
    uint8_t mission;
    bool landed;
    int32_t landedOn;
    float expectAltitude;
    int rotorStarts;
  };
  const Case cases[] = {
      {0, 0, 1, true, -1, 1, 1},       // on the ground: lifted one unit, standing on the terrain
      {0, 77, 1, true, -1, 1, 1},      // the terrain wins over a start entity
      {120, 77, 1, true, 77, 120, 1},  // above the ground on the start entity
      {120, 0, 18, false, 0, 120, 0},  // in the air; no rotor sound in missions 17 and 18
  };
  for (const Case& c : cases) {
    PlayerWorld fresh;
    PlayerState& pl = fresh.p();
    fresh.g().mission.MissionNumber = c.mission;
    pl.PlayerFlags = pf::kDestroyed | pf::kSunk;
    pl.HeaderCopy.X = 2000;
    pl.HeaderCopy.Y = 2100;
    pl.HeaderCopy.Heading = 45;
    pl.HeaderCopy.Altitude = c.altitude;
    pl.HeaderCopy.StartEntityId = c.startEntity;
    pl.HeaderCopy.PlayerFlags = pf::kFuelLeak;
    pl.HeaderCopy.Fuel = 1234;
    SpawnPlayer(fresh.g());
    EXPECT_EQ(pl.PlayerLanded, c.landed) << c.altitude << " " << c.startEntity;
    EXPECT_EQ(pl.LandedOnId, c.landedOn);
    EXPECT_FLOAT_EQ(pl.PlayerAltitude, c.expectAltitude);
    EXPECT_EQ(pl.PlayerFlags, pf::kFuelLeak);
    EXPECT_FLOAT_EQ(pl.Fuel, 1234);
    EXPECT_FLOAT_EQ(pl.PlayerHeading, 45);
    EXPECT_EQ(pl.CollisionPoints.size(), 12u);
    EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, "RotorSound1"), c.rotorStarts);
  }

  // Once the mission has an outcome nothing is rebuilt.
  w.Hover();
  g.mission.MissionOutcome = 2;
  p.HeaderCopy.X = 5000;
  SpawnPlayer(g);
  EXPECT_FLOAT_EQ(p.PlayerX, 2000);
}

TEST_F(PlayerTest, TakeOffAndClimbToTheCeiling) {
  w.Hover(2000, 2000, 0);  // standing on the ground
  ASSERT_TRUE(p.PlayerLanded);
  w.Hold(g.controls.KeyClimb);
  w.Step();
  EXPECT_FALSE(p.PlayerLanded);
  EXPECT_EQ(p.LandedOnId, 0);
  EXPECT_TRUE(w.LogHas("Take-off"));
  EXPECT_FLOAT_EQ(p.PlayerAltitude, 4);
  EXPECT_FLOAT_EQ(p.PlayerX, 1999.5f);  // the ground point stays put
  EXPECT_FLOAT_EQ(p.Fuel, kFullTank - 1 - 10);

  // The climb step is skipped from 1848 on.
  p.PlayerAltitude = 1847;
  w.Step();
  EXPECT_FLOAT_EQ(p.PlayerAltitude, 1850);
  w.Step();
  EXPECT_FLOAT_EQ(p.PlayerAltitude, 1850);
}

TEST_F(PlayerTest, TurningBuildsUpAndDiesAwayByTheInertiaSetting) {
  for (int inertia : {1, 4, 9}) {
    PlayerWorld fresh;
    PlayerState& pl = fresh.p();
    fresh.g().controls.InertiaSetting = inertia;
    fresh.Hover();
    fresh.Hold(fresh.g().controls.KeyTailLeft);  // the nose goes right
    fresh.Step(10);
    EXPECT_NEAR(pl.PlayerTurnRate, 10 * (kTurnAccel - kTurnDamp), 1e-4);
    EXPECT_NEAR(pl.PlayerHeading, 55 * (kTurnAccel - kTurnDamp), 1e-3);
    fresh.ReleaseAll();
    const float before = pl.PlayerTurnRate;
    fresh.Step();
    EXPECT_NEAR(before - pl.PlayerTurnRate, std::sqrt(static_cast<float>(inertia)) * kTurnDamp, 1e-5) << inertia;
  }
}

TEST_F(PlayerTest, OppositeKeysCancelAndTheJoystickTakesOverSteering) {
  w.Hover();
  w.Hold(g.controls.KeyTailLeft);
  w.Hold(g.controls.KeyTailRight);
  w.Hold(g.controls.KeyForward);
  w.Hold(g.controls.KeyBackward);
  p.PlayerSpeed = 5;
  w.Step(5);
  EXPECT_FLOAT_EQ(p.PlayerTurnRate, 0);
  EXPECT_FLOAT_EQ(p.PlayerSpeed, 5);  // both speed keys also stop the decay

  w.ReleaseAll();
  g.controls.JoystickEnabled = 1;
  g.shell.Input.joystickPresent = true;
  w.Hold(g.controls.KeyTailLeft);
  w.Step();
  EXPECT_FLOAT_EQ(p.PlayerTurnRate, 0);  // keys are ignored
  p.PlayerFlags |= pf::kForcedTurnRight;
  w.Step();
  EXPECT_NEAR(p.PlayerTurnRate, kTurnAccel - kTurnDamp, 1e-6);  // the forced bit still acts
  p.PlayerFlags = 0;
  p.PlayerTurnRate = 0;
  g.shell.Input.joyX = 1000;
  w.Step();
  EXPECT_NEAR(p.PlayerTurnRate, kTurnAccel - kTurnDamp, 1e-6);  // the stick steers

  // A switched-on joystick that is not attached leaves the keys working.
  g.shell.Input.joystickPresent = false;
  p.PlayerTurnRate = 0;
  w.Step();
  EXPECT_NEAR(p.PlayerTurnRate, kTurnAccel - kTurnDamp, 1e-6);
}

// With the joystick on, its Y axis alone climbs and dives: the climb and dive keys are off like the
// other key pairs, so stick and key together never descend at twice the rate.
TEST_F(PlayerTest, WithTheJoystickOnTheStickAloneClimbsAndDives) {
  g.controls.JoystickEnabled = 1;
  g.shell.Input.joystickPresent = true;
  struct Case {
    int stickY;
    int key;
    float climb;
  };
  const Case cases[] = {{0, g.controls.KeyDive, 0},    {0, g.controls.KeyClimb, 0},   {-1000, g.controls.KeyDive, -4},
                        {-1000, 0, -4},                 {1000, g.controls.KeyClimb, 3}, {1000, 0, 3}};
  for (const Case& c : cases) {
    w.Hover(2000, 2000, 500);
    w.ReleaseAll();
    if (c.key != 0) w.Hold(c.key);
    g.shell.Input.joyY = c.stickY;
    w.Step();
    EXPECT_FLOAT_EQ(p.PlayerClimbRate, c.climb) << "stick " << c.stickY << ", key " << c.key;
  }
  // The forced bits still act.
  w.Hover(2000, 2000, 500);
  w.ReleaseAll();
  g.shell.Input.joyY = 0;
  p.PlayerFlags |= pf::kForcedDive;
  w.Step();
  EXPECT_FLOAT_EQ(p.PlayerClimbRate, -4);
}

// A point is measured from the entity's exact centre; only the box's edges are whole units. Near
// an edge that decides grazing hits and touchdowns of an entity between two whole positions.
TEST(HitBox, PointsAreMeasuredFromTheExactCentre) {
  TVehicle e;
  e.X = 1000.4f;
  e.Y = 2000.3f;
  e.BoxTop = e.BoxBottom = 20;
  e.BoxLeft = e.BoxRight = 10;
  struct Case {
    float heading;
    int32_t x, y;
    bool inside;
  };
  const Case cases[] = {
      {0, 1000, 2000, true},   {0, 1012, 2000, false},
      {0, 995, 1981, false},   // 19.3 ahead of the centre: past the box's front edge at 2020
      {0, 1003, 2021, true},   // 20.7 behind: inside the rear edge at 1980
      {30, 1009, 1983, false},
  };
  for (const Case& c : cases) {
    e.Heading = c.heading;
    EXPECT_EQ(PointInHitBox(e, c.x, c.y), c.inside) << c.heading << ": " << c.x << ", " << c.y;
  }
}

TEST_F(PlayerTest, SpeedKeysAndMovement) {
  w.Hover(6000, 2000, 200);
  p.PlayerHeading = 90;
  w.Hold(g.controls.KeyForward);
  w.Step(10);
  EXPECT_NEAR(p.PlayerSpeed, 10 * (kSpeedAccel - kSpeedDecay), 1e-4);
  EXPECT_NEAR(p.PlayerX, 6000 + 5.5, 1e-3);
  EXPECT_NEAR(p.PlayerY, 2000, 1e-3);

  w.ReleaseAll();
  w.Hold(g.controls.KeyBackward);
  w.Step(400);
  EXPECT_NEAR(p.PlayerSpeed, -0.3f * p.MaxSpeed, 0.1f);  // the reverse limit
}

TEST_F(PlayerTest, TouchingTheGround) {
  struct Case {
    float x;
    float speed;
    float heading;
    bool landed;
    bool destroyed;
    bool sunk;
    bool invulnerable;
  };
  const Case cases[] = {
      {2000, 7.0f, 0, true, false, false, false},   // exactly the crash speed still lands
      {2000, 7.01f, 0, false, true, false, false},  // faster crashes
      {4200, 3, 0, true, false, false, false},      // shallow water is ground enough
      {4600, 3, 0, false, true, true, false},       // deep water sinks it
      {4600, 3, 0, false, false, false, true},      // ... unless invulnerable
      {2000, 7.01f, 0, false, false, false, true},  // an invulnerable crash sets it down
      {4810, 2, 90, false, false, false, false},    // uphill ahead: too steep to set down
      {4810, 2, 0, true, false, false, false},      // along the slope's contour it lands
  };
  for (const Case& c : cases) {
    PlayerWorld fresh;
    PlayerState& pl = fresh.p();
    fresh.Hover(c.x, 2000, 200);
    pl.Invulnerable = c.invulnerable;
    const float ground = TerrainHeightAt(fresh.g().terrain, static_cast<int>(c.x), 2000);
    pl.PlayerAltitude = ground;
    pl.ShadowOffset = 0;
    pl.PlayerSpeed = c.speed;
    pl.PlayerHeading = c.heading;
    fresh.Step();
    const std::string what = std::to_string(c.x) + " speed " + std::to_string(c.speed);
    EXPECT_EQ(pl.PlayerLanded, c.landed) << what;
    EXPECT_EQ((pl.PlayerFlags & pf::kDestroyed) != 0, c.destroyed) << what;
    EXPECT_EQ((pl.PlayerFlags & pf::kSunk) != 0, c.sunk) << what;
    EXPECT_EQ(fresh.LogHas("Landing"), c.landed) << what;
    if (c.landed) {
      EXPECT_EQ(pl.LandedOnId, -1);
      EXPECT_FLOAT_EQ(pl.PlayerSpeed, 0);
    }
    if (c.destroyed) {
      EXPECT_NE(pl.DeathTick, 0u);
      EXPECT_EQ(pl.StateBits & kPlayerShotProof, kPlayerShotProof);
      EXPECT_GE(fresh.SoundEvents(SoundEventKind::Stop, "RotorSound1"), 1);
      EXPECT_EQ(fresh.g().world.effectList.Size(), c.sunk ? 0u : 20u) << what;
      EXPECT_EQ(fresh.SoundEvents(SoundEventKind::Play, "Sink1"), c.sunk ? 1 : 0);
    }
    if (c.invulnerable) {
      EXPECT_EQ(pl.PlayerFlags & (pf::kCrashing | pf::kDestroyed | pf::kSunk), 0u) << what;
      EXPECT_FLOAT_EQ(pl.PlayerAltitude, ground);
    }
    if (c.heading == 90 && c.x == 4810) {
      EXPECT_FLOAT_EQ(pl.PlayerAltitude, ground);        // held at the ground
      EXPECT_FLOAT_EQ(pl.PlayerSpeed, 2 - kSpeedDecay);  // and keeps its speed
    }
  }
}

TEST_F(PlayerTest, FallingWithoutFuel) {
  struct Case {
    float altitude;
    bool autorotation;
    bool crashes;
  };
  const Case cases[] = {{50, false, false}, {400, false, true}, {600, true, false}};
  for (const Case& c : cases) {
    PlayerWorld fresh;
    PlayerState& pl = fresh.p();
    fresh.Hover(2000, 2000, c.altitude);
    pl.PlayerFlags |= pf::kOutOfFuel;
    pl.Fuel = 0;
    if (c.autorotation) {
      pl.Autorotation = true;
      pl.AutorotationTick = fresh.g().shell.FrameTick;
    }
    float previousClimb = 0;
    for (int i = 0; i < 400 && !pl.PlayerLanded && !(pl.PlayerFlags & pf::kDestroyed); ++i) {
      previousClimb = pl.PlayerClimbRate;
      fresh.Step();
      if (c.autorotation && !pl.PlayerLanded) {
        EXPECT_LE(pl.PlayerClimbRate, -kDiveStep);
      }
    }
    EXPECT_EQ((pl.PlayerFlags & pf::kDestroyed) != 0, c.crashes) << c.altitude;
    EXPECT_EQ(pl.PlayerLanded, !c.crashes) << c.altitude;
    if (!c.crashes) {
      EXPECT_LE(std::fabs(previousClimb), kSafeDescentOnTerrain);
    }
    if (!c.autorotation && !c.crashes) {
      EXPECT_NEAR(previousClimb, -kFreeFall * 19, 1e-3);
    }
  }
}

TEST_F(PlayerTest, ComingToRestWithoutFuelRespawnsOrLoses) {
  for (uint8_t mission : {1, 7}) {
    PlayerWorld fresh;
    PlayerState& pl = fresh.p();
    Game& game = fresh.g();
    game.mission.MissionNumber = mission;
    fresh.Hover(2000, 2000, 0);
    pl.PlayerFlags |= pf::kOutOfFuel;
    pl.Fuel = 0;
    fresh.Step();
    const uint32_t rest = pl.DeathTick;
    ASSERT_EQ(rest, game.shell.FrameTick);
    fresh.Step(1, 2980);
    EXPECT_FLOAT_EQ(pl.Fuel, 0);
    fresh.Step(1, 21);
    if (mission == 7) {
      EXPECT_EQ(game.mission.MissionOutcome, 2);
    } else {
      EXPECT_EQ(game.mission.MissionOutcome, 0);
      EXPECT_NEAR(pl.Fuel, pl.HeaderCopy.Fuel, 2);  // refilled, less this frame's idling
      EXPECT_EQ(pl.PlayerFlags & pf::kOutOfFuel, 0u);
    }
  }
}

TEST_F(PlayerTest, RespawnThreeSecondsAfterDestruction) {
  TouchDown(2000, 2000, 8);
  p.HeaderCopy.X = 2500;
  w.Step();
  ASSERT_TRUE(Destroyed());
  const uint32_t death = p.DeathTick;
  EXPECT_EQ(g.world.effectList.Size(), 20u);

  // Paused time does not count.
  g.frozenClock.Shift(500);
  EXPECT_EQ(p.DeathTick, death + 500);
  g.shell.FrameTick += 500;
  w.Step(1, 3000);
  EXPECT_TRUE(Destroyed());
  w.Step(1, 1);
  EXPECT_FALSE(Destroyed());
  EXPECT_EQ(p.DeathTick, 0u);
  EXPECT_FLOAT_EQ(p.PlayerX, 2500);
}

TEST_F(PlayerTest, TheMapMarginTurnsTheHelicopterBack) {
  struct Case {
    float x, y, heading, expectHeading;
  };
  const Case cases[] = {
      {1100, 3000, 0, 3},      // west edge: towards 90
      {1000, 1000, 0, 3},      // top-left corner: towards 135
      {1000, 1000, 300, 297},  // ... the short way round
      {6900, 3000, 0, 357},    // east edge: towards 270
      {1100, 3000, 90, 90},    // already pointing back
      {1200, 3000, 0, 0},      // exactly on the margin is inside
  };
  for (const Case& c : cases) {
    PlayerWorld fresh;
    PlayerState& pl = fresh.p();
    fresh.Hover(c.x, c.y, 200);
    pl.PlayerHeading = c.heading;
    fresh.Hold(fresh.g().controls.KeyTailRight);  // ignored outside
    fresh.Step();
    const bool inside = c.x == 1200;
    if (!inside) {
      EXPECT_NEAR(pl.PlayerHeading, c.expectHeading, 1e-4) << c.x << "," << c.y << " " << c.heading;
      EXPECT_FLOAT_EQ(pl.PlayerTurnRate, 0);
      EXPECT_NEAR(pl.PlayerSpeed, kSpeedAccel - kSpeedDecay, 1e-6);
    } else {
      EXPECT_LT(pl.PlayerTurnRate, 0);  // steering works
    }
  }
}

TEST_F(PlayerTest, FuelUse) {
  struct Case {
    float fuel, amount;
    uint8_t outcome, mission;
    int32_t score;
    float expectFuel;
    bool dry;
  };
  const Case cases[] = {
      {10, 4, 0, 1, 0, 6, false}, {4, 4, 0, 1, 0, 0, true}, {0, 4, 0, 1, 0, 0, false},  // empty stays empty, said once
      {4, 5, 1, 3, 0, 4, false},   // after the outcome the tank no longer empties
      {4, 5, 1, 26, 49, 0, true},  // except in mission 26's finale
  };
  for (const Case& c : cases) {
    PlayerWorld fresh;
    PlayerState& pl = fresh.p();
    fresh.g().mission = MissionBookkeeping{};
    fresh.g().mission.MissionOutcome = c.outcome;
    fresh.g().mission.MissionNumber = c.mission;
    fresh.g().mission.MissionScore = c.score;
    pl.Fuel = c.fuel;
    ConsumeFuel(fresh.g(), c.amount);
    EXPECT_FLOAT_EQ(pl.Fuel, c.expectFuel);
    EXPECT_EQ((pl.PlayerFlags & pf::kOutOfFuel) != 0, c.dry);
    EXPECT_EQ(fresh.LogHas("Out of fuel"), c.dry);
  }

  // In flight the tank runs dry once, and the engine stops.
  w.Hover();
  p.Fuel = 5;
  w.Step(4);
  EXPECT_NE(p.PlayerFlags & pf::kOutOfFuel, 0u);
  EXPECT_EQ(g.text.MessageLog.size(), 1u);
  EXPECT_LT(p.PlayerClimbRate, 0);
}

TEST_F(PlayerTest, LandingOnPads) {
  struct Case {
    uint8_t landingKind;
    uint16_t halfSize;
    bool landed;
    bool destroyed;
    bool padRammed;
    float altitude;
  };
  const Case cases[] = {
      {12, 20, true, false, false, 30},   // one probe point inside is enough
      {8, 100, true, false, false, 30},   // all inside
      {8, 20, false, true, true, 28},     // not all inside: a crash that takes the pad along
      {4, 100, false, false, false, 31},  // a roof: pushed up on top, hovering
  };
  for (const Case& c : cases) {
    PlayerWorld fresh;
    PlayerState& pl = fresh.p();
    fresh.AddBlock(42, 3000, 3000, 0, 30, c.landingKind, c.halfSize);
    fresh.Hover(3000, 3000, 40);
    fresh.Hold(fresh.g().controls.KeyDive);
    fresh.Step(3);
    const std::string what = "kind " + std::to_string(c.landingKind) + " box " + std::to_string(c.halfSize);
    EXPECT_EQ(pl.PlayerLanded, c.landed) << what;
    EXPECT_EQ((pl.PlayerFlags & pf::kDestroyed) != 0, c.destroyed) << what;
    // A rammed pad leaves no wreck: it is gone.
    EXPECT_EQ(FindEntity(fresh.g().world, 42) == nullptr, c.padRammed) << what;
    EXPECT_FLOAT_EQ(pl.PlayerAltitude, c.altitude) << what;
    if (c.landed) {
      EXPECT_EQ(pl.LandedOnId, 42);
      EXPECT_TRUE(fresh.LogHas("Landing"));
    }
  }
}

TEST_F(PlayerTest, ACarrierTakesTheHelicopterAlongUntilItIsGone) {
  SVehicle* ship = w.AddBlock(7, 3000, 3000, 0, 30, 12, 100);
  w.Hover(3000, 3000, 40);
  w.Hold(g.controls.KeyDive);
  w.Step(3);
  ASSERT_EQ(p.LandedOnId, 7);
  w.ReleaseAll();
  ship->Speed = 2;
  ship->DirX = 1;
  ship->DirY = 0;
  ship->Altitude = 10;
  const float x = p.PlayerX;
  w.Step();
  EXPECT_FLOAT_EQ(p.PlayerX, x + 2);
  EXPECT_FLOAT_EQ(p.PlayerAltitude, 40);

  RemoveEntity(g.world, ship);
  w.Step();
  EXPECT_FALSE(p.PlayerLanded);
  EXPECT_EQ(p.LandedOnId, 0);
}

TEST_F(PlayerTest, RunningIntoEntities) {
  struct Case {
    uint8_t landingKind;
    uint16_t flags;
    float speed;
    bool destroyed;
    bool rammed;
  };
  const Case cases[] = {
      {4, 0, 2, false, false},                            // a slow nudge stops both
      {4, 0, 8, true, true},                              // fast: both go
      {1, 0, 5, true, false},                             // kind 1 always wrecks the helicopter, never itself
      {4, entity_flag::kCollisionProof, 8, true, false},  // proof against collisions
      {4, entity_flag::kInactive, 8, false, false},       // inactive: not there at all
  };
  for (const Case& c : cases) {
    PlayerWorld fresh;
    PlayerState& pl = fresh.p();
    fresh.AddBlock(9, 3000, 3000, 0, 50, c.landingKind, 60, c.flags);
    fresh.Hover(3000, 3000, 10);
    pl.PlayerHeading = 90;
    pl.PlayerSpeed = c.speed;
    fresh.Step();
    const std::string what = "kind " + std::to_string(c.landingKind) + " speed " + std::to_string(c.speed);
    EXPECT_EQ((pl.PlayerFlags & pf::kDestroyed) != 0, c.destroyed) << what;
    EXPECT_EQ(FindEntity(fresh.g().world, 9) == nullptr, c.rammed) << what;
    if (c.speed == 2) {
      EXPECT_FLOAT_EQ(pl.PlayerSpeed, 0);
      EXPECT_NEAR(pl.PlayerX, 3000, 1e-3);  // moved back to where it was
    }
  }
}

TEST_F(PlayerTest, ShotDownWhileStandingOnAnEntityIsRebuilt) {
  w.AddBlock(7, 3000, 3000, 0, 30, 12, 100);
  w.Hover(3000, 3000, 40);
  w.Hold(g.controls.KeyDive);
  w.Step(3);
  ASSERT_EQ(p.LandedOnId, 7);
  p.PlayerFlags |= pf::kCrashing;
  w.Step();
  EXPECT_TRUE(Destroyed());
  EXPECT_NE(p.DeathTick, 0u);
  w.Step(1, 3001);
  EXPECT_FALSE(Destroyed());
}

TEST_F(PlayerTest, MileMessages) {
  w.Hover();
  p.PlayerHeading = 90;
  p.PlayerSpeed = 10;
  p.Odometer = 12870;
  w.Step();
  EXPECT_TRUE(w.LogHas("One mile out..."));
  EXPECT_GT(p.Odometer, 12975);
  EXPECT_EQ(g.mission.MissionOutcome, 0);

  p.Odometer = 64370;
  p.Invulnerable = true;
  w.Step();
  EXPECT_TRUE(w.LogHas("FIVE MILES OUT"));
  EXPECT_EQ(g.mission.MissionOutcome, 2);
  EXPECT_FALSE(p.Invulnerable);
  EXPECT_NE(p.PlayerFlags & pf::kOutOfFuel, 0u);
}

TEST_F(PlayerTest, TheShadowFallsOnTheRoofBelow) {
  w.AddBlock(5, 3000, 3000, 0, 60, 4, 100);
  w.Hover(3000, 3000, 120);
  EXPECT_EQ(p.RoofHeight, 60);
  EXPECT_EQ(p.ShadowOffset, 10);
  w.Hover(2000, 2000, 120);
  EXPECT_EQ(p.RoofHeight, 0);
  EXPECT_EQ(p.ShadowOffset, 20);
  // A helicopter a little under the ground keeps its shadow under it.
  p.PlayerAltitude = -13;
  UpdatePlayerShadow(g);
  EXPECT_EQ(p.ShadowOffset, 0);
}

}  // namespace
}  // namespace orbane::testing
