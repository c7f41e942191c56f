// The hunt for the two boats on the western waters, and the one left behind on the shore.
#include <cmath>
#include <cstdint>

#include "audio/SoundSources.h"
#include "entities/Projectiles.h"
#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "shell/Game.h"
#include "world/Player.h"
#include "world/Terrain.h"
#include "world/Weather.h"

namespace orbane {

namespace {

// Mission 23.
constexpr int32_t kLeftBehind = 500000;
constexpr int32_t kLeadingBoat = 100000;
constexpr int32_t kTrailingBoat = 100001;
constexpr int32_t kBoats[] = {kLeadingBoat, kTrailingBoat};
constexpr double kFound2 = 200.0 * 200.0;
constexpr float kDeepSlowMotion = 0.2f;
constexpr float kFleeSpeed = 15.2f;
constexpr int32_t kScoreGoal = 15;
constexpr uint8_t kEscapeIndex = 8;  // the halt at the end of a boat's route: he has got away
// The slow-motion trigger lives in ScriptStep; which boat went down first is kept apart from it, in
// ScriptAux, so that the trigger does not fire again every frame and the last word names the right boat.
constexpr int32_t kLeadingBoatFirst = 1;

bool ObjectiveDone(const Game& g, size_t line) {
  const std::vector<std::string>& lines = g.mission.Objectives;
  return line < lines.size() && !lines[line].empty() && lines[line][0] == '+';
}

// A boat that has sailed past its waypoint westwards takes the next one; the halt that ends its route
// means Blockenstein has got away.
void SailOn(Game& g, SVehicle& boat) {
  boat.EmitterKind = g.random.Next(5) < 4 ? 3 : 1;
  if (boat.CheckpointIndex == kEscapeIndex || static_cast<float>(boat.DestX) <= boat.X + 30) return;
  if (boat.Checkpoints.empty()) return;
  boat.CheckpointIndex = static_cast<uint8_t>(boat.CheckpointIndex + 1);
  if (boat.CheckpointIndex >= boat.Checkpoints.size()) boat.CheckpointIndex = 0;
  const TPoint next = boat.Checkpoints[boat.CheckpointIndex];
  if (next.X == -3 || next.Y == -3) {
    Say(g,
        "It was nice to see you, my dear rescuer, but I must be going! Give Mr. Niven thanks from dr. von "
        "Blockenstein!|Bylo pěkné vás vidět, můj drahý zachránče, ale už musím jet! Vyřiďte Nivenovi, že von "
        "Blockenstein děkuje!",
        3);
    Lose(g);
  }
  if (next.X >= 0 && next.Y >= 0) {
    boat.DestX = next.X;
    boat.DestY = next.Y;
  }
}

// Mission 24. The boss keeps the slow-motion moments already shown as bits of its wander area's
// left word; the weather's precipitation interval is its missile count, the tick its missile timer,
// and the mission score the launcher the next missile leaves from.
constexpr int32_t kBoss = 100000;
constexpr int32_t kMomentSmoking = 1 << 1, kMomentLeaking = 1 << 2, kMomentCrashing = 1 << 3;
constexpr double kFaceToFace2 = 800.0 * 800.0;
constexpr double kMissileReach2 = 400000.0;
constexpr int32_t kTalkWhileBelow = 18;
constexpr int kMissileWave = 22;

void SlowMotionNow(Game& g) {
  g.mission.ScriptStep = 1;
  g.shell.SlowMotionStart = g.shell.FrameTick;
}

void ShowMomentOnce(Game& g, SVehicle& boss, int32_t moment) {
  if (boss.WanderArea.Left & moment) return;
  boss.WanderArea.Left |= moment;
  SlowMotionNow(g);
}

void FireMissile(Game& g, SVehicle& boss) {
  MissionBookkeeping& m = g.mission;
  PlayerState& p = g.player;
  const float b = static_cast<float>(WrapAngle(boss.Heading));
  const float climb = boss.Altitude < p.PlayerAltitude + p.BodyHeight && boss.Altitude < 1832 ? 4.0f : -4.0f;
  --g.weather.PrecipitationInterval;
  g.weather.PrecipitationTick = g.shell.FrameTick;
  const double side = m.MissionScore == 1 ? 1.0 : -1.0;
  const double rad = b * 3.14159265358979323846 / 180.0;
  const int r = g.random.Next(51);
  AddProjectile(g, boss.Graphic, 1, 2, static_cast<float>(boss.X + side * 15 * std::cos(rad)),
                static_cast<float>(boss.Y + side * 15 * std::sin(rad)), b + static_cast<float>(r - 25) / 25.0f, 15, 0.2f,
                climb, boss.Speed, 500, static_cast<uint16_t>(boss.Altitude + boss.BodyHeight), 1, 1, 0, 146, 0, 1000);
  m.MissionScore = m.MissionScore + 1 >= 2 ? 0 : m.MissionScore + 1;
  PlaySoundPlaced(g.audio, kMissileWave, boss.X, boss.Y, p.PlayerX, p.PlayerY, kNearSoundRange);
}

}  // namespace

void Mission23Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const uint32_t t = m.MissionTime;

  if (t < 1000 && m.TalkQueue.empty()) LoadTalk(g, "23");
  TalkStep(g, 2500, t);

  if (m.MissionScore >= kScoreGoal) MarkObjectiveDone(g, 1);
  if (ObjectiveDone(g, 0) && ObjectiveDone(g, 1)) {
    Say(g, "It was a good job, captain Viror!|Byla to dobrá práce, kapitáne Ravav!", 2);
    Win(g);
  }

  SVehicle* left = FindEntity(g.world, kLeftBehind);
  if (g.shell.TimeScale < kDeepSlowMotion && left != nullptr && left->CruiseSpeed < 15) {
    SayQuiet(g, "Hey! What's that?!|Hej! Co to má znamenat?!", 1);
    left->CruiseSpeed = left->TurnSpeed = kFleeSpeed;
    left->TargetId = 0;
    // He runs for the far corner of the world; the chase ends at the map's edge.
    const TPoint away = InsideMap(g, -100000, -100000);
    left->DestX = away.X;
    left->DestY = away.Y;
    if (!left->Checkpoints.empty()) left->Checkpoints[0] = away;
  }
  if (m.ScriptStep == 0 && left != nullptr) {
    const double dx = g.player.PlayerX - left->X, dy = g.player.PlayerY - left->Y;
    if (dx * dx + dy * dy < kFound2) {
      Say(g, "I've found him!|Našla jsem ho!", 3);
      m.ScriptStep = 1;
      g.shell.SlowMotionStart = g.shell.FrameTick;
    }
  }

  for (int32_t id : kBoats) {
    if (SVehicle* boat = FindEntity(g.world, id)) SailOn(g, *boat);
  }

  const bool leading = FindEntity(g.world, kLeadingBoat) != nullptr;
  const bool trailing = FindEntity(g.world, kTrailingBoat) != nullptr;
  if (!leading && trailing && !m.ScriptFlag) m.ScriptAux = kLeadingBoatFirst;
  if (!leading && !trailing && !m.ScriptFlag) {
    m.ScriptFlag = true;
    if (m.ScriptAux == kLeadingBoatFirst) {
      Say(g, "Good job! We've got rid of Blockenstein! He was in the leading boat.|Dobrá práce! Zbavili jsme se "
             "Blockensteina! Byl v tom předním člunu.",
          2);
    } else {
      Say(g, "Good job! We've got rid of Blockenstein! He was in the trailing boat.|Dobrá práce! Zbavili jsme se "
             "Blockensteina! Byl v tom zadním člunu.",
          2);
    }
    MarkObjectiveDone(g, 0);
  }
}


void Mission24Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  PlayerState& p = g.player;
  const uint32_t t = m.MissionTime;
  const uint32_t now = g.shell.FrameTick;
  SVehicle* boss = FindEntity(g.world, kBoss);

  if (boss != nullptr && m.ScriptStep == 0) {
    const double dx = p.PlayerX - boss->X, dy = p.PlayerY - boss->Y;
    if (dx * dx + dy * dy < kFaceToFace2) SlowMotionNow(g);
  }
  if (boss != nullptr && (p.PlayerFlags & player_flag::kFuelLeak)) ShowMomentOnce(g, *boss, kMomentLeaking);
  if (boss != nullptr && (p.PlayerFlags & player_flag::kCrashing)) ShowMomentOnce(g, *boss, kMomentCrashing);

  if (t >= 1501 && t < 2000 && m.TalkQueue.empty()) {
    LoadTalk(g, "24");
    Say(g, "Try to be careful, Viror...|Pokuste se být opatrný, Ravav...", 2);
  }
  if (boss != nullptr && !m.ScriptFlag && t >= 2201) {
    m.ScriptFlag = true;
    m.ScriptTimer = now;
  }
  if (boss != nullptr && m.ScriptFlag && m.MissionScore < kTalkWhileBelow) {
    TalkStep(g, 625, static_cast<int64_t>(now - m.ScriptTimer));
  }

  if (boss != nullptr && boss->Hits >= 5) {
    ShowMomentOnce(g, *boss, kMomentSmoking);
    boss->EmitterPeriod = static_cast<uint16_t>(10 + g.random.Next(100));
    boss->EmitterKind = 3;
    boss->EmitterX = g.random.Next(21) - 10;
    boss->EmitterY = g.random.Next(21) - 10;
  }

  if (boss != nullptr) {
    const double wait = (900 + g.random.Next(400)) / g.shell.TimeScale;
    const double dx = std::round(p.PlayerX) - boss->X, dy = std::round(p.PlayerY) - boss->Y;
    if (static_cast<double>(now - g.weather.PrecipitationTick) > wait && g.weather.PrecipitationInterval > 0 &&
        dx * dx + dy * dy <= kMissileReach2) {
      FireMissile(g, *boss);
    }
  }

  if (boss == nullptr) {
    Say(g, "So long...|Tak nashle...", 1);
    GrantAward(g, 21);
    Win(g);
  }
}

}  // namespace orbane
