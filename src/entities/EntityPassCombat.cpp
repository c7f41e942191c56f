// Targets, shots, run-ins and the end of an entity.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "audio/Sound.h"
#include "audio/SoundSources.h"
#include "entities/Effects.h"
#include "entities/EntityPass.h"
#include "entities/EntityPassSteps.h"
#include "entities/NearbyEntities.h"
#include "entities/Projectiles.h"
#include "entities/WorldLists.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/Settings.h"
#include "world/Player.h"
#include "world/Terrain.h"

namespace orbane {

namespace ef = entity_flag;
using namespace entity_pass;

namespace {

bool IsTurret(const TVehicle& e) { return IsTurretClass(e.Class); }

// Cries of the creature classes: loud close by, fading out over the last few hundred units.
void PlayCreatureSound(Game& g, const char* name, float x, float y) {
  const Placement p = PlaceSound(g.player.PlayerX, g.player.PlayerY, x, y, kNearSoundRange);
  const double share = -10000.0 * static_cast<double>(kNearSoundRange - p.distance) / 400.0 * 15.0;
  const int32_t volume = static_cast<int32_t>(std::clamp<double>(-10000.0 - std::nearbyint(share), kSilentVolume, 0));
  SetSoundPan(g.audio, name, p.pan);
  SetSoundVolume(g.audio, name, volume);
  PlaySound(g.audio, name);
}

struct Choice {
  SVehicle* entity = nullptr;
  bool player = false;
  int16_t side = 0;
  bool Any() const { return entity != nullptr || player; }
};

bool AttacksSide(const TVehicle& e, int16_t side) {
  switch (e.AttackSide) {
    case -1:
      return true;
    case -2:
      return side != e.Side;
    case -3:
      return side != e.Side && side != -3;
    default:
      return e.AttackSide == side;
  }
}

Choice ChooseTarget(Game& g, SVehicle& e) {
  Choice c;
  double best = 361;
  const int32_t ex = Round(e.X), ey = Round(e.Y);
  auto seen = [&](const SVehicle* o) {
    return o != &e && !(o->Flags & ef::kInactive) && AttacksSide(e, o->Side) &&
           Distance2(e.X, e.Y, o->X, o->Y) < e.SightRange2;
  };
  auto consider = [&](SVehicle* o) {
    if (!seen(o)) return;
    const int32_t ox = Round(o->X), oy = Round(o->Y);
    if (e.Graphic != 110 && BearingGapAtLeast(e.Heading, ex, ey, ox, oy, best)) return;
    const float b = BearingTo(ex, ey, ox, oy);
    if (std::fabs(e.Heading - b) < best || (e.Graphic == 110 && std::fabs(WrapAngle(e.Heading - 180.0f) - b) < best)) {
      c.entity = o;
      best = Round(std::fabs(e.Heading - b));
      c.side = o->Side;
    }
  };
  if (!g.world.entityGrid.Active()) {
    for (SVehicle* o : g.world.entityList) consider(o);
  } else if (e.SightRange2 > 0) {  // with no sight at all no entity is seen
    // The target is the last of a chain, in list order, of ever closer bearings: each one's gap,
    // rounded to whole degrees, is the bar the next must pass. Its gap is within half a degree of
    // the closest gap of all, m. Take any whole number G above m + 0.5: a gap of G or more leaves
    // the bar at G or above, so the entities under G make the same choices in a chain of their own
    // as among all the others, and the last of them is the target. They lie in a cone of G degrees
    // either side of the heading, which is searched, widened until it holds an entity whose gap
    // sets such a G. The rear gun also looks behind, and a heading out of the usual range counts
    // its gap from elsewhere: those look everywhere.
    const double range = std::sqrt(e.SightRange2);
    bool done = false;
    if (e.Graphic != 110 && e.Heading >= 0 && e.Heading < 360) {
      double cone = 12;
      for (int tries = 0; tries < 4 && cone < 60; ++tries) {
        NearbyEntities ahead(g.world.entityGrid);
        ahead.InCone(e.X, e.Y, range, ex, ey, e.Heading, cone + 1);
        // One walk makes the chain among the entities of the cone and finds the closest gap of
        // them all, which tells whether the cone was wide enough for that chain to be the answer.
        // An entity surely no closer than either bar changes neither and needs no exact bearing.
        float closest = std::numeric_limits<float>::infinity();
        Choice chain;
        double chainBest = 361;
        for (SVehicle* o : ahead) {
          if (!seen(o)) continue;
          const int32_t ox = Round(o->X), oy = Round(o->Y);
          if (BearingGapAtLeast(e.Heading, ex, ey, ox, oy, std::max<double>(closest, chainBest))) continue;
          const float gap = std::fabs(e.Heading - BearingTo(ex, ey, ox, oy));
          closest = std::min(closest, gap);
          if (gap < chainBest) {
            chain.entity = o;
            chainBest = Round(gap);
            chain.side = o->Side;
          }
        }
        if (closest == std::numeric_limits<float>::infinity()) {
          cone *= 3;
          continue;
        }
        const double bar = std::floor(static_cast<double>(closest) + 0.5) + 1;
        if (bar > cone) {
          cone = bar;
          continue;
        }
        c = chain;
        best = chainBest;
        done = true;
        break;
      }
    }
    if (!done) {
      NearbyEntities near(g.world.entityGrid);
      near.Within(e.X, e.Y, range);
      for (SVehicle* o : near) consider(o);
    }
  }
  const PlayerState& p = g.player;
  const bool hostile =
      e.AttackSide == 1 || e.AttackSide == -1 || ((e.AttackSide == -2 || e.AttackSide == -3) && e.Side != 1);
  // These sit low and cannot see a helicopter close over the ground.
  const bool blind = (e.Graphic == 159 || e.Graphic == 160) && p.ShadowOffset < 9;
  if (hostile && !blind &&
      Distance2(e.X, e.Y, p.PlayerX, p.PlayerY) < static_cast<double>(NightRange(g, e.SightRange2, 2))) {
    const float b = BearingTo(ex, ey, Round(p.PlayerX), Round(p.PlayerY));
    const double gun = IsTurret(e) ? std::fabs(WrapAngle(e.Heading + e.TurretAngle) - b) : std::fabs(e.Heading - b);
    if (gun < best || (e.Graphic == 110 && std::fabs(WrapAngle(e.Heading - 180.0f) - b) < best)) {
      c.entity = nullptr;
      c.player = true;
      c.side = 1;
    }
  }
  return c;
}

void Fire(Game& g, SVehicle& e, const Choice& c, float gun) {
  WeaponRecord& w = e.Weapon;
  const PlayerState& p = g.player;
  if (w.Ammo >= 1) {
    --w.Ammo;
    if (w.Ammo == 0) {
      SetSoundPan(g.audio, "OutOfCannonAmmo", PlaceSound(p.PlayerX, p.PlayerY, e.X, e.Y, kNearSoundRange).pan);
      PlaySound(g.audio, "OutOfCannonAmmo");
    }
  }
  e.LastShotTick = static_cast<int32_t>(g.shell.FrameTick);
  e.FiringSide ^= 1;
  const bool targetTopAbove = c.entity != nullptr ? e.Altitude < c.entity->Altitude + c.entity->BodyHeight
                                                  : e.Altitude < p.PlayerAltitude + p.BodyHeight;
  float climb = targetTopAbove ? 4.0f : -4.0f;
  if (e.Altitude >= 1832) climb = -4.0f;
  if (e.Flags & ef::kAnimateWhenFiring) {
    e.Frame += g.shell.FrameFactor * 0.25f;
    if (e.Frame > e.FrameCount) e.Frame = 1.0f;
  }
  const double gr = gun * kRadiansPerDegree;
  const float side = e.FiringSide == 1 ? 1.0f : -1.0f;
  const float mx = static_cast<float>(e.X + side * std::cos(gr) * e.MuzzleOffset);
  const float my = static_cast<float>(e.Y + side * std::sin(gr) * e.MuzzleOffset);
  const bool dropped = (w.ShotFlags & shot_flag::kDropped) != 0;
  const uint16_t height = dropped ? e.Altitude : static_cast<uint16_t>(e.Altitude + e.BodyHeight);
  const int jitter = g.random.Next(51) - 25;
  // A weapon without a spread shoots straight (dividing by it would send the shot nowhere).
  const float heading = Wrapped(gun) + (w.Spread != 0 ? static_cast<float>(jitter) / w.Spread : 0.0f);
  AddProjectile(g, e.Graphic, c.side, w.ShotImage, mx, my, heading, w.ShotSpeed, w.HomingTurn, climb, e.Speed, w.Damage,
                height, w.BlastCount, w.BlastKind, w.BlastSpread, w.ShotFlags, 0, w.HomingRange);
  const EntityPassState& state = g.entityPass;
  const int slot = e.EngineSound;
  // Entities with no engine slot of their own fire the common gun.
  const int wave = slot >= 1 && slot <= kGunSoundCount ? state.GunSounds[static_cast<size_t>(slot)] : kDefaultGunWave;
  PlaySoundNear(g, wave, e.X, e.Y);
}

// How far apart two headings are as the gun sees it: not wrapped, so a target just across north
// from the gun counts as far off.
bool WithinCone(double bearing, double gun, int cone) { return std::fabs(bearing - gun) < cone; }

}  // namespace

namespace entity_pass {

void TargetAndFire(Game& g, SVehicle& e) {
  const WeaponRecord& w = e.Weapon;
  const double reload = w.ReloadTime / GameSpeedFactor(g.settings.GameSpeed) / g.shell.TimeScale;
  const bool ready =
      w.Ammo != 0 && static_cast<int32_t>(g.shell.FrameTick - static_cast<uint32_t>(e.LastShotTick)) >= reload;
  // Between shots only a turret has a use for the target: it turns towards it. Anything else
  // leaves the search out (the dearest step of the pass, and it changes nothing).
  if (!ready && !IsTurret(e)) return;
  const Choice c = ChooseTarget(g, e);
  const PlayerState& p = g.player;
  const float aimX = c.entity != nullptr ? c.entity->X : p.PlayerX;
  const float aimY = c.entity != nullptr ? c.entity->Y : p.PlayerY;
  const float bearing = BearingTo(Round(e.X), Round(e.Y), Round(aimX), Round(aimY));
  const float f = g.shell.FrameFactor;

  if (IsTurret(e)) {
    // A target right behind the turret, 170 to 190 degrees round, does not turn it.
    if (WrapAngle(bearing - e.TurretAngle - e.Heading) > 190.0)
      e.TurretAngle = Wrapped(e.TurretAngle - e.TurretRate * f);
    if (WrapAngle(bearing - e.TurretAngle - e.Heading) < 170.0)
      e.TurretAngle = Wrapped(e.TurretAngle + e.TurretRate * f);
  }

  if (!ready || !c.Any()) return;
  if (c.entity != nullptr ? (c.entity->Flags & ef::kInactive) != 0 : (p.StateBits & kPlayerShotProof) != 0) return;
  if (!(Distance2(e.X, e.Y, aimX, aimY) <= w.FireRange2)) return;
  if (w.ShotFlags & shot_flag::kDropped) {
    const bool lower = c.entity != nullptr ? c.entity->Altitude < e.Altitude : p.PlayerAltitude < e.Altitude;
    if (!lower) return;
  }
  double gun = IsTurret(e) ? WrapAngle(e.Heading + e.TurretAngle) : WrapAngle(e.Heading);
  if (e.Graphic == 110 && std::fabs(WrapAngle(static_cast<float>(bearing - gun - 180.0))) < w.AimCone)
    gun = WrapAngle(static_cast<float>(gun - 180.0));  // the rear gun
  if (!WithinCone(bearing, gun, w.AimCone)) return;
  Fire(g, e, c, static_cast<float>(gun));
}

}  // namespace entity_pass

namespace {

// A run-in of e with o. True when e is gone.
bool CollideWith(Game& g, SVehicle& e, SVehicle* o, float headingBefore) {
  if (o == &e || (o->Flags & ef::kInactive)) return false;
  const int top = e.Altitude + e.BodyHeight;
  if (o->Altitude + o->BodyHeight < e.Altitude || top < o->Altitude || !WithinBoxReach(*o, e.X, e.Y)) return false;
  bool touching = false;
  for (const TPoint& q : e.CollisionPoints) {
    float wx = 0, wy = 0;
    OffsetToWorld(e, q, wx, wy);
    if (PointInHitBox(*o, Round(wx), Round(wy))) {
      touching = true;
      break;
    }
  }
  if (!touching) return false;
  if (std::fabs(e.Speed) > 3 || std::fabs(e.TurnRate) > 3) {
    const bool selfProof = (e.Flags & ef::kCollisionProof) != 0;
    const bool otherProof = (o->Flags & ef::kCollisionProof) != 0;
    // e may be gone after its own destruction; nothing below reads it then.
    if (!selfProof) Destroy(g, e, DestroyVariant::Collision);
    if (!otherProof) Destroy(g, *o, DestroyVariant::Collision);
    return !selfProof;
  }
  const float f = g.shell.FrameFactor;
  e.X -= e.DirX * f * e.Speed;
  e.Y -= e.DirY * f * e.Speed;
  g.world.entityGrid.Moved(e);
  e.Heading = headingBefore;
  UpdateDirection(e);
  e.Speed = 0;
  e.TurnRate = 0;
  return false;
}

}  // namespace

namespace entity_pass {

void Collide(Game& g, SVehicle& e, float headingBefore) {
  // Without probe points it touches nothing.
  if ((e.Flags & ef::kInactive) || e.CollisionPoints.empty()) return;
  if (g.world.entityGrid.Active()) {
    // A soft run-in pushes e back by its last step (and stops it), and the walk goes on from there:
    // the search takes in every entity that could be met from either place.
    const double step = std::fabs(static_cast<double>(g.shell.FrameFactor) * e.Speed);
    NearbyEntities near(g.world.entityGrid);
    near.Reaching(e.X - step, e.Y - step, e.X + step, e.Y + step);
    for (SVehicle* o : near)
      if (CollideWith(g, e, o, headingBefore)) return;
    return;
  }
  SVehicle* next = nullptr;
  for (SVehicle* o = g.world.entityList.First(); o != nullptr; o = next) {
    next = o->Next;
    if (CollideWith(g, e, o, headingBefore)) return;
  }
}

bool Destroy(Game& g, SVehicle& e, DestroyVariant variant) {
  const bool crash = variant == DestroyVariant::Crash;
  const bool deep = TerrainClassAt(g.terrain, Round(e.X), Round(e.Y)) == TerrainKind::DeepWater;
  if (!crash || !deep || (g.mission.MissionNumber == 26 && e.AvoidMode == 0)) {
    if (e.DebrisCount > 0) {
      ExplosionSoundAt(g, ScatterExplosions(g, e.DebrisCount, e.DebrisKind, e.DebrisSpread, e.X, e.Y, e.Altitude,
                                            variant == DestroyVariant::Collision));
    } else if (IsCreatureClass(e.Class)) {
      PlayCreatureSound(g, e.Graphic == 60 || e.Graphic == 74 ? "Pain" : "Argh", e.X, e.Y);
    }
    if (e.Flags & ef::kCrew) AddMessage(g, DeathCry(g) + (crash ? "X" : ""), e.Side == 1 ? 2 : 3, false);
  } else {
    PlaySoundNear(g, "Sink1", e.X, e.Y);
    const int32_t gx = Round(e.X + e.ShadowOffset), gy = Round(e.Y + e.ShadowOffset);
    AddRingEffect(g, gx, gy, TerrainHeightAt(g.terrain, gx, gy), 64.0f, 512, 5.0f);
    AddRingEffect(g, gx, gy, TerrainHeightAt(g.terrain, Round(e.X), Round(e.Y)), 32.0f, 512, 3.0f);
  }
  g.mission.MissionScore += e.Score;
  const bool sinks = crash && deep && !IsFlyingClass(e.Class) && !IsBoatClass(e.Class);
  if (e.LeavesWreck == 0 || sinks) {
    RemoveEntity(g.world, &e);
    return true;
  }
  MakeWreck(g, e);
  return false;
}

}  // namespace entity_pass

void DestroyEntity(Game& g, SVehicle& e, DestroyVariant variant) { Destroy(g, e, variant); }

void MakeWreck(Game& g, SVehicle& e) {
  const bool flying = IsFlyingClass(e.Class);
  if (flying && (e.Graphic < 20 || e.Graphic > 22)) {
    e.X += e.ShadowOffset;
    e.Y += e.ShadowOffset;
    g.world.entityGrid.Moved(e);
    e.Altitude = TerrainHeightAt(g.terrain, Round(e.X + e.ShadowOffset), Round(e.Y + e.ShadowOffset));
  }
  e.Flags |= ef::kHomingIgnores | ef::kRadarHidden | ef::kCollisionProof | ef::kWreck;
  e.Side = 0;
  if (e.Graphic != 20 && e.Graphic != 21 && e.Graphic != 22 && e.Graphic != 142) {
    if (e.Class != 0) e.Agility = 0;
    // Ground and sea wrecks that were moving coast to a stop; a wreck that came down from the air
    // lies where it fell (kept flying, it would be lifted off the ground again and fly on).
    if (!(e.CruiseSpeed > 0 && !IsCreatureClass(e.Class) && !flying)) e.Class = 0;
    e.CruiseSpeed = static_cast<float>(std::min(Round(e.CruiseSpeed), Round(e.TurnSpeed)));
    e.AvoidMode = 0;
    e.EngineSound = 0;
  }
  if (e.Graphic == 148) e.EngineSound = 22;  // a broken hydrant keeps spraying
  e.Weapon.Ammo = 0;
  e.Frame = 1.0f;
  e.FrameCount = e.WreckFrameCount;
  e.EmitterKind = 0;
  e.Flags &= static_cast<uint16_t>(~ef::kCrew);
  if (e.Graphic != 112 && !(e.Graphic == 142 && g.mission.MissionNumber == 22)) {
    const int32_t id = e.Id;
    e.Id = kWreckId;
    g.world.entityGrid.IdChanged(e, id);
  }
  if (e.LandingKind == 3)
    e.Flags |= ef::kLiesFlat;
  else
    e.LandingKind = 4;
  e.DebrisCount = e.Graphic == 112 ? 1 : 0;
  if (e.Graphic == 79 || e.Graphic == 80) {
    e.CruiseSpeed = 0;
    e.TurnSpeed = 0;
  }
  e.FiringSide = 1;
}

}  // namespace orbane
