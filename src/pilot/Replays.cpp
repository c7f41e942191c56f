#include "pilot/Replays.h"

#include <random>
#include <sstream>

#include "pilot/MissionPlans.h"
#include "platform/Errors.h"
#include "platform/Files.h"

namespace orbane::pilot {
namespace fs = std::filesystem;
namespace {

// The win is held this long before the script ends: the awards are in, the shell has not yet
// closed the mission (it does after six seconds).
constexpr uint64_t kFramesAfterWin = 50;

std::vector<int> HeldAwards(const Game& g) {
  std::vector<int> awards;
  for (size_t k = 0; k < g.pilots.EarnedAwards.size(); ++k)
    if (g.pilots.EarnedAwards[k] != 0) awards.push_back(static_cast<int>(k + 1));
  return awards;
}

std::string AwardList(const std::vector<int>& awards) {
  std::string s;
  for (int a : awards) s += (s.empty() ? "" : " ") + std::to_string(a);
  return s.empty() ? "none" : s;
}

}  // namespace

Replay RecordReplay(const fs::path& root, int mission) {
  const std::optional<Plan> plan = PlanFor(mission);
  if (!plan) throw PilotError("mission " + std::to_string(mission) + " has no plan");
  Replay replay;
  replay.mission = mission;
  {
    const ScratchTree tree(root);
    auto run = StartAsRunner(tree.path(), mission, /*record=*/true);
    const Flight flight = Fly(*run, *plan);
    if (flight.outcome != 1) throw PilotError("mission " + std::to_string(mission) + ": " + flight.failure);
    for (uint64_t i = 0; i < kFramesAfterWin; ++i) run->Frame();
    replay.missionTime = flight.missionTime;
    replay.awards = HeldAwards(run->game());
    replay.script = run->Recorded();
    // The last line marks where the replay ends; it moves nothing.
    replay.script.push_back({run->frame(), ScriptAction::Move(0, 0)});
  }
  // Played back as the runner plays a script without a frame count: through the frame after its
  // last line.
  const ScratchTree tree(root);
  HeadlessRunOptions o;
  o.root = tree.path();
  o.mission = mission;
  o.seed = replay.seed;
  o.script = replay.script;
  HeadlessRun check(o);
  const uint64_t frames = check.input().LastScheduledFrame() + 1;
  while (check.frame() < frames && check.Frame()) {
  }
  const Game& g = check.game();
  if (g.mission.MissionOutcome != 1 || HeldAwards(g) != replay.awards)
    throw PilotError("mission " + std::to_string(mission) + ": the recording plays back to outcome " +
                     std::to_string(g.mission.MissionOutcome) + " with awards " + AwardList(HeldAwards(g)) +
                     ", not the win with awards " + AwardList(replay.awards));
  return replay;
}

std::string FormatReplay(const Replay& r) {
  std::ostringstream out;
  out << "# orbane replay: the test pilot's win of mission " << r.mission << " (remade by orbane-replays)\n";
  out << "# mission: " << r.mission << "\n";
  out << "# seed: " << r.seed << "\n";
  out << "# awards:" << (r.awards.empty() ? "" : " ") << (r.awards.empty() ? "" : AwardList(r.awards)) << "\n";
  out << "# won at mission time " << r.missionTime << " ms\n";
  for (const ScheduledAction& a : r.script) out << FormatScriptLine(a) << "\n";
  return out.str();
}

Replay ParseReplay(std::string_view text, const std::string& sourceName) {
  Replay r;
  r.seed = 0;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("#", 0) != 0) continue;
    std::istringstream words(line.substr(1));
    std::string key;
    words >> key;
    if (key == "mission:") words >> r.mission;
    else if (key == "seed:") words >> r.seed;
    else if (key == "awards:")
      for (int a; words >> a;) r.awards.push_back(a);
  }
  if (r.mission <= 0 || r.seed == 0) throw GameError(sourceName + ": the header names no mission or no seed");
  r.script = ParseInputScript(text, sourceName);
  return r;
}

ScratchTree::ScratchTree(const fs::path& root, Roster roster) {
  std::random_device rd;
  path_ = fs::temp_directory_path() / ("orbane-scratch-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(path_);
  for (const fs::directory_entry& e : fs::directory_iterator(root)) {
    const fs::path target = path_ / e.path().filename();
    // What a run writes (the roster, records, credits, bonus tracks, encyclopedia pages) is copied,
    // so that a win in a test never lands in the built tree.
    const fs::path name = e.path().filename();
    if (name == "DATA" || name == "Bonus" || name == "HTML") fs::copy(e.path(), target, fs::copy_options::recursive);
    else fs::create_symlink(fs::absolute(e.path()), target);
  }
  // The first character of a pilot's line is the highest mission open, as a code character: 'O'
  // is 41, past the last mission.
  if (roster == kOpenCampaign) WriteTextLines(GamePaths(path_).Resolve("DATA\\Pilots.dat"), {"OPEN MERIDIAN"});
}

ScratchTree::~ScratchTree() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace orbane::pilot
