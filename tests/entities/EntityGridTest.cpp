// The spatial index must change nothing but the speed: the same worlds run with it and with plain
// walks of the whole list must stay equal bit for bit, frame after frame.
#include "entities/NearbyEntities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "entities/EntityPass.h"
#include "entities/Projectiles.h"
#include "entities/WorldLists.h"
#include "pilot/BuildPaths.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/HeadlessRig.h"
#include "world/MissionStart.h"

namespace orbane::testing {
namespace {

namespace ef = entity_flag;
namespace sf = shot_flag;

// ---- What the grid answers ----

// Every entity a test could pass must be in the answer, and the answer must be in list order.
TEST(EntityGrid, AnswersHoldEveryEntityInReachInListOrder) {
  WorldLists world;
  std::mt19937 dice(3);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(dice); };
  // A 12 by 12 tile grid; the positions drawn below span 600 units past each edge of the 4800-unit
  // map (-600 to 5400), so some entities fall outside every tile.
  constexpr int kTiles = 12;  // 4800 x 4800 units
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 400 entities: those with i % 50 == 7 (8 of them) get a NaN X, those with i % 50 == 8 (another
  // 8) an infinite Y, and every fortieth (10 of them) a box of 400 on each side; the rest get
  // boxes of 5 to 34.
  for (int i = 0; i < 400; ++i) {
    TVehicle v;
    v.Flags = ef::kOwnAltitude;
    // Off the map on every side, on the edges, and a few at no position at all.
    v.X = static_cast<float>(uniform(-600, 5400));
    v.Y = static_cast<float>(uniform(-600, 5400));
    if (i % 50 == 7) v.X = nan;
    if (i % 50 == 8) v.Y = std::numeric_limits<float>::infinity();
    const auto extent = static_cast<uint16_t>(i % 40 == 0 ? 400 : 5 + i % 30);  // a few large ones
    v.BoxTop = v.BoxBottom = v.BoxLeft = v.BoxRight = extent;
    AddEntity(world, v);
  }
  // The grid is built from the list as it stands, so every entity added above must be in the list
  // before this call.
  world.entityGrid.Activate(world.entityList, kTiles, kTiles);
  // Moves after the grid went up, across cells and off the map.
  int n = 0;
  // Every ninth entity is moved in X only; Moved is called after the change so the grid can refile
  // it.
  for (SVehicle* e : world.entityList) {
    if (++n % 9 == 0) {
      e->X = static_cast<float>(uniform(-300, 5100));
      world.entityGrid.Moved(*e);
    }
  }

  // 300 random queries with centres up to 800 units off the map and radii up to 1500.
  for (int q = 0; q < 300; ++q) {
    const double x = uniform(-800, 5600), y = uniform(-800, 5600), r = uniform(0, 1500);
    std::vector<SVehicle*> within, reaching;
    {
      // Each answer is collected in its own scope, so the first walker is gone before the second
      // is built.
      NearbyEntities near(world.entityGrid);
      near.Within(x, y, r);
      for (SVehicle* o : near) within.push_back(o);
    }
    {
      NearbyEntities near(world.entityGrid);
      // The rectangle runs from (x, y) to (x + r/10, y + r/10).
      near.Reaching(x, y, x + r / 10, y + r / 10);
      for (SVehicle* o : near) reaching.push_back(o);
    }
    // With <= as the comparator, is_sorted fails if any serial is less than or equal to the one
    // before, so this demands strictly rising serials: list order, and no entity given twice.
    for (const auto* answer : {&within, &reaching})
      EXPECT_TRUE(std::is_sorted(answer->begin(), answer->end(),
                                 [](const SVehicle* a, const SVehicle* b) { return a->ListSerial <= b->ListSerial; }));
    // Only containment is checked against a brute-force walk, so the grid may answer extra
    // entities. For a NaN X or an infinite Y the distance test is false, so those entities are
    // never required here.
    for (SVehicle* o : world.entityList) {
      const double dx = o->X - x, dy = o->Y - y;
      if (dx * dx + dy * dy < r * r) {
        EXPECT_NE(std::find(within.begin(), within.end(), o), within.end()) << "query " << q;
      }
      // The reach is the sum of all four box sides, so an extent of 10 gives 40, and each corner
      // of the query rectangle that falls strictly inside that square round the entity must find
      // it.
      const float reach = static_cast<float>(o->BoxTop + o->BoxBottom + o->BoxLeft + o->BoxRight);
      for (const double px : {x, x + r / 10})
        for (const double py : {y, y + r / 10})
          if (o->X - reach < px && px < o->X + reach && o->Y - reach < py && py < o->Y + reach) {
            EXPECT_NE(std::find(reaching.begin(), reaching.end(), o), reaching.end()) << "query " << q;
          }
    }
  }

  // An entity removed while a walk is under way is not met, and one added later is filed.
  NearbyEntities everything(world.entityGrid);
  // The walk is set up before the removal below, so the grid must skip the removed entity when it
  // is met later.
  everything.Within(2400, 2400, 6000);
  SVehicle* gone = world.entityList.First()->Next;
  RemoveEntity(world, gone);
  int met = 0;
  for (SVehicle* o : everything) {
    EXPECT_NE(o, gone);
    ++met;
  }
  // The count must match the whole remaining list, so a circle of 6000 round the map centre must
  // yield every entity, those at NaN or infinite positions included.
  EXPECT_EQ(met, static_cast<int>(world.entityList.Size()));
  TVehicle late;
  late.X = late.Y = 1000;
  late.Flags = ef::kOwnAltitude;
  // Added after Activate, so AddEntity itself has to file it in the grid for the radius-1 query
  // below to find it.
  SVehicle* added = AddEntity(world, late);
  bool found = false;
  NearbyEntities near(world.entityGrid);
  near.Within(1000, 1000, 1);
  for (SVehicle* o : near) found = found || o == added;
  EXPECT_TRUE(found);
}

// ---- The same battle with and without the index ----

// Every byte of the world that the frame may change, field by field.
class Fingerprint {
 public:
  // A fold over Put writes the values one after another in argument order.
  template <typename... T>
  void Add(const T&... values) {
    (Put(values), ...);
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  // Put picks its encoding at compile time from the value's type.
  template <typename T>
  void Put(const T& v) {
    // Numbers go in as their raw bytes, so floats compare bit for bit: +0 and -0 differ, and a NaN
    // matches only a NaN with the same bits.
    if constexpr (std::is_arithmetic_v<T>) {
      char raw[sizeof(T)];
      std::memcpy(raw, &v, sizeof(T));
      bytes_.append(raw, sizeof(T));
    } else if constexpr (std::is_same_v<T, std::string>) {
      // Strings are written as length then characters, so "ab" then "c" differs from "a" then
      // "bc".
      Put(v.size());
      bytes_ += v;
    } else if constexpr (std::is_same_v<T, TPoint>) {
      Add(v.X, v.Y);
    } else {
      // Anything else is taken as a container: its size, then each element through Put in turn.
      Put(v.size());
      for (const auto& p : v) Put(p);
    }
  }
  std::string bytes_;
};

void AddWeapon(Fingerprint& f, const WeaponRecord& w) {
  f.Add(w.WeaponTag, w.Damage, w.ReloadTime, w.Ammo, w.FireRange2, w.ShotImage, w.AimCone, w.Spread, w.BlastCount,
        w.BlastKind, w.BlastSpread, w.ShotFlags, w.ShotSpeed, w.HomingTurn, w.HomingRange);
}

// The weapon record is written between the two runs of entity fields, in the same place for both
// worlds.
void AddEntityRecord(Fingerprint& f, const TVehicle& e) {
  f.Add(e.InUse, e.Graphic, e.RotorGraphic, e.Class, e.Hits, e.HitsToDestroy, e.HitsToDisarm, e.FrameCount,
        e.WreckFrameCount, e.BodyHeight, e.Flags, e.X, e.Y, e.DirX, e.DirY, e.SpareA, e.Speed, e.Heading,
        e.TurnRate, e.SpareB, e.SpareC, e.TurretAngle, e.Frame, e.ScriptValue, e.FiringSide, e.LastShotTick);
  AddWeapon(f, e.Weapon);
  f.Add(e.MaxHitPoints, e.HitPoints, e.Id, e.SpeedLinkId, e.HeadingLinkId, e.TargetId, e.NearRange, e.ShadowOffset,
        e.RoofBelow, e.Altitude, e.Clearance, e.BoxTop, e.BoxBottom, e.BoxLeft, e.BoxRight, e.LandingKind,
        e.CollisionPoints, e.CruiseSpeed, e.TurnSpeed, e.Agility, e.TurretRate, e.WanderArea.Left,
        e.WanderArea.Top, e.WanderArea.Right, e.WanderArea.Bottom, e.DestX, e.DestY, e.CheckpointIndex,
        e.Checkpoints, e.DebrisCount, e.DebrisKind, e.DebrisSpread, e.Side, e.AttackSide, e.SightRange2,
        e.AvoidRange2, e.Score, e.LeavesWreck, e.MuzzleOffset, e.EmitterX, e.EmitterY, e.EmitterKind,
        e.EmitterPeriod, e.LastEmitTick, e.LastWakeTick, e.EngineSound, e.Scale, e.AvoidMode, e.Blocked);
}

// The print covers the dice seed, clock tick, score, message log, player, every list, the draw
// order, craters and the recorded draw calls, so the two runs must also draw alike.
std::string WorldPrint(const Game& g, const DrawRecorder& recorder) {
  Fingerprint f;
  const PlayerState& p = g.player;
  f.Add(g.random.Seed(), g.shell.FrameTick, g.mission.MissionScore, g.text.MessageLog);
  f.Add(p.PlayerX, p.PlayerY, p.PlayerHeading, p.PlayerTurnRate, p.PlayerClimbRate, p.PlayerSpeed, p.PlayerAltitude,
        p.HitPoints, p.Hits, p.PlayerLanded, p.LandedOnId, p.PlayerFlags, p.ShadowOffset, p.RoofHeight, p.Fuel,
        p.LastHitTick);
  // Addresses differ between the two games, so each object is numbered by its place across the
  // entity, projectile and effect lists in turn; with 3 entities, the first projectile gets 3.
  // Since C++17 the right side of the assignment is evaluated first, so the first entry gets 0.
  std::map<const void*, uint32_t> index;
  for (const SVehicle* e : g.world.entityList) {
    index[e] = static_cast<uint32_t>(index.size());
    AddEntityRecord(f, *e);
  }
  for (const Projectile* s : g.world.projectileList) {
    index[s] = static_cast<uint32_t>(index.size());
    f.Add(s->ShotImage, s->Damage, s->HomingRange2, s->Locked, s->X, s->Y, s->Heading, s->Speed, s->HomingTurn,
          s->VelX, s->VelY, s->ClimbRate, s->ShadowOffset, s->RoofBelow, s->Height, s->TargetSide, s->BlastCount,
          s->BlastKind, s->BlastSpread, s->ShotFlags, s->TargetId);
  }
  for (const Effect* x : g.world.effectList) {
    index[x] = static_cast<uint32_t>(index.size());
    f.Add(x->EffectKind, x->X, x->Y, x->AnimFrame, x->FrameLimit, x->Style, x->Rotation, x->Height, x->ShadowOffset,
          x->RoofBelow, x->Size, x->Growth, x->SizeLimit);
  }
  // The draw order, by the place of each object in its list.
  for (const DrawEntry* d : g.world.drawList) f.Add(d->DrawKind, d->Object ? index[d->Object] : 0u);
  for (const Crater& c : g.craters.records) f.Add(c.X, c.Y, c.CraterKind, c.CraterAngle);
  f.Add(g.craters.CraterNext);
  for (const DrawCall& c : recorder.calls)
    f.Add(static_cast<int>(c.op), c.x, c.y, c.x2, c.y2, c.angle, c.scale, c.pattern, c.color, c.blend, c.count, c.text);
  return f.Bytes();
}

// A crowded battle round the helicopter in mission 1: every class of vehicle with routes of every
// kind, links, targets, guns, homing missiles, seekers and bombs, hard and soft run-ins, wrecks,
// and a few entities off the map or with a huge hit box.
std::vector<TVehicle> RandomBattle(uint32_t seed, float cx, float cy, int count) {
  // The same seed always gives the same battle, because all the dice come from this one generator
  // in a fixed order.
  std::mt19937 dice(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(dice); };
  auto real = [&](double lo, double hi) { return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(dice)); };
  auto chance = [&](int percent) { return pick(0, 99) < percent; };
  std::vector<TVehicle> battle;
  for (int i = 0; i < count; ++i) {
    TVehicle v;
    // 5% reuse id 5000, which the first entity already has.
    v.Id = chance(5) ? 5000 : 5000 + i;  // some ask for an id in use
    v.Graphic = static_cast<uint8_t>(chance(5) ? 0 : pick(1, 160));
    v.RotorGraphic = static_cast<uint8_t>(chance(3) ? 16 : pick(0, 8));
    v.Class = static_cast<uint8_t>(pick(0, 14));
    v.X = cx + real(-1400, 1400);
    v.Y = cy + real(-1400, 1400);
    // 2% are placed west of the map, at X from -700 to -10.
    if (chance(2)) v.X = real(-700, -10);  // off the map
    v.Heading = real(0, 360);
    // Headings at north, where bearings wrap, and entities stacked on one point, where the bearing
    // between them is a convention.
    if (chance(3)) v.Heading = chance(50) ? 0.0f : std::nextafter(360.0f, 0.0f);
    if (chance(3)) {
      v.X = cx + 100;
      v.Y = cy - 100;
    }
    // Heading 0 gives a direction of (0, -1), so north is toward negative Y.
    v.DirX = static_cast<float>(std::cos((v.Heading - 90) * 3.14159265358979 / 180));
    v.DirY = static_cast<float>(std::sin((v.Heading - 90) * 3.14159265358979 / 180));
    // Flying classes get 80 to 400; for other classes one in four gets 0 to 200 and the rest 0.
    v.Altitude = static_cast<uint16_t>(IsFlyingClass(v.Class) ? pick(80, 400) : pick(0, 3) == 0 ? pick(0, 200) : 0);
    v.Clearance = static_cast<uint8_t>(pick(0, 60));
    v.BodyHeight = static_cast<uint16_t>(pick(10, 60));
    // 2% get a box of 280 to 400, far larger than the usual 6 to 40.
    const int box = chance(2) ? pick(280, 400) : pick(6, 40);
    v.BoxTop = static_cast<uint16_t>(box);
    v.BoxBottom = static_cast<uint16_t>(box + pick(0, 10));
    v.BoxLeft = static_cast<uint16_t>(box - pick(0, 5));
    v.BoxRight = static_cast<uint16_t>(box);
    v.CollisionPoints = {{0, -box}};
    if (chance(50)) v.CollisionPoints.push_back({pick(-box, box), pick(-box, box)});
    v.FrameCount = static_cast<uint8_t>(pick(1, 4));
    v.WreckFrameCount = 1;
    v.Scale = 2;
    v.LandingKind = static_cast<uint8_t>(pick(0, 12));
    uint16_t flags = 0;
    if (chance(10)) flags |= ef::kOwnAltitude;
    if (chance(4)) flags |= ef::kInactive;
    if (chance(10)) flags |= ef::kCollisionProof;
    if (chance(5)) flags |= ef::kShotProof;
    if (chance(5)) flags |= ef::kHitInBand;
    if (chance(5)) flags |= ef::kHomingIgnores;
    if (chance(10)) flags |= ef::kCrew;
    if (chance(5)) flags |= ef::kEngineOff;
    if (IsBoatClass(v.Class) && chance(50)) flags |= ef::kWake;
    v.Flags = flags;
    v.Side = static_cast<int16_t>(pick(-3, 3));
    // 0 appears twice, so a quarter of the entities get an AttackSide of 0.
    static constexpr int16_t kAttack[] = {0, 0, 1, 2, 3, -1, -2, -3};
    v.AttackSide = kAttack[pick(0, 7)];
    v.SightRange2 = chance(5) ? 0 : pick(100, 900) * pick(100, 900);
    v.AvoidMode = static_cast<uint8_t>(pick(0, 4));
    v.AvoidRange2 = chance(5) ? 0 : pick(20, 220) * pick(20, 220);
    v.CruiseSpeed = real(0, 5);
    v.TurnSpeed = real(0, 5);
    v.Agility = real(0, 2);
    v.TurretRate = real(0, 6);
    v.NearRange = pick(10, 120);
    v.WanderArea = {static_cast<int32_t>(cx) - 1200, static_cast<int32_t>(cy) - 1200, static_cast<int32_t>(cx) + 1200,
                    static_cast<int32_t>(cy) + 1200};
    const int points = pick(1, 4);
    for (int k = 0; k < points; ++k) {
      // Cases 3 to 5, and case 2 seven times in ten through the fallthrough, add a plain point
      // within 1400 of the centre.
      switch (pick(0, 5)) {
        case 0: v.Checkpoints.push_back({-1, -1}); break;
        case 1: v.Checkpoints.push_back({kRouteFollow, pick(-4, -2)}); break;
        case 2: if (chance(30)) { v.Checkpoints.push_back({kRouteStop, 0}); break; } [[fallthrough]];
        default:
          v.Checkpoints.push_back({static_cast<int32_t>(cx) + pick(-1400, 1400), static_cast<int32_t>(cy) + pick(-1400, 1400)});
      }
    }
    const int target = pick(0, 9);
    // Picks 0 to 4 give no target, 5 and 6 the player, and 7 to 9 a battle id that may belong to a
    // clashing entity.
    v.TargetId = target < 5 ? 0 : target < 7 ? kPlayerId : 5000 + pick(0, count - 1);
    if (chance(8)) v.SpeedLinkId = chance(30) ? kPlayerId : 5000 + pick(0, count - 1);
    if (chance(8)) v.HeadingLinkId = chance(30) ? kPlayerId : 5000 + pick(0, count - 1);
    // 60% are armed, with each shot flag drawn on its own, so flags combine freely.
    if (chance(60)) {
      uint8_t shot = 0;
      if (chance(15)) shot |= sf::kSeeker;
      if (chance(20)) shot |= sf::kHoming;
      if (chance(15)) shot |= sf::kDropped;
      if (chance(15)) shot |= sf::kLevel;
      if (chance(20)) shot |= sf::kOwnSpeedOnly;
      if (chance(10)) shot |= sf::kCluster;
      MakeWeapon(v.Weapon, pick(1, 400), static_cast<uint8_t>(pick(1, 3)), 1, static_cast<uint16_t>(pick(5, 400)),
                 static_cast<uint16_t>(pick(40, 1200)), pick(150, 800), static_cast<uint8_t>(pick(5, 60)),
                 static_cast<uint8_t>(pick(0, 40)), static_cast<uint8_t>(pick(0, 4)), static_cast<uint8_t>(pick(1, 3)),
                 static_cast<uint8_t>(pick(0, 40)), shot, static_cast<uint8_t>(chance(3) ? 255 : pick(5, 30)),
                 real(0, 0.4), static_cast<uint16_t>(pick(0, 1500)));
      v.MuzzleOffset = static_cast<int8_t>(pick(-10, 10));
    }
    v.MaxHitPoints = v.HitPoints = static_cast<int16_t>(pick(20, 300));
    v.HitsToDestroy = static_cast<uint8_t>(pick(1, 4));
    v.HitsToDisarm = static_cast<uint8_t>(pick(0, 3));
    v.LeavesWreck = static_cast<uint8_t>(pick(0, 1));
    v.DebrisCount = static_cast<uint8_t>(pick(0, 4));
    v.DebrisKind = static_cast<uint8_t>(pick(1, 3));
    v.DebrisSpread = static_cast<uint8_t>(pick(5, 40));
    v.Score = static_cast<int8_t>(pick(-5, 20));
    if (chance(10)) {
      v.EmitterKind = static_cast<uint8_t>(pick(1, 3));
      v.EmitterPeriod = static_cast<uint16_t>(pick(50, 500));
      v.EmitterY = pick(-20, 20);
    }
    v.EngineSound = static_cast<int8_t>(pick(0, 6));
    battle.push_back(v);
  }
  return battle;
}

// One game over the built data tree, in mission 1, with the index on or off.
struct Side {
  // The rig is declared before the game, so it is constructed first and rig.MakePlatform is called
  // on a built rig.
  HeadlessRig rig;
  std::unique_ptr<Game> game;

  // The two sides differ only in the SpatialIndex flag; both start mission 1 unpaused.
  explicit Side(bool index) : game(std::make_unique<Game>(rig.MakePlatform(ORBANE_GAME_DIR, 77))) {
    StartUp(*game);
    StartMise(*game, 1);
    game->shell.Paused = false;
    game->entityPass.SpatialIndex = index;
  }
};

// Between frames both worlds get the same changes from outside the passes: the helicopter flies a
// circle through the battle, mission rules add, remove and move entities and change their boxes.
void ScriptStep(Game& g, int frame, std::mt19937& dice, const std::vector<TVehicle>& reserve, float cx, float cy) {
  PlayerState& p = g.player;
  // The helicopter circles at radius 700 round the centre, 0.05 radians per frame, so a full lap
  // takes about 126 frames.
  const double a = frame * 0.05;
  p.PlayerX = static_cast<float>(cx + 700 * std::cos(a));
  p.PlayerY = static_cast<float>(cy + 700 * std::sin(a));
  // Health, flags, outcome and mission time are reset every frame; the test's end check expects
  // the game still in kStateMission.
  p.HitPoints = p.MaxHitPoints;
  p.PlayerFlags = 0;
  g.mission.MissionOutcome = 0;
  g.mission.MissionTime = 0;
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(dice); };
  // Returns the n-th entity in list order, or null when the list is shorter.
  auto nth = [&](size_t n) {
    SVehicle* e = g.world.entityList.First();
    while (e != nullptr && n-- > 0) e = e->Next;
    return e;
  };
  // Every seventh frame, starting at frame 3, a reserve entity is added, cycling through the
  // reserve.
  if (frame % 7 == 3) AddEntity(g.world, reserve[static_cast<size_t>(frame) % reserve.size()]);
  // Both worlds draw the same pick only while their lists are equally long, so any earlier
  // divergence also shows up here.
  if (frame % 11 == 5 && g.world.entityList.Size() > 10)
    RemoveEntity(g.world, nth(static_cast<size_t>(pick(0, static_cast<int>(g.world.entityList.Size()) - 1))));
  // Every fifth frame one entity jumps to a new place and gets a new BoxLeft; no Moved call is
  // made here.
  if (frame % 5 == 1) {
    if (SVehicle* e = nth(static_cast<size_t>(pick(0, static_cast<int>(g.world.entityList.Size()) - 1)))) {
      e->X = static_cast<float>(cx + pick(-1500, 1500));
      e->Y = static_cast<float>(cy + pick(-1500, 1500));
      e->BoxLeft = static_cast<uint16_t>(pick(5, 300));
    }
  }
}

TEST(EntityGrid, BattlesRunTheSameWithTheIndexAsWithPlainWalks) {
  // Each seed runs a fresh pair of games through 120 frames.
  for (const uint32_t seed : {1u, 2u, 3u}) {
    Side indexed(true), plain(false);
    Game& a = *indexed.game;
    Game& b = *plain.game;
    const float cx = a.player.PlayerX, cy = a.player.PlayerY;
    // Both worlds must match before the battle is added.
    ASSERT_EQ(WorldPrint(a, indexed.rig.recorder), WorldPrint(b, plain.rig.recorder));
    const std::vector<TVehicle> battle = RandomBattle(seed, cx, cy, 300);
    // The reserve uses seed + 100, so it differs from the battle.
    const std::vector<TVehicle> reserve = RandomBattle(seed + 100, cx, cy, 20);
    for (const TVehicle& v : battle) {
      AddEntity(a.world, v);
      AddEntity(b.world, v);
    }
    // Each world has its own script dice with the same seed, and one frame-length generator feeds
    // both clocks the same step.
    std::mt19937 diceA(seed), diceB(seed), frameLengths(seed);
    for (int frame = 0; frame < 120; ++frame) {
      ScriptStep(a, frame, diceA, reserve, cx, cy);
      ScriptStep(b, frame, diceB, reserve, cx, cy);
      // Frames last 5 to 60 ms, so the passes see uneven steps.
      const uint32_t ms = std::uniform_int_distribution<uint32_t>(5, 60)(frameLengths);
      indexed.rig.clock.Advance(ms);
      plain.rig.clock.Advance(ms);
      Vypocet(a);
      Vypocet(b);
      const std::string pa = WorldPrint(a, indexed.rig.recorder), pb = WorldPrint(b, plain.rig.recorder);
      // The sizes are checked first so that mismatch never reads past the end of pb; the byte
      // offset then points at the first differing field.
      ASSERT_EQ(pa.size(), pb.size()) << "seed " << seed << ", frame " << frame;
      const auto diff = std::mismatch(pa.begin(), pa.end(), pb.begin());
      ASSERT_TRUE(diff.first == pa.end()) << "seed " << seed << ", frame " << frame << ": first difference at byte "
                                          << (diff.first - pa.begin()) << " of " << pa.size();
    }
    // It was a battle: shots flew, and entities were wrecked or destroyed.
    EXPECT_GT(a.world.projectileList.Size() + a.world.effectList.Size(), 0u);
    size_t wrecks = 0;
    for (const SVehicle* e : a.world.entityList) wrecks += (e->Flags & ef::kWreck) != 0 ? 1 : 0;
    EXPECT_GT(wrecks, 10u) << "seed " << seed;
    EXPECT_EQ(a.shell.GameState, kStateMission);
  }
}

}  // namespace
}  // namespace orbane::testing
