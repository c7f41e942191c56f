// The test pilot's plan for the landing on the beaches: always the nearest enemy worth points, and
// back to the crew on the home pad whenever the helicopter is hurt, dry or out of rounds.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "pilot/MissionPlans.h"
#include "shell/Game.h"

namespace orbane::pilot {
namespace {

constexpr int32_t kServicePad = 1000;
constexpr int32_t kSurvived = 49;
// Inside the play area, with room to turn: the ships and the columns far out come in by themselves.
constexpr float kReachLow = 1400, kReachHigh = 19000;

bool WorthAttacking(const SVehicle& e) {
  return e.Side == 2 && e.Score > 0 && !(e.Flags & (entity_flag::kWreck | entity_flag::kInactive)) &&
         e.X > kReachLow && e.X < kReachHigh && e.Y > kReachLow && e.Y < kReachHigh;
}

const SVehicle* NearestEnemy(const Game& g) {
  const SVehicle* best = nullptr;
  double bestD = std::numeric_limits<double>::max();
  for (const SVehicle* e : g.world.entityList) {
    if (!WorthAttacking(*e)) continue;
    const double dx = e->X - g.player.PlayerX, dy = e->Y - g.player.PlayerY;
    if (dx * dx + dy * dy < bestD) {
      bestD = dx * dx + dy * dy;
      best = e;
    }
  }
  return best;
}

bool NeedsService(const PlayerState& p) {
  return p.Hits >= 5 || (p.PlayerFlags & player_flag::kFuelLeak) || p.Fuel < 150000 ||
         (p.PrimaryWeapon.Ammo < 150 && p.SecondaryWeapon.Ammo == 0);
}

bool Serviced(const Game& g) {
  const PlayerState& p = g.player;
  return g.mission.ScriptTimer == 0 && p.Hits == 0 && p.Fuel >= 250000 &&
         p.PrimaryWeapon.Ammo == p.HeaderCopy.PrimaryWeapon.Ammo && !(p.PlayerFlags & player_flag::kFuelLeak);
}

// Fights until something runs low, lands on the pad, waits for the crew, and goes back.
Behaviour HoldTheBeaches() {
  const AttackStyle close{.standOff = 300, .aboveGround = 330, .aimTolerance = 4};
  struct State {
    bool servicing = false;
    uint64_t landedFrames = 0;
  };
  auto state = std::make_shared<State>();
  return [state, gun = Attack(NearestEnemy, close), land = LandOn(Entity(kServicePad), {.aboveGround = 160})](
             Cockpit& c) {
    const Game& g = c.game;
    if (!state->servicing && NeedsService(c.heli)) {
      state->servicing = true;
      state->landedFrames = 0;
    }
    if (state->servicing) {
      if (c.heli.PlayerLanded && c.heli.LandedOnId == kServicePad) {
        // Stay down, hands off, until the crew says it is done.
        if (++state->landedFrames > 10 && Serviced(g)) state->servicing = false;
        return;
      }
      land(c);
      return;
    }
    gun(c);
    const SVehicle* e = NearestEnemy(g);
    if (e != nullptr && c.DistanceTo(e->X, e->Y) < 1000 && std::abs(c.NoseError(e->X, e->Y)) < 5)
      c.Hold(Control::Secondary);
  };
}

}  // namespace

Plan Mission26Plan() {
  std::vector<Step> plan = Opening();
  plan.push_back({"hold the beaches", HoldTheBeaches(), ScoreAtLeast(kSurvived), 40000});
  plan.push_back({"watch the link go dark", Idle(), Decided(), 4000});
  return plan;
}

}  // namespace orbane::pilot
