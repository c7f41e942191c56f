// The test pilot's plans for the night flight to the transmitters and the power cut.
#include <algorithm>
#include <cmath>
#include <vector>

#include "pilot/MissionPlans.h"
#include "entities/Records.h"
#include "entities/WorldLists.h"
#include "shell/Game.h"
#include "world/Hud.h"

namespace orbane::pilot {
namespace {

// Mission 19: transmitters stand in file 23, each one Id above its watcher.
constexpr int32_t kFirstTransmitter = 23102, kLastTransmitter = 23130;
constexpr uint16_t kOpenTransmitter = 86;
constexpr int32_t kTransmittersDown = 120;
// Slow enough to stop short of a transmitter, and high above the watchers' wings.
constexpr double kCruise = 9;

// The nearest transmitter still open: a sealed one is not worth the rockets.
const SVehicle* NearestOpenTransmitter(const Game& g) {
  const SVehicle* best = nullptr;
  double bestDistance = 0;
  for (const SVehicle* e : g.world.entityList) {
    if (e->Id < kFirstTransmitter || e->Id > kLastTransmitter || e->Graphic != kOpenTransmitter) continue;
    const double d = std::hypot(e->X - g.player.PlayerX, e->Y - g.player.PlayerY);
    if (best == nullptr || d < bestDistance) {
      best = e;
      bestDistance = d;
    }
  }
  return best;
}

// Rockets from further off than a watcher sees a dark helicopter, even once the night has faded.
constexpr AttackStyle kOutOfSight{.standOff = 720,
                                  .aboveGround = 250,
                                  .weapon = Weapon::Secondary,
                                  .range = 860,
                                  .aimTolerance = 2,
                                  .shotSpeed = 0};

}  // namespace

// Lights stay off; always the nearest open transmitter, with rockets from outside the watchers' sight.
Plan Mission19Plan() {
  const Behaviour lightsOff = [](Cockpit& c) {
    if (c.game.instruments.LightsOn) c.HoldKey(kKeyLights);
  };
  const Until dark = [](const Game& g, uint64_t) { return !g.instruments.LightsOn; };
  return Then(Opening(), {
                             {"switch the lights off", lightsOff, dark, 100},
                             {"destroy the transmitters from afar", NoFasterThan(kCruise, Attack(NearestOpenTransmitter, kOutOfSight)),
                              ScoreAtLeast(kTransmittersDown), 10000},
                             {"see the win through", Hover({.aboveGround = 250}), Decided(), 200},
                         });
}

namespace {

// Mission 20: the station's defences stand in file 24 as 24001-24013; the station is e150.
constexpr int32_t kStation = 150;
constexpr int32_t kFirstDefence = 24001, kLastDefence = 24013;
constexpr float kBombingHeight = 150;
// Rockets from beyond the defences' sight (600), so that not a round comes back.
constexpr AttackStyle kFromAfar{.standOff = 800, .aboveGround = 250, .weapon = Weapon::Secondary, .range = 920,
                                .aimTolerance = 2, .shotSpeed = 0};
// Slow round the ring, so as not to drift into the next one's sight while braking.
constexpr double kAlongTheRing = 5;

// Over the station so that the bomb, falling to the ground point, lands on its roof; a bomb a
// time while the helicopter hangs still there.
Behaviour BombStation() {
  return [](Cockpit& c) {
    const SVehicle* station = FindEntity(c.game.world, kStation);
    if (station == nullptr) return;
    const double x = station->X - c.heli.ShadowOffset, y = station->Y - c.heli.ShadowOffset;
    const double distance = c.DistanceTo(x, y);
    c.KeepAltitude(c.GroundAhead(200) + kBombingHeight);
    if (distance > 70) {
      const double error = c.TurnTo(x, y);
      c.KeepSpeed(std::fabs(error) < 30 ? std::clamp(distance / 20.0, 1.0, 10.0) : 0.0);
      return;
    }
    // Within the station's roof and the bomb's reach of it: stop and let go.
    c.StopTurning();
    c.KeepSpeed(0);
    if (std::fabs(c.heli.PlayerSpeed) < 1.5) c.Hold(Control::Special);
  };
}

}  // namespace

// The defences from afar with rockets, the station with a graphite bomb from a still hover, and
// home east along the straight line, clear of the generators.
Plan Mission20Plan() {
  const Until defencesDown = [](const Game& g, uint64_t) { return NearestOf(kFirstDefence, kLastDefence)(g) == nullptr; };
  const Until stationDown = [](const Game& g, uint64_t) { return g.mission.ScriptFlag; };
  return Then(Opening(), {
                             {"fly west to the station", FlyTo({8600, 3800}, {.aboveGround = 250}), Within({8600, 3800}, 400),
                              3000},
                             {"slow down short of the ring", NoFasterThan(0, Hover({.aboveGround = 250})),
                              [](const Game& g, uint64_t) { return g.player.PlayerSpeed < 1; }, 500},
                             {"take the defences out from afar",
                              NoFasterThan(kAlongTheRing, Attack(NearestOf(kFirstDefence, kLastDefence), kFromAfar)),
                              defencesDown, 6000},
                             {"black the station out", BombStation(), stationDown, 3000},
                             {"fly home", FlyTo({16600, 6200}, {.aboveGround = 250}), Decided(), 4000},
                         });
}

}  // namespace orbane::pilot
