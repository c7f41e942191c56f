/*
 * Runs the player's weapons and special equipment each frame, and moves and draws the pivots on
 * the cable. PlayerEquipmentStep runs its steps in a fixed order: the jammed bomb timer, the
 * special action chosen by SpecialKind, the cable check, the end-of-burst gun sound, then primary
 * and secondary fire. Requests come from keys, joystick buttons or forced player flags, and shots
 * are paced by tick stamps scaled by game speed. shell.SlowMotionStart is shared: slow motion and
 * the mission 26 jammed bomb both set it, and while it is set neither can start.
 */
#include "world/Equipment.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "entities/Effects.h"
#include "entities/Projectiles.h"
#include "entities/WorldLists.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"
#include "world/Terrain.h"
#include "world/TerrainDraw.h"

namespace orbane {

namespace pf = player_flag;

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr double kSpecialInterval = 250.0;  // ms at game speed 1
constexpr float kCableLength2 = 640000.0f;  // 800 units, squared
constexpr float kPivotFallRate = -24.0f;
constexpr float kPrimaryClimb = -4.0f;
constexpr float kSecondaryClimb = -2.0f;
constexpr uint32_t kBombJamDelay = 2001;
constexpr int kGunWave = 20;
constexpr int kHeavyGunWave = 22;
constexpr char kOutOfAmmoSound[] = "OutOfCannonAmmo";

int32_t Round(double v) { return static_cast<int32_t>(std::lrint(v)); }

bool Has(const PlayerState& p, uint32_t bits) { return (p.PlayerFlags & bits) != 0; }

void Say(Game& g, const char* bilingual, uint8_t kind) {
  AddMessage(g, PickText(bilingual, g.settings.Language), kind, true);
}

// Milliseconds since a time stamp; a stamp moved past now by the frozen clock counts as just now.
double Since(const Game& g, uint32_t tick) { return static_cast<int32_t>(g.shell.FrameTick - tick); }

bool JoyButton(const Game& g, size_t button) {
  const InputState& in = g.shell.Input;
  return g.controls.JoystickEnabled != 0 && in.joystickPresent && in.joyButtons[button];
}

bool Held(const Game& g, uint8_t scanCode) { return g.shell.Input.keys[scanCode]; }

bool PrimaryRequested(const Game& g) {
  return Held(g, g.controls.KeyFirePrimary) || JoyButton(g, 0) || Has(g.player, pf::kForcedPrimary);
}

bool SecondaryRequested(const Game& g) {
  return Held(g, g.controls.KeyFireSecondary) || JoyButton(g, 1) || Has(g.player, pf::kForcedSecondary);
}

// Leaves out the forced flag, so the autorotation switch in UseSpecial responds only to a real
// press.
bool SpecialPressed(const Game& g) { return Held(g, g.controls.KeySpecial) || JoyButton(g, 2); }

bool SpecialRequested(const Game& g) { return SpecialPressed(g) || Has(g.player, pf::kForcedSpecial); }

double SpeedFactor(const Game& g) { return GameSpeedFactor(g.settings.GameSpeed); }

bool SpecialIntervalPassed(const Game& g) {
  // At speed factor 1 the gap is 250 ms; at factor 2 it shrinks to 125 ms.
  return Since(g, g.player.LastSpecialTick) >= kSpecialInterval / SpeedFactor(g);
}

bool ReloadPassed(const Game& g, uint32_t lastTick, const WeaponRecord& w) {
  // ReloadTime 200, speed factor 1 and TimeScale 0.5 give 200 / 1 / 0.5 = 400 ms between shots.
  return Since(g, lastTick) >= w.ReloadTime / SpeedFactor(g) / g.shell.TimeScale;
}

void PlayOutOfAmmo(Game& g) {
  SetSoundPan(g.audio, kOutOfAmmoSound, 0);
  PlaySound(g.audio, kOutOfAmmoSound);
}

void PlayGunWave(Game& g, int position, int32_t volume) {
  SetSoundVolume(g.audio, position, volume);
  SetSoundPan(g.audio, position, 0);
  PlaySound(g.audio, position);
}

// Mission 33 is flown with the guns turned down.
int32_t GunVolume(const Game& g) { return g.mission.MissionNumber == 33 ? -2000 : 0; }

void DropProjectile(Game& g, int16_t targetSide, uint16_t damage, uint16_t height, uint8_t blastCount,
                    uint8_t blastKind, uint8_t blastSpread, uint8_t flags) {
  const PlayerState& p = g.player;
  // Spawns at the helicopter's position and heading with the secondary climb rate and its speed;
  // callers choose side, damage, height, blast and flags.
  AddProjectile(g, -1, targetSide, 3, p.PlayerX, p.PlayerY, p.PlayerHeading, 255, 0, kSecondaryClimb, p.PlayerSpeed,
                damage, height, blastCount, blastKind, blastSpread, flags, 0, 0);
}

uint16_t AltitudeForShot(const PlayerState& p) { return static_cast<uint16_t>(std::max(Round(p.PlayerAltitude), 0)); }

// A shot from the muzzle on `side` (1 right of the nose, 0 left) of the helicopter.
void FireWeapon(Game& g, const WeaponRecord& w, uint8_t side, float climb) {
  const PlayerState& p = g.player;
  const double h = p.PlayerHeading * kRadiansPerDegree;
  const double m = p.MuzzleOffset;
  const double sign = side == 1 ? 1.0 : -1.0;
  // The muzzle sits MuzzleOffset along the heading's (cos, sin), negated for side 0: at heading 0
  // with offset 10, side 1 is X+10.
  const auto x = static_cast<float>(p.PlayerX + sign * std::cos(h) * m);
  const auto y = static_cast<float>(p.PlayerY + sign * std::sin(h) * m);
  // Scatter is Next(51) moved down by 25 and divided by Spread: scatter 25 with Spread 5 turns the
  // shot 5 degrees.
  const int scatter = g.random.Next(51) - 25;
  // A weapon without a spread value shoots straight rather than off to infinity.
  const float heading = p.PlayerHeading + (w.Spread != 0 ? static_cast<float>(scatter) / w.Spread : 0.0f);
  AddProjectile(g, -1, 2, w.ShotImage, x, y, heading, w.ShotSpeed, w.HomingTurn, climb, p.PlayerSpeed, w.Damage,
                AltitudeForShot(p), w.BlastCount, w.BlastKind, w.BlastSpread, w.ShotFlags, 0, w.HomingRange);
}

// --- The steps, in the order the player step runs them.

void DelayedBomb(Game& g) {
  ShellState& s = g.shell;
  // Acts only while a jam timer runs in mission 26 and at least kBombJamDelay ms have passed since
  // it was set.
  if (s.SlowMotionStart == 0 || g.mission.MissionNumber != 26 || Since(g, s.SlowMotionStart) < kBombJamDelay) return;
  const PlayerState& p = g.player;
  // Unlike DropBomb's bombs, this one uses target side 1 and starts 15 above the shot altitude.
  AddProjectile(g, -1, 1, 3, p.PlayerX, p.PlayerY, p.PlayerHeading, 255, 0, kSecondaryClimb, p.PlayerSpeed, 2000,
                static_cast<uint16_t>(AltitudeForShot(p) + 15), 10, 1, 22, shot_flag::kDropped, 0, 0);
  // Clearing the stamp makes the bomb fall once and lets bombs and slow motion start again.
  s.SlowMotionStart = 0;
}

void DropBomb(Game& g) {
  PlayerState& p = g.player;
  // A count of 255 is never decremented; the use that reaches 0 still drops.
  if (p.SpecialCount < 255 && --p.SpecialCount == 0) {
    Say(g, "Out of ammo|Došlo střelivo", 5);
    PlayOutOfAmmo(g);
  }
  p.LastSpecialTick = g.shell.FrameTick;
  const uint8_t m = g.mission.MissionNumber;
  // Outside missions 26 and 36 the bomb is a cluster; mission 36 drops a plain bomb, and so does
  // 26 unless Next(25) returns 0.
  if (m != 26 && m != 36) {
    DropProjectile(g, 2, 32000, AltitudeForShot(p), 75, 3, 75, shot_flag::kCluster | shot_flag::kDropped);
  } else if (m == 26 && g.random.Next(25) == 0) {
    // The jammed bomb comes loose two seconds later, right on top of the helicopter.
    Say(g, "Bomb jammed|Bomba zaseknuta", 5);
    PlayOutOfAmmo(g);
    // This stamp is the timer DelayedBomb waits on, and it blocks further bombs and slow motion
    // until it is cleared.
    g.shell.SlowMotionStart = g.shell.FrameTick;
  } else {
    DropProjectile(g, 2, 3400, AltitudeForShot(p), 10, 1, 22, shot_flag::kDropped);
  }
  PlayGunWave(g, kGunWave, 0);
}

void FirePivot(Game& g) {
  PlayerState& p = g.player;
  PlaySound(g.audio, "NastreleniKoliku");
  if (p.SpecialCount < 255 && --p.SpecialCount == 0) {
    Say(g, "Out of pivots|Došly kolíky", 5);
    PlayOutOfAmmo(g);
  }
  AddPivot(g.world, p.PlayerX, p.PlayerY, p.PlayerHeading, kPivotFallRate, AltitudeForShot(p), 0);
  p.LastSpecialTick = g.shell.FrameTick;
}

void EscortRemark(Game& g, const SVehicle& escort, int32_t beaconX) {
  static constexpr const char* kOnCourse[] = {
      "Let's move! The Becherovka will freeze here!|Tak se hněme! Tady ta Becherovka zmrzne!",
      "Is the station far?|Je ta stanice daleko?",
      "Viror, my butt's getting frozen...|Ravav, mrzne mi zadek...",
      "Imagine you are sitting at home, by the fire...|Představ si, že sedíš doma, u ohně...",
      "I can't see anything through the fog.|Přes tu mlhu nic nevidím.",
      "Be careful where are you taking us, Viror.|Dejte pozor, kam nás vedete, Ravav.",
  };
  static constexpr const char* kWrongWay[] = {
      "The base should be eastwards!|Základna by měla být na východ!",
      "Are you sure we didn't get lost?|Jste si jistý, že jsme se neztratili?",
      "You didn't get those beacons as a toy...|Ty bóje jste nedostal jako hračku...",
      ("The next time, you should see the map, there is one at our base...|Příště byste se měl kouknout do mapy, na "
       "základně jedna je..."),
      "Where are you guiding us, Viror?|Kudy nás to táhnete, Ravav?",
  };
  // A beacon at or past the escort's X is on course, and only draws 0 to 5 of Next(50) speak;
  // otherwise a complaint always follows.
  if (static_cast<float>(beaconX) >= escort.X) {
    const int r = g.random.Next(50);
    if (r <= 5) Say(g, kOnCourse[r], 2);
  } else {
    Say(g, kWrongWay[g.random.Next(5)], 2);
  }
}

void DeployBeacons(Game& g) {
  PlayerState& p = g.player;
  // Both axes get the same ShadowOffset: X 100.4 with offset 12 gives 112.
  const TPoint beacon{Round(p.PlayerX) + p.ShadowOffset, Round(p.PlayerY) + p.ShadowOffset};
  for (int32_t id : {1, 2}) {
    SVehicle* e = FindEntity(g.world, id);
    if (!e) continue;
    // The beacon goes in before the route's closing halt, which stays last.
    TCheckPoints& route = e->Checkpoints;
    // An empty route gets a halt so end() - 1 is valid: [A, halt] becomes [A, beacon, halt].
    if (route.empty()) route.push_back({kRouteStop, kRouteStop});
    route.insert(route.end() - 1, beacon);
    // The insert can shift the point the current index names, so the destination is read again,
    // with a bounds guard.
    if (e->CheckpointIndex < route.size()) {
      e->DestX = route[e->CheckpointIndex].X;
      e->DestY = route[e->CheckpointIndex].Y;
    }
    if (id == 1) {
      Say(g, "Beacon deployed|Bóje vypuštěna", 5);
      EscortRemark(g, *e, beacon.X);
    }
    e->CruiseSpeed = 2.5f;
    e->TurnSpeed = 0;
    e->Agility = 1.45f;
    DropProjectile(g, 0, 0, AltitudeForShot(p), 0, 0, 0, shot_flag::kDropped);
  }
  p.LastSpecialTick = g.shell.FrameTick;
}

void UseSpecial(Game& g) {
  PlayerState& p = g.player;
  if (Has(p, pf::kDestroyed) || g.shell.Paused) return;
  const uint32_t now = g.shell.FrameTick;
  const bool requested = SpecialRequested(g) && !Has(p, pf::kSpecialDisabled);
  const bool fuelled = !Has(p, pf::kOutOfFuel);
  const bool ready = requested && fuelled && SpecialIntervalPassed(g);

  if (ready && p.SpecialKind == 4 && g.shell.SlowMotionStart == 0) {
    p.LastSpecialTick = now;
    g.mission.ScriptStep = 1;
    g.shell.SlowMotionStart = now;
  }
  // Bombs need a positive count and no running timer, which a jam also holds.
  if (ready && p.SpecialKind == 3 && p.SpecialCount > 0 && g.shell.SlowMotionStart == 0) DropBomb(g);
  // Autorotation needs a real press with the fuel gone, ignores the special interval and is only
  // ever switched on here.
  if (SpecialPressed(g) && !fuelled && !p.Autorotation && !Has(p, pf::kSpecialDisabled)) {
    Say(g, "Autorotation on|Autorotace zapnuta", 5);
    p.Autorotation = true;
    p.AutorotationTick = now;
  }
  // Pivots need a positive count; beacons have no count.
  if (ready && p.SpecialKind == 1 && p.SpecialCount > 0) FirePivot(g);
  if (ready && p.SpecialKind == 2) DeployBeacons(g);
}

}  // namespace

bool SpecialActionRequested(const Game& g) { return SpecialRequested(g); }

namespace {

void CheckCable(Game& g) {
  PlayerState& p = g.player;
  // Checked only while pivots are the special and at least one has been fired.
  if (p.SpecialKind != 1 || g.world.pivotList.Empty()) return;
  const PivotRecord& newest = *g.world.pivotList.Last();
  const float dx = p.PlayerX - newest.X, dy = p.PlayerY - newest.Y;
  // Squared distances avoid the root: dx 600 and dy 600 give 720000 > 640000, which tears the
  // cable.
  if (dx * dx + dy * dy <= kCableLength2) return;
  // Kind 0 stops further pivots and makes later checks return at once; pivots already fired stay.
  p.SpecialKind = 0;
  Say(g, "Cable ripped|Kabel přetržen", 5);
  PlaySound(g.audio, "UtrzeniKabelu");
}

void StopGunSound(Game& g) {
  PlayerState& p = g.player;
  if (!p.GunFiring) return;
  // The burst goes on while another shot is possible; once any condition fails, the end sound
  // plays once.
  if (!Has(p, pf::kDestroyed | pf::kPrimaryDisabled) && !g.shell.Paused && PrimaryRequested(g) &&
      p.PrimaryWeapon.Ammo != 0)
    return;
  SetSoundVolume(g.audio, "KonecStrelby", GunVolume(g));
  PlaySound(g.audio, "KonecStrelby");
  p.GunFiring = false;
}

void FirePrimary(Game& g) {
  PlayerState& p = g.player;
  WeaponRecord& w = p.PrimaryWeapon;
  if (Has(p, pf::kDestroyed | pf::kPrimaryDisabled) || g.shell.Paused || !PrimaryRequested(g) || w.Ammo == 0 ||
      !ReloadPassed(g, p.LastPrimaryTick, w))
    return;
  // Only a positive count is decremented and sets GunFiring; the shot is fired either way.
  if (w.Ammo > 0) {
    p.GunFiring = true;
    if (--w.Ammo == 0) {
      Say(g, "Out of ammo|Došly náboje", 5);
      PlayOutOfAmmo(g);
    }
  }
  p.LastPrimaryTick = g.shell.FrameTick;
  // Sides alternate 0, 1, 0 with each shot, so consecutive shots leave from opposite muzzles.
  p.GunSide = static_cast<uint8_t>(1 - p.GunSide);
  FireWeapon(g, w, p.GunSide, kPrimaryClimb);
  PlayGunWave(g, kGunWave, GunVolume(g));
}

void FireSecondary(Game& g) {
  PlayerState& p = g.player;
  WeaponRecord& w = p.SecondaryWeapon;
  if (Has(p, pf::kDestroyed | pf::kSecondaryDisabled) || g.shell.Paused || !SecondaryRequested(g) || w.Ammo == 0 ||
      !ReloadPassed(g, p.LastSecondaryTick, w))
    return;
  if (w.Ammo > 0 && --w.Ammo == 0) {
    Say(g, "Out of ammo|Došlo střelivo", 5);
    PlayOutOfAmmo(g);
  }
  p.LastSecondaryTick = g.shell.FrameTick;
  p.SecondarySide = static_cast<uint8_t>(1 - p.SecondarySide);
  FireWeapon(g, w, p.SecondarySide, kSecondaryClimb);
  // Dropped weapons sound like the gun; radar-hidden ones make no sound at all.
  if (w.ShotFlags & shot_flag::kDropped)
    PlayGunWave(g, kGunWave, 0);
  else if (!(w.ShotFlags & shot_flag::kRadarHidden))
    PlayGunWave(g, kHeavyGunWave, 0);
}

// --- Pivots.

int32_t PivotAngle(const PivotRecord& v) { return Round(v.Angle / 360.0 * 256.0); }

// Moves a falling pivot; returns whether it was still falling when the frame began.
bool FallPivot(Game& g, PivotRecord& v, float f) {
  // A landed pivot stays put and returns false, so no shadow is drawn for it.
  if (v.Landed) return false;
  // With ClimbRate -24 and f 1, the height drops 24 while X and Y each grow 4.
  v.Height += v.ClimbRate * f;
  v.X -= v.ClimbRate / 6.0f * f;
  v.Y -= v.ClimbRate / 6.0f * f;
  const int32_t gx = Round(v.X + v.ShadowOffset), gy = Round(v.Y + v.ShadowOffset);
  // The ground is the terrain height under the shadow or the roof below, whichever is higher.
  const int32_t ground = std::max<int32_t>(TerrainHeightAt(g.terrain, gx, gy), v.RoofBelow);
  const auto d = static_cast<int16_t>(Round(v.Height) - ground);
  // Integer division: 60 units above the ground gives a shadow offset of 10.
  v.ShadowOffset = static_cast<uint16_t>(d / 6);
  if (d > 0) return true;

  // A player 50 to the right of the pivot gives pan -100.
  const int32_t pan = -Round((g.player.PlayerX - v.X) * 2.0f);
  const TerrainKind k = TerrainClassAt(g.terrain, Round(v.X), Round(v.Y));
  if (k == TerrainKind::Land || k == TerrainKind::Shore) {
    SetSoundVolume(g.audio, "DoZeme", 0);
    SetSoundFrequency(g.audio, "DoZeme", Round(13000.0 * g.shell.TimeScale));
    SetSoundPan(g.audio, "DoZeme", pan);
    PlaySound(g.audio, "DoZeme");
  } else {
    SetSoundVolume(g.audio, "Splash1", 0);
    SetSoundPan(g.audio, "Splash1", pan);
    PlaySound(g.audio, "Splash1");
    // A pivot that overshot the water's surface still rings on it, not far below the map.
    AddRingEffect(g, Round(v.X), Round(v.Y), static_cast<uint16_t>(std::max(Round(v.Height), 0)), 64.0f, 512, 5.0f);
  }
  // Returns true on the landing frame, so the shadow, now at offset 0, is drawn one last time.
  v.Landed = 1;
  v.ShadowOffset = 0;
  return true;
}

void DrawPivotShadow(Game& g, const PivotRecord& v) {
  const CameraState& c = g.camera;
  g.surface().DrawImageRotatedTinted(g.gfx.ui.kolik, Round(v.X - c.CamX + v.ShadowOffset),
                                     Round(v.Y - c.CamY + v.ShadowOffset), PivotAngle(v), 256,
                                     DarkenedColor(0x888888, g.weather.Darkness, 0x101010), 0, blend::kDarken);
}

void DrawPivotBody(Game& g, const PivotRecord& v) {
  const CameraState& c = g.camera;
  g.surface().DrawImageRotated(g.gfx.ui.kolik, Round(v.X - c.CamX), Round(v.Y - c.CamY), PivotAngle(v), 256, 0,
                               blend::kAlpha);
}

// The cable is two pixels thick, lit from the lower right; while either end is in the air it casts
// a shadow.
void DrawCableSegment(Game& g, const PivotRecord& p, const PivotRecord& n) {
  // A torn flag on the later pivot drops the segment to the one before it.
  if (n.Torn) return;
  DrawSurface& s = g.surface();
  const CameraState& c = g.camera;
  const int32_t px = Round(p.X) - c.CamX, py = Round(p.Y) - c.CamY;
  const int32_t nx = Round(n.X) - c.CamX, ny = Round(n.Y) - c.CamY;
  const bool airborne = !p.Landed || !n.Landed;
  const Color shadow = DarkenedColor(0x333333, g.weather.Darkness, 0x060606);
  // Four passes make the line two pixels thick, and the (0, 0) pass is drawn last.
  for (int dx : {1, 0}) {
    for (int dy : {1, 0}) {
      if (airborne)
        s.DrawLine(px + p.ShadowOffset + dx, py + p.ShadowOffset + dy, nx + n.ShadowOffset + dx,
                   ny + n.ShadowOffset + dy, shadow, blend::kDarken);
      // (1, 1) gives 0xFF707070, (1, 0) and (0, 1) give 0xFFB5B5B5, and (0, 0) gives 0xFFCCCCCC.
      const Color cable = 0xFFCCCCCCu - static_cast<uint32_t>((dx + dy) * (dx + dy)) * 0x171717u;
      s.DrawLine(px + dx, py + dy, nx + dx, ny + dy, cable, blend::kOpaque);
    }
  }
}

}  // namespace

void PlayerEquipmentStep(Game& g) {
  // A bomb that falls this frame clears the timer before UseSpecial considers bombs or slow
  // motion.
  DelayedBomb(g);
  UseSpecial(g);
  CheckCable(g);
  // Judges this frame's request before FirePrimary can set GunFiring again.
  StopGunSound(g);
  FirePrimary(g);
  FireSecondary(g);
}

void UpdatePivots(Game& g) {
  const float f = g.shell.FrameFactor;
  PivotRecord* previous = nullptr;
  for (PivotRecord* v : g.world.pivotList) {
    const bool wasFalling = FallPivot(g, *v, f);
    if (wasFalling) DrawPivotShadow(g, *v);
    // The segment is drawn between the two bodies, so it lies over the earlier pivot and under
    // this one.
    if (previous) DrawCableSegment(g, *previous, *v);
    DrawPivotBody(g, *v);
    previous = v;
  }
}

}  // namespace orbane
