// The pilot's behaviours and until-conditions: what a good player does with the stick each frame.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "entities/WorldLists.h"
#include "missions/MissionScript.h"
#include "pilot/Pilot.h"
#include "world/Terrain.h"

namespace orbane::pilot {
namespace {

// Where a thing moving at speed along heading will be after `frames` frame units.
Spot Ahead(const SVehicle& e, double frames) {
  // Heading 90 gives angle 0, a step along +x; heading 0 gives -90 degrees, a step along -y.
  const double a = (e.Heading - 90.0) * std::numbers::pi / 180.0;
  return {e.X + std::cos(a) * e.Speed * frames, e.Y + std::sin(a) * e.Speed * frames};
}

// The active checkpoint and its place in the route.
const MissionCheckpoint* NextCheckpoint(const Game& g, size_t& index) {
  // index counts every checkpoint before the match, reached or not, so it is the position in the
  // list that FollowRoute compares with Via::before.
  index = 0;
  for (const MissionCheckpoint* c : g.world.missionCheckpointList) {
    if ((c->CheckpointFlags & kCheckpointCurrent) && !(c->CheckpointFlags & kCheckpointReached)) return c;
    ++index;
  }
  return nullptr;
}

// Closes on a point (a moving one when `carrier` is set and under way: then on where it will be)
// and sinks onto it once still above it (or, over a moving carrier, keeping pace beside its
// course).
void LandFrame(Cockpit& c, Spot spot, const SVehicle* carrier, const Height& approach) {
  // A carrier slower than 0.3 is landed on as on a fixed spot.
  const bool moving = carrier != nullptr && carrier->Speed > 0.3f;
  const double carrierSpeed = moving ? carrier->Speed : 0.0;
  const double distance = c.DistanceTo(spot.x, spot.y);
  float top = TerrainHeightAt(c.game.terrain, static_cast<int32_t>(spot.x), static_cast<int32_t>(spot.y));
  // The surface to clear is the higher of the terrain and the carrier's deck.
  if (carrier != nullptr) top = std::max<float>(top, carrier->Altitude + carrier->BodyHeight);
  if (distance > 40) {
    // The lead is distance/14 frames: 700 units out, the aim is where the carrier will be after 50
    // frames.
    const Spot aim = moving ? Ahead(*carrier, distance / 14.0) : spot;
    const double error = c.TurnTo(aim.x, aim.y);
    // No faster than the helicopter can still brake from before it is over the place.
    const double closing = std::min(distance / 15.0, std::sqrt(0.4 * distance));
    // It closes only with the nose within 30 degrees; while still turning it keeps half the
    // carrier's speed, 0 over a fixed spot.
    const double wanted = std::fabs(error) < 30 ? std::clamp(carrierSpeed + closing, 0.0, 14.0) : carrierSpeed / 2;
    c.KeepSpeed(wanted);
    // Far out, clear of the ground ahead; on the way in, down to a little over the landing place.
    c.KeepAltitude(distance > 400 ? c.HeightWanted(approach) : std::max(top + 40.0f, c.GroundAhead(300) + 30.0f));
    return;
  }
  // Within 40 units the descent waits until speed matches the carrier's to within 1.
  bool steady = std::fabs(c.heli.PlayerSpeed - carrierSpeed) < 1.0;
  if (moving) {
    // Nose along the carrier's course, aimed at a point ahead of it so the sideways gap closes,
    // and the speed that closes the gap along it.
    const double a = (carrier->Heading - 90.0) * std::numbers::pi / 180.0;
    // The carrier's lead over the helicopter measured along the carrier's course; positive means
    // the carrier is ahead.
    const double along = (carrier->X - c.heli.PlayerX) * std::cos(a) + (carrier->Y - c.heli.PlayerY) * std::sin(a);
    const double error = c.TurnTo(carrier->X + std::cos(a) * 300, carrier->Y + std::sin(a) * 300);
    // A lead of 20 units asks for 2 more than the carrier's speed; a negative lead slows below it.
    c.KeepSpeed(carrierSpeed + along / 10.0);
    steady = steady && std::fabs(error) < 10;
  } else {
    c.StopTurning();
    c.KeepSpeed(0);
  }
  // Nothing else here changes height, so the descent pauses whenever the pace or heading drifts.
  if (steady) c.Hold(Control::Dive);
}

}  // namespace

// ---- Targets.

Target Entity(int32_t id) {
  return [id](const Game& g) -> const SVehicle* { return FindEntity(g.world, id); };
}

Target FirstOf(std::vector<int32_t> ids) {
  // The first listed id that is found wins, whatever its distance.
  return [ids = std::move(ids)](const Game& g) -> const SVehicle* {
    for (int32_t id : ids)
      if (const SVehicle* e = FindEntity(g.world, id)) return e;
    return nullptr;
  };
}

Target NearestOf(int32_t from, int32_t to) {
  // Among entities with id in [from, to] inclusive, the one nearest the player; ties keep the
  // earlier one, and none in range gives nullptr.
  return [from, to](const Game& g) -> const SVehicle* {
    const SVehicle* best = nullptr;
    double bestDistance = 0;
    for (const SVehicle* e : g.world.entityList) {
      if (e->Id < from || e->Id > to) continue;
      const double d = std::hypot(e->X - g.player.PlayerX, e->Y - g.player.PlayerY);
      if (best == nullptr || d < bestDistance) {
        best = e;
        bestDistance = d;
      }
    }
    return best;
  };
}

// ---- The cockpit's pieces.

void Cockpit::Hold(Control control) {
  const KeyBindings& k = game.controls;
  switch (control) {
    case Control::Forward: return HoldKey(k.KeyForward);
    case Control::Backward: return HoldKey(k.KeyBackward);
    case Control::TailLeft: return HoldKey(k.KeyTailLeft);
    case Control::TailRight: return HoldKey(k.KeyTailRight);
    case Control::Climb: return HoldKey(k.KeyClimb);
    case Control::Dive: return HoldKey(k.KeyDive);
    case Control::Gun: return HoldKey(k.KeyFirePrimary);
    case Control::Secondary: return HoldKey(k.KeyFireSecondary);
    case Control::Special: return HoldKey(k.KeySpecial);
  }
}

void Cockpit::HoldKey(int scanCode) {
  // Codes outside 1..255 are dropped and a held key is not added twice, so several behaviours can
  // ask for one key in a frame.
  if (scanCode >= 1 && scanCode <= 255 && std::find(held.begin(), held.end(), scanCode) == held.end())
    held.push_back(scanCode);
}

double Cockpit::NoseError(double x, double y) const {
  const double e = BearingTo(static_cast<int32_t>(heli.PlayerX), static_cast<int32_t>(heli.PlayerY),
                             static_cast<int32_t>(x), static_cast<int32_t>(y)) -
                   heli.PlayerHeading;
  // Wraps into [-180, 180): bearing 10 with heading 350 gives fmod(200, 360) - 180 = 20.
  return std::fmod(e + 540.0, 360.0) - 180.0;
}

double Cockpit::DistanceTo(double x, double y) const { return std::hypot(x - heli.PlayerX, y - heli.PlayerY); }

double Cockpit::TurnTo(double x, double y) {
  const double error = NoseError(x, y);
  // A quarter of the error, at most 5: an error of 12 asks for a rate of 3, one of 40 for 5.
  const double wantedRate = std::clamp(error * 0.25, -5.0, 5.0);
  // TailLeft is pressed to raise the rate and TailRight to lower it; within 0.3 of the wanted rate
  // neither is held.
  if (heli.PlayerTurnRate < wantedRate - 0.3) Hold(Control::TailLeft);
  else if (heli.PlayerTurnRate > wantedRate + 0.3) Hold(Control::TailRight);
  return error;
}

void Cockpit::StopTurning() {
  // Presses against the current rotation until the rate is within 0.3 of zero.
  if (heli.PlayerTurnRate < -0.3) Hold(Control::TailLeft);
  else if (heli.PlayerTurnRate > 0.3) Hold(Control::TailRight);
}

void Cockpit::KeepAltitude(float altitude) {
  // A band of 4 either side, so small drifts press nothing.
  if (heli.PlayerAltitude < altitude - 4) Hold(Control::Climb);
  else if (heli.PlayerAltitude > altitude + 4) Hold(Control::Dive);
}

void Cockpit::KeepSpeed(double speed) {
  if (heli.PlayerSpeed < speed - 0.5) Hold(Control::Forward);
  else if (heli.PlayerSpeed > speed + 0.5) Hold(Control::Backward);
}

// The ceiling caps the height over high ground: aboveGround 50, ceiling 200 and ground 180 give
// 200, not 230.
float Cockpit::HeightWanted(const Height& h) const { return std::min(h.ceiling, GroundAhead() + h.aboveGround); }

// The climb is slow, so the pilot looks well ahead.
float Cockpit::GroundAhead(int distance) const {
  const double a = (heli.PlayerHeading - 90.0) * std::numbers::pi / 180.0;
  float highest = 0;
  // Samples every 50 units along the nose, from 0 to distance inclusive; the result is never below
  // 0.
  for (int d = 0; d <= distance; d += 50)
    highest = std::max<float>(highest, TerrainHeightAt(game.terrain, static_cast<int32_t>(heli.PlayerX + std::cos(a) * d),
                                                       static_cast<int32_t>(heli.PlayerY + std::sin(a) * d)));
  return highest;
}

// ---- Behaviours.

Behaviour Idle() {
  return [](Cockpit&) {};
}

Behaviour Unpause() {
  return [](Cockpit& c) {
    // Pause is held on 2 frames out of every 20 and released on the other 18.
    if (c.game.shell.Paused && c.stepFrames % 20 < 2) c.HoldKey(key::kPause);
  };
}

Behaviour Press(Control control, uint64_t frames) {
  return [control, frames](Cockpit& c) {
    if (c.stepFrames < frames) c.Hold(control);
  };
}

Behaviour PressKey(int scanCode, uint64_t frames) {
  return [scanCode, frames](Cockpit& c) {
    if (c.stepFrames < frames) c.HoldKey(scanCode);
  };
}

Behaviour Hover(Height height) {
  return [height](Cockpit& c) {
    c.StopTurning();
    c.KeepSpeed(0);
    c.KeepHeight(height);
  };
}

Behaviour FlyTo(Spot spot, Height height) {
  return [spot, height](Cockpit& c) {
    if (std::fabs(c.TurnTo(spot.x, spot.y)) < 45) c.Hold(Control::Forward);
    c.KeepHeight(height);
  };
}

Behaviour FollowRoute(Height height, std::vector<Via> via) {
  // viaDone is captured into the mutable lambda, so progress through the via points persists
  // across calls.
  size_t viaDone = 0;
  return [height, via = std::move(via), viaDone](Cockpit& c) mutable {
    size_t index = 0;
    const MissionCheckpoint* next = NextCheckpoint(c.game, index);
    if (next == nullptr) return;
    Spot aim{static_cast<double>(next->X), static_cast<double>(next->Y)};
    // A via point is aimed at only while the active checkpoint is the one it precedes; within 250
    // units it counts as passed.
    if (viaDone < via.size() && via[viaDone].before == index) {
      aim = via[viaDone].spot;
      if (c.DistanceTo(aim.x, aim.y) < 250) ++viaDone;
    }
    if (std::fabs(c.TurnTo(aim.x, aim.y)) < 45) c.Hold(Control::Forward);
    c.KeepHeight(height);
  };
}

Behaviour Attack(Target target, AttackStyle s) {
  return [target = std::move(target), s](Cockpit& c) {
    const SVehicle* e = target(c.game);
    if (e == nullptr) return;
    // Lead a moving target by the time a round takes to reach it.
    const double flight = s.shotSpeed > 0 ? c.DistanceTo(e->X, e->Y) / s.shotSpeed : 0.0;
    const Spot aim = Ahead(*e, flight);
    const double error = c.TurnTo(aim.x, aim.y);
    const double distance = c.DistanceTo(aim.x, aim.y);
    // 300 units out with standOff 150 asks for speed 10; inside the stand-off, or off by 30
    // degrees or more, it asks for 0.
    c.KeepSpeed(std::fabs(error) < 30 ? std::clamp((distance - s.standOff) / 15.0, 0.0, 14.0) : 0.0);
    c.KeepAltitude(c.GroundAhead() + s.aboveGround);
    // Fires only in range, on target within tolerance and with the turn steady.
    if (distance < s.range && std::fabs(error) < s.aimTolerance && std::fabs(c.heli.PlayerTurnRate) < s.steadyTurn)
      c.Hold(s.weapon == Weapon::Gun ? Control::Gun : Control::Secondary);
  };
}

Behaviour LandAt(Spot spot, Height approach) {
  return [spot, approach](Cockpit& c) { LandFrame(c, spot, nullptr, approach); };
}

Behaviour LandOn(Target target, Height approach) {
  return [target = std::move(target), approach](Cockpit& c) {
    const SVehicle* e = target(c.game);
    if (e == nullptr) return;
    LandFrame(c, {e->X, e->Y}, e, approach);
  };
}

Behaviour NoFasterThan(double speed, Behaviour inner) {
  return [speed, inner = std::move(inner)](Cockpit& c) {
    inner(c);
    // Below speed - 0.5 the inner keys stand; otherwise its Forward is removed, and above the
    // limit Backward is added.
    if (c.heli.PlayerSpeed < speed - 0.5) return;
    const int forward = c.game.controls.KeyForward;
    c.held.erase(std::remove(c.held.begin(), c.held.end(), forward), c.held.end());
    if (c.heli.PlayerSpeed > speed) c.Hold(Control::Backward);
  };
}

// ---- Until-conditions.

Until Decided() {
  // Any nonzero outcome ends the step, won or lost.
  return [](const Game& g, uint64_t) { return g.mission.MissionOutcome != 0; };
}

Until Frames(uint64_t frames) {
  return [frames](const Game&, uint64_t n) { return n >= frames; };
}

Until Unpaused() {
  return [](const Game& g, uint64_t) { return !g.shell.Paused; };
}

Until Gone(Target target) {
  return [target = std::move(target)](const Game& g, uint64_t) { return target(g) == nullptr; };
}

Until Within(Spot spot, double radius) {
  return [spot, radius](const Game& g, uint64_t) {
    return std::hypot(spot.x - g.player.PlayerX, spot.y - g.player.PlayerY) < radius;
  };
}

Until Landed() {
  return [](const Game& g, uint64_t) { return g.player.PlayerLanded; };
}

Until LandedOn(int32_t id) {
  return [id](const Game& g, uint64_t) { return g.player.PlayerLanded && g.player.LandedOnId == id; };
}

Until RouteDone() {
  return [](const Game& g, uint64_t) { return RouteComplete(g); };
}

Until ScriptStepAtLeast(int32_t step) {
  return [step](const Game& g, uint64_t) { return g.mission.ScriptStep >= step; };
}

Until ScoreAtLeast(int32_t score) {
  return [score](const Game& g, uint64_t) { return g.mission.MissionScore >= score; };
}

Until AnyOf(std::vector<Until> conditions) {
  return [conditions = std::move(conditions)](const Game& g, uint64_t n) {
    // An empty list never holds.
    return std::any_of(conditions.begin(), conditions.end(), [&](const Until& u) { return u(g, n); });
  };
}

}  // namespace orbane::pilot
