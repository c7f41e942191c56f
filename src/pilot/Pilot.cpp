// Starting a run and flying a plan through it.
#include "pilot/Pilot.h"

#include <algorithm>

#include "entities/WorldLists.h"
#include "shell/Briefings.h"
#include "shell/Menus.h"

namespace orbane::pilot {
namespace {

// Lets go of what is no longer wanted and presses what is newly wanted, as a hand on the keys
// does: a held key is pressed once, not again every frame.
class Keys {
 public:
  explicit Keys(ScriptedInput& input) : input_(input) {}
  // Sorts the wanted codes so both lists can be binary-searched, then releases before it presses.
  // For example, with 30 and 57 held and {57, 17} wanted: 30 is released, 17 is pressed, and 57 is
  // left alone.
  void Set(std::vector<int> wanted) {
    std::sort(wanted.begin(), wanted.end());
    for (int code : held_)
      if (!std::binary_search(wanted.begin(), wanted.end(), code)) input_.ReleaseKey(code);
    for (int code : wanted)
      if (!std::binary_search(held_.begin(), held_.end(), code)) input_.PressKey(code);
    held_ = std::move(wanted);
  }

 private:
  ScriptedInput& input_;
  std::vector<int> held_;  // sorted
};

// A click on the item's centre, or dy pixels below it, held for two frames.
void ClickItem(HeadlessRun& run, int id, int dy = 0) {
  // Points at the item and flies one frame so the pointer lands there. The dy offset is then added
  // to both y and ty, so the click lands off-centre.
  Game& g = run.game();
  run.input().Apply(ScriptAction::Point(id));
  run.Frame();
  g.shell.Pointer.y += dy;
  g.shell.Pointer.ty += dy;
  run.input().Apply(ScriptAction::Press(1));
  // Always flies the first frame. Button 1 is released after the second, and frames go on while
  // the shell still reports a click, up to 60.
  for (int i = 0; i < 60 && (i == 0 || g.shell.Pointer.clicking); ++i) {
    run.Frame();
    if (i == 1) run.input().Apply(ScriptAction::Release(1));
  }
  // One more frame after the release when the game is still at the menus.
  if (g.shell.GameState == kStateMenus) run.Frame();
}

}  // namespace

std::unique_ptr<HeadlessRun> StartAsRunner(const std::filesystem::path& root, int mission, bool record) {
  HeadlessRunOptions o;
  o.root = root;
  o.mission = mission;
  o.record = record;
  auto run = std::make_unique<HeadlessRun>(o);
  // A non-empty StartError is the only failure checked here; it becomes a PilotError naming the
  // mission.
  if (!run->StartError().empty())
    throw PilotError("mission " + std::to_string(mission) + " cannot start: " + run->StartError());
  return run;
}

std::unique_ptr<HeadlessRun> OpenMenus(const std::filesystem::path& root) {
  HeadlessRunOptions o;
  o.root = root;
  auto run = std::make_unique<HeadlessRun>(o);
  Game& g = run->game();
  // A single tap of Space, held for one frame, then up to 60 frames for the title to hand over to
  // the menus.
  run->input().PressKey(key::kSpace);
  run->Frame();
  run->input().ReleaseKey(key::kSpace);
  for (int f = 0; f < 60 && g.shell.GameState != kStateMenus; ++f) run->Frame();
  if (g.shell.GameState != kStateMenus) throw PilotError("the title does not give way to the menus");
  // The menus take no input for their first 500 ms; a click before then would be lost.
  for (int f = 0; f < 60 && g.shell.FrameTick - g.shell.MenuEntryTick <= 500; ++f) run->Frame();
  return run;
}

void ChooseFromMenus(HeadlessRun& run, int mission) {
  Game& g = run.game();
  const auto fail = [&](const std::string& why) {
    throw PilotError("mission " + std::to_string(mission) + " from the menus: " + why);
  };
  if (g.shell.GameState != kStateMenus) fail("the game is not at the menus");
  const SOvl* list = FindMenuItem(g.world, menu_id::kMissionList);
  if (list == nullptr) fail("no mission list");
  constexpr int kScrollUp = 22;    // the arrow above the list
  constexpr int kScrollDown = 23;  // and the one below it
  // Both scroll loops stop after 40 clicks. The check after them reports a list that would not
  // move.
  for (int i = 0; i < 40 && list->TopIndex > mission; ++i) ClickItem(run, kScrollUp);
  const int rows = VisibleRows(g, *list);
  // When VisibleRows is 0, no scrolling down is tried and the row bound is not checked.
  for (int i = 0; i < 40 && rows > 0 && mission - list->TopIndex >= rows; ++i) ClickItem(run, kScrollDown);
  if (list->TopIndex > mission || (rows > 0 && mission - list->TopIndex >= rows))
    fail("the list does not scroll to the mission");
  const int centre = (list->Top + list->Bottom) / 2;
  // ClickItem aims at the list's centre, so dy is the row's y minus that centre. For example, Top
  // 100, Bottom 300, line height 10 and the mission three rows below TopIndex give 100+5+30+2 =
  // 137, so dy is 137-200 = -63.
  ClickItem(run, menu_id::kMissionList, list->Top + 5 + (mission - list->TopIndex) * MenuLineHeight(g) + 2 - centre);
  // A row that was clicked but not selected fails here, before the fly button is pressed.
  if (SelectedMission(g) != mission)
    fail("its row is not selected (selected: " + std::to_string(SelectedMission(g)) + "; is it open for the pilot?)");
  ClickItem(run, menu_id::kFly);
  for (int f = 0; f < 60 && g.shell.GameState != kStateMission; ++f) run.Frame();
  if (g.shell.GameState != kStateMission) fail("the fly button does not start it: " + g.menus.LastError);
  if (g.mission.MissionNumber != mission) fail("mission " + std::to_string(g.mission.MissionNumber) + " started");
}

std::unique_ptr<HeadlessRun> StartFromMenus(const std::filesystem::path& root, int mission) {
  std::unique_ptr<HeadlessRun> run;
  try {
    run = OpenMenus(root);
  } catch (const PilotError& e) {
    throw PilotError("mission " + std::to_string(mission) + " from the menus: " + e.what());
  }
  ChooseFromMenus(*run, mission);
  return run;
}

Flight Fly(HeadlessRun& run, const Plan& plan) {
  Game& g = run.game();
  Keys keys(run.input());
  Flight flight;
  size_t index = 0;
  uint64_t stepFrames = 0;
  // The until-condition is tested before the frame limit and before flying. A step already
  // satisfied costs no frame, and continue moves straight on to test the next step in the same
  // frame.
  while (index < plan.size() && g.mission.MissionOutcome == 0 && !g.shell.Terminating) {
    const Step& step = plan[index];
    if (step.until(g, stepFrames)) {
      ++index;
      stepFrames = 0;
      continue;
    }
    // A step therefore flies at most maxFrames frames. It is still done if its condition holds on
    // the check after the last of them.
    if (stepFrames >= step.maxFrames) {
      flight.failure = "step " + std::to_string(index + 1) + " (" + step.what + ") not done after " +
                       std::to_string(step.maxFrames) + " frames";
      break;
    }
    // A fresh Cockpit each frame starts with nothing held, so whatever the behaviour does not hold
    // is released by keys.Set.
    Cockpit cockpit(g, stepFrames);
    step.fly(cockpit);
    keys.Set(std::move(cockpit.held));
    // A run that refuses a frame ends the loop with no failure text of its own. The outcome check
    // below then names it.
    if (!run.Frame()) break;
    ++stepFrames;
    ++flight.frames;
    flight.highest = std::max(flight.highest, g.player.PlayerAltitude);
  }
  keys.Set({});
  // Steps whose condition was met, because index only advances past a satisfied step.
  flight.stepsDone = index;
  flight.outcome = g.mission.MissionOutcome;
  flight.missionTime = g.mission.MissionTime;
  if (flight.failure.empty()) {
    // The step number is 1-based; it is the step being flown when the loss came.
    if (flight.outcome == 2) flight.failure = "the mission was lost in step " + std::to_string(index + 1);
    else if (flight.outcome == 0) flight.failure = "the plan ended before the mission was decided";
  }
  if (!flight.failure.empty())
    flight.failure += " (mission time " + std::to_string(flight.missionTime) + " ms, score " +
                      std::to_string(g.mission.MissionScore) + ", hits taken " + std::to_string(g.player.Hits) + ")";
  // The last words on the radio usually say why.
  if (!flight.failure.empty() && !g.text.MessageLog.empty()) flight.failure += "; last message: " + g.text.MessageLog.back();
  return flight;
}

}  // namespace orbane::pilot
