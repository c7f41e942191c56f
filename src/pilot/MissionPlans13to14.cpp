// The test pilot's plans for the cargo train and the cable to the station.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "entities/WorldLists.h"
#include "pilot/MissionPlans.h"
#include "shell/Game.h"
#include "world/Terrain.h"

namespace orbane::pilot {
namespace {

// Mission 13.
constexpr int32_t kEngine = 1000, kHomeZone = 999;
const std::vector<int32_t> kGuards = {1, 2, 3};

// Ahead of the engine on the line, so that every round that misses the engine goes on west,
// away from the Extinguisher behind it.
Behaviour AheadOfTheTrain(double lead, Height height) {
  return [lead, height](Cockpit& c) {
    const SVehicle* engine = FindEntity(c.game.world, kEngine);
    if (engine == nullptr) return;
    const double x = engine->X - lead, y = engine->Y;
    c.TurnTo(x, y);
    c.KeepSpeed(std::min(14.0, std::sqrt(0.5 * c.DistanceTo(x, y))));
    c.KeepHeight(height);
  };
}

// Waits on the line well ahead of the engine, nose on it, and fires as it comes on: every round
// meets the engine's front, none can reach the wagon behind it. Too close, it goes ahead again.
Behaviour AmbushTheEngine() {
  auto spot = std::make_shared<Spot>();
  auto waiting = std::make_shared<bool>(false);
  return [spot, waiting](Cockpit& c) {
    const SVehicle* engine = FindEntity(c.game.world, kEngine);
    if (engine == nullptr) return;
    const double gap = engine->X - c.heli.PlayerX;
    if (!*waiting && spot->x == 0) *spot = {engine->X - 900.0, engine->Y - 40.0};
    if (*waiting && gap < 160) {
      *waiting = false;
      *spot = {engine->X - 900.0, engine->Y - 40.0};
    }
    const float ground = TerrainHeightAt(c.game.terrain, static_cast<int32_t>(c.heli.PlayerX),
                                         static_cast<int32_t>(c.heli.PlayerY));
    if (!*waiting) {
      const double d = c.DistanceTo(spot->x, spot->y);
      c.TurnTo(spot->x, spot->y);
      c.KeepSpeed(std::min(14.0, std::sqrt(0.4 * d)));
      c.KeepAltitude(ground + 60.0f);
      if (d < 40) *waiting = true;
      return;
    }
    const double error = c.TurnTo(engine->X, engine->Y);
    c.KeepSpeed(0);
    c.KeepAltitude(ground + 40.0f);
    const double d = c.DistanceTo(engine->X, engine->Y);
    if (d < 420 && d > 170 && std::fabs(error) < 3) c.Hold(Control::Gun);
  };
}

Until AheadOf(double lead, double radius) {
  return [lead, radius](const Game& g, uint64_t) {
    const SVehicle* engine = FindEntity(g.world, kEngine);
    if (engine == nullptr) return true;
    const double dx = g.player.PlayerX - (engine->X - lead), dy = g.player.PlayerY - engine->Y;
    return dx * dx + dy * dy < radius * radius;
  };
}

// Mission 14.
constexpr Spot kCableEnd{24600, 3200};
constexpr Spot kKateGround{6200, 2900};    // the landing ground, clear of where Kate comes out
constexpr Spot kStationApron{24560, 3160};  // inside the delivery box, beside the connector
constexpr double kPivotSpacing = 560;       // well inside the cable's 800

const PivotRecord* NewestPivot(const Game& g) { return g.world.pivotList.Last(); }

// Where a pivot fired now comes down: it falls 24 a frame and drifts 4 right and 4 down the
// screen for every frame of the fall.
double PivotDrift(const Cockpit& c) {
  const float ground = TerrainHeightAt(c.game.terrain, static_cast<int32_t>(c.heli.PlayerX),
                                       static_cast<int32_t>(c.heli.PlayerY));
  const double fall = std::max(1.0, std::ceil((std::lrint(c.heli.PlayerAltitude) - ground) / 24.0));
  return 4.0 * fall;
}

// Creeps low over the spot, nose on it from well out, and fires one pivot the frame the helicopter
// is where the pivot will come down on it. Pair with a pivot count.
Behaviour PlantPivotAt(Spot spot) {
  return [spot](Cockpit& c) {
    const float ground = TerrainHeightAt(c.game.terrain, static_cast<int32_t>(spot.x), static_cast<int32_t>(spot.y));
    const double drift = PivotDrift(c);
    const Spot aim{spot.x - drift, spot.y - drift};
    const double d = c.DistanceTo(aim.x, aim.y);
    if (d > 25) c.TurnTo(aim.x, aim.y);
    else c.StopTurning();
    c.KeepSpeed(d > 400 ? 8.0 : std::clamp(d / 25.0, 0.6, 4.0));
    c.KeepAltitude(d > 600 ? std::max(ground + 100.0f, c.GroundAhead(600) + 60.0f) : ground + 20.0f);
    // On the way in the cable must not run out.
    const PivotRecord* newest = NewestPivot(c.game);
    if (newest != nullptr && c.DistanceTo(newest->X, newest->Y) > kPivotSpacing) c.Hold(Control::Special);
    // The key takes effect next frame, when the helicopter has moved on by its speed.
    const bool low = c.heli.PlayerAltitude < ground + 30;
    if (low && d < 2.5 + std::fabs(c.heli.PlayerSpeed) && std::fabs(c.NoseError(aim.x, aim.y)) < 60 &&
        c.stepFrames % 20 == 0)
      c.Hold(Control::Special);
  };
}

Until PivotsAtLeast(size_t n) {
  return [n](const Game& g, uint64_t) {
    size_t count = 0;
    for (const PivotRecord* p : g.world.pivotList) {
      (void)p;
      ++count;
    }
    return count >= n && NewestPivot(g)->Landed != 0;
  };
}

// Flies the turning points in order, firing a pivot whenever the newest lies far enough back.
Behaviour LayCable(std::vector<Spot> route, Height height) {
  auto leg = std::make_shared<size_t>(0);
  return [route = std::move(route), height, leg](Cockpit& c) {
    while (*leg + 1 < route.size() && c.DistanceTo(route[*leg].x, route[*leg].y) < 120) ++*leg;
    const Spot to = route[*leg];
    c.TurnTo(to.x, to.y);
    c.KeepSpeed(std::min(9.0, std::sqrt(0.5 * c.DistanceTo(to.x, to.y))));
    c.KeepHeight(height);
    const PivotRecord* newest = NewestPivot(c.game);
    if (newest != nullptr && c.DistanceTo(newest->X, newest->Y) > kPivotSpacing) c.Hold(Control::Special);
  };
}

Until CableComplete() {
  return [](const Game& g, uint64_t) { return g.mission.ScriptFlag; };
}

Until KateAboard() {
  return [](const Game& g, uint64_t) { return g.weather.PrecipitationInterval >= 2; };
}

}  // namespace

// North to the line, the guards first (they come for the helicopter once hit), then round to the
// front of the train and the engine from ahead, the cargo wagon shielded by it; home to the zone.
Plan Mission13Plan() {
  const Height cruise{.aboveGround = 150};
  const AttackStyle dogfight{.standOff = 260, .aboveGround = 380, .aimTolerance = 9, .steadyTurn = 4, .shotSpeed = 22};
  return Then(Opening(), {
                             {"fly to the line ahead of the train", AheadOfTheTrain(1500, cruise), AheadOf(1500, 400), 3000},
                             {"shoot down the guards", Attack(FirstOf(kGuards), dogfight), Gone(FirstOf(kGuards)), 8000},
                             {"stop the engine from ahead", AmbushTheEngine(), Gone(Entity(kEngine)), 4000},
                             {"land on the home zone", LandOn(Entity(kHomeZone), cruise), Decided(), 4000},
                         });
}

// The first pivot into the connector, the cable east and round the south side of the herd's
// pasture, the last pivot into the station's socket; back for Kate and over to the station.
Plan Mission14Plan() {
  const Height low{.aboveGround = 100};
  const std::vector<Spot> cable = {{6000, 3200}, {10200, 3300}, {10700, 4800}, {14300, 4800}, {14900, 3200}, {24100, 3200}};
  return Then(Opening(), {
                             {"lift off the pad", Hover({.aboveGround = 80}), Frames(60), 200},
                             {"the first pivot into the connector", PlantPivotAt({3200, 3200}), PivotsAtLeast(1), 3000},
                             {"lay the cable to the station", LayCable(cable, low), Within({24100, 3200}, 130), 9000},
                             {"the last pivot into the station's socket", PlantPivotAt(kCableEnd), CableComplete(), 3000},
                             {"back to the landing ground", FlyTo(kKateGround, low), Within(kKateGround, 400), 6000},
                             {"land for Kate", LandAt(kKateGround, low), Landed(), 2000},
                             {"wait for Kate", Idle(), KateAboard(), 2000},
                             {"fly Kate to the station", LandAt(kStationApron, low), Decided(), 6000},
                         });
}

}  // namespace orbane::pilot
