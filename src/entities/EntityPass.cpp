#include "entities/EntityPass.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "audio/SoundSources.h"
#include "entities/Effects.h"
#include "entities/EntityPassSteps.h"
#include "entities/NearbyEntities.h"
#include "entities/WorldLists.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "shell/Settings.h"
#include "shell/Text.h"
#include "world/Player.h"
#include "world/Terrain.h"

namespace orbane {

namespace ef = entity_flag;

namespace entity_pass {

float Wrapped(double a) { return static_cast<float>(WrapAngle(static_cast<float>(a))); }

bool InMap(const TerrainState& terrain, const TVehicle& e, int margin) {
  const int32_t tx = Round(e.X) / kTileSize, ty = Round(e.Y) / kTileSize;
  return tx >= 1 && tx < terrain.MapSizeX - margin && ty >= 1 && ty < terrain.MapSizeY - margin;
}


void OffsetToWorld(const TVehicle& e, TPoint local, float& wx, float& wy) {
  FramePointToWorld(e.X, e.Y, e.Heading, local, wx, wy);
}

SVehicle* FindLinked(const Game& g, int32_t id) {
  if (id == 0 || id == kPlayerId) return nullptr;
  return FindEntity(g.world, id);
}

int64_t NightRange(const Game& g, int32_t range2, int factor) {
  if (g.weather.Darkness < 18.0f) return range2;
  if (g.instruments.LightsOn) return static_cast<int64_t>(range2) * factor;
  return static_cast<uint32_t>(range2) / static_cast<uint32_t>(factor);
}

bool PlayerStandsOn(const Game& g, const TVehicle& e) { return g.player.PlayerLanded && g.player.LandedOnId == e.Id; }

void UpdateDirection(TVehicle& e) {
  const double h = (static_cast<double>(e.Heading) - 90.0) * kRadiansPerDegree;
  e.DirX = static_cast<float>(std::cos(h));
  e.DirY = static_cast<float>(std::sin(h));
}

}  // namespace entity_pass

using namespace entity_pass;

namespace {

uint16_t ClampedShadow(int value) { return static_cast<uint16_t>(std::clamp(value, 0, 65535)); }

// The ground under the last point one entity's frame asked about. Its steps ask again at the same
// point (the ground it moved onto, then whether it has gone under it; its shadow's ground, then
// the shadow), and the terrain stays as it is for the whole mission.
struct GroundMemo {
  bool known = false;
  int32_t x = 0, y = 0;
  int height = 0;
  int At(const Game& g, double px, double py) {
    const int32_t rx = Round(px), ry = Round(py);
    if (!known || rx != x || ry != y) {
      known = true;
      x = rx;
      y = ry;
      height = TerrainHeightAt(g.terrain, rx, ry);
    }
    return height;
  }
};

TerrainKind ClassAt(const Game& g, double x, double y) { return TerrainClassAt(g.terrain, Round(x), Round(y)); }

// Signed milliseconds since a time stamp; ticks wrap like the system counter.
int32_t Since(const Game& g, int32_t tick) {
  return static_cast<int32_t>(g.shell.FrameTick - static_cast<uint32_t>(tick));
}

bool IsOneOf(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// Turning by a rate: a helicopter standing on the entity turns with it.
void TurnBy(Game& g, SVehicle& e, float rate) {
  const float f = g.shell.FrameFactor;
  const float heading = Wrapped(rate * f + e.Heading);
  if (PlayerStandsOn(g, e)) g.player.PlayerHeading += heading - e.Heading;
  e.Heading = heading;
  UpdateDirection(e);
}

// Whether the current route point exists and has this X.
bool CurrentPointIs(const TVehicle& e, int32_t x) {
  return e.CheckpointIndex < e.Checkpoints.size() && e.Checkpoints[e.CheckpointIndex].X == x;
}

// Steps 3 to 5: what the entity leaves behind and how its picture moves.
void WakeSmokeAndAnimation(Game& g, SVehicle& e) {
  const float f = g.shell.FrameFactor;
  if (e.Flags & ef::kWake) {
    const int32_t gx = Round(e.X + e.ShadowOffset), gy = Round(e.Y + e.ShadowOffset);
    const int h = TerrainHeightAt(g.terrain, gx, gy);
    // With no cruise speed the ratio is not a number and no wake is laid; that is as intended.
    const double period =
        (200.0 - std::fabs(e.Speed) / e.CruiseSpeed * 190.0 * GameSpeedFactor(g.settings.GameSpeed)) * 6.0;
    const TerrainKind kind = TerrainClassAt(g.terrain, gx, gy);
    if (e.RoofBelow == 0 && e.Altitude - h < 256 && Since(g, e.LastWakeTick) > period &&
        (kind == TerrainKind::Water || kind == TerrainKind::DeepWater)) {
      e.LastWakeTick = static_cast<int32_t>(g.shell.FrameTick);
      AddRingEffect(g, gx, gy, 0, static_cast<float>(h - e.Altitude + 320), 512, 5.0f);
    }
  }
  if (e.EmitterKind != 0 && Since(g, e.LastEmitTick) > e.EmitterPeriod) {
    e.LastEmitTick = static_cast<int32_t>(g.shell.FrameTick);
    float wx = 0, wy = 0;
    OffsetToWorld(e, TPoint{e.EmitterX, e.EmitterY}, wx, wy);
    const float start = static_cast<float>(g.random.Next(ExplosionFrames(e.EmitterKind) / 2) + 1);
    AddExplosionEffect(g, e.EmitterKind, Round(wx), Round(wy), start, static_cast<uint16_t>(e.Altitude + e.BodyHeight));
  }
  if (!(e.Flags & ef::kAnimateWhenFiring)) {
    if (IsWalkerClass(e.Class) || (e.Flags & ef::kWalking)) {
      if (e.CruiseSpeed > 0) e.Frame += f * 0.25f * e.Speed / e.CruiseSpeed;
    } else if (e.Class != 0) {
      e.Frame += f * 0.25f;
    } else if (e.Agility != 0) {
      e.Frame += f / e.Agility;
    } else {
      // A period of 0 would step by infinity, which starts the animation over every frame; a
      // frame that stands still would make that 0 / 0 and leave the frame broken for good.
      e.Frame = 1.0f;
    }
    if (e.Frame > e.FrameCount) e.Frame = 1.0f;
  }
}

// Step 7: a wreck that was moving slows down and then stands.
void Coast(Game& g, SVehicle& e) {
  if (!(e.Flags & ef::kWreck) || IsFlyingClass(e.Class)) return;
  const float f = g.shell.FrameFactor;
  float loss = 0.01f;
  if (IsBoatClass(e.Class)) loss = e.Graphic == 112 ? 0.0002f : 0.0065f;
  e.CruiseSpeed *= 1.0f - f * loss;
  if (e.CruiseSpeed < 0.1f) {
    e.Class = 0;
    e.Flags &= static_cast<uint16_t>(~ef::kWake);
  }
}

// Steps 9 to 11.
void Steer(Game& g, SVehicle& e, int avoid) {
  const int32_t link = e.HeadingLinkId;
  const SVehicle* leader = link != e.Id ? FindLinked(g, link) : nullptr;
  if (link == kPlayerId || leader != nullptr) {
    if (avoid == 0) {
      if (leader != nullptr) {
        // A ship that follows another's heading carries a helicopter standing on it round too.
        if (PlayerStandsOn(g, e)) g.player.PlayerHeading += leader->Heading - e.Heading;
        e.Heading = leader->Heading;
      } else {
        // Following the player's own heading: carrying the player round as well would feed the
        // change back into the heading it copies, and the two would spin.
        e.Heading = Wrapped(g.player.PlayerHeading);
      }
    }
    UpdateDirection(e);
  } else {
    const float b = BearingTo(Round(e.X), Round(e.Y), e.DestX, e.DestY);
    if (WrapAngle(b - e.Heading) >= 180.0) {
      e.TurnRate = -e.Speed * e.Agility;
      if (avoid == 0) TurnBy(g, e, e.TurnRate);
    }
    if (WrapAngle(b - e.Heading) < 180.0) {
      e.TurnRate = e.Speed * e.Agility;
      if (avoid == 0) TurnBy(g, e, e.TurnRate);
    }
  }

  // These pictures would look wrong turning on the spot in a wide circle: they snap round.
  if (IsOneOf(e.Graphic, {4, 47, 48, 49, 50, 51, 52, 56, 57})) {
    const float b = BearingTo(Round(e.X), Round(e.Y), e.DestX, e.DestY);
    if (std::fabs(b - 180.0f) < 25.0f) e.Heading = b;
  }

  if (avoid == 2) {
    e.TurnRate = e.Speed * e.Agility;
    TurnBy(g, e, e.TurnRate);
  } else if (avoid == 1) {
    e.TurnRate = -e.Speed * e.Agility;
    TurnBy(g, e, e.TurnRate);
  }
}

// Step 12.
void SetSpeed(Game& g, SVehicle& e, int avoid, float headingBefore) {
  const int32_t link = e.SpeedLinkId;
  const SVehicle* leader = link != e.Id ? FindLinked(g, link) : nullptr;
  if (link == kPlayerId) {
    e.Speed = g.player.PlayerSpeed;
  } else if (leader != nullptr) {
    e.Speed = leader->Speed;
  } else if (e.Flags & ef::kEngineOff) {
    e.Speed *= 1.0f - g.shell.FrameFactor * 0.002f;
    if (e.Speed < 0.1f) e.Speed = 0;
  } else {
    e.Speed = e.Heading != headingBefore ? e.TurnSpeed : e.CruiseSpeed;
    if (avoid == 1) e.Speed *= 0.75f;
    if (avoid == 2) e.Speed *= 0.7f;
    if (avoid == 3) e.Speed = 0;
  }
}

// Step 13: a target in sight turns the route into following it, for good.
void Hunt(Game& g, SVehicle& e) {
  const SVehicle* target = FindLinked(g, e.TargetId);
  if (e.TargetId != kPlayerId && target == nullptr) return;
  for (const TPoint& p : e.Checkpoints)
    if (p.X == kRouteFollow) return;
  const double range = static_cast<double>(NightRange(g, e.SightRange2, 3));
  const bool seen = target != nullptr ? Distance2(e.X, e.Y, target->X, target->Y) < range
                                      : Distance2(e.X, e.Y, g.player.PlayerX, g.player.PlayerY) < range;
  if (!seen) return;
  const int32_t y = e.Checkpoints.empty() ? 0 : e.Checkpoints.front().Y;
  e.Checkpoints.assign(1, TPoint{kRouteFollow, y});
  // The route is one point now; an index left past it would read outside.
  e.CheckpointIndex = 0;
}

// Steps 14 to 17.
void Move(Game& g, SVehicle& e, GroundMemo& ground) {
  const float f = g.shell.FrameFactor;
  e.X += e.DirX * f * e.Speed;
  e.Y += e.DirY * f * e.Speed;
  g.world.entityGrid.Moved(e);
  if (IsFlyingClass(e.Class) && InMap(g.terrain, e, 1)) {
    const int h = ground.At(g, e.X + e.ShadowOffset, e.Y + e.ShadowOffset);
    if (h + e.Clearance >= e.Altitude) e.Altitude = static_cast<uint16_t>(h + e.Clearance + 1);
  }
  if (IsGroundClass(e.Class) && !(e.Flags & ef::kOwnAltitude))
    e.Altitude = static_cast<uint16_t>(ground.At(g, e.X, e.Y));
  if (e.DrawEntry != nullptr) ResortDrawEntry(g.world, e.DrawEntry);
}

// Steps 18 to 20.
void FollowRoute(Game& g, SVehicle& e) {
  if (CurrentPointIs(e, kRouteFollow)) {
    const int32_t refine = e.Checkpoints[e.CheckpointIndex].Y;
    const SVehicle* t = FindLinked(g, e.TargetId);
    const PlayerState& p = g.player;
    // With no such entity the player is followed.
    const double tx = t != nullptr ? t->X : p.PlayerX;
    const double ty = t != nullptr ? t->Y : p.PlayerY;
    const double tShadow = t != nullptr ? t->ShadowOffset : p.ShadowOffset;
    double px = tx, py = ty;
    if (refine == -4) {
      px = tx - e.ShadowOffset;
      py = ty - e.ShadowOffset;
    } else if (refine == -3) {
      px = tx + tShadow;
      py = ty + tShadow;
    }
    if (Distance2(e.X, e.Y, px, py) > e.NearRange) {
      e.DestX = Round(px);
      e.DestY = Round(py);
    }
  }
  if (CurrentPointIs(e, kRouteStop)) {
    e.CruiseSpeed = 0;
    e.Agility = 0;
    e.Speed = 0;
  }
  const double near = static_cast<double>(e.NearRange) * e.NearRange;
  if (Distance2(e.X, e.Y, e.DestX, e.DestY) >= near || e.Checkpoints.empty()) return;
  const size_t count = e.Checkpoints.size();
  size_t index = static_cast<size_t>(e.CheckpointIndex) + 1;
  if (index >= count) index = e.Graphic == 158 ? count - 1 : 0;
  e.CheckpointIndex = static_cast<uint8_t>(index);
  const TPoint p = e.Checkpoints[e.CheckpointIndex];
  if (p.X == kRouteWander || p.Y == kRouteWander) {
    TPoint d{};
    for (int tries = 0; tries < 16; ++tries) {
      d = RouteDestination(g.world, e);
      if (Distance2(e.X, e.Y, d.X, d.Y) > 90000.0) break;
    }
    e.DestX = d.X;
    e.DestY = d.Y;
  } else if (p.X >= 0 && p.Y >= 0) {
    e.DestX = p.X;
    e.DestY = p.Y;
  }
}

// Step 21: the highest roof under a flying entity's shadow, and the shadow offset it gives.
void RoofAndShadow(Game& g, SVehicle& e, GroundMemo& ground) {
  if (!IsFlyingClass(e.Class) || !InMap(g.terrain, e, 1)) return;
  e.RoofBelow = static_cast<uint16_t>(RoofUnder(g.world, e.X, e.Y, e.Altitude, &e));
  const int under = ground.At(g, e.X + e.ShadowOffset, e.Y + e.ShadowOffset);
  e.ShadowOffset = ClampedShadow((e.Altitude - std::max<int>(under, e.RoofBelow)) / 6);
}

// Step 24.
void WaterAndLand(Game& g, SVehicle& e) {
  if (!InMap(g.terrain, e, 0)) return;
  const TerrainKind kind = ClassAt(g, e.X, e.Y);
  if (IsSinkingClass(e.Class) && kind == TerrainKind::DeepWater &&
      !(g.mission.MissionNumber == 26 && e.AvoidMode == 0)) {
    e.Altitude = 0;
    if (e.DrawEntry != nullptr) ResortDrawEntry(g.world, e.DrawEntry);
  }
  if (IsBoatClass(e.Class) && kind != TerrainKind::DeepWater) {
    if (e.CruiseSpeed > 0) PlaySoundNear(g, "DoZeme", e.X, e.Y);
    e.CruiseSpeed = 0;
    e.TurnSpeed = 0;
    e.Agility = 0;
    e.FiringSide = 0;
  }
}

// Steps 1 to 26 for one entity. The entity may be gone afterwards.
void UpdateEntity(Game& g, SVehicle& e) {
  if (e.RotorGraphic == 16) e.Altitude = static_cast<uint16_t>(Round(g.player.PlayerAltitude));
  if (e.EngineSound >= 1) ClaimLoopedSource(g.audio, e.EngineSound, e.X, e.Y, g.player.PlayerX, g.player.PlayerY);
  WakeSmokeAndAnimation(g, e);
  if (e.Class == 0) return;

  Coast(g, e);
  const float headingBefore = e.Heading;
  const int avoid = (e.Flags & ef::kInactive) || e.AvoidMode == 0 ? 0 : AvoidObstacles(g, e);
  e.Blocked = avoid != 0 ? 1 : 0;
  Steer(g, e, avoid);
  SetSpeed(g, e, avoid, headingBefore);
  Hunt(g, e);
  GroundMemo ground;
  Move(g, e, ground);
  FollowRoute(g, e);
  RoofAndShadow(g, e, ground);
  if (IsRotorClass(e.Class))
    e.TurretAngle = Wrapped(e.TurretAngle +
                            (std::fabs(e.Speed) + std::fabs(e.TurnRate) + 20.0f) * e.TurretRate * g.shell.FrameFactor);
  if (e.AttackSide != 0) TargetAndFire(g, e);
  WaterAndLand(g, e);
  if (InMap(g.terrain, e, 1) && e.Altitude < ground.At(g, e.X, e.Y)) {
    if (Destroy(g, e, DestroyVariant::Crash)) return;
  }
  Collide(g, e, headingBefore);
}

// The avoidance judgement of one obstacle at squared distance d2 and bearing b: updates result,
// or answers 3 (stop) when obstacles lie on both sides.
bool JudgeObstacle(const SVehicle& e, double d2, float bearing, int& result) {
  if (!(d2 < e.AvoidRange2)) return false;
  const float o = AngleDifference(static_cast<float>(Round(e.Heading)), static_cast<float>(Round(bearing)));
  if (!(std::fabs(o) < 180.0 - d2 * (175.0 / e.AvoidRange2))) return false;
  if (o < 0) {
    if (result == 2) return true;
    result = 1;
  } else {
    if (result == 1) return true;
    result = 2;
  }
  return false;
}

}  // namespace

float AngleDifference(float a, float b) {
  float d = a - b;
  if (d < -180) return d + 360;
  if (d > 180) return d - 360;
  return d;
}

void UpdateMissionCheckpoints(Game& g) {
  const PlayerState& p = g.player;
  for (MissionCheckpoint* c = g.world.missionCheckpointList.First(); c != nullptr; c = c->Newer) {
    if (!(c->CheckpointFlags & kCheckpointCurrent)) continue;
    if (!(Distance2(p.PlayerX, p.PlayerY, c->X, c->Y) < c->Radius2)) continue;
    AddMessage(g, PickText("Checkpoint reached|Checkpoint dosažen", g.settings.Language), 5, true);
    c->CheckpointFlags = static_cast<uint8_t>((c->CheckpointFlags | kCheckpointReached) ^ kCheckpointCurrent);
    if (MissionCheckpoint* n = c->Newer) {
      n->CheckpointFlags |= kCheckpointCurrent;
      AddMessage(g,
                 PickText("Go to |Pokračujte na ", g.settings.Language) + std::to_string(Round(n->X * 0.125)) + "." +
                     std::to_string(Round(n->Y * 0.125)),
                 4, true);
    }
  }
}

void UpdateEntities(Game& g) {
  // Engine slots that nobody claimed last frame fall silent; this frame's claims start afresh.
  BeginLoopedSources(g.audio);
  const ActiveGrid grid(g.world.entityGrid, g.world.entityList, g.terrain.MapSizeX, g.terrain.MapSizeY,
                        g.entityPass.SpatialIndex);
  g.world.entityList.Walk([&](SVehicle* e) { UpdateEntity(g, *e); });
}

int AvoidObstacles(Game& g, SVehicle& e) {
  int result = 0;
  if (IsObstacleAwareClass(e.Class)) {
    const double h = e.Heading * kRadiansPerDegree;
    // The probe lies ahead for headings across the screen and behind for those up and down it:
    // the missions were laid out around that.
    if (ClassAt(g, e.X + 100 * std::sin(h), e.Y + 100 * std::cos(h)) == TerrainKind::DeepWater) {
      const double h45 = (e.Heading + 45.0) * kRadiansPerDegree;
      result = ClassAt(g, e.X + 100 * std::sin(h45), e.Y + 100 * std::cos(h45)) == TerrainKind::DeepWater ? 1 : 2;
    }
  }
  const int top = e.Altitude + e.BodyHeight;
  const PlayerState& p = g.player;
  if ((e.AvoidMode == 1 || e.AvoidMode == 3 || (e.AvoidMode == 4 && e.Side == 1)) && !PlayerStandsOn(g, e) &&
      p.PlayerAltitude - 32 < top && e.Altitude < p.PlayerAltitude + p.BodyHeight + 32) {
    const float b = BearingTo(Round(e.X), Round(e.Y), Round(p.PlayerX), Round(p.PlayerY));
    if (JudgeObstacle(e, Distance2(e.X, e.Y, p.PlayerX, p.PlayerY), b, result)) return 3;
  }
  if (e.AvoidMode == 2 || e.AvoidMode == 3 || e.AvoidMode == 4) {
    // True when the obstacle makes the entity stop.
    auto judge = [&](const SVehicle* o) {
      if (o == &e || (o->Flags & ef::kInactive) || o->Graphic == 0) return false;
      if (e.AvoidMode == 4 && o->Side != e.Side) return false;
      const bool alike = (IsObstacleAwareClass(e.Class) && IsObstacleAwareClass(o->Class)) ||
                         (IsBoatClass(e.Class) && IsBoatClass(o->Class));
      if (!alike) {
        const bool heightTested =
            IsFlyingClass(e.Class) ? (IsFlyingClass(o->Class) || IsStaticClass(o->Class)) : IsStaticClass(o->Class);
        if (!heightTested) return false;
        const int oTop = o->Altitude + o->BodyHeight;
        if (!(o->Altitude - 32 < top && e.Altitude < oTop + 32)) return false;
      }
      const float b = BearingTo(Round(e.X), Round(e.Y), Round(o->X), Round(o->Y));
      return JudgeObstacle(e, Distance2(e.X, e.Y, o->X, o->Y), b, result);
    };
    if (g.world.entityGrid.Active()) {
      // Only obstacles inside the avoidance range count; with no range there are none.
      if (e.AvoidRange2 <= 0) return result;
      NearbyEntities near(g.world.entityGrid);
      near.Within(e.X, e.Y, std::sqrt(e.AvoidRange2));
      for (const SVehicle* o : near)
        if (judge(o)) return 3;
    } else {
      for (const SVehicle* o : g.world.entityList)
        if (judge(o)) return 3;
    }
  }
  return result;
}

}  // namespace orbane
