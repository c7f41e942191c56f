// The test pilot's plan for the night flight to the transmitters.
#include <cmath>
#include <vector>

#include "pilot/MissionPlans.h"
#include "shell/Game.h"
#include "world/Hud.h"

namespace orbane::pilot {
namespace {

Plan Then(std::vector<Step> opening, std::initializer_list<Step> rest) {
  opening.insert(opening.end(), rest.begin(), rest.end());
  return opening;
}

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

}  // namespace orbane::pilot
