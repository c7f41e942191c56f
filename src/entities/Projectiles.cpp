#include "entities/Projectiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "audio/Sound.h"
#include "audio/SoundSources.h"
#include "entities/Effects.h"
#include "entities/EntityPass.h"
#include "entities/NearbyEntities.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "world/Player.h"
#include "world/Rounding.h"
#include "world/Terrain.h"

namespace orbane {

namespace sf = shot_flag;
namespace ef = entity_flag;
namespace pf = player_flag;

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr int kCeilingHeight = 1849;  // a shot climbing through it has left the world
constexpr char kExplosionWave[] = "Exploze_1_-_Musi_zustat_na_pozici_19";

int32_t Round(double v) { return RoundToInt(v); }

bool Has(uint8_t flags, uint8_t bit) { return (flags & bit) != 0; }

// Hit points are 16-bit; a shot strong enough to pass the bottom leaves them at the bottom rather
// than wrapping round into good health.
int16_t LowerHitPoints(int16_t hitPoints, int points) {
  return static_cast<int16_t>(std::clamp<int32_t>(hitPoints - points, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

void SetVelocity(Projectile& p) {
  const double h = (p.Heading - 90.0) * kRadiansPerDegree;
  p.VelX = static_cast<float>(std::cos(h) * p.Speed);
  p.VelY = static_cast<float>(std::sin(h) * p.Speed);
}

bool InsideMap(const Game& g, const Projectile& p) {
  return p.X >= 0 && p.X <= g.terrain.MapSizeX * 400.0f && p.Y >= 0 && p.Y <= g.terrain.MapSizeY * 400.0f;
}

// Bearing differences are taken as they come, without wrapping: a target just left of north seen
// from a shot heading just right of it looks almost a whole turn away.
float BearingGap(const Projectile& p, float bearing) { return std::fabs(p.Heading - bearing); }

void SearchTarget(Game& g, Projectile& p) {
  const int32_t px = Round(p.X), py = Round(p.Y);
  float best = 361;
  int32_t chosen = 0;
  constexpr uint16_t kUnseen = ef::kHomingIgnores | ef::kInactive | ef::kShotProof | ef::kWreck;
  auto consider = [&](const SVehicle* o) {
    if (o->Side != p.TargetSide || (o->Flags & kUnseen) != 0) return;
    const double dx = o->X - p.X, dy = o->Y - p.Y;
    if (!(dx * dx + dy * dy < p.HomingRange2)) return;
    const float gap = BearingGap(p, BearingTo(px, py, Round(o->X), Round(o->Y)));
    if (gap < best) {
      chosen = o->Id;
      p.Locked = 1;
      best = static_cast<float>(Round(gap));
    }
  };
  if (!g.world.entityGrid.Active()) {
    for (const SVehicle* o : g.world.entityList) consider(o);
  } else if (p.HomingRange2 > 0) {  // a shot with no search range finds no entity
    NearbyEntities near(g.world.entityGrid);
    near.Within(p.X, p.Y, std::sqrt(p.HomingRange2));
    for (const SVehicle* o : near) consider(o);
  }
  if (p.TargetSide == 1) {
    // At night the helicopter's lights give it away from further off; dark, it is harder to find.
    int64_t range = p.HomingRange2;
    if (g.weather.Darkness >= 18) range = g.instruments.LightsOn ? range / 2 * 3 : range / 3 * 2;
    const PlayerState& pl = g.player;
    const double dx = pl.PlayerX - p.X, dy = pl.PlayerY - p.Y;
    if (dx * dx + dy * dy < static_cast<double>(range) &&
        BearingGap(p, BearingTo(px, py, Round(pl.PlayerX), Round(pl.PlayerY))) < best) {
      chosen = kPlayerId;
      p.Locked = 1;
    }
  }
  p.TargetId = chosen;
}

void SteerToTarget(Game& g, Projectile& p, float ff) {
  float tx, ty;
  if (p.TargetId == kPlayerId) {
    tx = g.player.PlayerX;
    ty = g.player.PlayerY;
  } else if (const SVehicle* o = FindEntity(g.world, p.TargetId)) {
    tx = o->X;
    ty = o->Y;
  } else {
    return;  // the target is gone: fly straight on
  }
  const float b = BearingTo(Round(p.X), Round(p.Y), Round(tx), Round(ty));
  const float turn = p.Speed * p.HomingTurn * ff;
  if (WrapAngle(b + 180 - p.Heading) >= 180) {
    p.Heading = static_cast<float>(WrapAngle(p.Heading + turn));
    SetVelocity(p);
  }
  if (WrapAngle(b + 180 - p.Heading) < 180) {
    p.Heading = static_cast<float>(WrapAngle(p.Heading - turn));
    SetVelocity(p);
  }
}

// Whether the shot strikes entity o (step 5 of a shot's frame).
bool Strikes(const Projectile& p, const SVehicle& o, int32_t px, int32_t py) {
  const bool dropped = Has(p.ShotFlags, sf::kDropped);
  const bool inBand = (o.Flags & ef::kHitInBand) != 0;
  if (!((o.Side != 0 && o.Side == p.TargetSide) || o.Side == -3 || dropped || inBand)) return false;
  if (!WithinBoxReach(o, p.X, p.Y)) return false;
  if ((dropped || inBand) && !(o.Altitude < p.Height && p.Height < o.Altitude + o.BodyHeight)) return false;
  if (!dropped) return PointInHitBox(o, px, py);
  // A bomb catches what lies near it, the more so the wider its blast.
  const int m = p.BlastSpread / 2 + 5;
  return PointInTurnedBox(o.X, o.Y, o.Heading, o.BoxTop + m, o.BoxBottom + m, o.BoxLeft + m, o.BoxRight + m, px, py);
}

// Whether o's top is a roof under the shot: the point below the shot as seen from its height lies
// in o's hit box.
bool RoofUnder(const Projectile& p, const SVehicle& o) {
  const int t = (p.Height - o.Altitude) / 6;
  const int32_t qx = Round(p.X + t), qy = Round(p.Y + t);
  return WithinBoxReach(o, static_cast<float>(qx), static_cast<float>(qy)) && PointInHitBox(o, qx, qy);
}

// One walk of the entity list does both of a shot's entity tests, the list being long and the
// tests cheap: the first entity it strikes, and the highest roof under it (only used when it
// strikes nothing).
SVehicle* WalkEntities(Game& g, const Projectile& p, uint16_t& roof) {
  const int32_t px = Round(p.X), py = Round(p.Y);
  roof = 0;
  auto strikes = [&](SVehicle* o) {
    if (o->Flags & ef::kInactive) return false;
    if (Strikes(p, *o, px, py)) return true;
    const int top = o->Altitude + o->BodyHeight;
    if (top > roof && top <= p.Height && RoofUnder(p, *o)) roof = static_cast<uint16_t>(top);
    return false;
  };
  if (g.world.entityGrid.Active()) {
    // What the shot can strike lies round its position; a roof under it lies down and to the right,
    // at most a sixth of its height away.
    const double under = p.Height / 6 + 1;
    NearbyEntities near(g.world.entityGrid);
    near.Reaching(p.X, p.Y, p.X + under, p.Y + under);
    for (SVehicle* o : near)
      if (strikes(o)) return o;
    return nullptr;
  }
  for (SVehicle* o = g.world.entityList.First(); o != nullptr; o = o->Next)
    if (strikes(o)) return o;
  return nullptr;
}

bool StrikesPlayer(const Game& g, const Projectile& p) {
  const PlayerState& pl = g.player;
  if (!(p.TargetSide == 1 || Has(p.ShotFlags, sf::kDropped))) return false;
  if ((pl.StateBits & kPlayerShotProof) || (pl.PlayerFlags & pf::kDestroyed)) return false;
  if (!WithinBoxReach(pl.PlayerX, pl.PlayerY, pl.BoxTop + pl.BoxBottom + pl.BoxLeft + pl.BoxRight, p.X, p.Y))
    return false;
  if (Has(p.ShotFlags, sf::kDropped) && !(p.Height > pl.PlayerAltitude && pl.PlayerAltitude + pl.BodyHeight > p.Height))
    return false;
  return PointInTurnedBox(pl.PlayerX, pl.PlayerY, pl.PlayerHeading, pl.BoxTop, pl.BoxBottom, pl.BoxLeft, pl.BoxRight,
                          Round(p.X), Round(p.Y));
}

void LeaveCraters(Game& g, const Projectile& p) {
  const uint8_t m = g.mission.MissionNumber;
  if (!(m < 4 || m >= 7 || (m == 6 && Has(p.ShotFlags, sf::kSeeker)))) return;
  const uint8_t kind = p.ShotImage == 1 ? 1 : 2;
  const auto angle = static_cast<uint8_t>(Round(p.Heading / 360.0 * 256.0) & 0xFF);
  if (!Has(p.ShotFlags, sf::kCluster)) {
    AddCrater(g.craters, Round(p.X), Round(p.Y), kind, angle);
    return;
  }
  const int spread = Round(p.BlastSpread * 0.7);
  for (int i = 0; i < p.BlastCount / 3; ++i) {
    const double a = g.random.Next(360);  // whole degrees taken as radians, like the blast
    const double r = g.random.Next(spread);
    AddCrater(g.craters, Round(p.X + std::cos(a) * r), Round(p.Y + std::sin(a) * r), kind, angle);
  }
}

// The shot came down at its ground point (gx, gy): a splash on water, a blast, a thud and maybe
// craters on land.
void StrikeSurface(Game& g, const Projectile& p, int32_t gx, int32_t gy) {
  const TerrainKind c = TerrainClassAt(g.terrain, gx, gy);
  const bool inside = InsideMap(g, p);
  if (c == TerrainKind::Water || c == TerrainKind::DeepWater) {
    if (inside) {
      PlaySoundNear(g, "Splash1", p.X, p.Y);
      AddRingEffect(g, Round(p.X), Round(p.Y), p.Height, 64.0f, 384, 5.0f);
    }
    return;
  }
  if (p.BlastCount > 0) ShotBlast(g, p);
  if (inside) {
    SetSoundFrequency(g.audio, "DoZeme", Round(g.shell.TimeScale * 13000.0));
    PlaySoundNear(g, "DoZeme", p.X, p.Y);
  }
  if (c == TerrainKind::Land) LeaveCraters(g, p);
}

// One shot's frame: steering, flight and whatever it strikes. The shot may be removed.
void MoveShot(Game& g, Projectile& p) {
  const float ff = g.shell.FrameFactor;
  if (Has(p.ShotFlags, sf::kSeeker) || (Has(p.ShotFlags, sf::kHoming) && p.Locked == 0)) SearchTarget(g, p);
  if (Has(p.ShotFlags, sf::kHoming)) SteerToTarget(g, p, ff);
  if (Has(p.ShotFlags, sf::kDropped)) p.ClimbRate -= ff * 0.5f;

  p.X += p.VelX * ff;
  p.Y += p.VelY * ff;
  // Climbing moves the drawn position up and left, as it does the helicopter's.
  p.X -= p.ClimbRate / 6 * ff;
  p.Y -= p.ClimbRate / 6 * ff;
  p.Height = static_cast<uint16_t>(p.Height + Round(p.ClimbRate * ff));
  ResortDrawEntry(g.world, p.DrawEntry);

  uint16_t roof = 0;
  if (SVehicle* o = WalkEntities(g, p, roof)) {
    HitEntity(g, *o, p);
    RemoveProjectile(g.world, &p);
    return;
  }
  if (StrikesPlayer(g, p)) {
    HitPlayer(g, p);
    RemoveProjectile(g.world, &p);
    return;
  }

  const int s = p.ShadowOffset;
  const int32_t gx = Round(p.X) + s, gy = Round(p.Y) + s;
  const int ground = TerrainHeightAt(g.terrain, gx, gy);
  const auto diff = static_cast<int16_t>(p.Height - ground);
  if (p.Height >= kCeilingHeight && p.ClimbRate > 0) {
    RemoveProjectile(g.world, &p);
    return;
  }
  if ((diff >= 0 || p.ClimbRate >= 0) && InsideMap(g, p)) {
    p.RoofBelow = roof;
    // A level shot may pass through a hill; its shadow then stays under it instead of wrapping
    // round to the far side of the map.
    const int below = std::max<int>(ground, p.RoofBelow);
    p.ShadowOffset = static_cast<uint16_t>(std::max((p.Height - below) / 6, 0));
    return;
  }
  if (diff < 0) StrikeSurface(g, p, gx, gy);
  RemoveProjectile(g.world, &p);
}

}  // namespace

int MuzzleDistance(int graphic) {
  switch (graphic) {
    case 3: case 9: case 38: case 77: return 20;
    case 6: case 25: case 69: return 8;
    case 10: case 11: return 48;
    case 50: case 59: case 70: case 82: return 60;
    case 54: return 36;
    case 55: return 23;
    case 57: return -20;
    case 68: return 28;
    case 79: case 80: return 85;
    case 81: return 42;
    case 104: case 26: case 121: case 145: case 154: case 159: case 160: return 33;
    case 110: return 69;
    default: return 0;
  }
}

Projectile* AddProjectile(Game& g, int shooterGraphic, int16_t targetSide, uint8_t shotImage, float x, float y,
                          float heading, uint8_t shotSpeed, float homingTurn, float climb, float shooterSpeed,
                          uint16_t damage, uint16_t height, uint8_t blastCount, uint8_t blastKind,
                          uint8_t blastSpread, uint8_t shotFlags, int32_t targetId, uint16_t homingRange) {
  Projectile p;
  p.X = x;
  p.Y = y;
  p.TargetId = targetId;
  p.Heading = static_cast<float>(WrapAngle(heading));

  const double h = p.Heading * kRadiansPerDegree;
  int jitter = 0;
  switch (shooterGraphic) {
    case 50: case 59: case 70: case 82: jitter = g.random.Next(10) - 5; break;
    case 104: jitter = g.random.Next(3) * 9 - 9; break;
    default: break;
  }
  p.X += static_cast<float>(jitter * std::cos(h));
  p.Y += static_cast<float>(jitter * std::sin(h));
  if (const int t = MuzzleDistance(shooterGraphic); t != 0) {
    p.X += static_cast<float>(std::cos(h - 90 * kRadiansPerDegree) * t);
    p.Y += static_cast<float>(std::sin(h - 90 * kRadiansPerDegree) * t);
  }

  p.HomingTurn = homingTurn;
  if (shotSpeed == 255)
    p.Speed = 0;
  else if (Has(shotFlags, sf::kOwnSpeedOnly))
    p.Speed = shotSpeed;
  else
    p.Speed = shotSpeed + shooterSpeed;
  SetVelocity(p);

  p.HomingRange2 = SquareSaturated(homingRange);
  p.Locked = 0;
  p.ShotImage = shotImage;
  p.Damage = damage;
  if (Has(shotFlags, sf::kDropped)) {
    p.ClimbRate = -3;
    p.Height = static_cast<uint16_t>(height - 6);
  } else {
    p.Height = height;
    p.ClimbRate = Has(shotFlags, sf::kLevel) ? 0.0f : climb;
  }
  p.BlastCount = blastCount;
  p.BlastKind = blastKind;
  p.BlastSpread = blastSpread;
  p.ShotFlags = shotFlags;
  p.TargetSide = targetSide;
  p.ShadowOffset = g.player.ShadowOffset;
  p.RoofBelow = 0;

  if (g.cheats.FrozenWorld) {
    p.Speed = p.HomingTurn = p.ClimbRate = p.VelX = p.VelY = 0;
    p.ShotFlags &= static_cast<uint8_t>(~sf::kDropped);
  }
  return AppendProjectile(g.world, p);
}

void UpdateProjectiles(Game& g) {
  const ActiveGrid grid(g.world.entityGrid, g.world.entityList, g.terrain.MapSizeX, g.terrain.MapSizeY,
                        g.entityPass.SpatialIndex);
  g.world.projectileList.Walk([&](Projectile* p) { MoveShot(g, *p); });
}

void ShotBlast(Game& g, const Projectile& p) {
  const Effect* last = ScatterExplosions(g, p.BlastCount, p.BlastKind, p.BlastSpread, p.X, p.Y, p.Height);
  ExplosionSoundAt(g, last);
}

void HitEntity(Game& g, SVehicle& o, const Projectile& p) {
  if (g.random.Next(1000) < p.Damage && !(o.Flags & ef::kShotProof) && (o.Flags & ef::kCrew))
    AddMessage(g, HitCry(g), o.Side == 1 ? 2 : 3, false);
  PlaySoundNear(g, IsCreatureClass(o.Class) ? "Zasah2" : "Zasah1", o.X, o.Y);
  if (!(o.Flags & ef::kShotProof)) o.HitPoints = LowerHitPoints(o.HitPoints, p.Damage);
  // Each time the hit points run out is one damage step; a strong shot may take several. Hits is a
  // byte, so even a record that gives back no hit points ends the loop within 256 steps.
  while (o.HitPoints < 0 && !(o.Flags & ef::kInactive)) {
    ++o.Hits;
    if (o.Hits == o.HitsToDisarm) {
      o.Weapon.Ammo = 0;
      if (IsTurretClass(o.Class) || o.Class == 10) o.TurretRate = 0;
    }
    if (o.Hits == o.HitsToDestroy) {
      DestroyEntity(g, o, DestroyVariant::Shot);
      break;
    }
    o.HitPoints = LowerHitPoints(o.HitPoints, -o.MaxHitPoints);
  }
  ShotBlast(g, p);
}

void HitPlayer(Game& g, const Projectile& p) {
  PlayerState& pl = g.player;
  pl.LastHitTick = g.shell.FrameTick;
  if (g.random.Next(1000) < p.Damage) AddMessage(g, HitCry(g), 1, false);
  if (!pl.PlayerLanded) {
    float jolt = 0;
    if (p.ShotImage == 2) {
      pl.PlayerSpeed *= 0.7f;
      jolt = 4.5f + g.random.Next(10) / 5.0f;
    } else if (p.ShotImage == 3) {
      pl.PlayerSpeed *= 0.92f;
      jolt = 0.5f + g.random.Next(5) / 5.0f;
    }
    if (p.ShotImage == 2 || p.ShotImage == 3) pl.PlayerTurnRate += g.random.Next(2) == 0 ? -jolt : jolt;
  }
  const char* wave = p.BlastCount > 0 ? kExplosionWave : "Zasah1";
  SetSoundVolume(g.audio, wave, 0);
  SetSoundPan(g.audio, wave, 0);
  PlaySound(g.audio, wave);
  if (p.BlastCount > 0) ShotBlast(g, p);
  DamagePlayer(g, p.Damage);
}

void DamagePlayer(Game& g, int points) {
  PlayerState& pl = g.player;
  pl.HitPoints = LowerHitPoints(pl.HitPoints, points);
  while (pl.HitPoints < 0 && !(pl.PlayerFlags & pf::kDestroyed)) {
    ++pl.Hits;
    if (pl.Hits == 5) pl.PlayerFlags |= pf::kFuelLeak;
    if (pl.Hits == pl.HitsToDestroy) {
      AddMessage(g, PickText("I'm going down!|Jdu dolů!", g.settings.Language), 1, false);
      pl.PlayerFlags |= pf::kCrashing;
      const uint8_t m = g.mission.MissionNumber;
      if (g.random.Next(2) == 0 || m == 24 || m == 31) pl.PlayerFlags |= pf::kBurning;
      pl.PlayerFlags |= g.random.Next(2) == 0 ? pf::kForcedTurnLeft : pf::kForcedTurnRight;
      const Effect* last = ScatterExplosions(g, pl.DebrisCount, pl.DebrisKind, pl.DebrisSpread, pl.PlayerX,
                                             pl.PlayerY, static_cast<uint16_t>(Round(pl.PlayerAltitude)));
      ExplosionSoundAt(g, last);
    }
    pl.HitPoints = LowerHitPoints(pl.HitPoints, -pl.MaxHitPoints);
    // A helicopter given no hit points to come back with would go round this loop for ever.
    if (pl.MaxHitPoints <= 0) break;
  }
}

std::string HitCry(Game& g) {
  static constexpr const char* kCries[] = {"I've been hit!|Jsem zasažen!", "I've got it!|Dostal jsem to!",
                                           "I've been shot|Koupil jsem to", "I have been hit|Zasáhli mě"};
  return PickText(kCries[g.random.Next(4)], g.settings.Language);
}

std::string DeathCry(Game& g) {
  static constexpr const char* kCries[] = {"Damn...|Dopr...", "Aaaa!", "Aarghh", "Aaahh!"};
  return PickText(kCries[g.random.Next(4)], g.settings.Language);
}

}  // namespace orbane
