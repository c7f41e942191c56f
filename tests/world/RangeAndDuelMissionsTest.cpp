// Missions 3 to 6 over the shipped data: the shooting range and the three duels start, hold the
// entities their rules work on, find every picture those entities need, keep the home base's
// ground, and stay undecided while the player waits on the pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "audio/WaveList.h"
#include "pilot/BuildPaths.h"
#include "platform/Files.h"
#include "platform/SoundDevice.h"
#include "shell/TestGame.h"
#include "entities/WorldLists.h"
#include "world/CodeAlphabet.h"
#include "world/MissionStart.h"
#include "world/Terrain.h"

namespace orbane {
namespace {

std::vector<const SVehicle*> Entities(const Game& g) {
  std::vector<const SVehicle*> out;
  for (const SVehicle* e : g.world.entityList) out.push_back(e);
  return out;
}

// Rounds of `damage` that destroy e, following the hit rule: hit points run below zero once per
// damage step and come back at the maximum until the last step.
int RoundsToDestroy(const TVehicle& e, int damage) {
  int hp = e.HitPoints, hits = e.Hits, rounds = 0;
  while (hits < e.HitsToDestroy) {
    ++rounds;
    hp -= damage;
    while (hp < 0 && hits < e.HitsToDestroy) {
      ++hits;
      hp += e.MaxHitPoints;
    }
  }
  return rounds;
}

class RangeAndDuelMissions : public ::testing::Test {
 protected:
  RangeAndDuelMissions() : t(ORBANE_GAME_DIR), g(*t.game) { StartUp(g); }
  testing::TestGame t;
  Game& g;
};

TEST_F(RangeAndDuelMissions, EveryEntityFindsThePicturesItsRecordNeeds) {
  for (int m : {3, 4, 5, 6}) {
    SCOPED_TRACE(m);
    StartMise(g, m);
    ASSERT_EQ(g.shell.GameState, kStateMission);
    EXPECT_TRUE(g.world.missionCheckpointList.Empty()) << "stray checkpoints show on the radar";
    for (const SVehicle* e : Entities(g)) {
      SCOPED_TRACE(e->Id);
      const VehicleImages& v = g.gfx.vehicles;
      ASSERT_LE(e->Graphic, kMaxGraphicNumber);
      if (e->Graphic != 0) {
        ASSERT_TRUE(v.body[e->Graphic].loaded) << "Vehicle" << int(e->Graphic);
        EXPECT_GE(v.body[e->Graphic].patternCount, e->HitsToDestroy * e->FrameCount);
        if (e->LeavesWreck != 0) {
          ASSERT_TRUE(v.wreck[e->Graphic].loaded) << "Trosky" << int(e->Graphic);
          EXPECT_GE(v.wreck[e->Graphic].patternCount, e->WreckFrameCount);
        }
      }
      if (e->RotorGraphic != 0) {
        ASSERT_TRUE(v.rotor[e->RotorGraphic].loaded) << "Rotor" << int(e->RotorGraphic);
        EXPECT_GE(v.rotor[e->RotorGraphic].patternCount, e->HitsToDestroy);
      }
    }
  }
}

TEST_F(RangeAndDuelMissions, TheRangeOffersSixteenPointsForTheRoundsThePlayerMaySpend) {
  StartMise(g, 3);
  const WeaponRecord& gun = g.player.PrimaryWeapon;
  // The rules lose below 1000 rounds, and an unlimited gun counts as below.
  ASSERT_GT(gun.Ammo, 1000);
  std::vector<int> roundsPerPoint;
  int points = 0;
  for (const SVehicle* e : Entities(g)) {
    if (e->Score > 0) {
      SCOPED_TRACE(e->Id);
      EXPECT_TRUE(e->Side == 2 || e->Side == -3 || (e->Flags & entity_flag::kHitInBand)) << "the gun cannot hit it";
      EXPECT_EQ(e->Flags & (entity_flag::kShotProof | entity_flag::kInactive), 0);
      points += e->Score;
      for (int s = 0; s < e->Score; ++s) roundsPerPoint.push_back(RoundsToDestroy(*e, gun.Damage) / e->Score);
    }
    if (e->Score < 0) {
      EXPECT_TRUE(e->Side == 1 || (e->Flags & entity_flag::kShotProof)) << e->Id << " costs points when shot";
    }
  }
  ASSERT_GE(points, 16);
  std::sort(roundsPerPoint.begin(), roundsPerPoint.end());
  int cheapest16 = 0;
  for (int i = 0; i < 16; ++i) cheapest16 += roundsPerPoint[static_cast<size_t>(i)];
  // A perfect shot needs this many; the rest of the budget is for misses.
  EXPECT_LE(cheapest16 * 4, gun.Ammo - 1000) << "fewer than one round in four may miss";
}

TEST_F(RangeAndDuelMissions, EachDuelHasOneOpponentTheRulesCanWinAgainst) {
  for (int m : {4, 5, 6}) {
    SCOPED_TRACE(m);
    StartMise(g, m);
    const SVehicle* e1 = FindEntity(g.world, 1);
    ASSERT_NE(e1, nullptr);
    int idOne = 0, sideTwo = 0;
    for (const SVehicle* e : Entities(g)) {
      idOne += e->Id == 1;
      sideTwo += e->Side == 2;
    }
    EXPECT_EQ(idOne, 1);
    // The missile of the third duel seeks side 2 by angle: nothing else may draw it.
    EXPECT_EQ(sideTwo, 1);

    EXPECT_TRUE(e1->Class == 2 || e1->Class == 4 || e1->Class == 9) << "a flying class";
    EXPECT_TRUE(e1->AttackSide == 1 || e1->AttackSide == -1);
    EXPECT_NE(e1->Weapon.Ammo, 0);
    EXPECT_GT(e1->Weapon.FireRange2, 0);
    EXPECT_GT(e1->Weapon.AimCone, 0);
    EXPECT_GT(e1->SightRange2, 0);
    const WanderRect& w = e1->WanderArea;
    EXPECT_GT(w.Right, w.Left);
    EXPECT_GT(w.Bottom, w.Top);
    // The wander rule sends him to points of his area: all of it lies in the play area.
    EXPECT_GE(w.Left, 1200);
    EXPECT_GE(w.Top, 1200);
    EXPECT_LE(w.Right, (g.terrain.MapSizeX - 3) * 400);
    EXPECT_LE(w.Bottom, (g.terrain.MapSizeY - 3) * 400);
    // "One hit from destruction" must be a state he can be in, and reached one step at a time.
    EXPECT_GE(e1->HitsToDestroy, 2);
    for (const WeaponRecord* wpn : {&g.player.PrimaryWeapon, &g.player.SecondaryWeapon}) {
      if (wpn->Ammo != 0) {
        EXPECT_GE(e1->MaxHitPoints, wpn->Damage);
      }
    }
    EXPECT_EQ(e1->HitPoints, e1->MaxHitPoints);
    EXPECT_EQ(e1->Flags & (entity_flag::kInactive | entity_flag::kShotProof), 0);
    EXPECT_GE(e1->Score, 1);
    EXPECT_EQ(g.player.Hits, 0);

    if (m == 6) {
      // The scripted missile: a seeker (homing targets skip flags 0, 4, 9, 13) that must finish him.
      EXPECT_EQ(e1->Flags & (entity_flag::kHomingIgnores | entity_flag::kWreck), 0);
      EXPECT_LT(e1->HitPoints + e1->MaxHitPoints * (e1->HitsToDestroy - e1->Hits - 1), 10000);
      // It starts at (9295, 6190), height 1024, and flies level: inside the map and above the ground.
      EXPECT_GE(g.terrain.MapSizeX, 24);
      EXPECT_GE(g.terrain.MapSizeY, 16);
      const float wx[] = {float(w.Left), float(w.Right)}, wy[] = {float(w.Top), float(w.Bottom)};
      for (float tx : wx) {
        for (float ty : wy) {
          for (int k = 0; k <= 50; ++k) {
            const float x = 9295 + (tx - 9295) * k / 50.0f, y = 6190 + (ty - 6190) * k / 50.0f;
            ASSERT_LT(TerrainHeightAt(g.terrain, int32_t(x), int32_t(y)), 1024) << x << ", " << y;
          }
        }
      }
    }
  }
}

TEST_F(RangeAndDuelMissions, TheBaseStandsOnTheSameGroundAsInTheValley) {
  // File 7 is shared: every tile under its entities must be the same as in mission 1.
  StartMise(g, 1);
  std::map<int32_t, std::pair<int, int>> base;  // id -> picture, tile definition
  for (const SVehicle* e : Entities(g)) {
    if (e->Id / 1000 != 7) continue;
    const int tx = int(e->X) / 400, ty = int(e->Y) / 400;
    base[e->Id] = {g.terrain.PictureAt(tx, ty), g.terrain.TileDefAt(tx, ty)};
  }
  ASSERT_FALSE(base.empty());
  for (int m : {3, 4, 5, 6}) {
    SCOPED_TRACE(m);
    StartMise(g, m);
    for (const auto& [id, tile] : base) {
      const SVehicle* e = FindEntity(g.world, id);
      ASSERT_NE(e, nullptr) << id;
      const int tx = int(e->X) / 400, ty = int(e->Y) / 400;
      EXPECT_EQ(g.terrain.PictureAt(tx, ty), tile.first) << id;
      EXPECT_EQ(g.terrain.TileDefAt(tx, ty), tile.second) << id;
    }
  }
}

TEST_F(RangeAndDuelMissions, TheReturnDuelsTalkFileIsThereAndReadable) {
  const std::vector<std::string> lines = ReadTextLines(g.platform.paths.Resolve("MISSIONS\\Mission5.tlk"));
  ASSERT_FALSE(lines.empty());
  int previous = 0;
  for (const std::string& line : lines) {
    ASSERT_GE(line.size(), 3u);
    const int t = CodeOf(line[0]), kind = CodeOf(line[1]);
    EXPECT_GE(t, previous) << line;  // in order, so each line waits for its own time
    EXPECT_GE(kind, 1);
    EXPECT_LE(kind, 5);
    EXPECT_NE(line.find('|'), std::string::npos) << "bilingual: " << line;
    previous = t;
  }
  // The talk starts within the first few seconds.
  EXPECT_LE(CodeOf(lines.front()[0]) * 2500, 5000);
}

TEST_F(RangeAndDuelMissions, WaitingOnThePadDecidesNothing) {
  for (int m : {3, 4, 5, 6}) {
    SCOPED_TRACE(m);
    StartMise(g, m);
    t.Frame(300);
    t.input.Schedule(t.frame + 1, InputEvent{InputEventKind::kKeyDown, key::kPause});
    t.Frame();
    t.input.Schedule(t.frame + 1, InputEvent{InputEventKind::kKeyUp, key::kPause});
    ASSERT_FALSE(g.shell.Paused);
    for (int i = 0; i < 300; ++i) t.Frame();
    // Six seconds in: no rule may have ended the mission (no ammunition below the limit, no
    // opponent one hit from destruction, nobody shot down yet).
    EXPECT_EQ(g.mission.MissionOutcome, 0);
    EXPECT_EQ(g.mission.MissionScore, 0);
    EXPECT_EQ(g.player.PlayerFlags & (1u << 8), 0u);
  }
}

// A pause in the middle of a fight: the opponent, armed and in range, must neither fire nor reload
// while it lasts, and leaving it must not let loose the shots of the paused seconds at once.
TEST_F(RangeAndDuelMissions, APausedOpponentHoldsHisFire) {
  SoundDevice sound(SoundBackend::Headless);
  for (const WaveListEntry& e : WaveListTable()) sound.Define(e.position, std::string(e.name), e.looped, e.maxCount);
  g.audio.device = &sound;
  StartMise(g, 6);
  SVehicle* ianson = FindEntity(g.world, 1);
  ASSERT_NE(ianson, nullptr);
  // Hovering 300 units in front of the helicopter, nose on it, at its height.
  const auto inFront = [&] {
    const PlayerState& p = g.player;
    const double a = (p.PlayerHeading - 90.0) * M_PI / 180.0;
    ianson->X = static_cast<float>(p.PlayerX + std::cos(a) * 300);
    ianson->Y = static_cast<float>(p.PlayerY + std::sin(a) * 300);
    ianson->Heading = static_cast<float>(WrapAngle(p.PlayerHeading + 180.0f));
    ianson->Altitude = static_cast<uint16_t>(p.PlayerAltitude);
    ianson->Speed = 0;
    ianson->TurnRate = 0;
    ianson->TargetId = -1;
  };
  inFront();
  const WeaponRecord& gun = ianson->Weapon;
  ASSERT_GT(gun.ReloadTime, 0);
  const auto gunShots = [&] {
    int n = 0;
    for (const SoundEvent& e : sound.Log())
      if (e.kind == SoundEventKind::Play &&
          std::find(g.entityPass.GunSounds.begin(), g.entityPass.GunSounds.end(), e.position) !=
              g.entityPass.GunSounds.end())
        ++n;
    return n;
  };
  const auto pressPause = [&] {
    t.input.Schedule(t.frame + 1, InputEvent{InputEventKind::kKeyDown, key::kPause});
    t.Frame();
    t.input.Schedule(t.frame + 1, InputEvent{InputEventKind::kKeyUp, key::kPause});
  };
  ASSERT_TRUE(g.shell.Paused);
  t.Frame(300);
  pressPause();
  ASSERT_FALSE(g.shell.Paused);
  for (int i = 0; i < 15; ++i) t.Frame();
  ASSERT_GE(gunShots(), 1) << "he opens fire";

  inFront();
  pressPause();
  ASSERT_TRUE(g.shell.Paused);
  const size_t shotsBefore = g.world.projectileList.Size();
  sound.ClearLog();
  for (int i = 0; i < 250; ++i) t.Frame();  // five seconds
  EXPECT_EQ(g.world.projectileList.Size(), shotsBefore);
  EXPECT_EQ(gunShots(), 0);

  t.Frame(300);
  pressPause();
  ASSERT_FALSE(g.shell.Paused);
  const int frames = 30;
  for (int i = 0; i < frames; ++i) t.Frame();
  // At most the shots his reload allows in that time.
  EXPECT_LE(gunShots(), frames * 20 / gun.ReloadTime + 1);
}

}  // namespace
}  // namespace orbane
