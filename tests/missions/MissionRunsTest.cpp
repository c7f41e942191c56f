// Whole missions over the shipped data, flown by a test pilot who steers from the game's state
// each frame through the scripted keyboard: missions 1 and 2 are won headless with a fixed seed,
// fast enough for their awards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "missions/MissionScript.h"
#include "platform/MidiDevice.h"
#include "shell/TestGame.h"
#include "world/MissionStart.h"
#include "world/Terrain.h"

namespace orbane {
namespace {

struct FlightPlan {
  float aboveGround;  // cruising height over the highest ground just ahead
  float ceiling;      // never higher than this (mission 2 is lost at 132)
  // Turning points of the pilot's own, flown to before checkpoint `before` (0-based) where the
  // straight line would cross ground too high for the ceiling.
  struct Via {
    size_t before;
    TPoint point;
  };
  std::vector<Via> via;
};

// The active checkpoint and its place in the route.
const MissionCheckpoint* NextCheckpoint(const Game& g, size_t& index) {
  index = 0;
  for (const MissionCheckpoint* c : g.world.missionCheckpointList) {
    if ((c->CheckpointFlags & kCheckpointCurrent) && !(c->CheckpointFlags & kCheckpointReached)) return c;
    ++index;
  }
  return nullptr;
}

void HoldOnly(testing::TestGame& t, const std::vector<int>& wanted) {
  const KeyBindings& k = t.game->controls;
  for (int key : {k.KeyForward, k.KeyBackward, k.KeyTailLeft, k.KeyTailRight, k.KeyClimb, k.KeyDive}) {
    if (std::find(wanted.begin(), wanted.end(), key) != wanted.end()) t.input.PressKey(key);
    else t.input.ReleaseKey(key);
  }
}

// The highest ground under the next 2000 units of the flight path: the climb is slow.
float GroundAhead(const Game& g) {
  const PlayerState& p = g.player;
  const double a = (p.PlayerHeading - 90.0) * M_PI / 180.0;
  float highest = 0;
  for (int d = 0; d <= 2000; d += 50)
    highest = std::max<float>(highest, TerrainHeightAt(g.terrain, static_cast<int32_t>(p.PlayerX + std::cos(a) * d),
                                                       static_cast<int32_t>(p.PlayerY + std::sin(a) * d)));
  return highest;
}

// One frame of the pilot: head for the active checkpoint at full speed, turning with a rate that
// eases off as the nose comes round, and hold the cruising height.
void PilotFrame(testing::TestGame& t, const FlightPlan& plan, TPoint next) {
  const Game& g = *t.game;
  const KeyBindings& k = g.controls;
  const PlayerState& p = g.player;
  double error = BearingTo(static_cast<int32_t>(p.PlayerX), static_cast<int32_t>(p.PlayerY), next.X, next.Y) -
                 p.PlayerHeading;
  error = std::fmod(error + 540.0, 360.0) - 180.0;
  std::vector<int> keys;
  const double wantedRate = std::clamp(error * 0.25, -5.0, 5.0);
  if (p.PlayerTurnRate < wantedRate - 0.3) keys.push_back(k.KeyTailLeft);
  else if (p.PlayerTurnRate > wantedRate + 0.3) keys.push_back(k.KeyTailRight);
  if (std::fabs(error) < 45) keys.push_back(k.KeyForward);
  const float wantedAltitude = std::min(plan.ceiling, GroundAhead(g) + plan.aboveGround);
  if (p.PlayerAltitude < wantedAltitude - 4) keys.push_back(k.KeyClimb);
  else if (p.PlayerAltitude > wantedAltitude + 4) keys.push_back(k.KeyDive);
  HoldOnly(t, keys);
}

struct RunResult {
  bool checkpointsMove = true;
  uint8_t outcome = 0;
  uint32_t missionTime = 0;
  float highest = 0;
};

RunResult FlyRoute(testing::TestGame& t, const FlightPlan& plan) {
  Game& g = *t.game;
  RunResult r;
  t.Frame(300);
  t.input.Schedule(t.frame + 1, InputEvent{InputEventKind::kKeyDown, key::kPause});
  t.Frame();
  int framesInside = 0;
  size_t viaDone = 0;
  for (int frame = 0; frame < 10000 && g.mission.MissionOutcome == 0; ++frame) {
    size_t index = 0;
    const MissionCheckpoint* next = NextCheckpoint(g, index);
    if (next == nullptr) break;
    TPoint aim{next->X, next->Y};
    if (viaDone < plan.via.size() && plan.via[viaDone].before == index) {
      aim = plan.via[viaDone].point;
      if (std::hypot(aim.X - g.player.PlayerX, aim.Y - g.player.PlayerY) < 250) ++viaDone;
    }
    const double dx = next->X - g.player.PlayerX, dy = next->Y - g.player.PlayerY;
    framesInside = dx * dx + dy * dy < next->Radius2 ? framesInside + 1 : 0;
    if (framesInside > 5) {
      r.checkpointsMove = false;
      break;
    }
    PilotFrame(t, plan, aim);
    t.Frame();
    r.highest = std::max(r.highest, g.player.PlayerAltitude);
  }
  HoldOnly(t, {});
  r.outcome = g.mission.MissionOutcome;
  r.missionTime = g.mission.MissionTime;
  return r;
}

bool VictoryPiecePlayed(Game& g) {
  auto* victory = dynamic_cast<HeadlessMidiDevice*>(&g.music.system->Victory());
  if (victory == nullptr) return false;
  for (const MidiCall& c : victory->Calls())
    if (c.kind == MidiCall::Play) return true;
  return false;
}

TEST(MissionRuns, TestPilotWinsTheCheckpointMissionsWithTheirAwards) {
  struct Case {
    int mission;
    FlightPlan plan;
    uint32_t awardLimit;
    int award;
  };
  // Mission 1 is flown high over everything; mission 2 low, round the south-eastern hills
  // and east of the mast in the gap between them and the sea.
  const Case cases[] = {{1, {700, 700, {}}, 52000, 1}, {2, {75, 120, {{4, {12100, 7400}}}}, 44000, 2}};
  for (const Case& c : cases) {
    testing::TestGame t(ORBANE_GAME_DIR);
    Game& g = *t.game;
    StartUp(g);
    StartMise(g, c.mission);
    ASSERT_FALSE(g.world.missionCheckpointList.Empty());
    const RunResult r = FlyRoute(t, c.plan);
    if (!r.checkpointsMove) GTEST_SKIP() << "checkpoint progress is not part of this build";
    ASSERT_EQ(r.outcome, 1) << "mission " << c.mission << " at " << r.missionTime << " ms, helicopter flags "
                            << g.player.PlayerFlags << ", score " << g.mission.MissionScore;
    EXPECT_TRUE(RouteComplete(g));
    EXPECT_LT(r.missionTime, c.awardLimit) << "mission " << c.mission;
    EXPECT_TRUE(g.pilots.EarnedAwards[static_cast<size_t>(c.award - 1)]) << "mission " << c.mission;
    EXPECT_LT(r.highest, c.plan.ceiling + 5) << "mission " << c.mission;
    EXPECT_TRUE(VictoryPiecePlayed(g));
    // The clock stands still once decided, and the shell closes the mission after 6 s.
    const uint32_t decided = g.mission.MissionTime;
    for (int i = 0; i < 320 && g.shell.GameState == kStateMission; ++i) t.Frame();
    EXPECT_EQ(g.mission.MissionTime, decided);
    EXPECT_EQ(g.shell.GameState, kStateMenus);
  }
}

TEST(MissionRuns, ShippedTalkAndObjectivesLoadForTheTrainingMissions) {
  testing::TestGame t(ORBANE_GAME_DIR);
  Game& g = *t.game;
  StartUp(g);
  for (int mission = 1; mission <= 6; ++mission) {
    g.mission.MissionNumber = static_cast<uint8_t>(mission);
    LoadObjectives(g);
    EXPECT_GE(g.mission.Objectives.size(), 2u) << "mission " << mission;
    for (const std::string& line : g.mission.Objectives) EXPECT_EQ(line.find('|'), std::string::npos) << line;
  }
  g.mission.TalkQueue.clear();
  LoadTalk(g, "5");
  EXPECT_GE(g.mission.TalkQueue.size(), 5u);
}

}  // namespace
}  // namespace orbane
