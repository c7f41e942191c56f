/*
 * The player's helicopter, flown one frame at a time. PlayerStep runs a fixed chain of steps over
 * g.player: the end of a flight without fuel and the respawn, rotor sound, steering, ground
 * contact, turning, smoke and spray, speed, movement, vertical control and collisions with
 * entities. The steps share PlayerState's flag bits and its speed, turn and climb rates, and each
 * rate is scaled by the frame factor f, which is zero while paused or inactive. SpawnPlayer
 * rebuilds the helicopter from the mission file's start values. The hit-box and point helpers also
 * serve RoofUnder and the shadow.
 */
#include "world/Player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/Sound.h"
#include "entities/EntityPass.h"
#include "entities/Effects.h"
#include "entities/NearbyEntities.h"
#include "entities/Projectiles.h"
#include "entities/WorldLists.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "world/Equipment.h"
#include "world/Rounding.h"
#include "world/Terrain.h"

namespace orbane {

namespace pf = player_flag;

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr char kRotorSound[] = "RotorSound1";
constexpr char kSonicBoom[] = "Exploze_1_-_Musi_zustat_na_pozici_19";

// To the nearest integer, ties to even.
int32_t Round(double v) { return RoundToInt(v); }

// No point farther than this from a hit box's position (the exact one, not rounded) lies in the
// box, however it is turned: the far corner plus a unit on each axis for the roundings, plus a
// little for the arithmetic.
double OuterRadius(int top, int bottom, int left, int right) {
  // Worked for the player's own box (top 62, bottom 35, left and right 32): w = 33, h = 63,
  // sqrt(1089 + 3969) ≈ 71.12, so the radius is about 71.13.
  const double w = std::max(left, right) + 1.0, h = std::max(top, bottom) + 1.0;
  return std::sqrt(w * w + h * h) + 0.01;
}

// True when any of the given bits is set, not only when all are.
bool Has(const PlayerState& p, uint32_t bits) { return (p.PlayerFlags & bits) != 0; }

// The player's draw entry was made with a pointer to PlayerAltitude, so every change of altitude
// needs the entry re-sorted in the draw list. Before InitPlayerRecord there is no entry and
// nothing is done.
void Resort(Game& g) {
  if (g.player.DrawEntry) ResortDrawEntry(g.world, g.player.DrawEntry);
}

// The bilingual text is split by PickText for the set language before it goes to the message log.
void Say(Game& g, const char* bilingual, uint8_t kind, bool beep) {
  AddMessage(g, PickText(bilingual, g.settings.Language), kind, beep);
}

struct GroundPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// The terrain point under the drawn shadow: the position moved by ShadowOffset on both axes, then
// rounded. ShadowOffset is the value UpdatePlayerShadow last set, so every step here reads the
// previous frame's shadow.
GroundPoint GroundPointOf(const PlayerState& p) {
  return {Round(p.PlayerX + p.ShadowOffset), Round(p.PlayerY + p.ShadowOffset)};
}

// The controls as the flight model sees them this frame. A pair of opposite keys counts only when
// exactly one of them is held; the forced bits act whatever the keys say.
struct Controls {
  bool joystick = false;
  int joyX = 0, joyY = 0, joyZ = 0;
  bool turnRight = false, turnLeft = false;
  bool forward = false, backward = false;
  bool climb = false, dive = false;
  bool forwardAndBackwardHeld = false;
};

// With a stick steering, every key is ignored for turning, speed and height, but the forced flags
// still act. The turnRight input comes from KeyTailLeft and turnLeft from KeyTailRight. The flag
// for both speed keys held is read even with a stick, and DecaySpeed keeps the speed while it is
// set.
Controls ReadControls(const Game& g) {
  const KeyBindings& k = g.controls;
  const InputState& in = g.shell.Input;
  const PlayerState& p = g.player;
  auto held = [&](uint8_t code) { return in.keys[code]; };
  Controls c;
  c.joystick = JoystickSteers(k, in.joystickPresent);
  if (c.joystick) {
    c.joyX = in.joyX;
    c.joyY = in.joyY;
    c.joyZ = in.joyZ;
  }
  const bool keys = !c.joystick;
  c.turnRight = (keys && held(k.KeyTailLeft) && !held(k.KeyTailRight)) || Has(p, pf::kForcedTurnRight);
  c.turnLeft = (keys && held(k.KeyTailRight) && !held(k.KeyTailLeft)) || Has(p, pf::kForcedTurnLeft);
  c.forward = (keys && held(k.KeyForward) && !held(k.KeyBackward)) || Has(p, pf::kForcedForward);
  c.backward = (keys && held(k.KeyBackward) && !held(k.KeyForward)) || Has(p, pf::kForcedBackward);
  // The stick's Y axis climbs and dives by itself; keys beside it would double the rate.
  c.climb = (keys && held(k.KeyClimb) && !held(k.KeyDive)) || Has(p, pf::kForcedClimb);
  c.dive = (keys && held(k.KeyDive) && !held(k.KeyClimb)) || Has(p, pf::kForcedDive);
  c.forwardAndBackwardHeld = held(k.KeyForward) && held(k.KeyBackward);
  return c;
}

// The sound is played only on the frame the speed crosses 50 upward, so it is heard once per
// crossing. Its frequency follows TimeScale.
void RaiseSpeed(Game& g, float by) {
  PlayerState& p = g.player;
  const float before = p.PlayerSpeed;
  p.PlayerSpeed += by;
  // Only a cheat's top speed gets here: the air cracks.
  if (before <= 50.0f && p.PlayerSpeed > 50.0f) {
    SetSoundFrequency(g.audio, kSonicBoom, Round(11000.0 * g.shell.TimeScale));
    PlaySound(g.audio, kSonicBoom);
  }
}

void PlaySink(Game& g) {
  SetSoundVolume(g.audio, "Sink1", 0);
  SetSoundPan(g.audio, "Sink1", 0);
  PlaySound(g.audio, "Sink1");
}

// DebrisCount explosions are scattered within DebrisSpread of the position at the rounded
// altitude, and the explosion sound is played at what ScatterExplosions returns. The death cry
// goes to the log as kind 1, without a beep.
void CrashDebrisAndCry(Game& g) {
  PlayerState& p = g.player;
  ExplosionSoundAt(g, ScatterExplosions(g, p.DebrisCount, p.DebrisKind, p.DebrisSpread, p.PlayerX, p.PlayerY,
                                        static_cast<uint16_t>(Round(p.PlayerAltitude))));
  AddMessage(g, DeathCry(g), 1, false);
}

// The helicopter is lost: it stops taking hits, drops what it carries and respawns later.
void DestroyPlayer(Game& g) {
  // DeathTick starts the wait that Respawn measures against kRespawnDelay. The shot-proof bit
  // keeps hits off the wreck until SpawnPlayer clears StateBits.
  PlayerState& p = g.player;
  p.PlayerFlags |= pf::kDestroyed;
  if (p.ElectricContact) {
    StopSound(g.audio, "Elektr");
    PlaySound(g.audio, "Elektr2");
  }
  p.SpecialKind = 0;
  p.StateBits |= kPlayerShotProof;
  StopSound(g.audio, kRotorSound);
  p.DeathTick = g.shell.FrameTick;
}

// Touching down with a dry tank ends the flight: mission 16 ends there, elsewhere the helicopter
// is rebuilt after the usual wait.
void DryTouchdown(Game& g) {
  // Outside mission 16 no destroyed bit is set: only DeathTick starts, so Respawn rebuilds the
  // helicopter after the wait. In mission 16 the outcome is 1 with ScriptFlag set and 2 without
  // it.
  PlayerState& p = g.player;
  const uint32_t now = g.shell.FrameTick;
  if (g.mission.MissionNumber == 16) {
    p.PlayerFlags &= ~(pf::kCrashing | pf::kDestroyed);
    p.PlayerFlags |= pf::kBurning | pf::kFuelLeak;
    p.PlayerClimbRate = 0;
    g.mission.MissionOutcome = g.mission.ScriptFlag ? 1 : 2;
    g.mission.OutcomeTick = now;
  } else {
    p.DeathTick = now;
  }
}

// A smoke puff somewhere within DebrisSpread of the drawn position, placed as crash debris is.
void SmokePuff(Game& g, uint8_t kind) {
  PlayerState& p = g.player;
  ScatterExplosions(g, 1, kind, p.DebrisSpread, p.PlayerX, p.PlayerY, static_cast<uint16_t>(Round(p.PlayerAltitude)));
}

// --- The steps of the frame, in order.

void RestWithoutFuel(Game& g) {
  // This runs only until something sets DeathTick or an outcome, so it acts once per landing with
  // a dry tank. In mission 16, with ScriptFlag set, the helicopter is also locked into both forced
  // turns and both weapons are disabled before outcome 1.
  PlayerState& p = g.player;
  if (!Has(p, pf::kOutOfFuel) || !p.PlayerLanded || p.DeathTick != 0 || g.mission.MissionOutcome != 0) return;
  const uint32_t now = g.shell.FrameTick;
  if (g.mission.MissionNumber != 16) {
    p.DeathTick = now;
    return;
  }
  p.PlayerClimbRate = 0;
  p.PlayerFlags &= ~(pf::kCrashing | pf::kDestroyed);
  g.mission.OutcomeTick = now;
  if (g.mission.ScriptFlag) {
    p.PlayerFlags |= pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kBurning | pf::kFuelLeak | pf::kPrimaryDisabled |
                     pf::kSecondaryDisabled;
    g.mission.MissionOutcome = 1;
  } else {
    p.PlayerFlags |= pf::kBurning | pf::kFuelLeak;
    g.mission.MissionOutcome = 2;
  }
}

// The tick difference is unsigned, so it stays right when FrameTick wraps. In missions 7, 26 and
// 27 a dry landing ends the mission with outcome 2 instead of a rebuild. SpawnPlayer also refuses
// to run once any outcome is set.
void Respawn(Game& g) {
  PlayerState& p = g.player;
  const uint32_t now = g.shell.FrameTick;
  if (p.DeathTick == 0 || now - p.DeathTick < kRespawnDelay || g.mission.MissionOutcome != 0) return;
  const uint8_t m = g.mission.MissionNumber;
  if (Has(p, pf::kOutOfFuel) && p.PlayerLanded && (m == 7 || m == 26 || m == 27)) {
    g.mission.MissionOutcome = 2;
    g.mission.OutcomeTick = now;
    return;
  }
  SpawnPlayer(g);
}

// Airborne, the pitch rises 500 for each unit of speed and of turn rate. For example, speed 10 and
// turn rate 2 at TimeScale 1 give 8000 + 5000 + 1000 = 14000. On the ground the pitch is a flat
// 6000 scaled by TimeScale.
void RotorSoundAndPhase(Game& g, float f) {
  PlayerState& p = g.player;
  const float ts = g.shell.TimeScale;
  double hz =
      p.PlayerLanded
          ? 6000.0 * ts
          : (8000.0 + Round(500.0 * std::fabs(p.PlayerSpeed)) + Round(500.0 * std::fabs(p.PlayerTurnRate))) * ts;
  SetSoundFrequency(g.audio, kRotorSound, Round(hz));

  // SlowRotor lowers the phase rate in every state. Airborne it goes from 1.5 to 0.45, landed from
  // 0.75 to 0.3, and sunk from 0.5 to 0.22.
  const float s = p.pictures.SlowRotor ? 1.0f : 0.0f;
  float k;
  if (p.PlayerLanded)
    k = 0.75f - 0.45f * s;
  else if (Has(p, pf::kSunk))
    k = 0.5f - 0.28f * s;
  else
    k = 1.5f - 1.05f * s;
  p.RotorPhase += (std::fabs(p.PlayerSpeed) + std::fabs(p.PlayerTurnRate) + 20.0f) * k * f;
  // A single subtraction keeps the phase below 256 only while one frame's advance stays under 256.
  if (p.RotorPhase >= 256.0f) p.RotorPhase -= 256.0f;
}

// The heading that leads back into the play area, or -1 inside it.
int EdgeHeading(const Game& g) {
  const PlayerState& p = g.player;
  int edge = -1;
  if (p.PlayerX < kMapMargin) edge = 90;
  if (p.PlayerX > (g.terrain.MapSizeX - 3) * kTileSize) edge = 270;
  if (p.PlayerY < kMapMargin) edge = edge == 90 ? 135 : edge == 270 ? 225 : 180;
  if (p.PlayerY > (g.terrain.MapSizeY - 3) * kTileSize) edge = edge == 90 ? 45 : edge == 270 ? 315 : 0;
  return edge;
}

// A wreck's speed decays by the same factor each frame, however long the frame. While crashing, or
// inside the play area, the usual controls apply, and on the ground they do nothing.
void Steer(Game& g, const Controls& c, int edge, float f) {
  PlayerState& p = g.player;
  const float maxSpeed = p.MaxSpeed;
  if (Has(p, pf::kDestroyed)) {
    p.PlayerSpeed *= 0.993f;  // per frame, whatever its length
    return;
  }
  if (Has(p, pf::kCrashing) || edge == -1) {
    if (Has(p, pf::kCrashing) && Has(p, pf::kForcedTurnRight | pf::kForcedTurnLeft)) p.PlayerSpeed *= 0.997f;
    if (p.PlayerLanded) return;
    if (c.joystick && std::fabs(p.PlayerTurnRate) < kTurnLimit)
      p.PlayerTurnRate += static_cast<float>(c.joyX) / 1000.0f * kTurnAccel * f;
    // The stick's Z axis sets a target fraction of top speed. For example, joyZ -500 gives z =
    // -0.5, and the speed rises while it is below half of MaxSpeed. A positive Z slows the
    // helicopter while its speed is above -z × 0.3 × MaxSpeed.
    if (c.joystick && std::fabs(p.PlayerSpeed) < maxSpeed) {
      const float z = static_cast<float>(c.joyZ) / 1000.0f;
      if (c.joyZ < 0 && p.PlayerSpeed / maxSpeed < -z) RaiseSpeed(g, kSpeedAccel * f);
      if (c.joyZ >= 1 && -z < p.PlayerSpeed / (0.3f * maxSpeed)) p.PlayerSpeed -= kSpeedAccel * f;
    }
    if (c.turnRight && p.PlayerTurnRate < kTurnLimit) p.PlayerTurnRate += kTurnAccel * f;
    if (c.turnLeft && p.PlayerTurnRate > -kTurnLimit) p.PlayerTurnRate -= kTurnAccel * f;
    if (c.forward && p.PlayerSpeed < maxSpeed) RaiseSpeed(g, kSpeedAccel * f);
    // Reversing builds up at half the forward rate and is held to 30% of top speed.
    if (c.backward && p.PlayerSpeed > -0.3f * maxSpeed) p.PlayerSpeed -= 0.5f * kSpeedAccel * f;
    return;
  }
  // Outside the play area the helicopter flies itself back in.
  p.PlayerTurnRate = 0;
  // The headings are compared in 5-degree steps, so turning stops once the heading rounds to the
  // same step as the edge heading. A wrapped difference of 180 or more turns the heading down, and
  // any smaller one turns it up.
  if (std::nearbyint(p.PlayerHeading / 5.0f) != std::nearbyint(static_cast<float>(edge) / 5.0f)) {
    if (WrapAngle(static_cast<float>(edge) - p.PlayerHeading) >= 180.0)
      p.PlayerHeading -= kEdgeTurn * f;
    else
      p.PlayerHeading += kEdgeTurn * f;
  }
  if (p.PlayerSpeed < maxSpeed) RaiseSpeed(g, kSpeedAccel * f);
}

// Nothing happens while the helicopter is above the ground under its shadow. Touching it faster
// than kCrashSpeed turns the contact into a crash and clears the fuel flag, so the crash is
// handled as such.
void GroundContact(Game& g, float f) {
  PlayerState& p = g.player;
  const GroundPoint gp = GroundPointOf(p);
  const uint16_t ground = TerrainHeightAt(g.terrain, gp.x, gp.y);
  if (ground < p.PlayerAltitude) return;

  if (std::fabs(p.PlayerSpeed) > kCrashSpeed) {
    p.PlayerFlags |= pf::kCrashing;
    p.PlayerFlags &= ~pf::kOutOfFuel;
  }
  const bool deep = TerrainClassAt(g.terrain, gp.x, gp.y) == TerrainKind::DeepWater;
  // Setting down needs no crash, no deep water and, with a dry tank, a descent no faster than
  // kSafeDescentOnTerrain.
  if (!Has(p, pf::kCrashing) && (!Has(p, pf::kOutOfFuel) || std::fabs(p.PlayerClimbRate) <= kSafeDescentOnTerrain) &&
      !deep) {
    // The slope is measured from the position to a point 20 units ahead along the heading, using
    // Move's direction convention.
    const double h = p.PlayerHeading * kRadiansPerDegree;
    const int32_t ax = Round(p.PlayerX + 20.0 * std::sin(h));
    const int32_t ay = Round(p.PlayerY - 20.0 * std::cos(h));
    if (std::abs(HeightDifference(g.terrain, Round(p.PlayerX), Round(p.PlayerY), ax, ay)) >= kSlopeLimit) {
      // Too steep to set down: held on the ground, and the last climb's oblique shift undone.
      p.PlayerX += p.PlayerClimbRate / kObliqueDivisor * f;
      p.PlayerY += p.PlayerClimbRate / kObliqueDivisor * f;
      p.PlayerAltitude = ground;
      Resort(g);
    } else if (!p.PlayerLanded) {
      if (!Has(p, pf::kDestroyed)) Say(g, "Landing|Přistání", 5, true);
      p.PlayerAltitude = ground;
      Resort(g);
      // -1 marks the terrain as the ground it stands on, as opposed to an entity to ride.
      p.LandedOnId = -1;
      p.PlayerLanded = true;
      p.PlayerTurnRate = 0;
      p.PlayerSpeed = 0;
    }
    return;
  }

  // Once destroyed, a further contact does nothing. Otherwise deep water sinks the helicopter and
  // other ground smashes it, and an invulnerable pilot keeps flying at ground level with the crash
  // and forced turns cleared.
  if (Has(p, pf::kDestroyed)) return;
  if (deep) {
    PlaySink(g);
    if (!p.Invulnerable) {
      p.PlayerFlags |= pf::kSunk;
      p.PlayerSpeed = 0;
      StopSound(g.audio, kRotorSound);
      p.LastSpecialTick = 0;
    }
  } else {
    CrashDebrisAndCry(g);
  }
  if (p.Invulnerable) {
    p.PlayerFlags &= ~(pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kCrashing);
    p.PlayerAltitude = TerrainHeightAt(g.terrain, gp.x, gp.y);
    Resort(g);
  } else {
    DestroyPlayer(g);
  }
}

// The damping never carries the rate past zero. The inertia setting scales it by its square root
// only on the ground or with no turn input, so with InertiaSetting 4 an idle turn dies out twice
// as fast as a steered one.
void DampTurn(Game& g, const Controls& c, float f) {
  PlayerState& p = g.player;
  float& r = p.PlayerTurnRate;
  const bool sunk = Has(p, pf::kSunk);
  // A stick held over counts as a turn input just as a key does.
  const bool right = (c.turnRight || c.joyX > 0) && r < kTurnLimit;
  const bool left = (c.turnLeft || c.joyX < 0) && r > -kTurnLimit;
  float damp;
  if (sunk)
    damp = kTurnDamp * kSunkFactor * f;
  else if (p.PlayerLanded || (!right && !left))
    damp = std::sqrt(static_cast<float>(g.controls.InertiaSetting)) * kTurnDamp * f;
  else
    damp = kTurnDamp * f;
  if (r > 0)
    r = std::max(r - damp, 0.0f);
  else if (r < 0)
    r = std::min(r + damp, 0.0f);
}

// A single wrap each way keeps the heading between 0 and 360, with 360 itself left in place.
void TurnHeading(PlayerState& p, float f) {
  p.PlayerHeading += p.PlayerTurnRate * f;
  if (p.PlayerHeading > 360.0f) p.PlayerHeading -= 360.0f;
  if (p.PlayerHeading < 0.0f) p.PlayerHeading += 360.0f;
}

// The cases in which a fuel leak still smokes but takes no fuel.
bool SpareLeak(const Game& g) {
  const PlayerState& p = g.player;
  const uint8_t m = g.mission.MissionNumber;
  if (m == 26 && p.LandedOnId == 1000) return true;
  if (m == 26 && g.mission.MissionScore >= 49) return true;
  if (m == 27 && p.PlayerLanded) return true;
  if (m == 35 && p.PlayerLanded) {
    if (const SVehicle* e = FindEntity(g.world, 500000)) {
      const double dx = e->X - p.PlayerX, dy = e->Y - p.PlayerY;
      if (dx * dx + dy * dy <= 100.0 * 100.0) return true;
    }
  }
  return false;
}

void SprayAndSmoke(Game& g) {
  PlayerState& p = g.player;
  if (g.shell.Paused || Has(p, pf::kDestroyed)) return;
  const uint32_t now = g.shell.FrameTick;
  const GroundPoint gp = GroundPointOf(p);
  const float ground = TerrainHeightAt(g.terrain, gp.x, gp.y);
  // At full speed with GameSpeedFactor 1, sprays come 10 ticks apart, and hovering in place 200
  // ticks apart.
  const double sprayGap = 200.0 - std::fabs(p.PlayerSpeed) / p.MaxSpeed * 190.0 * GameSpeedFactor(g.settings.GameSpeed);
  // Spray needs open sky (no roof under the helicopter) and a height under 256 above the water.
  if (p.RoofHeight == 0 && p.PlayerAltitude - ground < 256.0f && static_cast<double>(now - p.SprayTick) > sprayGap) {
    const TerrainKind k = TerrainClassAt(g.terrain, gp.x, gp.y);
    if (k == TerrainKind::Water || k == TerrainKind::DeepWater) {
      // A spray ring spreads like a wake, larger the lower the rotor.
      AddRingEffect(g, gp.x, gp.y, static_cast<uint16_t>(ground), 320.0f - (p.PlayerAltitude - ground), 512, 5.0f);
      p.SprayTick = now;
    }
  }
  // LeakTick is set up to 49 ticks into the future, so the signed difference is negative until
  // then. Leaks therefore come 101 to 150 ticks apart.
  if (Has(p, pf::kFuelLeak) && static_cast<int32_t>(now - p.LeakTick) >= 101) {
    p.LeakTick = now + static_cast<uint32_t>(g.random.Next(50));
    if (!SpareLeak(g)) {
      const uint8_t m = g.mission.MissionNumber;
      const bool small = m == 6 || m == 24 || m == 26 || m == 31 || m == 34;
      // Five missions leak 375 units a time, and all the rest leak 600.
      ConsumeFuel(g, small ? 375.0f : 600.0f);
    }
    SmokePuff(g, p.LeakSmokeKind);
  }
  // A burning helicopter puffs smoke on every frame that is not paused.
  if (Has(p, pf::kBurning)) SmokePuff(g, p.DebrisKind);
}

// The decay never carries the speed past zero. While both speed keys are held the speed is kept
// exactly as it is.
void DecaySpeed(PlayerState& p, const Controls& c, float f) {
  if (c.forwardAndBackwardHeld) return;
  const float d = kSpeedDecay * f * (Has(p, pf::kSunk) ? kSunkFactor : 1.0f);
  if (p.PlayerSpeed > 0)
    p.PlayerSpeed = std::max(p.PlayerSpeed - d, 0.0f);
  else if (p.PlayerSpeed < 0)
    p.PlayerSpeed = std::min(p.PlayerSpeed + d, 0.0f);
}

void Move(Game& g, float f) {
  PlayerState& p = g.player;
  // Standing costs f of fuel each frame. On a carrier the helicopter is carried by the carrier's
  // own movement and sits on its top. If the carrier is no longer in the world, the helicopter is
  // airborne again.
  if (p.PlayerLanded) {
    ConsumeFuel(g, f);
    // -1 is the terrain itself, never an entity to ride on.
    const SVehicle* carrier = p.LandedOnId != -1 ? FindEntity(g.world, p.LandedOnId) : nullptr;
    if (carrier) {
      p.PlayerX += carrier->Speed * carrier->DirX * f;
      p.PlayerY += carrier->Speed * carrier->DirY * f;
      p.PlayerAltitude = static_cast<float>(carrier->Altitude + carrier->BodyHeight);
      Resort(g);
    } else if (p.LandedOnId >= 0) {
      p.PlayerLanded = false;  // the carrier is gone
      p.LandedOnId = 0;
    }
    return;
  }
  // Subtracting 90 degrees makes heading 0 move toward -Y and 90 toward +X, the convention the
  // rest of the file follows.
  const double a = (p.PlayerHeading - 90.0) * kRadiansPerDegree;
  p.PlayerX += static_cast<float>(std::cos(a) * p.PlayerSpeed * f);
  p.PlayerY += static_cast<float>(std::sin(a) * p.PlayerSpeed * f);
  if (p.Odometer > 0) p.Odometer += p.PlayerSpeed * f;
  // Flying costs the absolute speed plus 2 per frame unit, so even hovering burns fuel.
  ConsumeFuel(g, (std::fabs(p.PlayerSpeed) + 2.0f) * f);
}

void MileMessages(Game& g) {
  PlayerState& p = g.player;
  static constexpr const char* kMiles[] = {"One mile out...", "...two miles out...", "...three miles out...",
                                           "...four miles out...", "...FIVE MILES OUT"};
  for (int i = 0; i < 5; ++i) {
    const float start = 12875.0f * static_cast<float>(i + 1);
    // Each message has a window 100 units wide just past its multiple of 12875. Adding 100 moves
    // the odometer out of the window, so each message is given once. For example, at 12900 the
    // first message is given and the odometer becomes 13000.
    if (p.Odometer <= start || p.Odometer >= start + 100.0f) continue;
    Say(g, kMiles[i], 4, true);
    p.Odometer += 100.0f;
    // The fifth message ends the mission with outcome 2 and locks every control and weapon.
    if (i == 4) {
      p.Invulnerable = false;
      p.PlayerFlags |= pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kOutOfFuel | pf::kPrimaryDisabled |
                       pf::kSecondaryDisabled | pf::kSpecialDisabled;
      g.mission.MissionOutcome = 2;
      g.mission.OutcomeTick = g.shell.FrameTick;
    }
    break;
  }
}

// The message is given only on leaving the ground, but the fuel is charged on every frame the
// climb is applied.
void TakeOff(Game& g, float f) {
  PlayerState& p = g.player;
  if (p.PlayerLanded) Say(g, "Take-off|Vzlet", 5, true);
  p.LandedOnId = 0;
  p.PlayerLanded = false;
  ConsumeFuel(g, 10.0f * f);
}

void VerticalControl(Game& g, const Controls& c, float f) {
  PlayerState& p = g.player;
  float& climb = p.PlayerClimbRate;
  const GroundPoint gp = GroundPointOf(p);
  const float ground = TerrainHeightAt(g.terrain, gp.x, gp.y);
  const bool destroyed = Has(p, pf::kDestroyed);

  // Falling, whether from a crash or from a dry tank above the ground, adds to the climb rate each
  // frame, where flying replaces it.
  if (Has(p, pf::kCrashing | pf::kOutOfFuel) && ground < p.PlayerAltitude) {
    if (Has(p, pf::kCrashing)) {
      if (p.PlayerLanded) {
        // Going down while standing on an entity: the helicopter is lost where it stands, and
        // rebuilt after the usual wait like any other loss.
        if (!destroyed) DestroyPlayer(g);
      } else {
        climb -= kFreeFall * f;
      }
    } else if (p.DeathTick != 0) {
      climb = 0;
    } else if (p.Autorotation) {
      // The sink rate follows time since AutorotationTick. At first v is 710 and the descent
      // steepens by about 0.24 per frame unit. From 710 ticks on, v turns negative (down to -300)
      // and the descent eases. It is never slower than kDiveStep.
      const float v =
          std::max(static_cast<float>(static_cast<int32_t>(p.AutorotationTick - g.shell.FrameTick) + 710), -300.0f);
      climb -= v / 3000.0f * f;
      if (climb > -kDiveStep) climb = -kDiveStep;
    } else {
      climb -= kFreeFall * f;
    }
    return;
  }

  // Under control the climb rate is rebuilt from zero each frame, so climbing and diving are fixed
  // steps with no build-up.
  climb = 0;
  const uint32_t noVertical = pf::kCrashing | pf::kOutOfFuel | pf::kSunk | pf::kClimbDisabled;
  if (c.joystick) {
    // The stick climbs past +250 and dives past -250. The gap between them is a dead zone.
    if (c.joyY >= 251 && !Has(p, noVertical) && p.PlayerAltitude < kCeiling && !destroyed) {
      TakeOff(g, f);
      climb += kClimbStep;
    }
    if (c.joyY < -250 && !Has(p, noVertical) && !p.PlayerLanded && !destroyed) climb -= kDiveStep;
  }
  if (g.shell.Paused || Has(p, pf::kCrashing)) return;
  if (c.climb && !Has(p, pf::kOutOfFuel | pf::kSunk | pf::kClimbDisabled) && p.PlayerAltitude < kCeiling &&
      !destroyed) {
    TakeOff(g, f);
    climb += kClimbStep;
  }
  if (c.dive && !Has(p, noVertical) && !p.PlayerLanded && !destroyed && ground < p.PlayerAltitude) climb -= kDiveStep;
}

// Climbing also moves the helicopter diagonally by the climb over kObliqueDivisor, to match the
// slanted view. GroundContact and CollideWith undo this shift where they hold the helicopter in
// place.
void ApplyClimb(Game& g, float f) {
  PlayerState& p = g.player;
  p.PlayerAltitude += p.PlayerClimbRate * f;
  Resort(g);
  p.PlayerX -= p.PlayerClimbRate / kObliqueDivisor * f;
  p.PlayerY -= p.PlayerClimbRate / kObliqueDivisor * f;
}

bool IsOneOf(uint8_t v, std::initializer_list<uint8_t> set) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// Where the helicopter's probe points lie against one entity's hit box.
struct Contact {
  bool inside = false;   // some point is in the box
  bool outside = false;  // some point is not
};

// The probe points in the world, worked out once and again only when the helicopter has been moved
// during the collision pass.
class ProbePoints {
 public:
  // The cache is keyed on the exact position, heading and number of points. CollideWith moves the
  // helicopter only when it nudges or pushes it, so most entities reuse the same rounded world
  // points.
  const std::vector<TPoint>& For(const PlayerState& p) {
    if (points_.empty() || x_ != p.PlayerX || y_ != p.PlayerY || heading_ != p.PlayerHeading ||
        points_.size() != p.CollisionPoints.size()) {
      x_ = p.PlayerX;
      y_ = p.PlayerY;
      heading_ = p.PlayerHeading;
      points_.clear();
      for (const TPoint& local : p.CollisionPoints) {
        float wx, wy;
        PlayerPointToWorld(p, local, wx, wy);
        points_.push_back({Round(wx), Round(wy)});
      }
    }
    return points_;
  }

 private:
  float x_ = 0, y_ = 0, heading_ = 0;
  std::vector<TPoint> points_;
};

// With no probe points, both flags stay false and the entity is treated as not touched.
Contact Probe(const std::vector<TPoint>& points, const TVehicle& e) {
  Contact c;
  for (const TPoint& q : points) {
    if (PointInHitBox(e, q.X, q.Y))
      c.inside = true;
    else
      c.outside = true;
  }
  return c;
}

void CollideWith(Game& g, SVehicle& e, ProbePoints& probes, float f) {
  PlayerState& p = g.player;
  const float alt = p.PlayerAltitude;
  // Entities are skipped when inactive, when their height range from Altitude to Altitude +
  // BodyHeight does not overlap the helicopter's own, or when they are out of box reach. Only then
  // are the probe points tested.
  if (e.Flags & entity_flag::kInactive) return;
  if (e.Altitude + e.BodyHeight < alt || alt + p.BodyHeight < e.Altitude) return;
  if (!WithinBoxReach(e, p.PlayerX, p.PlayerY)) return;

  const Contact c = Probe(probes.For(p), e);
  const uint8_t kind = e.LandingKind;
  float& climb = p.PlayerClimbRate;
  const bool dry = Has(p, pf::kOutOfFuel);
  // A descent counts as gentle with fuel in the tank, while autorotating, or when no faster than
  // kSafeDescentOnEntity.
  const bool gentle = !dry || p.Autorotation || std::fabs(climb) <= kSafeDescentOnEntity;

  // Setting down on a pad.
  if (!Has(p, pf::kCrashing) && std::fabs(p.PlayerSpeed) < kCrashSpeed && e.Altitude < p.PlayerAltitude && climb != 0 &&
      std::fabs(climb) <= kSafeDescentOnEntity &&
      ((kind == 12 && c.inside) || (kind >= 8 && kind <= 11 && c.inside && !c.outside))) {
    if (dry) DryTouchdown(g);
    if (!Has(p, pf::kDestroyed)) Say(g, "Landing|Přistání", 5, true);
    p.LandedOnId = e.Id;
    p.PlayerLanded = true;
    p.PlayerTurnRate = 0;
    p.PlayerSpeed = 0;
    p.PlayerAltitude = static_cast<float>(e.Altitude + e.BodyHeight);
    Resort(g);
    return;
  }
  // With no point inside, or resting on this very carrier, a gentle helicopter has nothing more to
  // do with the entity.
  if ((!c.inside || (e.Id == p.LandedOnId && p.PlayerLanded)) && gentle) return;

  // A slow nudge: both stop where they were.
  if (climb == 0 && std::fabs(p.PlayerSpeed) <= 3 && std::fabs(e.Speed) <= 3 &&
      (!(e.Flags & entity_flag::kCollisionProof) || e.CruiseSpeed == 0) && std::fabs(p.PlayerTurnRate) <= 3 &&
      p.LandedOnId == 0 && gentle) {
    e.X -= e.DirX * f * e.Speed;
    e.Y -= e.DirY * f * e.Speed;
    g.world.entityGrid.Moved(e);
    e.Speed = 0;
    e.TurnRate = 0;
    const double h = p.PlayerHeading * kRadiansPerDegree;
    p.PlayerX -= static_cast<float>(std::sin(h) * p.PlayerSpeed * f);
    p.PlayerY += static_cast<float>(std::cos(h) * p.PlayerSpeed * f);
    p.PlayerHeading -= p.PlayerTurnRate * f;
    p.PlayerSpeed = 0;
    p.PlayerTurnRate = 0;
    return;
  }

  // Pushed out above or below the entity.
  bool pushed = false;
  float before = 0;
  // The helicopter is set one unit clear above or below the entity. Its X and Y then move by the
  // altitude change over kObliqueDivisor, the same diagonal shift ApplyClimb makes.
  if (kind == 4 || (kind == 11 && c.inside && c.outside) || (kind == 12 && e.Altitude > p.PlayerAltitude) ||
      (IsOneOf(kind, {5, 6, 7}) && e.Altitude < p.PlayerAltitude)) {
    if (dry) DryTouchdown(g);
    before = p.PlayerAltitude;
    if (e.Altitude > p.PlayerAltitude)
      p.PlayerAltitude = static_cast<float>(e.Altitude - p.BodyHeight - 1);
    else
      p.PlayerAltitude = static_cast<float>(e.Altitude + e.BodyHeight + 1);
    Resort(g);
    p.PlayerX += (before - p.PlayerAltitude) / kObliqueDivisor;
    p.PlayerY += (before - p.PlayerAltitude) / kObliqueDivisor;
    pushed = true;
  }

  const bool above = e.Altitude > p.PlayerAltitude;
  // Kinds 0 to 2 always crash, and so does any contact without vertical movement, except on kind
  // 3.
  const bool crash = Has(p, pf::kCrashing) || std::fabs(p.PlayerSpeed) >= kCrashSpeed ||
                     ((kind == 8 || kind == 9) && (c.outside || above)) || ((kind == 5 || kind == 6) && above) ||
                     kind <= 2 || (kind == 10 && above) || (climb == 0 && kind != 3) ||
                     (dry && !p.Autorotation && std::fabs(climb) > kSafeDescentOnEntity);
  if (crash) {
    // Kind 2 with every point inside only sinks, with no debris. Any other crash first undoes the
    // push, so the debris scatters where the contact happened.
    if (kind == 2 && !c.outside) {
      PlaySink(g);
    } else {
      if (pushed) {
        p.PlayerX -= (before - p.PlayerAltitude) / kObliqueDivisor;
        p.PlayerY -= (before - p.PlayerAltitude) / kObliqueDivisor;
        p.PlayerAltitude = before;
      }
      CrashDebrisAndCry(g);
    }
    if (p.Invulnerable)
      p.PlayerFlags &= ~(pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kCrashing);
    else
      DestroyPlayer(g);
  }

  // What becomes of the entity.
  const bool nowAbove = e.Altitude > p.PlayerAltitude;
  // Kinds 0 and 3 never survive, and kind 1 always does. The others survive only a slow, uncrashed
  // descent that leaves the helicopter on the right side of them. Collision-proof entities are
  // never destroyed here.
  const bool survives =
      kind != 0 && kind != 3 && !((kind == 8 || kind == 10) && (c.outside || nowAbove)) &&
      !((kind == 5 || kind == 7) && nowAbove) &&
      ((climb != 0 && !Has(p, pf::kCrashing) && std::fabs(climb) <= kSafeDescentOnEntity) || kind == 1);
  if (!survives && !(e.Flags & entity_flag::kCollisionProof)) DestroyEntity(g, e, DestroyVariant::Collision);
}

void CollideWithEntities(Game& g, float f) {
  PlayerState& p = g.player;
  // The helicopter's wreck hits nothing, and neither does anything once mission 16 has ended with
  // outcome 1.
  if (Has(p, pf::kDestroyed) || (g.mission.MissionNumber == 16 && g.mission.MissionOutcome == 1)) return;
  // A rammed entity may be removed, and with it others; the walk survives that.
  ProbePoints probes;
  g.world.entityList.Walk([&](SVehicle* e) { CollideWith(g, *e, probes, f); });
}

}  // namespace

// The local point is turned as polar coordinates: its distance and its bearing plus the heading.
// The sine goes to X and the minus cosine to Y, so bearing 0 points toward -Y.
void FramePointToWorld(float x, float y, float heading, TPoint local, float& wx, float& wy) {
  const double r = std::sqrt(static_cast<double>(local.X) * local.X + static_cast<double>(local.Y) * local.Y);
  const double b = (BearingTo(0, 0, local.X, local.Y) + heading) * kRadiansPerDegree;
  wx = static_cast<float>(x + r * std::sin(b));
  wy = static_cast<float>(y - r * std::cos(b));
}

void PlayerPointToWorld(const TVrtulnik& p, TPoint local, float& wx, float& wy) {
  FramePointToWorld(p.PlayerX, p.PlayerY, p.PlayerHeading, local, wx, wy);
}

bool PointInHitBox(const TVehicle& e, int32_t px, int32_t py) {
  return PointInTurnedBox(e.X, e.Y, e.Heading, e.BoxTop, e.BoxBottom, e.BoxLeft, e.BoxRight, px, py);
}

// The box reaches left and right of the rounded X and top and bottom of the rounded Y, and the
// point is turned back by the heading before it is tested.
bool PointInTurnedBox(float x, float y, float heading, int top, int bottom, int left, int right, int32_t px,
                      int32_t py) {
  // The bearing and the box's edges are taken from the whole-unit position; the distance and the
  // turned point from the exact one.
  const int32_t ex = Round(x), ey = Round(y);
  const double dx = px - static_cast<double>(x), dy = py - static_cast<double>(y);
  const double d = std::sqrt(dx * dx + dy * dy);
  // The turned point lies d from the position, rounded: in the box it would be within one unit of
  // it on each axis. Farther, it is outside whatever the angle, and no angle need be worked out.
  if (d > OuterRadius(top, bottom, left, right)) return false;
  const double a = WrapAngle(static_cast<float>(BearingTo(ex, ey, px, py) - heading)) * kRadiansPerDegree;
  const int32_t lx = Round(x + std::sin(a) * d);
  const int32_t ly = Round(y + std::cos(a) * d);
  // The ranges are half-open. For example, with ex = 100 and left and right 32, lx must be from 68
  // to 131.
  return lx >= ex - left && lx < ex + right && ly >= ey - top && ly < ey + bottom;
}

void InitPlayerRecord(Game& g) {
  PlayerState& p = g.player;
  // The draw entry is made once and kept through respawns. It tracks the altitude through a
  // pointer.
  if (!p.DrawEntry) p.DrawEntry = AddPlayerDrawEntry(g.world, &p.PlayerAltitude);
  p.CollisionPoints.assign(kPlayerCollisionPoints.begin(), kPlayerCollisionPoints.end());
  Resort(g);
}

void SpawnPlayer(Game& g) {
  // Once the mission has an outcome, the helicopter is not rebuilt.
  if (g.mission.MissionOutcome != 0) return;
  PlayerState& p = g.player;
  ClearPivots(g.world);
  if (g.mission.MissionNumber != 17 && g.mission.MissionNumber != 18) PlaySound(g.audio, kRotorSound);

  const PlayerStart& s = p.HeaderCopy;
  p.PlayerAltitude = s.Altitude;
  p.PlayerX = s.X;
  p.PlayerY = s.Y;
  p.PlayerSpeed = s.Speed;
  p.PlayerHeading = s.Heading;
  p.SpecialKind = s.SpecialKind;
  p.Hits = s.Hits;
  p.MaxHitPoints = s.MaxHitPoints;
  p.HitPoints = s.HitPoints;
  p.SpecialCount = s.SpecialCount;
  p.Fuel = s.Fuel;
  p.PlayerFlags = s.PlayerFlags;
  p.PrimaryWeapon = s.PrimaryWeapon;
  p.SecondaryWeapon = s.SecondaryWeapon;

  const uint32_t now = g.shell.FrameTick;
  p.DeathTick = 0;
  p.PlayerTurnRate = 0;
  p.PlayerClimbRate = 0;
  p.LastPrimaryTick = p.LastSecondaryTick = p.LastSpecialTick = now;
  p.GunSide = 0;
  p.SecondarySide = 1;
  p.RotorPhase = 0;
  p.SpareFloat = 1.0f;
  p.SpareByte = 1;
  p.HitsToDestroy = 9;
  p.BodyHeight = 36;
  p.StateBits = 0;
  p.MuzzleOffset = 15;
  p.Autorotation = false;
  p.LeakSmokeKind = 3;
  p.CollisionPoints.assign(kPlayerCollisionPoints.begin(), kPlayerCollisionPoints.end());
  p.BoxTop = 62;
  p.BoxBottom = 35;
  p.BoxLeft = 32;
  p.BoxRight = 32;
  p.DebrisCount = 20;
  p.DebrisKind = 1;
  p.DebrisSpread = 40;

  // The ground is read under the previous frame's ShadowOffset, since SpawnPlayer leaves it as it
  // was. A start at or below the ground stands on the terrain one unit up. Above the ground, the
  // helicopter counts as landed only when the file names a start entity.
  const GroundPoint gp = GroundPointOf(p);
  const uint16_t ground = TerrainHeightAt(g.terrain, gp.x, gp.y);
  if (ground >= p.PlayerAltitude) {
    p.PlayerAltitude = static_cast<float>(ground + 1);
    p.PlayerLanded = true;
    p.LandedOnId = -1;
  } else {
    p.LandedOnId = s.StartEntityId;
    p.PlayerLanded = p.LandedOnId != 0;
  }
  Resort(g);
}

// An amount equal to the fuel left empties the tank. Once the mission has an outcome, the last of
// the fuel is not taken and no message is given. The one exception is mission 26 with a score of
// 49 or more.
void ConsumeFuel(Game& g, float amount) {
  PlayerState& p = g.player;
  if (p.Fuel == 0) return;
  if (p.Fuel > amount) {
    p.Fuel -= amount;
    return;
  }
  const MissionBookkeeping& m = g.mission;
  if (m.MissionOutcome == 0 || (m.MissionNumber == 26 && m.MissionScore >= 49)) {
    Say(g, "Out of fuel|Došlo palivo", 5, true);
    p.Fuel = 0;
    p.PlayerFlags |= pf::kOutOfFuel;
  }
}

void PlayerAmbientSoundStep(Game&) {}

// The order is needed. Steer sets the speed that GroundContact tests against kCrashSpeed.
// VerticalControl sets the climb that ApplyClimb applies. Collisions run last, on the final
// position. With f zero, only the untimed parts act, such as the rotor's pitch and Steer's wreck
// decay.
void PlayerStep(Game& g) {
  const float f = (g.shell.Paused || !g.shell.AppActive) ? 0.0f : g.shell.FrameFactor;
  RestWithoutFuel(g);
  Respawn(g);
  RotorSoundAndPhase(g, f);
  const int edge = EdgeHeading(g);
  const Controls c = ReadControls(g);
  Steer(g, c, edge, f);
  GroundContact(g, f);
  DampTurn(g, c, f);
  TurnHeading(g.player, f);
  PlayerAmbientSoundStep(g);
  SprayAndSmoke(g);
  DecaySpeed(g.player, c, f);
  Move(g, f);
  MileMessages(g);
  PlayerEquipmentStep(g);
  VerticalControl(g, c, f);
  ApplyClimb(g, f);
  CollideWithEntities(g, f);
}

// The result is the highest entity top at or below the given height whose box covers the point.
// The point is shifted diagonally by the height above the entity's base over kObliqueDivisor. Self
// and inactive entities are skipped, equal tops keep the first found, and with no roof the result
// is 0.
int RoofUnder(const WorldLists& world, float x, float y, int height, const SVehicle* self) {
  int roof = 0;
  auto consider = [&](const SVehicle* o) {
    if (o == self || (o->Flags & entity_flag::kInactive)) return;
    const int top = o->Altitude + o->BodyHeight;
    if (top <= roof || top > height || !WithinBoxReach(*o, x, y)) return;
    const int t = (height - o->Altitude) / kObliqueDivisor;
    if (PointInHitBox(*o, Round(x) + t, Round(y) + t)) roof = top;
  };
  // When the spatial grid is active, only the entities near the point are checked. Otherwise the
  // whole entity list is walked.
  if (world.entityGrid.Active()) {
    NearbyEntities near(world.entityGrid);
    near.Reaching(x, y, x, y);
    for (const SVehicle* o : near) consider(o);
  } else {
    for (const SVehicle* o : world.entityList) consider(o);
  }
  return roof;
}

void UpdatePlayerShadow(Game& g) {
  PlayerState& p = g.player;
  const int32_t alt = Round(p.PlayerAltitude);
  const int32_t roof = RoofUnder(g.world, p.PlayerX, p.PlayerY, alt);
  p.RoofHeight = static_cast<uint16_t>(roof);
  const GroundPoint gp = GroundPointOf(p);
  // The surface below is the higher of the terrain and the roof. The terrain is read through the
  // previous ShadowOffset, and the new offset is written after.
  const int32_t below = std::max<int32_t>(TerrainHeightAt(g.terrain, gp.x, gp.y), roof);
  // Sunk into the ground for a frame, the shadow stays under the helicopter rather than wrapping
  // round to the far side of the map.
  p.ShadowOffset = static_cast<uint16_t>(std::max((alt - below) / kObliqueDivisor, 0));
}

}  // namespace orbane
