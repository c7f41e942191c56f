// The test pilot's plans for the three shouting comrades and the rontah herd.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "pilot/MissionPlans.h"
#include "shell/Game.h"
#include "world/Terrain.h"

namespace orbane::pilot {
namespace {

// Mission 28: the three comrades, Ids 100000, 200000 and 300000 (nothing else in their range).
constexpr int32_t kFirstComrade = 100000, kLastComrade = 300000;
constexpr Spot kTownSquare{6600, 9000};

// Mission 29: the feeding ground, and how the helicopter drives a rontah there. The rontahs shy
// from the helicopter only while it is low (its height within their reach); passing over them high
// leaves them be.
constexpr Spot kFeedingGround{6936, 5304};
constexpr double kGroundLeft = 6704, kGroundTop = 5152, kGroundRight = 7168, kGroundBottom = 5456;
constexpr double kBehind = 110;     // how far behind a rontah the helicopter presses it
constexpr float kPressHeight = 52;  // over the ground: the rontahs shy from it
constexpr float kPassHeight = 170;  // over the ground: they do not notice it
constexpr uint8_t kRontah = 60;
constexpr int32_t kEnoughFed = 11;

bool Unfed(const SVehicle& e) {
  return e.Graphic == kRontah && e.CruiseSpeed > 0.6f && (e.Flags & entity_flag::kWreck) == 0;
}
bool OnFeedingGround(const SVehicle& e) {
  return e.X > kGroundLeft + 15 && e.X < kGroundRight - 15 && e.Y > kGroundTop + 15 && e.Y < kGroundBottom - 15;
}
Until FedAtLeast(int32_t count) {
  return [count](const Game& g, uint64_t) {
    int32_t n = 0;
    for (const SVehicle* e : g.world.entityList) n += e->Graphic == kRontah && e->CruiseSpeed <= 0.6f;
    return n >= count;
  };
}

// One rontah at a time, the unfed one nearest the feeding ground: come in high to a point behind
// it on the line from the feeding ground, drop low and follow it in, nose on the feeding ground;
// once it is on the ground, climb off so that it stops shying and settles to feed.
Behaviour Herd() {
  struct State {
    int32_t current = 0;
    double best = 0;          // the current rontah's nearest to the feeding ground so far
    uint64_t frames = 0, lastGain = 0;
    std::vector<int32_t> given;  // rontahs that would not be driven; tried again last
  };
  auto s = std::make_shared<State>();
  return [s](Cockpit& c) {
    const Game& g = c.game;
    ++s->frames;
    const auto given = [&](int32_t id) { return std::find(s->given.begin(), s->given.end(), id) != s->given.end(); };
    const SVehicle* r = nullptr;
    for (const SVehicle* e : g.world.entityList)
      if (e->Id == s->current && Unfed(*e)) r = e;
    // A rontah that will not come (wedged among its herd-mates) is left for later.
    if (r != nullptr && s->frames - s->lastGain > 1500) {
      s->given.push_back(r->Id);
      r = nullptr;
    }
    if (r == nullptr) {
      double best = std::numeric_limits<double>::max();
      for (int pass = 0; pass < 2 && r == nullptr; ++pass) {
        for (const SVehicle* e : g.world.entityList) {
          if (!Unfed(*e) || (pass == 0 && given(e->Id))) continue;
          const double d = std::hypot(e->X - kFeedingGround.x, e->Y - kFeedingGround.y);
          if (d < best) best = d, r = e;
        }
        if (pass == 0 && r == nullptr) s->given.clear();
      }
      if (r == nullptr) return;
      s->current = r->Id;
      s->best = best;
      s->lastGain = s->frames;
    }
    const double toGround = std::hypot(r->X - kFeedingGround.x, r->Y - kFeedingGround.y);
    if (toGround < s->best - 30) {
      s->best = toGround;
      s->lastGain = s->frames;
    }
    const float ground = static_cast<float>(TerrainHeightAt(g.terrain, static_cast<int32_t>(c.heli.PlayerX),
                                                            static_cast<int32_t>(c.heli.PlayerY)));
    if (OnFeedingGround(*r)) {
      c.StopTurning();
      c.KeepSpeed(0);
      c.KeepAltitude(ground + kPassHeight);
      return;
    }
    const double dx = r->X - kFeedingGround.x, dy = r->Y - kFeedingGround.y, len = std::hypot(dx, dy);
    const double bx = r->X + dx / len * kBehind, by = r->Y + dy / len * kBehind;
    const double d = c.DistanceTo(bx, by);
    if (d > 320) {
      c.TurnTo(bx, by);
      c.KeepSpeed(std::min(12.0, d / 45));
      c.KeepAltitude(std::max(ground, c.GroundAhead(600)) + kPassHeight);
      return;
    }
    c.KeepAltitude(ground + kPressHeight);
    // Nose on the feeding ground once in place; slide along it to stay behind the rontah.
    const double nose = c.TurnTo(d > 50 ? bx : kFeedingGround.x, d > 50 ? by : kFeedingGround.y);
    const double rad = c.heli.PlayerHeading * std::numbers::pi / 180;
    const double ahead = (bx - c.heli.PlayerX) * std::sin(rad) - (by - c.heli.PlayerY) * std::cos(rad);
    c.KeepSpeed(std::abs(nose) > 60 ? 0 : std::clamp(ahead * 0.03, -2.0, 3.5));
  };
}

}  // namespace

// Over to the town, then the nearest comrade each time until the square is quiet.
Plan Mission28Plan() {
  const AttackStyle close{.standOff = 230, .aboveGround = 150, .aimTolerance = 4};
  const Target nearest = NearestOf(kFirstComrade, kLastComrade);
  return Then(Opening(), {
                             {"fly towards the square", FlyTo(kTownSquare, {.aboveGround = 200}), Within(kTownSquare, 1500),
                              2500},
                             {"bring the three scouts down", Attack(nearest, close), Gone(nearest), 9000},
                             {"see the win", Idle(), Decided(), 50},
                         });
}


// Up from the farm, then one rontah after another onto the feeding ground.
Plan Mission29Plan() {
  return Then(Opening(), {
                             {"herd eleven rontahs onto the feeding ground", Herd(), FedAtLeast(kEnoughFed), 40000},
                             {"see the win", Idle(), Decided(), 50},
                         });
}

}  // namespace orbane::pilot
