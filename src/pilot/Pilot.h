#pragma once
// The test pilot: flies a mission from the game's own state, frame by frame, through the scripted
// keyboard, as a good player would. Steering is closed-loop (it looks where the helicopter and
// its target are every frame), so small changes in the flight model or the rules do not throw it.
//
// A mission is flown from its plan: a short table of steps, each a behaviour (what to do every
// frame) and an until-condition (when the step is done). The plans live in
// MissionPlans<group>.cpp, one function per mission, registered in MissionPlans.cpp. For example:
//
//   Plan Mission4() {
//     return {
//         {"wait for the talk", Idle(), Frames(300)},
//         {"unpause", Unpause(), Unpaused()},
//         {"shoot Ianson down", Attack(Entity(kIanson), {.standOff = 220, .aboveGround = 100}), Gone(Entity(kIanson))},
//         {"see the win", Idle(), Decided(), 50},
//     };
//   }
//
// A mission test flies the plan from the menus (tests/missions/MissionRunsTest.cpp does this):
//
//   const ScratchTree tree(ORBANE_GAME_DIR, ScratchTree::kOpenCampaign);  // pilot/Replays.h
//   std::unique_ptr<HeadlessRun> run = StartFromMenus(tree.path(), 7);
//   const Flight flight = Fly(*run, *PlanFor(7));                           // pilot/MissionPlans.h
//   ASSERT_EQ(flight.outcome, 1) << flight.failure;
//
// and `orbane-replays 7` records the same plan, started as the headless runner starts it, as
// tests/replays/mission7.txt.
//
// Whatever the step, the plan stops as soon as the mission is decided (won or lost). A step that
// runs longer than its frame limit ends the flight as a failure naming the step. A mission that
// needs something no behaviour here does gets a new behaviour in Steering.cpp, in a small,
// general form (or, for a one-off, a lambda in its plan using the Cockpit's pieces below).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/HeadlessRun.h"

namespace orbane {
struct SVehicle;
}

namespace orbane::pilot {

struct PilotError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// ---- Starting a run. Both give a game whose mission has just started (paused, for most missions).

// The mission started the way `orbane --headless --mission N --seed 1` starts it: same seed, start
// tick and frame length as the runner, so a recorded run replays through the program. With
// record, the run keeps every frame's input as script lines (HeadlessRun::Recorded).
std::unique_ptr<HeadlessRun> StartAsRunner(const std::filesystem::path& root, int mission, bool record = false);
// As a player gets there: a key past the title, the mission's row clicked in the list, the fly
// button. The tree's current pilot must have the mission open. Throws PilotError saying where it
// stuck.
std::unique_ptr<HeadlessRun> StartFromMenus(const std::filesystem::path& root, int mission);
// The two halves of that: a run past the title, at the menus; and, in a run at the menus, the
// mission's row clicked and the fly button (a campaign goes on in one run from mission to mission).
std::unique_ptr<HeadlessRun> OpenMenus(const std::filesystem::path& root);
void ChooseFromMenus(HeadlessRun& run, int mission);

// ---- What a behaviour works with.

struct Spot {
  double x = 0, y = 0;
};

// The player's controls, through the bindings of DATA\Controls.dat.
enum class Control { Forward, Backward, TailLeft, TailRight, Climb, Dive, Gun, Secondary, Special };

// How high to fly: this much over the highest ground just ahead, but never above the ceiling.
struct Height {
  float aboveGround = 100;
  float ceiling = 100000;
};

// A target, looked up afresh every frame; null when there is none (destroyed, not spawned yet).
using Target = std::function<const SVehicle*(const Game&)>;
Target Entity(int32_t id);
// The first of these Ids still in the world, in the order given.
Target FirstOf(std::vector<int32_t> ids);
// The nearest to the helicopter of the entities with an Id in [from, to].
Target NearestOf(int32_t from, int32_t to);

// One frame of a behaviour: it reads the game and holds controls. Whatever it does not hold this
// frame is let go.
class Cockpit {
 public:
  Cockpit(const Game& game, uint64_t stepFrames) : game(game), heli(game.player), stepFrames(stepFrames) {}

  void Hold(Control control);
  void HoldKey(int scanCode);  // any key by scan code: Pause, the radio keys, ...

  // The shared steering pieces.
  // Turns the nose onto the point, easing off as it comes round; returns the signed nose error
  // (degrees, positive: the point is to the right).
  double TurnTo(double x, double y);
  // Kills the turn (for hovering over a point, where the bearing swings wildly).
  void StopTurning();
  void KeepAltitude(float altitude);  // climbs or dives towards it (within 4 units)
  void KeepSpeed(double speed);       // forward or backward towards it (within 0.5)
  void KeepHeight(const Height& h) { KeepAltitude(HeightWanted(h)); }
  float HeightWanted(const Height& h) const;
  // The highest ground under the next `distance` units of the flight path.
  float GroundAhead(int distance = 2000) const;
  double DistanceTo(double x, double y) const;
  double NoseError(double x, double y) const;

  const Game& game;
  const PlayerState& heli;
  const uint64_t stepFrames;  // frames flown in this step so far (0 on its first frame)
  std::vector<int> held;      // scan codes held this frame
};

using Behaviour = std::function<void(Cockpit&)>;
// When a step is done; stepFrames as in Cockpit.
using Until = std::function<bool(const Game&, uint64_t stepFrames)>;

// ---- Behaviours.

// Holds nothing (the helicopter drifts to a stop and sinks only if the flight model says so).
Behaviour Idle();
// Presses Pause (again every 20 frames) while the mission is paused. Pair with Unpaused().
Behaviour Unpause();
// Holds the control (or key) for the step's first `frames` frames: a tap of Special, a burst.
Behaviour Press(Control control, uint64_t frames = 2);
Behaviour PressKey(int scanCode, uint64_t frames = 2);
// Holds the helicopter still over where it is, at the height.
Behaviour Hover(Height height = {});
// Flies to the point at full speed at the height. Pair with Within(spot, r).
Behaviour FlyTo(Spot spot, Height height = {});
// A turning point flown to before checkpoint `before` (0-based), where the straight line would
// cross ground too high for the ceiling.
struct Via {
  size_t before = 0;
  Spot spot;
};
// Flies the mission's checkpoint route, always to the active checkpoint. Pair with Decided() or
// RouteDone().
Behaviour FollowRoute(Height height, std::vector<Via> via = {});

enum class Weapon { Gun, Secondary };
struct AttackStyle {
  double standOff = 300;     // closes to this distance and holds there
  float aboveGround = 60;    // over the highest ground ahead
  Weapon weapon = Weapon::Gun;
  double range = 400;        // fires only within it,
  double aimTolerance = 3;   // with the nose this close (degrees),
  double steadyTurn = 2.5;   // and turning no faster than this
  double shotSpeed = 24;     // for leading a moving target (0: aim at it)
};
// Noses onto the target, closes to the stand-off distance and fires with the nose steady on it.
// Pair with Gone(target).
Behaviour Attack(Target target, AttackStyle style = {});
// Flies to the point, slows over it and sinks until the skids are down. Pair with Landed().
Behaviour LandAt(Spot spot, Height approach = {});
// The same onto an entity's roof (a pad, a deck), following it if it moves. Pair with
// LandedOn(id).
Behaviour LandOn(Target target, Height approach = {});

// Any behaviour under a speed limit: never pushes forward within 0.5 of it, and brakes above it.
Behaviour NoFasterThan(double speed, Behaviour inner);

// ---- Until-conditions.

Until Decided();                     // the mission is won or lost
Until Frames(uint64_t frames);       // the step has run this many frames
Until Unpaused();
Until Gone(Target target);           // the target is null
Until Within(Spot spot, double radius);
Until Landed();                      // on anything
Until LandedOn(int32_t id);
Until RouteDone();                   // the last checkpoint is reached
Until ScriptStepAtLeast(int32_t step);
Until ScoreAtLeast(int32_t score);
Until AnyOf(std::vector<Until> conditions);

// ---- Plans.

struct Step {
  std::string what;  // for failure messages: "land on the pad"
  Behaviour fly;
  Until until;
  uint64_t maxFrames = 15000;  // five minutes of the 20 ms frame
};
using Plan = std::vector<Step>;

struct Flight {
  uint8_t outcome = 0;  // MissionOutcome at the end: 1 won, 2 lost, 0 undecided
  uint64_t frames = 0;  // frames flown by the plan
  uint32_t missionTime = 0;
  float highest = 0;    // the highest altitude flown
  size_t stepsDone = 0; // steps whose until-condition was met
  std::string failure;  // why the plan stopped short, or ""
};

// Flies the plan from the run's current frame until the mission is decided or the plan ends,
// then lets go of every control (that takes effect with the next frame).
Flight Fly(HeadlessRun& run, const Plan& plan);

}  // namespace orbane::pilot
