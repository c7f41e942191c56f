/*
 * Exercises the per-frame entity pass through small scenes of jeeps, tanks, boats, helicopters,
 * turrets and gunners. The fixture builds one world, adds a column of high ground, and points the
 * world's random, terrain-height and current-tick services at the game before any entity is added.
 * Each test builds a TVehicle with Vehicle, adds it with Add, and keeps the SVehicle pointer the
 * world list hands back. Pass then advances FrameTick and FrameFactor before calling
 * UpdateEntities, so timers inside the pass see the new tick. Some tests call the pass's own
 * helpers directly instead: AvoidObstacles, UpdateMissionCheckpoints and DestroyEntity.
 */
#include "entities/EntityPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "entities/WorldLists.h"
#include "world/PlayerTestWorld.h"

namespace orbane::testing {
namespace {

namespace ef = entity_flag;

// Column index on the test map. SetUp fills every row of it with high ground.
// FlyingEntitiesKeepTheirClearance relies on the 300 height read back here.
constexpr int kHighColumn = 14;  // X 5600..5999: flat at height 300

// The flight model's small world (flat land with a shallow, a deep and a sloping column) with one
// more column of high ground, the player hovering far from everything, and the world's lists
// drawing on the game's dice and terrain.
class EntityPassTest : public ::testing::Test {
 protected:
  // Owns the whole game state. It must stay declared above g and p, because their initializers
  // call into it and members are initialized in declaration order.
  PlayerWorld w;
  Game& g = w.g();
  PlayerState& p = w.p();

  void SetUp() override {
    TerrainState& t = g.terrain;
    // Sets the definition count before definition 4 is filled. All 9 by 9 height vertices of
    // definition 4 are then set to 300, so a cell using it reads flat at 300.
    t.TileDefCount = 4;
    for (int vx = 0; vx < 9; ++vx)
      for (int vy = 0; vy < 9; ++vy) t.TileDefs[4].At(vx, vy).height = 300;
    // Puts definition 4 on every row of the high column, so the ridge runs across the whole map.
    for (int ty = 0; ty < kTestMapSize; ++ty) t.SetCell(kHighColumn, ty, 1, 4);
    g.world.services.random = &g.random;
    // The lambda captures the fixture, so the world may only call it while the fixture lives. It
    // converts the terrain height to int for the entity code.
    g.world.services.terrainHeight = [this](int32_t x, int32_t y) {
      return static_cast<int>(TerrainHeightAt(g.terrain, x, y));
    };
    // Entities read time through this hook, so the tick that Pass advances is the one reload, wake
    // and emitter timers compare against.
    g.world.services.currentTick = [this] { return g.shell.FrameTick; };
    // Parks the player at 6500, 6500, altitude 200, away from the 2000 to 5000 area the scenes
    // use. Tests move p when the player must be seen, avoided or shot at.
    w.Hover(6500, 6500, 200);
  }

  // A jeep at (x, y) facing `heading`, route given, nothing else switched on.
  static TVehicle Vehicle(int32_t id, float x, float y, float heading = 0, uint8_t cls = 1) {
    TVehicle v;
    v.Id = id;
    v.Graphic = 44;
    v.Class = cls;
    v.X = x;
    v.Y = y;
    v.Heading = heading;
    // Heading 0 points to negative Y and 90 to positive X. Heading 90 gives h = 0, so DirX = 1 and
    // DirY = 0. Heading 0 gives DirX = 0 and DirY = -1.
    const double h = (heading - 90.0) * 3.14159265358979323846 / 180.0;
    v.DirX = static_cast<float>(std::cos(h));
    v.DirY = static_cast<float>(std::sin(h));
    // One picture frame, a 20-unit box on every side and one collision point 20 toward local
    // negative Y. Two such jeeps 30 apart are therefore close enough to touch.
    v.FrameCount = 1;
    v.BodyHeight = 20;
    v.BoxTop = v.BoxBottom = v.BoxLeft = v.BoxRight = 20;
    v.CollisionPoints = {{0, -20}};
    // The route starts as a single point on the vehicle's own spot, so a vehicle whose route is
    // not replaced has nowhere to go.
    v.Checkpoints = {{static_cast<int32_t>(x), static_cast<int32_t>(y)}};
    v.NearRange = 20;
    return v;
  }

  // The returned pointer belongs to the world list. It stays usable until RemoveEntity or
  // ClearEntities drops the entity.
  SVehicle* Add(const TVehicle& v) { return AddEntity(g.world, v); }

  // One entity pass of `ms` milliseconds.
  void Pass(int frames = 1, uint32_t ms = 20) {
    for (int i = 0; i < frames; ++i) {
      // The tick is advanced before UpdateEntities runs. A shot last fired 80 ms ago is therefore
      // 100 ms old during the pass.
      g.shell.FrameTick += ms;
      // A 20 ms frame gives factor 1. Per-frame turns and moves scale with this factor, so a 10 ms
      // pass would give 0.5.
      g.shell.FrameFactor = static_cast<float>(ms) / 20.0f;
      UpdateEntities(g);
    }
  }

  // Counts Play events carrying exactly this sound name that the PlayerWorld recorded.
  int Played(const std::string& name) const { return w.SoundEvents(SoundEventKind::Play, name); }
};

TEST_F(EntityPassTest, CheckpointsAdvanceAndTwoCanBeReachedInOneFrame) {
  const size_t before = g.text.MessageLog.size();
  // The player at 6500, 6500 stands inside the current checkpoint of radius 100.
  AddMissionCheckpoint(g.world, 6500, 6500, 100, kCheckpointCurrent);
  // Distance from the player is about 98 (dx 96, dy 20), inside radius 200. So one call reaches
  // this checkpoint as well, in the same frame.
  AddMissionCheckpoint(g.world, 6404, 6520, 200, 0);  // the player is inside this one too
  MissionCheckpoint* last = AddMissionCheckpoint(g.world, 4004, 4012, 100, 0);
  // A single update walks the chain while the player stands inside the current checkpoint. It
  // stops at the third, which becomes current.
  UpdateMissionCheckpoints(g);

  MissionCheckpoint* first = g.world.missionCheckpointList.First();
  EXPECT_EQ(first->CheckpointFlags, kCheckpointReached);
  EXPECT_EQ(first->Newer->CheckpointFlags, kCheckpointReached);
  EXPECT_EQ(last->CheckpointFlags, kCheckpointCurrent);
  // Positions in eighths, halves to even: 6404 / 8 = 800.5 -> 800, 4012 / 8 = 501.5 -> 502.
  EXPECT_TRUE(w.LogHas("Go to 800.815"));
  EXPECT_TRUE(w.LogHas("Go to 500.502"));
  int reached = 0;
  for (const std::string& line : g.text.MessageLog) reached += line.find("Checkpoint reached") != std::string::npos;
  EXPECT_EQ(reached, 2);

  // Arriving at the last one marks it reached and names nothing further.
  p.PlayerX = 4004;
  p.PlayerY = 4012;
  UpdateMissionCheckpoints(g);
  EXPECT_EQ(last->CheckpointFlags, kCheckpointReached);
  // Five new lines: two "Checkpoint reached" lines, two "Go to" lines, then the last arrival,
  // which adds its line and announces no next point.
  EXPECT_EQ(g.text.MessageLog.size(), before + 5);
}

TEST_F(EntityPassTest, AJeepPatrolsItsRouteBackAndForth) {
  TVehicle v = Vehicle(1, 2000, 2000, 90);
  v.Checkpoints = {{2300, 2000}, {2300, 2300}};
  v.CruiseSpeed = v.TurnSpeed = 2;
  v.Agility = 5;
  SVehicle* e = Add(v);
  std::vector<int> visits;
  // The loop is capped at 1500 frames so a vehicle that never arrives fails the test instead of
  // hanging. It stops after four index changes.
  for (int i = 0; i < 1500 && visits.size() < 4; ++i) {
    const uint8_t before = e->CheckpointIndex;
    Pass();
    if (e->CheckpointIndex != before) visits.push_back(e->CheckpointIndex);
  }
  // Index 1 is the last point. Reaching it wraps the index to 0, so the vehicle shuttles between
  // the two points.
  EXPECT_EQ(visits, (std::vector<int>{1, 0, 1, 0}));
  // After the fourth change the index is 0 again, so the destination is back on the first route
  // point.
  EXPECT_EQ(e->DestX, 2300);
  EXPECT_EQ(e->DestY, 2000);
  EXPECT_EQ(e->Altitude, 0);  // kept on the ground
}

TEST_F(EntityPassTest, ArrivingAtARoutePoint) {
  struct Case {
    const char* what;
    uint8_t graphic;
    TCheckPoints route;
    uint8_t index;
    uint8_t expectIndex;
    TPoint expectDest;  // {-1, -1}: a wander point, checked below
  };
  const Case cases[] = {
      {"past the last point: back to the first", 44, {{2000, 2000}, {2500, 2500}}, 1, 0, {2000, 2000}},
      {"graphic 158 stays on its last point", 158, {{2000, 2000}, {2500, 2500}}, 1, 1, {2500, 2500}},
      {"the next point is a wander point", 44, {{2500, 2500}, {-1, 0}}, 0, 1, {-1, -1}},
      {"a follow point keeps the destination", 44, {{2500, 2500}, {-2, 0}}, 0, 1, {2500, 2500}},
  };
  for (const Case& c : cases) {
    // Clears every entity so each case can reuse id 1 from an empty list.
    ClearEntities(g.world);
    TVehicle v = Vehicle(1, 2500, 2500);
    v.Graphic = c.graphic;
    v.Checkpoints = c.route;
    v.CheckpointIndex = c.index;
    v.TargetId = 77;  // names nobody: the follow point then aims at the player, who is far off
    v.WanderArea = {1500, 1500, 3500, 3500};
    SVehicle* e = Add(v);
    // The destination is put on the vehicle's own spot, so it arrives on the first pass and the
    // route point after the current index is taken up.
    e->DestX = 2500;
    e->DestY = 2500;
    Pass();
    EXPECT_EQ(e->CheckpointIndex, c.expectIndex) << c.what;
    if (c.expectDest.X == -1) {
      // A wander destination is drawn with the world's random service inside WanderArea. It must
      // also lie more than 300 from where the vehicle stands.
      EXPECT_GE(e->DestX, 1500) << c.what;
      EXPECT_LT(e->DestX, 3500) << c.what;
      EXPECT_GE(e->DestY, 1500) << c.what;
      EXPECT_LT(e->DestY, 3500) << c.what;
      EXPECT_GT(std::hypot(e->DestX - 2500.0, e->DestY - 2500.0), 300.0) << c.what;
    } else {
      EXPECT_EQ(e->DestX, c.expectDest.X) << c.what;
      EXPECT_EQ(e->DestY, c.expectDest.Y) << c.what;
    }
  }
}

TEST_F(EntityPassTest, FollowingAndStopPoints) {
  // A follow point aims at the target's shadow with Y -3, and at the player when the target is gone.
  TVehicle leader = Vehicle(5, 3000, 3000);
  leader.Class = 2;
  leader.Altitude = 120;
  leader.Clearance = 10;
  SVehicle* l = Add(leader);
  // 20 is the altitude 120 divided by 6 over ground at height 0. The follow point below adds this
  // offset to both coordinates.
  ASSERT_EQ(l->ShadowOffset, 20);
  TVehicle v = Vehicle(1, 2000, 2000);
  v.Checkpoints = {{-2, -3}};
  v.TargetId = 5;
  SVehicle* e = Add(v);
  Pass();
  // Target at 3000, 3000 with shadow offset 20 gives 3020. Because the route point's Y is -3, the
  // shadow is used rather than the target itself.
  EXPECT_EQ(e->DestX, 3020);
  EXPECT_EQ(e->DestY, 3020);
  RemoveEntity(g.world, l);
  Pass();
  // With the leader removed the follow point falls back to the player. The destination is the
  // player's shadow, rounded with lrint.
  EXPECT_EQ(e->DestX, std::lrint(p.PlayerX + p.ShadowOffset));
  EXPECT_EQ(e->DestY, std::lrint(p.PlayerY + p.ShadowOffset));

  // A stop point halts the entity for good while it is current.
  e->Checkpoints = {{-3, 0}};
  e->CruiseSpeed = 3;
  e->Agility = 2;
  Pass();
  EXPECT_EQ(e->Speed, 0);
  EXPECT_EQ(e->CruiseSpeed, 0);
  EXPECT_EQ(e->Agility, 0);
}

TEST_F(EntityPassTest, HeadingAndSpeedLinks) {
  struct Case {
    const char* what;
    int32_t link;
    float expectHeading;
    float expectSpeed;
  };
  // The entity's own destination lies east (bearing 90) and it turns 10 degrees a frame at speed 2;
  // the leader (id 5) heads 200 at speed 7; the player heads 300 at speed 4.
  const Case cases[] = {
      {"the player", -1, 300, 4},
      {"an entity", 5, 200, 7},
      {"an entity that is gone", 99, 10, 1.5f},
      {"itself", 1, 10, 1.5f},
      {"nobody", 0, 10, 1.5f},
  };
  for (const Case& c : cases) {
    ClearEntities(g.world);
    TVehicle leader = Vehicle(5, 3000, 3000, 200);
    leader.Speed = 7;
    // An inactive leader is not steered, so its heading 200 and speed 7 are still what a linked
    // follower copies after the pass.
    leader.Flags = ef::kInactive;  // keeps its speed and heading: it is not steered this frame
    leader.Class = 0;
    Add(leader);
    TVehicle v = Vehicle(1, 2000, 2000, 0);
    v.Checkpoints = {{3000, 2000}};
    v.Speed = 2;
    v.CruiseSpeed = 2;
    v.TurnSpeed = 1.5f;
    v.Agility = 5;
    // The same link drives heading and speed. -1 names the player, a positive id names an entity,
    // and a missing id, the entity's own id or 0 leave it on its own steering.
    v.HeadingLinkId = c.link;
    v.SpeedLinkId = c.link;
    SVehicle* e = Add(v);
    p.PlayerHeading = 300;
    p.PlayerSpeed = 4;
    Pass();
    // In the unlinked cases the heading turns 10 degrees from 0, which is speed 2 times agility 5.
    // Speed ends at 1.5, the TurnSpeed set above.
    EXPECT_NEAR(e->Heading, c.expectHeading, 1e-3) << c.what;
    EXPECT_NEAR(e->Speed, c.expectSpeed, 1e-4) << c.what;
    const double h = (c.expectHeading - 90.0) * 3.14159265358979323846 / 180.0;
    // Direction vectors must be rebuilt from whichever heading was taken, using the same formula
    // Vehicle uses.
    EXPECT_NEAR(e->DirX, std::cos(h), 1e-4) << c.what;
    EXPECT_NEAR(e->DirY, std::sin(h), 1e-4) << c.what;
  }
}

TEST_F(EntityPassTest, AHelicopterStandingOnATurningShipTurnsWithIt) {
  TVehicle ship = Vehicle(30, 4600, 3000, 0, 5);
  ship.Checkpoints = {{5600, 3000}};
  ship.Speed = 2;
  ship.CruiseSpeed = ship.TurnSpeed = 2;
  ship.Agility = 3;
  SVehicle* s = Add(ship);
  // The player counts as standing on entity 30, so turns of that ship are passed on to the
  // player's heading.
  p.PlayerLanded = true;
  p.LandedOnId = 30;
  p.PlayerHeading = 45;
  Pass();
  // The ship turns speed 2 times agility 3 = 6 degrees toward its eastern route point. The landed
  // player turns by the same 6, from 45 to 51.
  EXPECT_NEAR(s->Heading, 6, 1e-4);
  EXPECT_NEAR(p.PlayerHeading, 51, 1e-4);
}

TEST_F(EntityPassTest, AvoidanceDecisions) {
  struct Obstacle {
    float x, y;
    bool isPlayer;
  };
  struct Case {
    const char* what;
    uint8_t mode;
    std::vector<Obstacle> obstacles;
    int expect;
  };
  // The entity stands at (3000, 3000) heading east; avoidance range 200.
  const Case cases[] = {
      {"player ahead to the right: turn left", 1, {{3100, 3020, true}}, 1},
      {"player ahead to the left: turn right", 1, {{3100, 2980, true}}, 2},
      {"player beyond the range", 1, {{3250, 3000, true}}, 0},
      {"player beside, outside the narrowing cone", 1, {{3000, 2830, true}}, 0},
      {"player ignored in mode 2", 2, {{3100, 3020, true}}, 0},
      {"entity to the left, player to the right: stop", 3, {{3100, 2980, false}, {3100, 3020, true}}, 3},
      {"entity ahead right", 2, {{3100, 3010, false}}, 1},
      {"other side's entity ignored in mode 4", 4, {{3100, 3010, false}}, 0},
  };
  for (const Case& c : cases) {
    ClearEntities(g.world);
    // The player goes back to the far corner every case, then is moved in only if the case lists
    // the player as an obstacle.
    p.PlayerX = 6500;
    p.PlayerY = 6500;
    p.PlayerAltitude = 10;
    TVehicle v = Vehicle(1, 3000, 3000, 90);
    v.AvoidMode = c.mode;
    // The range is kept squared: 200 squared is 40000, so the player at 3250 (250 away) is out of
    // range.
    v.AvoidRange2 = 200 * 200;
    v.Side = 1;
    SVehicle* e = Add(v);
    for (const Obstacle& o : c.obstacles) {
      if (o.isPlayer) {
        p.PlayerX = o.x;
        p.PlayerY = o.y;
      } else {
        TVehicle other = Vehicle(2, o.x, o.y);
        // The avoider is side 1 and the other entity side 2. Mode 4 ignores it because it belongs
        // to another side.
        other.Side = 2;
        Add(other);
      }
    }
    EXPECT_EQ(AvoidObstacles(g, *e), c.expect) << c.what;
  }
}

TEST_F(EntityPassTest, DeepWaterAheadTurnsAnObstacleAwareVehicle) {
  struct Case {
    float x;
    int expect;
  };
  // Heading east towards the deep column at X 4400: the probe looks 100 ahead, the second one 45
  // degrees further round.
  const Case cases[] = {{4250, 0}, {4310, 2}, {4350, 1}};
  for (const Case& c : cases) {
    ClearEntities(g.world);
    TVehicle v = Vehicle(1, c.x, 3000, 90, 3);
    SVehicle* e = Add(v);
    EXPECT_EQ(AvoidObstacles(g, *e), c.expect) << c.x;
  }
  // A boat probes nothing.
  ClearEntities(g.world);
  // The same spot that turns a class 3 vehicle left gives 0 for class 5.
  EXPECT_EQ(AvoidObstacles(g, *Add(Vehicle(1, 4350, 3000, 90, 5))), 0);
}

TEST_F(EntityPassTest, AvoidingSlowsAndTurnsAndBlocks) {
  TVehicle v = Vehicle(1, 3000, 3000, 90);
  v.Checkpoints = {{4000, 3000}};
  v.Speed = v.CruiseSpeed = v.TurnSpeed = 2;
  v.Agility = 1;
  v.AvoidMode = 1;
  v.AvoidRange2 = 200 * 200;
  SVehicle* e = Add(v);
  p.PlayerX = 3100;
  p.PlayerY = 3020;
  p.PlayerAltitude = 10;
  Pass();
  // Blocked holds the avoidance result, here 1 for a left turn.
  EXPECT_EQ(e->Blocked, 1);
  EXPECT_NEAR(e->Heading, 88, 1e-4);  // turned left by speed x agility
  // While avoiding, speed drops to three quarters: 2 becomes 1.5.
  EXPECT_NEAR(e->Speed, 2 * 0.75, 1e-5);
}

TEST_F(EntityPassTest, TurretsTurnTowardsTheTargetExceptRightBehind) {
  struct Case {
    float bearing;
    float expect;
  };
  // The vehicle faces 0 and the turret turns 2 a frame. 90 gives 2, and 270 gives -2, which wraps
  // to 358. Bearings from 175 to 185 leave it still, so a target right behind does not set it
  // swinging.
  const Case cases[] = {{90, 2}, {270, 358}, {180, 0}, {175, 0}, {185, 0}, {195, 358}, {165, 2}};
  for (const Case& c : cases) {
    ClearEntities(g.world);
    TVehicle v = Vehicle(1, 3000, 3000, 0, 3);
    v.TurretRate = 2;
    v.AttackSide = 1;
    v.SightRange2 = 1000000;
    SVehicle* e = Add(v);
    const double b = c.bearing * 3.14159265358979323846 / 180.0;
    // Places the player 500 away along the bearing, with 0 toward negative Y, matching the heading
    // convention of Vehicle.
    p.PlayerX = static_cast<float>(3000 + 500 * std::sin(b));
    p.PlayerY = static_cast<float>(3000 - 500 * std::cos(b));
    Pass();
    EXPECT_NEAR(e->TurretAngle, c.expect, 1e-4) << c.bearing;
  }
}

// A gun of 10 rounds reloading every 100 ms at normal speed, able to reach 600.
TVehicle Gunner(TVehicle v) {
  // MachineGun(10, 0) starts with 10 rounds. The shooting tests take Ammo == 9 after one pass as
  // proof that exactly one shot left.
  v.Weapon = MachineGun(10, 0);
  v.Weapon.ReloadTime = 100;
  // Ranges are squared. Fire range 600 reaches farther than sight range 500.
  v.Weapon.FireRange2 = 600 * 600;
  v.Weapon.AimCone = 30;
  v.SightRange2 = 500 * 500;
  return v;
}

TEST_F(EntityPassTest, WhomAnEntityShootsAt) {
  struct Case {
    const char* what;
    int16_t side;
    int16_t attack;
    int16_t otherSide;  // an entity 300 ahead; 0: none there
    bool playerAhead;   // else the player is far away
    bool fires;
  };
  const Case cases[] = {
      {"its attack side", 1, 2, 2, false, true},
      {"another side", 1, 2, 3, false, false},
      {"everybody, even its own side", 1, -1, 1, false, true},
      {"every other side: not its own", 1, -2, 1, false, false},
      {"every other side", 1, -2, 2, false, true},
      {"every other side but -3: not -3", 1, -3, -3, false, false},
      {"every other side but -3", 1, -3, 2, false, true},
      {"the player's side", 2, 1, 0, true, true},
      {"every other side includes the player", 2, -2, 0, true, true},
      {"not the player when on its side", 1, -2, 0, true, false},
      {"side -3 rules spare the player's side too", 1, -3, 0, true, false},
      {"a side that is not the player's", 2, 3, 0, true, false},
  };
  for (const Case& c : cases) {
    ClearEntities(g.world);
    TVehicle v = Gunner(Vehicle(1, 3000, 3000, 90, 3));
    v.Side = c.side;
    v.AttackSide = c.attack;
    SVehicle* e = Add(v);
    // Sets the last shot 1000 ms back, well past the 100 ms reload, so only the side rules decide
    // whether it fires.
    e->LastShotTick = static_cast<int32_t>(g.shell.FrameTick) - 1000;
    if (c.otherSide != 0) {
      TVehicle o = Vehicle(2, 3300, 3000);
      o.Side = c.otherSide;
      Add(o);
    }
    p.PlayerX = c.playerAhead ? 3300.0f : 6500.0f;
    p.PlayerY = c.playerAhead ? 3000.0f : 6500.0f;
    Pass();
    EXPECT_EQ(e->Weapon.Ammo == 9, c.fires) << c.what;
    // FiringSide reads 1 exactly when a shot was fired in the pass.
    EXPECT_EQ(e->FiringSide == 1, c.fires) << c.what;
  }
}

TEST_F(EntityPassTest, NightShortensOrLengthensSight) {
  struct Case {
    float darkness;
    bool lights;
    float distance;
    bool hunts;
    bool fires;
  };
  // Sight 500: noticing uses a factor of 3 at night, aiming at the player a factor of 2.
  const Case cases[] = {
      {0, false, 450, true, true},     {20, false, 280, true, true},   {20, false, 295, false, true},
      {20, false, 360, false, false},  {20, true, 590, true, true},    {17, false, 450, true, true},
  };
  for (const Case& c : cases) {
    ClearEntities(g.world);
    g.weather.Darkness = c.darkness;
    g.instruments.LightsOn = c.lights;
    TVehicle v = Gunner(Vehicle(1, 3000, 3000, 90, 3));
    // TargetId -1 makes the player the one it hunts. Noticing the player replaces the two-point
    // route with one follow point whose X is -2.
    v.TargetId = -1;
    v.AttackSide = 1;
    v.Checkpoints = {{3000, 3000}, {2000, 2000}};
    SVehicle* e = Add(v);
    e->LastShotTick = static_cast<int32_t>(g.shell.FrameTick) - 1000;
    p.PlayerX = 3000 + c.distance;
    p.PlayerY = 3000;
    Pass();
    const std::string what = std::to_string(c.darkness) + (c.lights ? " lights " : " dark ") +
                             std::to_string(c.distance);
    EXPECT_EQ(e->Checkpoints.size() == 1 && e->Checkpoints[0].X == -2, c.hunts) << what;
    EXPECT_EQ(e->Weapon.Ammo == 9, c.fires) << what;
  }
  // Once hunting, it never goes back to its route by itself.
  g.weather.Darkness = 0;
  // The entity left in the list is the one from the last case (darkness 17, 450 away), which is
  // hunting.
  SVehicle* e = g.world.entityList.First();
  p.PlayerX = 6500;
  // Even with the player moved away and daylight back, five passes keep the single follow point at
  // index 0.
  Pass(5);
  ASSERT_EQ(e->Checkpoints.size(), 1u);
  EXPECT_EQ(e->Checkpoints[0].X, -2);
  EXPECT_EQ(e->CheckpointIndex, 0);
}

TEST_F(EntityPassTest, HuntingAMissingTargetDoesNothing) {
  TVehicle v = Vehicle(1, 3000, 3000);
  v.TargetId = 99;
  // A sight range that covers the whole map, so distance cannot be what stops the hunt.
  v.SightRange2 = 1 << 30;
  v.AttackSide = 2;
  v.Weapon = MachineGun(5, 0);
  SVehicle* e = Add(v);
  Pass();
  // A missing target leaves the route as Vehicle set it and the gun untouched.
  EXPECT_EQ(e->Checkpoints.size(), 1u);
  EXPECT_EQ(e->Checkpoints[0].X, 3000);
  EXPECT_EQ(e->Weapon.Ammo, 5);
}

TEST_F(EntityPassTest, FiringFollowsTheReloadTimeAndTheConditions) {
  TVehicle v = Gunner(Vehicle(1, 3000, 3000, 90, 3));
  v.AttackSide = 1;
  v.Weapon.Ammo = 2;
  v.EngineSound = 3;
  SVehicle* e = Add(v);
  // Sets the gun sound for engine slot 3. The sound played on firing comes from this slot.
  g.entityPass.GunSounds[3] = 25;
  p.PlayerX = 3300;
  p.PlayerY = 3000;
  // Last shot 80 ms ago. After the pass adds 20 it is 100 ms, equal to ReloadTime, and that is
  // enough to fire.
  e->LastShotTick = static_cast<int32_t>(g.shell.FrameTick) - 80;
  Pass();  // 100 ms since the last shot: fires
  EXPECT_EQ(e->Weapon.Ammo, 1);
  EXPECT_EQ(e->LastShotTick, static_cast<int32_t>(g.shell.FrameTick));
  EXPECT_EQ(e->FiringSide, 1);
  EXPECT_EQ(Played("UtrzeniKabelu"), 1);  // the gun sound the table names for slot 3
  // Four 20 ms passes make 80 ms, short of 100, so ammo stays at 1. The fifth pass reaches 100 and
  // fires the last round.
  Pass(4);  // 80 ms: still reloading
  EXPECT_EQ(e->Weapon.Ammo, 1);
  Pass();
  EXPECT_EQ(e->Weapon.Ammo, 0);
  // Firing the last round clears FiringSide and plays the out-of-ammo sound once. Later passes
  // with no ammo fire nothing.
  EXPECT_EQ(e->FiringSide, 0);
  EXPECT_EQ(Played("OutOfCannonAmmo"), 1);
  Pass(10);
  EXPECT_EQ(e->Weapon.Ammo, 0);
  EXPECT_EQ(e->FiringSide, 0);

  // Faster game speed shortens the reload: 100 / 1.75 = 57 ms.
  e->Weapon.Ammo = -1;  // endless
  g.settings.GameSpeed = 6;
  e->LastShotTick = static_cast<int32_t>(g.shell.FrameTick);
  // Three passes are 60 ms, above the 57 ms reload at game speed 6, so the gun fires.
  Pass(3);
  EXPECT_EQ(e->FiringSide, 1);
  EXPECT_EQ(e->Weapon.Ammo, -1);
}

TEST_F(EntityPassTest, WhatStopsAShot) {
  struct Case {
    const char* what;
    float playerX, playerY, playerAltitude;
    uint8_t shotFlags;
    uint8_t stateBits;
    bool fires;
  };
  // The gunner stands at (3000, 3000), altitude 0 on flat land, gun east, cone 30, range 600.
  const Case cases[] = {
      {"in the cone and in range", 3300, 3000, 10, 0, 0, true},
      {"out of range", 3650, 3000, 10, 0, 0, false},
      {"outside the cone", 3000, 3300, 10, 0, 0, false},
      {"the player cannot be hit", 3300, 3000, 10, 0, kPlayerShotProof, false},
      {"dropped shots need a target below", 3300, 3000, 10, 0x20, 0, false},
  };
  for (const Case& c : cases) {
    ClearEntities(g.world);
    TVehicle v = Gunner(Vehicle(1, 3000, 3000, 90, 3));
    v.AttackSide = 1;
    v.Weapon.ShotFlags = c.shotFlags;
    SVehicle* e = Add(v);
    e->LastShotTick = static_cast<int32_t>(g.shell.FrameTick) - 1000;
    p.PlayerX = c.playerX;
    p.PlayerY = c.playerY;
    p.PlayerAltitude = c.playerAltitude;
    p.StateBits = c.stateBits;
    Pass();
    EXPECT_EQ(e->Weapon.Ammo == 9, c.fires) << c.what;
  }
  // Puts the player's shot-proof bit back to 0 after the last case.
  p.StateBits = 0;
}

TEST_F(EntityPassTest, AnimationRunsOnlyWhenFiringForFlaggedEntities) {
  TVehicle v = Gunner(Vehicle(1, 3000, 3000, 90, 3));
  v.AttackSide = 1;
  v.FrameCount = 4;
  v.Flags = ef::kAnimateWhenFiring;
  SVehicle* e = Add(v);
  p.PlayerX = 3300;
  p.PlayerY = 3000;
  e->LastShotTick = static_cast<int32_t>(g.shell.FrameTick) - 1000;
  Pass();
  // The vehicle has four frames and the animate-when-firing flag. The frame moves only on the pass
  // that fires and holds while reloading.
  EXPECT_FLOAT_EQ(e->Frame, 1.25f);
  Pass();  // reloading: the picture stands
  EXPECT_FLOAT_EQ(e->Frame, 1.25f);
}

TEST_F(EntityPassTest, ATankSinksInDeepWaterAndIsGoneWhenTheBottomIsHigher) {
  TVehicle v = Vehicle(1, 4600, 3000, 0, 3);
  // A class 3 vehicle at X 4600 stands in the deep column. With altitude 40 it sinks to 0 in one
  // pass.
  v.Flags = ef::kOwnAltitude;
  v.Altitude = 40;
  SVehicle* e = Add(v);
  Pass();
  EXPECT_EQ(e->Altitude, 0);

  // Mission 26 spares vehicles that avoid nothing.
  g.mission.MissionNumber = 26;
  e->Altitude = 40;
  Pass();
  EXPECT_EQ(e->Altitude, 40);
  g.mission.MissionNumber = 1;

  // A bottom above 0: sinking puts the tank under the ground, and it is gone even though it would
  // leave a wreck elsewhere.
  ClearEntities(g.world);
  // Sets every vertex of definition 2 to height 10, which gives the deep column the raised bottom
  // the following case needs.
  for (int vx = 0; vx < 9; ++vx)
    for (int vy = 0; vy < 9; ++vy) g.terrain.TileDefs[2].At(vx, vy).height = 10;
  TVehicle tank = Vehicle(1, 4600, 3000, 0, 3);
  tank.LeavesWreck = 1;
  tank.Score = 7;
  tank.DebrisCount = 5;
  tank.DebrisKind = 1;
  Add(tank);
  Pass();
  // The sunk tank is removed outright even with LeavesWreck set. The sink sound plays and the
  // explosion sound that debris would bring does not.
  EXPECT_EQ(FindEntity(g.world, 1), nullptr);
  EXPECT_EQ(g.world.entityList.Size(), 0u);
  // The score is still awarded: 0 plus the tank's 7.
  EXPECT_EQ(g.mission.MissionScore, 7);
  EXPECT_EQ(Played("Sink1"), 1);
  EXPECT_EQ(Played("Exploze_1_-_Musi_zustat_na_pozici_19"), 0);
}

TEST_F(EntityPassTest, ABoatRunsAgroundOnceAndForGood) {
  TVehicle v = Vehicle(1, 4350, 3000, 90, 5);  // heading from shallow water towards the deep column
  v.Checkpoints = {{4000, 3000}};
  v.CruiseSpeed = v.TurnSpeed = 2;
  v.Agility = 1;
  v.FiringSide = 1;
  SVehicle* e = Add(v);
  Pass();
  // On grounding, cruise speed, turn speed, agility and firing side all drop to 0 in the first
  // pass. Speed then runs down to 0 over the following three passes.
  EXPECT_EQ(e->CruiseSpeed, 0);
  EXPECT_EQ(e->TurnSpeed, 0);
  EXPECT_EQ(e->Agility, 0);
  EXPECT_EQ(e->FiringSide, 0);
  Pass(3);
  EXPECT_EQ(e->Speed, 0);
  EXPECT_EQ(Played("DoZeme"), 1);

  // On deep water it sails on.
  TVehicle deep = Vehicle(2, 4600, 3000, 0, 5);
  deep.Checkpoints = {{4600, 2000}};
  deep.CruiseSpeed = deep.TurnSpeed = 2;
  SVehicle* d = Add(deep);
  Pass();
  EXPECT_EQ(d->CruiseSpeed, 2);
  // Heading 0 moves toward negative Y, so two units of travel take it from 3000 to 2998.
  EXPECT_NEAR(d->Y, 2998, 1e-3);
}

TEST_F(EntityPassTest, FlyingEntitiesKeepTheirClearance) {
  TVehicle v = Vehicle(1, 5700, 3000, 0, 2);
  v.Flags = ef::kOwnAltitude;
  v.Altitude = 100;
  v.Clearance = 15;
  SVehicle* e = Add(v);
  Pass();
  // Over the 300 high ground the altitude of 100 is raised above ground plus clearance. The shadow
  // offset is measured from the ground height.
  EXPECT_EQ(e->Altitude, 316);
  EXPECT_EQ(e->ShadowOffset, 2);  // (316 - 300) div 6
}

TEST_F(EntityPassTest, AFlyingEntityCastsItsShadowOnTheRoofBelow) {
  TVehicle roof = Vehicle(2, 3000, 3000);
  roof.Class = 0;
  roof.Flags = ef::kOwnAltitude;  // standing on the ground, not lifted off it
  roof.BodyHeight = 60;
  roof.BoxTop = roof.BoxBottom = roof.BoxLeft = roof.BoxRight = 80;
  Add(roof);
  TVehicle heli = Vehicle(1, 3000, 3000, 0, 2);
  heli.Altitude = 180;
  SVehicle* e = Add(heli);
  Pass();
  // The roof's top is its body height 60 above ground 0. The shadow is measured from the roof:
  // (180 - 60) div 6 = 20.
  EXPECT_EQ(e->RoofBelow, 60);
  EXPECT_EQ(e->ShadowOffset, 20);
}

TEST_F(EntityPassTest, CrashingIntoTheGround) {
  struct Case {
    const char* what;
    float x;
    uint8_t leavesWreck;
    bool removed;
  };
  // A class 7 vehicle does not follow the ground: on the slope (height 60 at X 5000) it is below.
  const Case cases[] = {
      {"no wreck: removed", 5000, 0, true},
      {"leaves a wreck", 5000, 1, false},
      {"off the play area nothing happens", 300, 0, false},
  };
  for (const Case& c : cases) {
    ClearEntities(g.world);
    g.mission.MissionScore = 0;
    TVehicle v = Vehicle(1, c.x, 3000, 0, 7);
    v.Flags = ef::kOwnAltitude;
    v.Altitude = 10;
    v.LeavesWreck = c.leavesWreck;
    v.Score = 3;
    Add(v);
    // Makes the edge cell high too, so the case at X 300 does nothing because it is off the play
    // area, not because the ground there is flat.
    g.terrain.SetCell(0, 7, 1, 4);  // high ground at the edge too, so that it is below there as well
    Pass();
    EXPECT_EQ(g.world.entityList.Size() == 0, c.removed) << c.what;
    // A crash scores the vehicle's 3 whether it is removed or leaves a wreck. Off the play area
    // the score stays 0.
    EXPECT_EQ(g.mission.MissionScore, c.removed || c.leavesWreck ? 3 : 0) << c.what;
  }
}

TEST_F(EntityPassTest, CollisionsBetweenVehicles) {
  struct Case {
    const char* what;
    float speed;
    uint16_t otherFlags;
    size_t left;
  };
  const Case cases[] = {
      {"touching gently: both stop", 2, 0, 2},
      {"hard: both destroyed", 4, 0, 0},
      {"hard: the protected one stays", 4, ef::kCollisionProof, 1},
  };
  for (const Case& c : cases) {
    ClearEntities(g.world);
    g.mission.MissionScore = 0;
    TVehicle a = Vehicle(1, 3000, 3000, 90);
    // The jeeps start 30 apart and head toward each other, each with a collision point 20 ahead,
    // so they touch in the first pass.
    a.CruiseSpeed = a.TurnSpeed = c.speed;
    a.Checkpoints = {{4000, 3000}};
    a.Score = 1;
    TVehicle b = Vehicle(2, 3030, 3000, 270);
    b.CruiseSpeed = b.TurnSpeed = c.speed;
    b.Checkpoints = {{2000, 3000}};
    b.Flags = c.otherFlags;
    b.Score = 10;
    SVehicle* ea = Add(a);
    SVehicle* eb = Add(b);
    Pass();
    EXPECT_EQ(g.world.entityList.Size(), c.left) << c.what;
    if (c.left == 2) {
      EXPECT_EQ(ea->Speed, 0);
      EXPECT_EQ(eb->Speed, 0);
      EXPECT_NEAR(ea->X, 3000, 1e-3);
      // A gentle touch stops both before they move. Positions and headings stay exactly as placed.
      EXPECT_NEAR(eb->X, 3030, 1e-3);
      EXPECT_EQ(ea->Heading, 90);
      EXPECT_EQ(eb->Heading, 270);
    } else {
      // Both destroyed score 1 + 10 = 11. With the collision-proof one surviving, only the 1 is
      // added.
      EXPECT_EQ(g.mission.MissionScore, c.left == 0 ? 11 : 1) << c.what;
    }
  }
}

TEST_F(EntityPassTest, DestroyingAnEntity) {
  struct Case {
    const char* what;
    uint8_t graphic;
    uint8_t cls;
    uint8_t leavesWreck;
    uint8_t landingKind;
    uint8_t mission;
    bool removed;
    int32_t expectId;
    uint16_t extraFlags;
    int8_t expectEngine;
  };
  const Case cases[] = {
      {"no wreck", 44, 1, 0, 4, 1, true, 0, 0, 0},
      {"a wreck", 44, 1, 1, 8, 1, false, kWreckId, 0, 0},
      {"a flat wreck", 44, 1, 1, 3, 1, false, kWreckId, ef::kLiesFlat, 0},
      {"graphic 112 stays addressable", 112, 5, 1, 4, 1, false, 1, 0, 0},
      {"graphic 142 stays addressable in mission 22", 142, 0, 1, 4, 22, false, 1, 0, 5},
      {"graphic 142 elsewhere does not", 142, 0, 1, 4, 1, false, kWreckId, 0, 5},
      {"a broken hydrant keeps spraying", 148, 0, 1, 4, 1, false, kWreckId, 0, 22},
  };
  for (const Case& c : cases) {
    ClearEntities(g.world);
    g.mission.MissionScore = 10;
    g.mission.MissionNumber = c.mission;
    TVehicle v = Gunner(Vehicle(1, 3000, 3000, 0, c.cls));
    v.Graphic = c.graphic;
    v.LeavesWreck = c.leavesWreck;
    v.LandingKind = c.landingKind;
    v.Score = -4;
    v.Side = 2;
    v.EngineSound = 5;
    v.FrameCount = 3;
    v.WreckFrameCount = 2;
    v.Flags = ef::kCrew;
    SVehicle* e = Add(v);
    // Called directly, without a pass. The score of -4 brings the mission score from 10 to 6 in
    // every case.
    DestroyEntity(g, *e, DestroyVariant::Shot);
    EXPECT_EQ(g.mission.MissionScore, 6) << c.what;
    EXPECT_EQ(g.world.entityList.Size() == 0, c.removed) << c.what;
    if (c.removed) continue;
    EXPECT_EQ(e->Id, c.expectId) << c.what;
    // Wreck flags replace the flags outright, so kCrew is gone. A landing kind of 3 adds
    // kLiesFlat.
    EXPECT_EQ(e->Flags, ef::kHomingIgnores | ef::kRadarHidden | ef::kCollisionProof | ef::kWreck | c.extraFlags)
        << c.what;
    EXPECT_EQ(e->Side, 0) << c.what;
    EXPECT_EQ(e->Weapon.Ammo, 0) << c.what;
    // A wreck takes WreckFrameCount (2) as its frame count and keeps FiringSide 1.
    EXPECT_EQ(e->FrameCount, 2) << c.what;
    EXPECT_EQ(e->FiringSide, 1) << c.what;
    EXPECT_EQ(e->LandingKind, c.landingKind == 3 ? 3 : 4) << c.what;
    EXPECT_EQ(e->DebrisCount, c.graphic == 112 ? 1 : 0) << c.what;
    // Only graphics 142 and 148 keep an engine sound. 148's slot comes out as 22 rather than its
    // own 5.
    EXPECT_EQ(e->EngineSound, c.expectEngine) << c.what;
  }
  g.mission.MissionNumber = 1;
}

TEST_F(EntityPassTest, DestructionSoundsAndCries) {
  // Debris: the explosion sound; a creature without debris cries; a crew adds a line to the log.
  TVehicle tank = Vehicle(1, 3000, 3000);
  tank.DebrisCount = 3;
  tank.DebrisKind = 1;
  tank.DebrisSpread = 20;
  DestroyEntity(g, *Add(tank), DestroyVariant::Collision);
  EXPECT_EQ(Played("Exploze_1_-_Musi_zustat_na_pozici_19"), 1);

  TVehicle soldier = Vehicle(2, 3000, 3000, 0, 11);
  soldier.Flags = ef::kCrew;
  const size_t lines = g.text.MessageLog.size();
  DestroyEntity(g, *Add(soldier), DestroyVariant::Shot);
  // A class 11 crew member without debris plays the cry and writes one line to the message log.
  EXPECT_EQ(Played("Argh"), 1);
  EXPECT_EQ(g.text.MessageLog.size(), lines + 1);
}

TEST_F(EntityPassTest, WrecksComeDownAndCoastToAStop) {
  // A helicopter's wreck falls to its ground point and lies there.
  TVehicle heli = Vehicle(1, 3000, 3000, 0, 2);
  heli.Altitude = 120;
  heli.CruiseSpeed = heli.TurnSpeed = 5;
  heli.LeavesWreck = 1;
  SVehicle* h = Add(heli);
  ASSERT_EQ(h->ShadowOffset, 20);
  DestroyEntity(g, *h, DestroyVariant::Shot);
  // The wreck drops to its ground point: the position plus the shadow offset of 20 on both axes,
  // at altitude 0 and class 0.
  EXPECT_FLOAT_EQ(h->X, 3020);
  EXPECT_FLOAT_EQ(h->Y, 3020);
  EXPECT_EQ(h->Altitude, 0);
  EXPECT_EQ(h->Class, 0);

  // A boat's wreck keeps moving, slows down and stops.
  TVehicle boat = Vehicle(2, 4600, 3000, 0, 5);
  boat.CruiseSpeed = boat.TurnSpeed = 3;
  boat.Flags = ef::kWake;
  boat.LeavesWreck = 1;
  boat.Checkpoints = {{4600, 1000}};
  SVehicle* b = Add(boat);
  DestroyEntity(g, *b, DestroyVariant::Shot);
  // A boat wreck keeps its class and cruise speed, so passes go on moving it north.
  EXPECT_EQ(b->Class, 5);
  EXPECT_EQ(b->CruiseSpeed, 3);
  const float y = b->Y;
  Pass();
  EXPECT_LT(b->Y, y);
  // After 600 passes it has stopped, becomes class 0 and loses its wake flag.
  Pass(600);
  EXPECT_EQ(b->Class, 0);
  EXPECT_EQ(b->Flags & ef::kWake, 0);
}

TEST_F(EntityPassTest, WakesAndSmokeKeepTheirOwnTime) {
  // At full cruise the wake comes every (200 - 190) x 6 = 60 ms, and only on water.
  struct Case {
    float x;
    bool wakes;
  };
  for (const Case c : {Case{4600, true}, Case{3000, false}}) {
    ClearEntities(g.world);
    TVehicle v = Vehicle(1, c.x, 3000, 0, 6);
    v.Flags = ef::kWake;
    v.Speed = v.CruiseSpeed = v.TurnSpeed = 1;
    v.Checkpoints = {{static_cast<int32_t>(c.x), 1000}};
    v.EmitterKind = 3;
    v.EmitterPeriod = 100;
    SVehicle* e = Add(v);
    const int32_t start = static_cast<int32_t>(g.shell.FrameTick);
    e->LastWakeTick = e->LastEmitTick = start;
    // Three passes make 60 ms, which equals the wake period and does not emit. The fourth pass at
    // 80 ms does, on water only.
    Pass(3);
    EXPECT_EQ(e->LastWakeTick, start) << c.x;
    Pass();
    EXPECT_EQ(e->LastWakeTick, c.wakes ? start + 80 : start) << c.x;
    Pass();
    EXPECT_EQ(e->LastEmitTick, start) << c.x;
    Pass();
    // The emitter period is 100. Nothing is emitted at 100 ms, and the sixth pass at 120 ms emits.
    EXPECT_EQ(e->LastEmitTick, start + 120) << c.x;
  }
}

TEST_F(EntityPassTest, TheNearestEntityDrivesItsEngineSlot) {
  TVehicle a = Vehicle(1, 6500 - 800, 6500);
  a.EngineSound = 2;
  TVehicle b = Vehicle(2, 6500 - 500, 6500);
  b.EngineSound = 2;
  Add(a);
  Add(b);
  Pass();
  // Both entities use engine slot 2. Nearest records the closer one's distance of 500, not the 800
  // of the other.
  EXPECT_EQ(g.audio.SoundSources[2].Nearest, 500);
}

TEST_F(EntityPassTest, AnEntityRemovedDuringThePassIsNotVisitedAgain) {
  // The first rams the second hard; the third still gets its frame.
  TVehicle a = Vehicle(1, 3000, 3000, 90);
  a.CruiseSpeed = 5;
  a.Checkpoints = {{4000, 3000}};
  TVehicle b = Vehicle(2, 3030, 3000, 270);
  TVehicle c = Vehicle(3, 2000, 2000, 90);
  c.CruiseSpeed = 1;
  c.Checkpoints = {{3000, 2000}};
  Add(a);
  Add(b);
  SVehicle* ec = Add(c);
  // Cruise speed 5 hits hard, so both of the first pair are destroyed. The pass must skip the
  // removed entity and still move the third.
  Pass();
  EXPECT_EQ(g.world.entityList.Size(), 1u);
  // The third vehicle moves one unit east at cruise speed 1, from 2000 to 2001.
  EXPECT_NEAR(ec->X, 2001, 1e-4);
}

}  // namespace
}  // namespace orbane::testing
