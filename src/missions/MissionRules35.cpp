// The volcano's being, and the generators that will not listen.
#include <cstdint>

#include "audio/Sound.h"
#include "entities/Records.h"
#include "entities/WorldLists.h"
#include "missions/Electric.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "missions/MissionTables.h"
#include "shell/Game.h"
#include "world/Player.h"

namespace orbane {

namespace {

// Mission 35: e500000 is the being to be talked to; the generators (graphic 87) are the sources.
constexpr int32_t kBeing = 500000;
constexpr double kTalkingDistance = 100;

// ScriptStep: 0 before the first talk, 1 in it, 2 sent to the generators, 3 shouted at by them,
// 4 burnt and back for the second talk, 5 in it, 6 done.
enum Step : int32_t { kBefore = 0, kFirstTalk, kSent, kRefused, kBurnt, kSecondTalk, kDone };

bool LandedBy(const Game& g, const SVehicle& being) {
  const PlayerState& p = g.player;
  const double dx = being.X - p.PlayerX, dy = being.Y - p.PlayerY;
  return p.PlayerLanded && dx * dx + dy * dy < kTalkingDistance * kTalkingDistance;
}

}  // namespace

void Mission35Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const uint32_t now = g.shell.FrameTick;

  if (SVehicle* being = FindEntity(g.world, kBeing); being != nullptr && LandedBy(g, *being)) {
    if (m.ScriptStep == kBefore) {
      m.ScriptStep = kFirstTalk;
      LoadTalk(g, "35a");
      m.ScriptTimer = now;
      Say(g, "What is it, mortal?!|Co je, smrtelníku?!", 3);
      MarkObjectiveDone(g, 0);
    }
    if (m.ScriptStep == kBurnt) {
      m.ScriptStep = kSecondTalk;
      LoadTalk(g, "35b");
      m.ScriptTimer = now;
      Say(g, "I tried, but they won't listen!|Snažil jsem se, ale neposlouchaly!", 1);
    }
  }
  if (m.ScriptStep == kFirstTalk || m.ScriptStep == kSecondTalk) TalkStep(g, 625, static_cast<int64_t>(now - m.ScriptTimer));
  if (m.TalkQueue.empty() && m.ScriptStep == kFirstTalk) {
    m.ScriptStep = kSent;
    m.ScriptTimer = 0;
  }
  if (m.TalkQueue.empty() && m.ScriptStep == kSecondTalk) {
    SetSoundPan(g.audio, "DropperDoorOpen", 0);
    SetSoundVolume(g.audio, "DropperDoorOpen", 0);
    PlaySound(g.audio, "DropperDoorOpen");
    m.ScriptTimer = 0;
    m.ScriptStep = kDone;
    // The being goes back into the mountain: what stays is its empty shell.
    if (SVehicle* being = FindEntity(g.world, kBeing)) being->Flags |= entity_flag::kWreck;
    Win(g);
  }

  const bool levelLost = ElectricContactRule(g, kVolcanoDisturbances);
  if (g.player.ElectricContact && m.ScriptStep == kSent) {
    m.ScriptStep = kRefused;
    Say(g, "Listen, generators... Hey! Stop that!! Damned!|Slyšte, generátory... Hej! Přestaňte!! Sakra!", 1);
  }
  if (levelLost && m.ScriptStep == kRefused) {
    m.ScriptStep = kBurnt;
    Say(g, "You are hopeless...|Vy jste beznadějný...", 1);
  }
}

}  // namespace orbane
