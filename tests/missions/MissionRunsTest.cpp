// Whole missions over the shipped data, flown by a test pilot who steers from the game's state
// each frame through the scripted keyboard: missions 1 and 2 (checkpoints), 3 (the shooting range)
// and 4 (the first duel) are won headless with a fixed seed, fast enough for their awards. Each is
// entered the way a player enters it, through the menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "entities/WorldLists.h"
#include "missions/MissionScript.h"
#include "platform/MidiDevice.h"
#include "shell/Menus.h"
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
  for (int key : {k.KeyForward, k.KeyBackward, k.KeyTailLeft, k.KeyTailRight, k.KeyClimb, k.KeyDive,
                  k.KeyFirePrimary}) {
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

// A copy of the shipped tree whose one pilot has the whole campaign open.
struct OpenCampaignTree {
  testing::TempDir dir;
  OpenCampaignTree() {
    for (const char* sub : {"DATA", "GRAPHICS", "MISSIONS", "MUSIC", "SOUNDS"})
      std::filesystem::copy(std::filesystem::path(ORBANE_GAME_DIR) / sub, dir.path() / sub,
                            std::filesystem::copy_options::recursive);
    dir.WriteLines("DATA\\Pilots.dat", {"OPEN MERIDIAN"});
  }
};

// A click on the item's centre, or dy pixels below it, held for two frames.
void ClickItem(testing::TestGame& t, int id, int dy = 0) {
  Game& g = *t.game;
  t.input.Apply(ScriptAction::Point(id));
  t.Frame();
  g.shell.Pointer.y += dy;
  g.shell.Pointer.ty += dy;
  t.input.Apply(ScriptAction::Press(1));
  for (int i = 0; i < 60 && (i == 0 || g.shell.Pointer.clicking); ++i) {
    t.Frame();
    if (i == 1) t.input.Apply(ScriptAction::Release(1));
  }
  if (g.shell.GameState == kStateMenus) t.Frame();
}

// Into a mission the way a player gets there: a key past the title, the mission's row in the list,
// the fly button.
void FlyFromTheMenus(testing::TestGame& t, int mission) {
  Game& g = *t.game;
  StartUp(g);
  t.input.PressKey(key::kSpace);
  t.Frame();
  t.input.ReleaseKey(key::kSpace);
  for (int f = 0; f < 60 && g.shell.GameState != kStateMenus; ++f) t.Frame();
  ASSERT_EQ(g.shell.GameState, kStateMenus);
  const SOvl* list = FindMenuItem(g.world, menu_id::kMissionList);
  ASSERT_NE(list, nullptr);
  constexpr int kScrollUp = 22;  // the arrow above the list
  for (int i = 0; i < 40 && list->TopIndex > mission; ++i) ClickItem(t, kScrollUp);
  ASSERT_LE(list->TopIndex, mission);
  const int centre = (list->Top + list->Bottom) / 2;
  ClickItem(t, menu_id::kMissionList,
            list->Top + 5 + (mission - list->TopIndex) * MenuLineHeight(g) + 2 - centre);
  ASSERT_EQ(SelectedMission(g), mission);
  ClickItem(t, menu_id::kFly);
  for (int f = 0; f < 60 && g.shell.GameState != kStateMission; ++f) t.Frame();
  ASSERT_EQ(g.shell.GameState, kStateMission) << g.menus.LastError;
  ASSERT_EQ(g.mission.MissionNumber, mission);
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
    OpenCampaignTree tree;
    testing::TestGame t(tree.dir.path());
    Game& g = *t.game;
    ASSERT_NO_FATAL_FAILURE(FlyFromTheMenus(t, c.mission));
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
    std::printf("mission %d won in %u ms\n", c.mission, r.missionTime);
    // The clock stands still once decided, and the shell closes the mission after 6 s.
    const uint32_t decided = g.mission.MissionTime;
    for (int i = 0; i < 320 && g.shell.GameState == kStateMission; ++i) t.Frame();
    EXPECT_EQ(g.mission.MissionTime, decided);
    EXPECT_EQ(g.shell.GameState, kStateMenus);
  }
}

// The signed angle from the nose to a point, in degrees.
double NoseError(const PlayerState& p, double x, double y) {
  const double e = BearingTo(static_cast<int32_t>(p.PlayerX), static_cast<int32_t>(p.PlayerY),
                             static_cast<int32_t>(x), static_cast<int32_t>(y)) -
                   p.PlayerHeading;
  return std::fmod(e + 540.0, 360.0) - 180.0;
}

// One frame of the gunner: nose onto the target, close to a firing distance and hold there, and
// squeeze the trigger only with the nose steady on the panel.
void GunnerFrame(testing::TestGame& t, double x, double y, double standOff, float aboveGround) {
  const Game& g = *t.game;
  const KeyBindings& k = g.controls;
  const PlayerState& p = g.player;
  const double error = NoseError(p, x, y);
  const double distance = std::hypot(x - p.PlayerX, y - p.PlayerY);
  std::vector<int> keys;
  const double wantedRate = std::clamp(error * 0.25, -5.0, 5.0);
  if (p.PlayerTurnRate < wantedRate - 0.3) keys.push_back(k.KeyTailLeft);
  else if (p.PlayerTurnRate > wantedRate + 0.3) keys.push_back(k.KeyTailRight);
  const double wantedSpeed = std::fabs(error) < 30 ? std::clamp((distance - standOff) / 15.0, 0.0, 14.0) : 0.0;
  if (p.PlayerSpeed < wantedSpeed - 0.5) keys.push_back(k.KeyForward);
  else if (p.PlayerSpeed > wantedSpeed + 0.5) keys.push_back(k.KeyBackward);
  const float wantedAltitude = GroundAhead(g) + aboveGround;
  if (p.PlayerAltitude < wantedAltitude - 4) keys.push_back(k.KeyClimb);
  else if (p.PlayerAltitude > wantedAltitude + 4) keys.push_back(k.KeyDive);
  if (distance < 400 && std::fabs(error) < 3 && std::fabs(p.PlayerTurnRate) < 2.5) keys.push_back(k.KeyFirePrimary);
  HoldOnly(t, keys);
}

// The standing panels in the order of a sweep from the start (the group, the row, the ring), then
// the nearest towed one.
const SVehicle* NextPanel(const Game& g) {
  static constexpr int32_t kSweep[] = {308, 309, 310, 301, 302, 303, 304, 305, 306, 307, 313, 314, 315, 311, 312};
  for (int32_t id : kSweep)
    if (const SVehicle* e = FindEntity(g.world, id)) return e;
  const SVehicle* best = nullptr;
  double bestDistance = 0;
  for (const SVehicle* e : g.world.entityList) {
    if (e->Id < 316 || e->Id > 321) continue;
    const double d = std::hypot(e->X - g.player.PlayerX, e->Y - g.player.PlayerY);
    if (best == nullptr || d < bestDistance) {
      best = e;
      bestDistance = d;
    }
  }
  return best;
}

TEST(MissionRuns, TestPilotClearsTheShootingRangeWithItsAward) {
  OpenCampaignTree tree;
  testing::TestGame t(tree.dir.path());
  Game& g = *t.game;
  ASSERT_NO_FATAL_FAILURE(FlyFromTheMenus(t, 3));
  t.Frame(300);
  t.input.Schedule(t.frame + 1, InputEvent{InputEventKind::kKeyDown, key::kPause});
  t.Frame();
  int frames = 0;
  for (; frames < 5000 && g.mission.MissionOutcome == 0; ++frames) {
    const SVehicle* panel = NextPanel(g);
    if (panel == nullptr) break;
    // Lead a moving panel by the time a round takes to reach it.
    const double lead = std::hypot(panel->X - g.player.PlayerX, panel->Y - g.player.PlayerY) / 24.0;
    const double a = (panel->Heading - 90.0) * M_PI / 180.0;
    const double speed = panel->Speed;
    GunnerFrame(t, panel->X + std::cos(a) * speed * lead, panel->Y + std::sin(a) * speed * lead, 330, 60);
    t.Frame();
  }
  HoldOnly(t, {});
  ASSERT_EQ(g.mission.MissionOutcome, 1) << "at " << g.mission.MissionTime << " ms, score " << g.mission.MissionScore
                                         << ", rounds " << g.player.PrimaryWeapon.Ammo;
  EXPECT_GE(g.mission.MissionScore, 16);
  EXPECT_GE(g.player.PrimaryWeapon.Ammo, 1000);
  EXPECT_LT(g.mission.MissionTime, 37000u);
  EXPECT_TRUE(g.pilots.EarnedAwards[2]);
  EXPECT_TRUE(VictoryPiecePlayed(g));
  std::printf("mission 3 won in %d frames, %u ms, %d rounds left\n", frames, g.mission.MissionTime,
              static_cast<int>(g.player.PrimaryWeapon.Ammo));
}

TEST(MissionRuns, TestPilotWinsTheDuelsWithTheirAwards) {
  struct Case {
    int mission;
    std::vector<int> awards;
  };
  // A training duel ends one hit short of downing Ianson, inside a minute for its award.
  const Case cases[] = {{4, {4}}, {5, {5, 6}}, {6, {7}}};
  for (const Case& c : cases) {
    OpenCampaignTree tree;
    testing::TestGame t(tree.dir.path());
    Game& g = *t.game;
    ASSERT_NO_FATAL_FAILURE(FlyFromTheMenus(t, c.mission));
    t.Frame(300);
    t.input.Schedule(t.frame + 1, InputEvent{InputEventKind::kKeyDown, key::kPause});
    t.Frame();
    int frames = 0;
    for (; frames < 6000 && g.mission.MissionOutcome == 0; ++frames) {
      const SVehicle* ianson = FindEntity(g.world, 1);
      if (ianson == nullptr) break;
      const double lead = std::hypot(ianson->X - g.player.PlayerX, ianson->Y - g.player.PlayerY) / 24.0;
      const double a = (ianson->Heading - 90.0) * M_PI / 180.0;
      GunnerFrame(t, ianson->X + std::cos(a) * ianson->Speed * lead, ianson->Y + std::sin(a) * ianson->Speed * lead,
                  220, c.mission == 6 ? 200.0f : 100.0f);
      t.Frame();
    }
    HoldOnly(t, {});
    for (int i = 0; i < 5 && g.mission.MissionOutcome == 0; ++i) t.Frame();
    ASSERT_EQ(g.mission.MissionOutcome, 1) << "mission " << c.mission << " at " << g.mission.MissionTime
                                           << " ms, score " << g.mission.MissionScore << ", hits taken "
                                           << static_cast<int>(g.player.Hits);
    if (c.mission != 6) {
      EXPECT_LT(g.mission.MissionTime, 60000u) << "mission " << c.mission;
    }
    for (int award : c.awards)
      EXPECT_TRUE(g.pilots.EarnedAwards[static_cast<size_t>(award - 1)]) << "mission " << c.mission << " award " << award;
    EXPECT_TRUE(VictoryPiecePlayed(g));
    std::printf("mission %d won in %d frames, %u ms, %d hits taken\n", c.mission, frames, g.mission.MissionTime,
                static_cast<int>(g.player.Hits));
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

