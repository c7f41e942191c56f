// The waking in the new machine and its first flight.
#include <cmath>
#include <cstdint>

#include "audio/MusicPlayer.h"
#include "audio/MusicSystem.h"
#include "audio/Sound.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "shell/Game.h"
#include "world/Player.h"

namespace orbane {

namespace {

namespace pf = player_flag;

constexpr char kRotorSound[] = "RotorSound1";
// The jeep's engine, the second item of the wave list: heard with the rotors in the moment of light.
constexpr int kJeepEngine = 1;

// Mission 17's music: the special style from the first frames, silence near the end.
constexpr int32_t kMusicStarting = 0;
constexpr int32_t kMusicPlaying = 2;
constexpr int32_t kMusicStopped = 3;
constexpr uint32_t kMusicSettled = 5501;
constexpr uint32_t kMusicEnds = 110501;
// The two seconds in which Viror first sees through the machine.
constexpr uint32_t kLightFrom = 74001;
constexpr uint32_t kLightUntil = 76000;

// Mission 18: the pad he must come back to, and the link's limits.
constexpr int32_t kHomePad = 1000;
constexpr uint32_t kLinkWakes = 39001;  // the screen lights up, the rotors start
constexpr uint32_t kDisturbancesFrom = 50001;
constexpr uint32_t kCalmBetweenDisturbances = 2001;
constexpr uint32_t kMayReturn = 150001;
constexpr uint32_t kMustReturn = 180001;
constexpr uint32_t kTowedHome = 240001;
constexpr int32_t kReturnScore = 100;
constexpr float kLinkSpeedLimit = 7.0f;
// What the machine is held by until the link wakes: steering and rotors jammed, no weapons, no
// special, no climb.
constexpr uint32_t kAsleep = pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kForcedForward | pf::kForcedBackward |
                             pf::kPrimaryDisabled | pf::kSecondaryDisabled | pf::kSpecialDisabled | pf::kClimbDisabled;
constexpr uint32_t kSteeringAndRotors = pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kForcedForward |
                                        pf::kForcedBackward | pf::kForcedClimb | pf::kForcedDive;

// The special style selected even though it already is, so that a piece of it begins again.
void RestartMusicStyle(Game& g, int style) {
  g.music.Style = style;
  ++g.music.NextPieceRequests;
  if (g.music.system) g.music.system->Player().SelectStyle(style, true);
}

void StopMusic(Game& g) {
  if (g.music.system) g.music.system->Player().RequestStop();
}

bool RouteDoneAndHome(const Game& g) {
  return g.player.PlayerLanded && g.player.LandedOnId == kHomePad && RouteComplete(g);
}

// A stray thought of the pilot moves the machine: one of six disturbances, and a word about it.
void Disturb(Game& g) {
  uint32_t& flags = g.player.PlayerFlags;
  if (flags & (pf::kForcedTurnRight | pf::kForcedTurnLeft)) {
    switch (g.random.Next(3)) {
      case 0: Say(g, "That was cool!|To byla síla!", 2); break;
      case 1: Say(g, "You have to concentrate more...|Musíš se víc soustředit...", 2); break;
      default: Say(g, "Oof...|Uf...", 1); break;
    }
    flags &= ~kSteeringAndRotors;
    return;
  }
  switch (g.random.Next(3)) {
    case 0: Say(g, "What are you doing?|Co to děláš?", 2); break;
    case 1: Say(g, "Hey! That wasn't me!|Hej, to já ne!", 1); break;
    default: Say(g, "What was that?!|Co to bylo?!", 1); break;
  }
  static constexpr uint32_t kDisturbances[] = {
      pf::kForcedTurnRight, pf::kForcedTurnLeft, pf::kForcedBackward, pf::kForcedTurnRight | pf::kForcedTurnLeft,
      pf::kForcedClimb,     pf::kForcedDive,
  };
  flags |= kDisturbances[g.random.Next(6)];
}

}  // namespace

void Mission17Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const uint32_t t = m.MissionTime;
  if (m.ScriptStep == kMusicStarting) RestartMusicStyle(g, kMusicStyleSpec);
  if (m.ScriptStep == kMusicStarting && t >= kMusicSettled) m.ScriptStep = kMusicPlaying;
  if (m.ScriptStep == kMusicPlaying && t >= kMusicEnds) {
    StopMusic(g);
    m.ScriptStep = kMusicStopped;
  }

  if (t < 1500 && m.TalkQueue.empty()) {
    LoadTalk(g, "17");
    StopAllSoundsExcept(g.audio, "");
  }
  TalkStep(g, 2500, t);

  if (t >= kLightFrom && t < kLightUntil) {
    if (!m.ScriptFlag) {
      PlaySound(g.audio, kRotorSound);
      PlaySound(g.audio, kJeepEngine);
      m.ScriptFlag = true;
    }
  } else if (m.ScriptFlag) {
    StopAllSoundsExcept(g.audio, "");
    m.ScriptFlag = false;
  }

  if (m.TalkQueue.empty()) Win(g);
}

void Mission18Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  PlayerState& p = g.player;
  const uint32_t t = m.MissionTime;
  const uint32_t now = g.shell.FrameTick;

  if (t < 1000 && m.TalkQueue.empty()) LoadTalk(g, "18");
  TalkStep(g, 2500, t);

  if (t >= kLinkWakes && !m.ScriptFlag) {
    p.PlayerFlags &= ~kAsleep;
    PlaySound(g.audio, kRotorSound);
    m.ScriptFlag = true;
  }
  if (t >= kMayReturn && m.MissionScore < kReturnScore && (RouteComplete(g) || t >= kMustReturn)) {
    m.MissionScore = kReturnScore;
    Say(g, "All right, we can return...|Dobře, už se můžeme vrátit...", 2);
  }
  if (t >= kTowedHome && RouteComplete(g)) {
    Win(g);
    Say(g, "It doesn't matter... I'll turn you off and then we'll drag you to the hangar...|Nevadí... Teď tě vypnu a pak "
           "tě odtáhneme do hangáru...",
        2);
  }
  if (m.MissionScore >= kReturnScore && RouteDoneAndHome(g)) {
    Win(g);
    Say(g, "You will fly again as you used to...|Budeš zase létat jako dřív...", 2);
  }
  if (t >= kDisturbancesFrom) {
    // A frame in which no time passed draws nothing, as with the electronics.
    const int32_t range = static_cast<int32_t>(std::lrint(750.0 * g.shell.FrameFactor));
    if (range > 0 && g.random.Next(range) == 0 && now - m.ScriptTimer >= kCalmBetweenDisturbances) {
      m.ScriptTimer = now;
      Disturb(g);
    }
  }
  if (p.PlayerSpeed > kLinkSpeedLimit && (p.PlayerFlags & pf::kCrashing) == 0) {
    Say(g, "I- I can't manage it!|Já- já to nezvládnu!", 1);
    Say(g, "You are too fast!|Letíš moc rychle!", 2);
    m.TalkQueue.clear();
    p.PlayerFlags |= pf::kCrashing | pf::kSpecialDisabled;
  }
}

}  // namespace orbane
