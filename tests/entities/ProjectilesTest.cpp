#include "entities/Projectiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "entities/Effects.h"
#include "world/PlayerTestWorld.h"

namespace orbane::testing {
namespace {

namespace sf = shot_flag;
namespace pf = player_flag;

// A shot as the tests fire it: every argument of AddProjectile with a plain default.
struct ShotArgs {
  int graphic = -1;
  int16_t side = 2;
  uint8_t image = 1;
  float x = 2000, y = 2000;
  float heading = 0;
  uint8_t speed = 20;
  float homingTurn = 0;
  float climb = 0;
  float shooterSpeed = 0;
  uint16_t damage = 30;
  uint16_t height = 100;
  uint8_t blastCount = 0, blastKind = 1, blastSpread = 0;
  uint8_t flags = 0;
  int32_t targetId = 0;
  uint16_t homingRange = 0;
};

class ProjectilesTest : public ::testing::Test {
 protected:
  PlayerWorld w;
  Game& g = w.g();

  void SetUp() override {
    g.mission.MissionNumber = 1;
    // The helicopter well away from the shots unless a test brings it near.
    w.Hover(6000, 6000, 200);
    g.player.ShadowOffset = 0;
  }

  Projectile* Fire(const ShotArgs& a) {
    return AddProjectile(g, a.graphic, a.side, a.image, a.x, a.y, a.heading, a.speed, a.homingTurn, a.climb,
                         a.shooterSpeed, a.damage, a.height, a.blastCount, a.blastKind, a.blastSpread, a.flags,
                         a.targetId, a.homingRange);
  }
  // A target standing at altitude with a square hit box of halfSize.
  SVehicle* Target(int32_t id, float x, float y, int16_t side, uint16_t altitude = 0, uint16_t bodyHeight = 50,
                   uint16_t halfSize = 20) {
    SVehicle* e = w.AddBlock(id, x, y, altitude, bodyHeight, 0, halfSize);
    e->Side = side;
    e->HitPoints = e->MaxHitPoints = 500;
    e->HitsToDestroy = 9;
    return e;
  }
  void Update(float ff = 1.0f) {
    g.shell.FrameFactor = ff;
    UpdateProjectiles(g);
  }
  size_t Shots() const { return g.world.projectileList.Size(); }
  size_t Effects() const { return g.world.effectList.Size(); }
  int Played(const std::string& name) const {
    return static_cast<int>(std::count(g.audio.PlayLog.begin(), g.audio.PlayLog.end(), name));
  }
  int Craters() const {
    int n = 0;
    for (const Crater& c : g.craters.records) n += c.CraterKind != 0;
    return n;
  }
};

TEST_F(ProjectilesTest, MuzzleAndSpeedFollowTheShooter) {
  struct Case {
    int graphic;
    float heading;
    uint8_t speed;
    uint8_t flags;
    float shooterSpeed;
    float x, y, expectSpeed, expectHeading;
  };
  const Case cases[] = {
      {10, 90, 20, 0, 5, 2048, 2000, 25, 90},                // 48 ahead; the shooter's speed is added
      {10, 90, 20, sf::kOwnSpeedOnly, 5, 2048, 2000, 20, 90},  // ... or not
      {57, 0, 20, 0, 0, 2000, 2020, 20, 0},                  // this muzzle sits behind the centre
      {3, -90, 20, 0, 0, 1980, 2000, 20, 270},               // the heading is wrapped first
      {77, 0, 255, 0, 5, 2000, 1980, 0, 0},                  // speed 255 stands still
      {-1, 45, 20, 0, 0, 2000, 2000, 20, 45},                // a script's shot starts at the point
      {200, 45, 20, 0, 0, 2000, 2000, 20, 45},               // an unlisted graphic too
  };
  for (const Case& c : cases) {
    ShotArgs a;
    a.graphic = c.graphic;
    a.heading = c.heading;
    a.speed = c.speed;
    a.flags = c.flags;
    a.shooterSpeed = c.shooterSpeed;
    const Projectile* p = Fire(a);
    const std::string what = "graphic " + std::to_string(c.graphic);
    EXPECT_NEAR(p->X, c.x, 1e-3) << what;
    EXPECT_NEAR(p->Y, c.y, 1e-3) << what;
    EXPECT_FLOAT_EQ(p->Speed, c.expectSpeed) << what;
    EXPECT_FLOAT_EQ(p->Heading, c.expectHeading) << what;
    const double h = (c.expectHeading - 90) * 3.14159265358979 / 180;
    EXPECT_NEAR(p->VelX, std::cos(h) * c.expectSpeed, 1e-4) << what;
    EXPECT_NEAR(p->VelY, std::sin(h) * c.expectSpeed, 1e-4) << what;
  }
}

TEST_F(ProjectilesTest, JitteredMuzzlesMoveOnlySideways) {
  for (int i = 0; i < 30; ++i) {
    ShotArgs a;
    a.graphic = 50;  // 60 ahead, up to 5 to either side
    const Projectile* p = Fire(a);
    EXPECT_NEAR(p->Y, 1940, 1e-3);
    EXPECT_GE(p->X, 1995 - 1e-3);
    EXPECT_LE(p->X, 2004 + 1e-3);
    EXPECT_NEAR(p->X, std::round(p->X), 1e-3);
    a.graphic = 104;  // 33 ahead, one of three barrels 9 apart
    a.heading = 90;
    const Projectile* q = Fire(a);
    EXPECT_NEAR(q->X, 2033, 1e-3);
    const float side = q->Y - 2000;
    EXPECT_TRUE(std::fabs(side + 9) < 1e-3 || std::fabs(side) < 1e-3 || std::fabs(side - 9) < 1e-3) << side;
  }
}

TEST_F(ProjectilesTest, HeightAndClimbByFlags) {
  struct Case {
    uint8_t flags;
    bool frozen;
    uint16_t height;
    float climb, speed;
    uint8_t flagsAfter;
  };
  const Case cases[] = {
      {0, false, 100, 1.5f, 20, 0},
      {sf::kLevel, false, 100, 0, 20, sf::kLevel},
      {sf::kDropped, false, 94, -3, 20, sf::kDropped},                 // starts 6 lower, falling
      {sf::kDropped | sf::kCluster, true, 94, 0, 0, sf::kCluster},     // the frozen world: it hangs there
  };
  for (const Case& c : cases) {
    g.cheats.FrozenWorld = c.frozen;
    ShotArgs a;
    a.flags = c.flags;
    a.climb = 1.5f;
    a.homingTurn = 2;
    const Projectile* p = Fire(a);
    EXPECT_EQ(p->Height, c.height);
    EXPECT_FLOAT_EQ(p->ClimbRate, c.climb);
    EXPECT_FLOAT_EQ(p->Speed, c.speed);
    EXPECT_EQ(p->ShotFlags, c.flagsAfter);
    if (c.frozen) {
      EXPECT_EQ(p->VelX + p->VelY + p->HomingTurn, 0);
    }
  }
}

TEST_F(ProjectilesTest, HomingShotsTurnTowardsTheirTarget) {
  struct Case {
    float targetX, targetY;
    float heading;
  };
  const Case cases[] = {
      {2300, 1800, 5},    // ahead and right: turns right by speed x turn x frame factor
      {1700, 1800, 355},  // ahead and left: turns left, through north
      {2000, 1700, 0},    // dead ahead: the second test takes the first turn back
  };
  for (const Case& c : cases) {
    PlayerWorld fresh;
    Game& game = fresh.g();
    fresh.Hover(6000, 6000, 200);
    SVehicle* t = fresh.AddBlock(7, c.targetX, c.targetY, 0, 50, 0, 20);
    t->Side = 2;
    Projectile* p = AddProjectile(game, -1, 2, 2, 2000, 2000, 0, 10, 0.5f, 0, 0, 30, 100, 0, 0, 0, sf::kHoming, 0,
                                  1000);
    game.shell.FrameFactor = 1;
    UpdateProjectiles(game);
    EXPECT_EQ(p->TargetId, 7);
    EXPECT_EQ(p->Locked, 1);
    EXPECT_NEAR(p->Heading, c.heading, 1e-4) << c.targetX;
  }
}

TEST_F(ProjectilesTest, TargetSearchRangesAndTheNight) {
  struct Case {
    float playerDistance;
    float darkness;
    bool lights;
    int32_t target;
  };
  // Range 100: 10000 squared by day, 6666 at night with the lights off, 15000 with them on.
  const Case cases[] = {
      {90, 0, false, -1},    {90, 20, false, 0}, {110, 20, true, -1},
      {110, 17, true, 0},    // below darkness 18 the day's range holds
      {81, 20, false, -1},
  };
  for (const Case& c : cases) {
    g.weather.Darkness = c.darkness;
    g.instruments.LightsOn = c.lights;
    g.player.PlayerX = 2000 + c.playerDistance;
    g.player.PlayerY = 2000;
    g.player.StateBits = kPlayerShotProof;  // searched for, never struck
    ShotArgs a;
    a.side = 1;
    a.speed = 255;
    a.flags = sf::kSeeker;
    a.homingRange = 100;
    Projectile* p = Fire(a);
    Update();
    EXPECT_EQ(p->TargetId, c.target) << c.playerDistance << " at " << c.darkness;
    ClearProjectiles(g.world);
  }
}

TEST_F(ProjectilesTest, SeekerWithNothingInRangeFliesStraight) {
  Target(5, 2000, 3000, 2);  // 1000 away, out of its 500
  ShotArgs a;
  a.flags = sf::kSeeker | sf::kHoming;
  a.homingTurn = 1;
  a.homingRange = 500;
  a.heading = 90;
  Projectile* p = Fire(a);
  Update();
  EXPECT_EQ(p->TargetId, 0);
  EXPECT_FLOAT_EQ(p->Heading, 90);
  EXPECT_NEAR(p->X, 2020, 1e-3);
  EXPECT_NEAR(p->Y, 2000, 1e-3);

  // A lost target leaves a locked shot flying on.
  p->TargetId = 99;
  p->Locked = 1;
  p->ShotFlags = sf::kHoming;
  Update();
  EXPECT_FLOAT_EQ(p->Heading, 90);
}

TEST_F(ProjectilesTest, DroppedBombFallsAndHitsWithinItsBand) {
  ShotArgs a;
  a.flags = sf::kDropped;
  a.speed = 0;
  a.height = 206;
  Projectile* p = Fire(a);
  Update();
  EXPECT_FLOAT_EQ(p->ClimbRate, -3.5f);
  EXPECT_EQ(p->Height, 196);  // 200 + round(-3.5)
  EXPECT_NEAR(p->X, 2000 + 3.5 / 6, 1e-4);
  ClearProjectiles(g.world);

  struct Case {
    uint8_t flags;
    int16_t side;       // the entity's; shots are aimed at side 2
    uint16_t entityFlags;
    uint16_t altitude;  // the entity's; the shot is at about 196
    float offset;       // of the entity's centre from the shot
    bool hit;
  };
  const Case cases[] = {
      {0, 2, 0, 150, 0, true},                          // its target side, at any height
      {0, 3, 0, 0, 0, false},                           // another side: harmless
      {0, 0, 0, 0, 0, false},                           // neutral
      {0, -3, 0, 0, 0, true},                           // side -3 is hit by every shot
      {0, 3, entity_flag::kHitInBand, 150, 0, true},    // in its band
      {0, 3, entity_flag::kHitInBand, 0, 0, false},     // above its band
      {sf::kDropped, 0, 0, 150, 0, true},               // a bomb hits anything in the band
      {sf::kDropped, 0, 0, 0, 0, false},                // ... and nothing below it
      {sf::kDropped, 0, 0, 150, 24, true},              // a bomb's box is wider: 5 + spread / 2
      {0, 2, entity_flag::kInactive, 150, 0, false},    // inactive entities are not there
      {0, 2, 0, 150, 24, false},                        // a bullet's box is not
  };
  int id = 100;
  for (const Case& c : cases) {
    SVehicle* e = Target(id, 2000 + c.offset, 2000, c.side, c.altitude, 100);
    e->Flags |= c.entityFlags;
    ShotArgs s;
    s.flags = c.flags;
    s.speed = 0;
    s.height = c.flags ? 206 : 196;
    s.climb = c.flags ? 0 : -0.1f;
    Fire(s);
    Update();
    const std::string what = "case " + std::to_string(id - 100);
    EXPECT_EQ(Shots(), c.hit ? 0u : 1u) << what;
    EXPECT_EQ(e->HitPoints, c.hit ? 470 : 500) << what;
    ClearProjectiles(g.world);
    RemoveEntity(g.world, e);
    ++id;
  }
}

TEST_F(ProjectilesTest, HitsTakeHitPointsAndDamageSteps) {
  struct Case {
    uint16_t damage;
    int16_t hp;
    uint8_t hitsToDestroy, hitsToDisarm;
    uint16_t flags;
    uint8_t cls;
    int16_t expectHp;
    uint8_t expectHits;
    int32_t expectAmmo;  // -1: destroyed, the wreck keeps no ammunition anyway
    float expectTurretRate;
  };
  const Case cases[] = {
      {30, 10, 3, 0, 0, 3, 480, 1, 50, 1.5f},                  // one step: 500 given back
      {1100, 10, 9, 0, 0, 1, 410, 3, 50, 1.5f},                // a strong shot takes three steps
      {30, 10, 3, 1, 0, 3, 480, 1, 0, 0},                      // disarmed: silent gun, still turret
      {30, 10, 3, 1, 0, 1, 480, 1, 0, 1.5f},                   // a jeep's turret rate is not a turret
      {30, 10, 1, 0, 0, 3, -20, 1, -1, 1.5f},                  // destroyed: no hit points given back
      {30, 10, 3, 0, entity_flag::kShotProof, 3, 10, 0, 50, 1.5f},  // shot-proof
      {40000, 10, 200, 0, 0, 3, 232, 66, 50, 1.5f},  // stops at the bottom, then 66 steps of 500
  };
  for (const Case& c : cases) {
    SVehicle* e = Target(1, 2000, 2000, 2);
    e->HitPoints = c.hp;
    e->HitsToDestroy = c.hitsToDestroy;
    e->HitsToDisarm = c.hitsToDisarm;
    e->Flags |= c.flags;
    e->Class = c.cls;
    e->Weapon.Ammo = 50;
    e->TurretRate = 1.5f;
    e->LeavesWreck = 1;  // a destroyed target stays in the list to be looked at
    ShotArgs a;
    a.damage = c.damage;
    a.speed = 0;
    Fire(a);
    Update();
    const std::string what = "damage " + std::to_string(c.damage) + " flags " + std::to_string(c.flags);
    EXPECT_EQ(Shots(), 0u) << what;
    EXPECT_EQ(e->HitPoints, c.expectHp) << what;
    EXPECT_EQ(e->Hits, c.expectHits) << what;
    if (c.expectAmmo >= 0) {
      EXPECT_EQ(e->Weapon.Ammo, c.expectAmmo) << what;
    }
    EXPECT_FLOAT_EQ(e->TurretRate, c.expectTurretRate) << what;
    RemoveEntity(g.world, e);
  }
}

TEST_F(ProjectilesTest, HitSoundCryAndBlast) {
  SVehicle* soldier = Target(1, 2000, 2000, 2);
  soldier->Class = 11;
  soldier->Flags |= entity_flag::kCrew;
  ShotArgs a;
  a.speed = 0;
  a.damage = 1000;  // a cry is certain
  a.blastCount = 4;
  a.blastSpread = 0;  // every explosion on the spot, and no division by the spread
  Fire(a);
  Update();
  EXPECT_EQ(Played("Zasah2"), 1);
  EXPECT_EQ(Played("Zasah1"), 0);
  ASSERT_EQ(g.text.MessageLog.size(), 1u);
  EXPECT_EQ(g.text.MessageLog.back()[0], '3');  // not of the player's side
  EXPECT_EQ(Effects(), 4u);
  for (const Effect* e : g.world.effectList) {
    EXPECT_EQ(e->X, 2000);
    EXPECT_EQ(e->EffectKind, 1);
    EXPECT_GE(e->AnimFrame, 1);
    EXPECT_LE(e->AnimFrame, 5);
  }
  EXPECT_EQ(Played("Exploze_1_-_Musi_zustat_na_pozici_19"), 1);

  // A shot-proof crew neither bleeds nor cries.
  g.text.MessageLog.clear();
  soldier->Flags |= entity_flag::kShotProof;
  soldier->Class = 3;
  a.blastCount = 0;
  Fire(a);
  Update();
  EXPECT_EQ(Played("Zasah1"), 1);
  EXPECT_TRUE(g.text.MessageLog.empty());
}

TEST_F(ProjectilesTest, HitOnThePlayer) {
  PlayerState& pl = g.player;
  w.Hover(3000, 3000, 200);
  pl.ShadowOffset = 0;
  pl.HitPoints = pl.MaxHitPoints = 100;
  pl.Hits = 0;
  pl.PlayerSpeed = 10;
  pl.PlayerTurnRate = 0;
  g.shell.FrameTick = 5000;

  ShotArgs a;
  a.side = 1;
  a.x = a.y = 3000;
  a.speed = 0;
  a.image = 2;  // a rocket throws the helicopter about
  a.damage = 30;
  Fire(a);
  Update();
  EXPECT_EQ(Shots(), 0u);
  EXPECT_EQ(pl.LastHitTick, 5000u);
  EXPECT_EQ(pl.HitPoints, 70);
  EXPECT_FLOAT_EQ(pl.PlayerSpeed, 7);
  EXPECT_GE(std::fabs(pl.PlayerTurnRate), 4.5f);
  EXPECT_LE(std::fabs(pl.PlayerTurnRate), 6.3f + 1e-5f);
  EXPECT_EQ(Played("Zasah1"), 1);

  // Shots of other sides pass; so does everything once the helicopter is destroyed.
  a.side = 2;
  Fire(a);
  Update();
  EXPECT_EQ(Shots(), 1u);
  ClearProjectiles(g.world);

  // Damage steps: the fifth starts a leak, the ninth brings it down in flames and debris.
  pl.Hits = 4;
  a.side = 1;
  a.image = 1;
  a.damage = 100;
  Fire(a);
  Update();
  EXPECT_EQ(pl.Hits, 5);
  EXPECT_NE(pl.PlayerFlags & pf::kFuelLeak, 0u);
  EXPECT_EQ(pl.PlayerFlags & pf::kCrashing, 0u);
  pl.Hits = 8;
  Fire(a);
  Update();
  EXPECT_EQ(pl.Hits, 9);
  EXPECT_NE(pl.PlayerFlags & pf::kCrashing, 0u);
  EXPECT_NE(pl.PlayerFlags & (pf::kForcedTurnLeft | pf::kForcedTurnRight), 0u);
  EXPECT_TRUE(w.LogHas("I'm going down!"));
  EXPECT_EQ(Effects(), 20u);
  EXPECT_EQ(Played("Exploze_1_-_Musi_zustat_na_pozici_19"), 1);

  pl.PlayerFlags |= pf::kDestroyed;
  pl.StateBits |= kPlayerShotProof;
  Fire(a);
  Update();
  EXPECT_EQ(Shots(), 1u);
}

TEST_F(ProjectilesTest, DamageWithNoHitPointsToGiveBackEnds) {
  PlayerState& pl = g.player;
  pl.HitPoints = 10;
  pl.MaxHitPoints = 0;
  pl.Hits = 0;
  DamagePlayer(g, 50);
  EXPECT_EQ(pl.Hits, 1);
  EXPECT_LT(pl.HitPoints, 0);
}

// Landing tiles of the test map: flat land, shallow water, and a shore cell made here.
class LandingTest : public ProjectilesTest {
 protected:
  void SetUp() override {
    ProjectilesTest::SetUp();
    TerrainState& t = g.terrain;
    t.TileDefCount = 4;
    t.TileDefs[4].At(0, 0).kind = 1;  // one wet corner makes the cell a shore
    t.SetCell(14, 5, 1, 4);
  }
  // A shot that comes down one unit right and down of (x, y) in its next frame.
  Projectile* FallAt(float x, float y, uint8_t flags = 0, uint8_t image = 1) {
    ShotArgs a;
    a.x = x;
    a.y = y;
    a.speed = 0;
    a.height = 2;
    a.climb = -6;
    a.flags = flags;
    a.image = image;
    a.heading = 90;
    return Fire(a);
  }
};

TEST_F(LandingTest, SplashOrCraterByGroundAndMission) {
  struct Case {
    float x, y;
    uint8_t mission;
    uint8_t flags;
    int craters, rings;
    bool splash, thud;
  };
  const Case cases[] = {
      {2000, 2000, 1, 0, 1, 0, false, true},              // land
      {2000, 2000, 3, 0, 1, 0, false, true},
      {2000, 2000, 4, 0, 0, 0, false, true},              // missions 4 and 5 keep their ground clean
      {2000, 2000, 5, 0, 0, 0, false, true},
      {2000, 2000, 6, 0, 0, 0, false, true},              // mission 6: only seekers dig
      {2000, 2000, 6, sf::kSeeker, 1, 0, false, true},
      {2000, 2000, 7, 0, 1, 0, false, true},
      {4200, 2000, 1, 0, 0, 1, true, false},              // water: a splash and a ring
      {5610, 2010, 1, 0, 0, 0, false, true},              // a shore: a thud and nothing else
  };
  for (const Case& c : cases) {
    ClearCraters(g.craters);
    ClearEffects(g.world);
    g.audio.PlayLog.clear();
    g.mission.MissionNumber = c.mission;
    FallAt(c.x, c.y, c.flags);
    Update();
    const std::string what = std::to_string(c.x) + " mission " + std::to_string(c.mission);
    EXPECT_EQ(Shots(), 0u) << what;
    EXPECT_EQ(Craters(), c.craters) << what;
    EXPECT_EQ(Effects(), static_cast<size_t>(c.rings)) << what;
    EXPECT_EQ(Played("Splash1"), c.splash ? 1 : 0) << what;
    EXPECT_EQ(Played("DoZeme"), c.thud ? 1 : 0) << what;
  }
  // The ring spreads from where the shot fell.
  FallAt(4200, 2000);
  Update();
  const Effect* ring = g.world.effectList.Last();
  EXPECT_EQ(ring->EffectKind, kWaterRing);
  EXPECT_FLOAT_EQ(ring->Size, 64);
  EXPECT_EQ(ring->SizeLimit, 384);
  EXPECT_FLOAT_EQ(ring->Growth, 5);
}

TEST_F(LandingTest, CraterKindAndAngleFollowTheShot) {
  ClearCraters(g.craters);
  FallAt(2000, 2000, 0, 1);
  FallAt(2100, 2000, 0, 3);
  Update();
  EXPECT_EQ(g.craters.At(1).CraterKind, 1);
  EXPECT_EQ(g.craters.At(2).CraterKind, 2);
  EXPECT_EQ(g.craters.At(1).CraterAngle, 64);  // heading 90
  EXPECT_EQ(g.craters.At(2).X, 2101);
}

TEST_F(LandingTest, ClusterBombsLeaveACraterPerThreeBlasts) {
  ClearCraters(g.craters);
  g.craters.CraterNext = 499;
  ShotArgs a;
  a.speed = 0;
  a.height = 2;
  a.climb = -6;  // comes down at (2001, 2001)
  a.flags = sf::kCluster;
  a.blastCount = 10;
  a.blastSpread = 30;
  Fire(a);
  Update();
  EXPECT_EQ(Effects(), 10u);
  EXPECT_EQ(Craters(), 3);
  EXPECT_EQ(g.craters.CraterNext, 2);  // 499, 500, then round to 1
  for (int n : {499, 500, 1}) {
    const Crater& c = g.craters.At(n);
    EXPECT_EQ(c.CraterKind, 1);
    EXPECT_LE(std::hypot(c.X - 2001, c.Y - 2001), 20.5) << n;  // within 0.7 of the spread
  }
  // No spread at all puts every crater on the spot.
  ClearCraters(g.craters);
  a.blastSpread = 0;
  Fire(a);
  Update();
  EXPECT_EQ(Craters(), 3);
  EXPECT_EQ(g.craters.At(3).X, 2001);
}

TEST_F(LandingTest, ShotsLeaveUpwardsOrOffTheMapAndStandingShotsStay) {
  ShotArgs up;
  up.speed = 0;
  up.height = 1845;
  up.climb = 5;
  Fire(up);
  ShotArgs away;
  away.x = 7995;  // the map ends at 8000
  away.heading = 90;
  Fire(away);
  ShotArgs still;
  still.speed = 255;
  Fire(still);
  Update();
  EXPECT_EQ(Shots(), 1u);
  EXPECT_EQ(Craters(), 0);
  for (int i = 0; i < 50; ++i) Update();
  EXPECT_EQ(Shots(), 1u);
}

TEST_F(LandingTest, ShadowFallsOnTheRoofBelow) {
  // A bridge deck 100 high under a shot at 160: the shadow is measured from the deck.
  SVehicle* bridge = Target(1, 2000, 2000, 0, 60, 40, 100);
  (void)bridge;
  ShotArgs a;
  a.speed = 0;
  a.height = 160;
  a.side = 5;
  const Projectile* p = Fire(a);
  Update();
  EXPECT_EQ(p->RoofBelow, 100);
  EXPECT_EQ(p->ShadowOffset, 10);
}

TEST(CriesTest, FourCriesEachInTheLanguageInUse) {
  PlayerWorld w;
  Game& g = w.g();
  std::set<std::string> hit, death;
  g.settings.Language = 1;
  for (int i = 0; i < 200; ++i) {
    hit.insert(HitCry(g));
    death.insert(DeathCry(g));
  }
  EXPECT_EQ(hit, (std::set<std::string>{"I've been hit!", "I've got it!", "I've been shot", "I have been hit"}));
  EXPECT_EQ(death, (std::set<std::string>{"Damn...", "Aaaa!", "Aarghh", "Aaahh!"}));
  g.settings.Language = 2;
  std::set<std::string> czech;
  for (int i = 0; i < 200; ++i) czech.insert(DeathCry(g));
  EXPECT_TRUE(czech.count("Dopr...")) << "Czech half picked";
}

}  // namespace
}  // namespace orbane::testing
