#include "entities/WorldLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/Random.h"

namespace orbane {
namespace {

// Walks every list both ways and checks the links agree with the count.
template <typename List, typename T>
void ExpectConsistent(const List& list, T* T::*prev, T* T::*next) {
  size_t forward = 0;
  T* last = nullptr;
  for (T* n = list.First(); n != nullptr; n = n->*next) {
    EXPECT_EQ(n->*prev, last);
    last = n;
    ++forward;
  }
  EXPECT_EQ(last, list.Last());
  EXPECT_EQ(forward, list.Size());
}

void ExpectWorldConsistent(const WorldLists& w) {
  ExpectConsistent(w.entityList, &SVehicle::Prev, &SVehicle::Next);
  ExpectConsistent(w.drawList, &DrawEntry::Lower, &DrawEntry::Higher);
  // One draw entry per entity, projectile and effect (plus the player's when there is one), and
  // each object points at an entry that points back.
  size_t objects = 0;
  for (const SVehicle* e : w.entityList) {
    ASSERT_NE(e->DrawEntry, nullptr);
    EXPECT_EQ(e->DrawEntry->Object, e);
    ++objects;
  }
  for (const Projectile* p : w.projectileList) {
    EXPECT_EQ(p->DrawEntry->Object, p);
    ++objects;
  }
  for (const Effect* fx : w.effectList) {
    EXPECT_EQ(fx->DrawEntry->Object, fx);
    ++objects;
  }
  size_t players = 0;
  for (const DrawEntry* d : w.drawList) players += d->DrawKind == kDrawPlayer;
  EXPECT_EQ(w.drawList.Size(), objects + players);
  // Keys never decrease from the low end up.
  float key = -1e30f;
  for (const DrawEntry* d : w.drawList) {
    EXPECT_GE(DrawKey(*d), key);
    key = DrawKey(*d);
  }
}

TVehicle Entity(int32_t id, uint16_t altitude = 100, uint8_t cls = 2) {
  TVehicle v;
  v.Id = id;
  v.Altitude = altitude;
  v.Class = cls;
  v.CollisionPoints = {{0, 0}};
  v.Checkpoints = {{500, 600}};
  return v;
}

std::vector<int32_t> Ids(const WorldLists& w) {
  std::vector<int32_t> ids;
  for (const SVehicle* e : w.entityList) ids.push_back(e->Id);
  return ids;
}

TEST(WorldLists, RequestedIdsInUseMoveToTheNextFreeOne) {
  WorldLists w;
  AddEntity(w, Entity(5));
  AddEntity(w, Entity(5));
  AddEntity(w, Entity(7));  // takes 7; the next request for 5 must then skip 5, 6 and 7
  AddEntity(w, Entity(5));
  EXPECT_EQ(Ids(w), (std::vector<int32_t>{5, 6, 7, 8}));
  EXPECT_EQ(FindEntity(w, 0), nullptr);
  EXPECT_EQ(FindEntity(w, 6)->Id, 6);
  // Asking for the wreck id twice wraps instead of overflowing.
  AddEntity(w, Entity(kWreckId));
  EXPECT_EQ(AddEntity(w, Entity(kWreckId))->Id, INT32_MIN);
  ExpectWorldConsistent(w);
}

TEST(WorldLists, FindEntityReturnsTheFirstOfDuplicatesAndZeroOnlyWhenCreated) {
  WorldLists w;
  SVehicle* a = AddEntity(w, Entity(3));
  SVehicle* b = AddEntity(w, Entity(4));
  b->Id = 3;  // a script may set ids directly
  EXPECT_EQ(FindEntity(w, 3), a);
  AddEntity(w, Entity(0));
  EXPECT_NE(FindEntity(w, 0), nullptr);
}

TEST(WorldLists, CreationPutsEntitiesOverTheGround) {
  struct Case {
    const char* name;
    uint8_t cls;
    uint16_t flags;
    uint16_t altitude;
    uint16_t want;
    uint16_t wantShadow;
  };
  // Ground 100, clearance 10.
  const Case cases[] = {
      {"flyer below ground+clearance is lifted", 2, 0, 50, 111, 1},
      {"flyer exactly at ground+clearance is lifted", 2, 0, 110, 111, 1},
      {"flyer above keeps its altitude", 2, 0, 400, 400, 50},
      {"own altitude is never lifted", 2, entity_flag::kOwnAltitude, 50, 50, 0},
      {"ground class sits on the ground", 1, 0, 400, 100, 0},
      {"ground class with own altitude keeps it", 1, entity_flag::kOwnAltitude, 400, 400, 50},
  };
  for (const Case& c : cases) {
    WorldLists w;
    std::vector<std::pair<int32_t, int32_t>> asked;
    w.services.terrainHeight = [&](int32_t x, int32_t y) {
      asked.emplace_back(x, y);
      return 100;
    };
    TVehicle v = Entity(1, c.altitude, c.cls);
    v.Flags = c.flags;
    v.Clearance = 10;
    v.X = 10.5f;  // ties go to even
    v.Y = 11.5f;
    SVehicle* e = AddEntity(w, v);
    EXPECT_EQ(e->Altitude, c.want) << c.name;
    EXPECT_EQ(e->ShadowOffset, c.wantShadow) << c.name;
    EXPECT_EQ(asked.front(), std::make_pair(10, 12)) << c.name;
  }
}

TEST(WorldLists, CreationSetsTheRunningFieldsAndTheDestination) {
  WorldLists w;
  Random random(7);
  w.services.random = &random;
  w.services.currentTick = [] { return 100000u; };
  TVehicle v = Entity(1);
  v.Frame = 5;
  v.Blocked = 1;
  v.RoofBelow = 9;
  v.Weapon.ReloadTime = 500;
  v.EmitterPeriod = 300;
  v.WanderArea = {1000, 2000, 1100, 2050};
  v.Checkpoints = {{-1, -1}, {7, 8}};
  for (int i = 0; i < 20; ++i) {
    SVehicle* e = AddEntity(w, v);
    EXPECT_EQ(e->InUse, 1);
    EXPECT_EQ(e->Frame, 1.0f);
    EXPECT_EQ(e->Blocked, 0);
    EXPECT_EQ(e->RoofBelow, 0);
    EXPECT_GE(e->LastShotTick, 100000);
    EXPECT_LT(e->LastShotTick, 100500);
    EXPECT_GE(e->LastEmitTick, 100000);
    EXPECT_LT(e->LastEmitTick, 100300);
    EXPECT_EQ(e->LastWakeTick, 100000);
    EXPECT_GE(e->DestX, 1000);
    EXPECT_LT(e->DestX, 1100);
    EXPECT_GE(e->DestY, 2000);
    EXPECT_LT(e->DestY, 2050);
  }
  v.CheckpointIndex = 1;
  SVehicle* e = AddEntity(w, v);
  EXPECT_EQ((TPoint{e->DestX, e->DestY}), (TPoint{7, 8}));
  v.CheckpointIndex = 2;  // past the route: stay where it stands
  v.X = 33;
  v.Y = 44;
  e = AddEntity(w, v);
  EXPECT_EQ((TPoint{e->DestX, e->DestY}), (TPoint{33, 44}));
}

TEST(WorldLists, ServicesAreCalledAsTheLoaderStateSays) {
  WorldLists w;
  int pumps = 0;
  std::vector<int> sounds;
  std::vector<std::pair<int, int>> images;
  w.services.processMessages = [&] { ++pumps; };
  w.services.startEngineSound = [&](int slot) { sounds.push_back(slot); };
  w.services.loadVehicleImages = [&](int n, int m) { images.emplace_back(n, m); };
  TVehicle v = Entity(1);
  v.Graphic = 10;
  v.RotorGraphic = 3;
  v.EngineSound = 4;
  AddEntity(w, v);
  v.EngineSound = 0;
  AddEntity(w, v);
  EXPECT_EQ(sounds, std::vector<int>{4});
  EXPECT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0], std::make_pair(10, 3));
  w.LoadingEntities = true;
  v.EngineSound = 4;
  AddEntity(w, v);
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(images.size(), 2u);
  AddMissionCheckpoint(w, 0, 0, 1, 0);
  AddPivot(w, 0, 0, 0, 0, 0, 0);
  AddMenuItem(w, kItemButton, 0, 0, 1, 1, "x", 0, 0, 1, 0, 0);
  EXPECT_EQ(pumps, 6);
}

TEST(WorldLists, RemovingHeadTailAndOnlyEntityKeepsTheListsWhole) {
  WorldLists w;
  float playerAltitude = 300;
  AddPlayerDrawEntry(w, &playerAltitude);
  SVehicle* a = AddEntity(w, Entity(1));
  SVehicle* b = AddEntity(w, Entity(2));
  SVehicle* c = AddEntity(w, Entity(3));
  RemoveEntity(w, a);  // head
  ExpectWorldConsistent(w);
  RemoveEntity(w, c);  // tail
  ExpectWorldConsistent(w);
  EXPECT_EQ(Ids(w), std::vector<int32_t>{2});
  RemoveEntity(w, b);  // the only one
  ExpectWorldConsistent(w);
  EXPECT_TRUE(w.entityList.Empty());
  EXPECT_EQ(w.drawList.Size(), 1u);
  RemoveEntity(w, nullptr);
}

TEST(WorldLists, APassSurvivesRemovalsAndMeetsAppendedEntities) {
  WorldLists w;
  for (int id = 1; id <= 5; ++id) AddEntity(w, Entity(id));
  std::vector<int32_t> visited;
  w.entityList.Walk([&](SVehicle* e) {
    const int32_t id = e->Id;
    visited.push_back(id);
    if (id == 1) RemoveEntity(w, e);  // the current one
    if (id == 2) {
      RemoveEntity(w, FindEntity(w, 3));  // the next one (a collision partner)
      AddEntity(w, Entity(10));           // an entity made in the middle of the pass
    }
    if (id == 4) {
      RemoveEntity(w, e);
      RemoveEntity(w, FindEntity(w, 5));  // current and next together
    }
    if (id == 10) AddEntity(w, Entity(11));  // one made while at the tail
  });
  EXPECT_EQ(visited, (std::vector<int32_t>{1, 2, 4, 10, 11}));
  EXPECT_EQ(Ids(w), (std::vector<int32_t>{2, 10, 11}));
  ExpectWorldConsistent(w);
  // Clearing from inside a pass ends it.
  visited.clear();
  w.entityList.Walk([&](SVehicle* e) {
    visited.push_back(e->Id);
    ClearEntities(w);
  });
  EXPECT_EQ(visited, std::vector<int32_t>{2});
  ExpectWorldConsistent(w);
}

std::vector<void*> DrawOrder(const WorldLists& w) {
  std::vector<void*> order;
  for (const DrawEntry* d : w.drawList) order.push_back(d->Object);
  return order;
}

TEST(WorldLists, DrawListOrdersByHeightAndKeepsTiesUntilOneMoves) {
  WorldLists w;
  float playerAltitude = 150;
  DrawEntry* player = AddPlayerDrawEntry(w, &playerAltitude);
  SVehicle* a = AddEntity(w, Entity(1, 200));
  SVehicle* b = AddEntity(w, Entity(2, 200));
  SVehicle* low = AddEntity(w, Entity(3, 100));
  EXPECT_EQ(DrawOrder(w), (std::vector<void*>{low, &playerAltitude, a, b}));

  // b moves up and back to a's height: it stays above a; a moving changes nothing either.
  b->Altitude = 250;
  ResortDrawEntry(w, b->DrawEntry);
  b->Altitude = 200;
  ResortDrawEntry(w, b->DrawEntry);
  ResortDrawEntry(w, a->DrawEntry);
  EXPECT_EQ(DrawOrder(w), (std::vector<void*>{low, &playerAltitude, a, b}));
  // b sinks below a: with an equal key again later, it stays below.
  b->Altitude = 199;
  ResortDrawEntry(w, b->DrawEntry);
  b->Altitude = 200;
  ResortDrawEntry(w, b->DrawEntry);
  EXPECT_EQ(DrawOrder(w), (std::vector<void*>{low, &playerAltitude, b, a}));

  // The player climbs past everything.
  playerAltitude = 1000;
  ResortDrawEntry(w, player);
  EXPECT_EQ(w.drawList.Last(), player);

  // A flat entity high up goes under every shot and effect, and water rings lie under all but it.
  TVehicle flatInit = Entity(4, 5000);
  flatInit.Flags = entity_flag::kLiesFlat;
  SVehicle* flat = AddEntity(w, flatInit);
  Projectile shotInit;
  shotInit.Height = 0;
  Projectile* shot = AppendProjectile(w, shotInit);
  Effect ringInit;
  ringInit.EffectKind = 2;
  ringInit.Height = 900;
  Effect* ring = AppendEffect(w, ringInit);
  EXPECT_EQ(w.drawList.First()->Object, flat);
  EXPECT_EQ(w.drawList.First()->Higher->Object, ring);
  EXPECT_EQ(w.drawList.First()->Higher->Higher->Object, shot);
  ExpectWorldConsistent(w);

  RemoveProjectile(w, shot);
  RemoveEffect(w, ring);
  ExpectWorldConsistent(w);
}

// Keys change without a resort (scripts, wrecks), so the list need not be in order; a resort must
// still move the entry exactly as far as one step of the insertion sort, neighbour by neighbour,
// would: checked against that sort on a list of few heights (many ties) kept out of order.
TEST(WorldLists, ResortMovesAnEntryAsFarAsNeighbourSwapsWouldInAListOutOfOrder) {
  WorldLists w;
  Random dice(11);
  std::vector<SVehicle*> model;  // the expected order, lowest first
  auto key = [](const SVehicle* e) { return static_cast<float>(e->Altitude); };
  auto resortModel = [&](SVehicle* e) {
    size_t i = static_cast<size_t>(std::find(model.begin(), model.end(), e) - model.begin());
    for (;;) {
      if (i > 0 && key(model[i - 1]) > key(e)) {
        std::swap(model[i - 1], model[i]);
        --i;
      } else if (i + 1 < model.size() && key(model[i + 1]) < key(e)) {
        std::swap(model[i + 1], model[i]);
        ++i;
      } else {
        break;
      }
    }
  };
  for (int step = 0; step < 3000; ++step) {
    const int what = dice.Next(10);
    if (what < 2 || model.size() < 2) {
      SVehicle* e = AddEntity(w, Entity(step, static_cast<uint16_t>(dice.Next(6) * 10), 0));
      model.push_back(e);
      resortModel(e);
    } else {
      SVehicle* e = model[static_cast<size_t>(dice.Next(static_cast<int32_t>(model.size())))];
      e->Altitude = static_cast<uint16_t>(dice.Next(6) * 10);
      if (what < 8) {  // else the key changed without a resort
        ResortDrawEntry(w, e->DrawEntry);
        resortModel(e);
      }
    }
    ASSERT_EQ(DrawOrder(w), std::vector<void*>(model.begin(), model.end())) << "step " << step;
  }
  ExpectConsistent(w.drawList, &DrawEntry::Lower, &DrawEntry::Higher);
}

TEST(WorldLists, MissionStartClearsEverythingButThePlayerEntry) {
  WorldLists w;
  float playerAltitude = 0;
  AddPlayerDrawEntry(w, &playerAltitude);
  AddEntity(w, Entity(1));
  AppendProjectile(w, Projectile{});
  AppendEffect(w, Effect{});
  AddMissionCheckpoint(w, 1, 2, 3, kCheckpointCurrent);
  AddPivot(w, 1, 2, 3, -24, 50, 1);
  AddMenuItem(w, kItemButton, 0, 0, 10, 10, "Fly|Letět", 0, 1, 42, 0, 0);
  ClearMissionLists(w);
  EXPECT_TRUE(w.entityList.Empty());
  EXPECT_TRUE(w.projectileList.Empty());
  EXPECT_TRUE(w.effectList.Empty());
  EXPECT_TRUE(w.missionCheckpointList.Empty());
  EXPECT_TRUE(w.pivotList.Empty());
  EXPECT_EQ(w.menuItemList.Size(), 1u);
  ASSERT_EQ(w.drawList.Size(), 1u);
  EXPECT_EQ(w.drawList.First()->DrawKind, kDrawPlayer);
}

TEST(WorldLists, SmallRecordsStartAsTheirAddOperationsSay) {
  WorldLists w;
  MissionCheckpoint* c = AddMissionCheckpoint(w, 10, 20, 300, kCheckpointCurrent);
  EXPECT_EQ(c->Radius2, 90000);
  EXPECT_EQ(AddMissionCheckpoint(w, 0, 0, 50000, 0)->Radius2, INT32_MAX);  // saturated, not negative
  EXPECT_EQ(w.missionCheckpointList.First(), c);

  PivotRecord* p = AddPivot(w, 1.5f, 2.5f, 90, -24, 812, 0);
  EXPECT_EQ(p->Height, 812.0f);
  EXPECT_EQ(p->SpareFloat, 1.0f);
  EXPECT_EQ(p->SpareByte, 1);
  EXPECT_EQ(p->Torn, 0);

  SOvl* first = AddMenuItem(w, kItemList, 1, 2, 3, 4, "Pilots|Piloti", 0, 5, 18, 7, 3);
  SOvl* second = AddMenuItem(w, kItemButton, 0, 0, 0, 0, "", 0, 0, 18, 0, 0);
  EXPECT_EQ(first->TopIndex, 1);
  EXPECT_EQ(first->Extra, 0);
  EXPECT_EQ(first->ItemIndex, 7);
  EXPECT_TRUE(first->Options.empty());
  EXPECT_EQ(FindMenuItem(w, 18), first);
  RemoveMenuItem(w, first);
  EXPECT_EQ(FindMenuItem(w, 18), second);
  EXPECT_EQ(FindMenuItem(w, 99), nullptr);

  const WeaponRecord gun = MachineGun(500, 8);
  EXPECT_EQ(gun.FireRange2, 160000);
  EXPECT_EQ(gun.Ammo, 500);
  EXPECT_EQ(gun.ShotFlags, 8);
  EXPECT_EQ(gun.HomingRange, 1000);
  WeaponRecord far;
  MakeWeapon(far, 1, 1, 1, 1, 1, 100000, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(far.FireRange2, INT32_MAX);
}

}  // namespace
}  // namespace orbane
