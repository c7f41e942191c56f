// The winter front: the fight in the everlasting snow, and the flight home on a frozen gear that
// ends only when the tank runs dry.
#include <array>

#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "shell/Game.h"
#include "world/Player.h"

namespace orbane {

namespace {

namespace pf = player_flag;

// Mission 15.
constexpr int32_t kHomeZone = 999;        // where the helicopter is welcomed back
constexpr int32_t kEnoughToGoHome = 400;  // points of the enemy force destroyed
constexpr int32_t kWholeForce = 499;      // and the rest of it, for the award

// Mission 16.
constexpr int32_t kGearFreezes = 46;       // points flown before the cold wins
constexpr float kDrainPerFrame = 10.0f;    // fuel lost through the frozen lines, per 20 ms

constexpr std::array<FogTerm, 3> kEverwinterFog = {{{4, 11, 360}, {4, 19, 360}, {4, 29, 360}}};
constexpr std::array<FogTerm, 4> kHorizontalLimitFog = {{{4, 11, 360}, {4, 19, 180}, {3, 29, 360}, {4, 40, 180}}};

}  // namespace

void Mission15Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  if (m.ScriptTimer == 0) {
    m.ScriptTimer = g.shell.FrameTick;
    LoadTalk(g, "15");
  }
  TalkStep(g, 2500, m.MissionTime);
  FogWave(g, 16, kEverwinterFog);
  if (m.MissionScore >= kWholeForce) MarkObjectiveDone(g, 1);
  if (m.MissionScore >= kEnoughToGoHome && !m.ScriptFlag) {
    MarkObjectiveDone(g, 0);
    m.ScriptFlag = true;
    Say(g, "Great work, Viror - you can fly back!|Skvělá práce, Ravav - můžete letět zpátky!", 2);
  }
  if (m.ScriptFlag && g.player.LandedOnId == kHomeZone) {
    if (m.MissionScore >= kWholeForce) GrantAward(g, 14);
    Say(g, "We're glad to see you again, Viror...|Rádi vás zase vidíme, Ravav...", 2);
    Win(g);
  }
}

void Mission16Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  if (m.MissionTime < 1000 && m.TalkQueue.empty()) LoadTalk(g, "16a");
  if (!m.ScriptFlag) TalkStep(g, 2500, m.MissionTime);
  FogWave(g, 16, kHorizontalLimitFog);
  if (m.MissionScore >= kGearFreezes && !m.ScriptFlag) {
    Say(g, "Oh damn... the landing gear is frozen...|Do pylte... zamrznul podvozek...", 1);
    g.player.PlayerFlags |= pf::kClimbDisabled;
    m.ScriptFlag = true;
    m.ScriptTimer = g.shell.FrameTick;
    m.TalkQueue.clear();
    LoadTalk(g, "16b");
  }
  if (m.ScriptFlag) {
    TalkStep(g, 625, static_cast<int64_t>(g.shell.FrameTick - m.ScriptTimer));
    if (m.TalkQueue.empty()) ConsumeFuel(g, kDrainPerFrame * g.shell.FrameFactor);
  }
}

// The only way out of this mission: the tank runs dry after the gear froze and the helicopter
// comes down hard. The frame wrapper has already called that a loss; this turns it into the win.
void Mission16AfterRules(Game& g) {
  PlayerState& p = g.player;
  const uint32_t dryAndDown = pf::kOutOfFuel | pf::kDestroyed;
  if (!g.mission.ScriptFlag || (p.PlayerFlags & dryAndDown) != dryAndDown) return;
  GrantAward(g, 15);
  p.PlayerFlags &= ~(pf::kCrashing | pf::kDestroyed | pf::kBurning | pf::kFuelLeak);
  p.PlayerFlags |= pf::kBurning | pf::kFuelLeak;
  p.PlayerClimbRate = 0;
  Win(g);
}

}  // namespace orbane
