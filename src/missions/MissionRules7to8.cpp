// The defence of the Aurora and the scene after the transfer.
#include <algorithm>
#include <cmath>
#include <string>

#include "audio/Sound.h"
#include "entities/Effects.h"
#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "shell/Game.h"
#include "world/Player.h"

namespace orbane {

namespace {

namespace pf = player_flag;

// Mission 7's cast.
constexpr int32_t kAurora = 1;         // the ship with the transfer machine
constexpr int32_t kBoris = 3;          // the defenders' helicopters, attacked from the last one
constexpr int32_t kSecondDefender = 4;
constexpr int32_t kThirdDefender = 5;
constexpr int32_t kLeadAttacker = 30;
constexpr int32_t kLeftWingman = 31;
constexpr int32_t kRightWingman = 32;

// Boris's call is said once; the weather byte remembers it, as it always has.
constexpr uint8_t kBorisHasCalled = 168;
// Past this meridian the Aurora is in enemy waters.
constexpr float kSurrenderLine = 13000.0f;
// The flames and the transfer sparks stay on the ship's lane, whatever the ship or the helicopter do.
constexpr int32_t kDeckLaneY = 6950;
constexpr int kPointsToBreakTheAttack = 3;

constexpr char kExplosionWave[] = "Exploze_1_-_Musi_zustat_na_pozici_19";

int32_t Round(double v) { return static_cast<int32_t>(std::lrint(v)); }

// Two explosion puffs of kind 1 somewhere in the box round (x, y).
void TwoPuffs(Game& g, int32_t x, int32_t xSpread, int32_t y, int32_t ySpread, int32_t height) {
  for (int i = 0; i < 2; ++i) {
    const int32_t px = x + g.random.Next(xSpread) + g.random.Next(10);
    const int32_t py = y + g.random.Next(ySpread) + g.random.Next(10);
    const auto start = static_cast<float>(g.random.Next(ExplosionFrames(kFireExplosion) / 2) + 1);
    AddExplosionEffect(g, kFireExplosion, px, py, start, static_cast<uint16_t>(std::clamp(height, 0, 65535)));
  }
}

// The burning ship's deep rumble, a little different every time.
void Rumble(Game& g) {
  const int32_t hz = Round((7750 + g.random.Next(1500)) * static_cast<double>(g.shell.TimeScale));
  SetSoundFrequency(g.audio, kExplosionWave, hz);
  PlaySound(g.audio, kExplosionWave);
}

bool Landed(const Game& g) { return g.player.PlayerLanded; }

// The lead attacker goes for the defenders one by one, and for the helicopter once they are down;
// when he falls his wingmen take over.
void AttackOrders(Game& g) {
  const WorldLists& w = g.world;
  if (SVehicle* lead = FindEntity(w, kLeadAttacker)) {
    if (lead->HitPoints < lead->MaxHitPoints) lead->TargetId = kThirdDefender;
    if (!FindEntity(w, kThirdDefender)) lead->TargetId = kSecondDefender;
    if (!FindEntity(w, kSecondDefender)) lead->TargetId = kBoris;
    if (!FindEntity(w, kBoris)) lead->TargetId = kPlayerId;
    return;
  }
  SVehicle* left = FindEntity(w, kLeftWingman);
  SVehicle* right = FindEntity(w, kRightWingman);
  if (left && right) {
    left->TargetId = kPlayerId;
    left->SpeedLinkId = left->HeadingLinkId = 0;
    right->SpeedLinkId = right->HeadingLinkId = kLeftWingman;
  } else if (!left && right) {
    right->TargetId = kPlayerId;
    right->SpeedLinkId = right->HeadingLinkId = 0;
  }
}

}  // namespace

void Mission7Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const uint32_t t = m.MissionTime;
  const uint32_t now = g.shell.FrameTick;
  PlayerState& p = g.player;

  if (t >= 20601 && m.ScriptStep == 0) {
    Say(g, "I can't turn that fast!|Nestihnu se otáčet!", 2);
    m.ScriptStep = 1;
  }
  if (t >= 21201 && m.ScriptStep == 1) {
    Say(g, "There's too many of them, sir!|Je jich tu spousta, pane!", 2);
    m.ScriptStep = 2;
  }
  if (t >= 3001 && g.weather.PrecipitationInterval != kBorisHasCalled) {
    Say(g,
        "Can you hear me, Viror? Here is Boris, I've got some problems with the copter..."
        "|Slyšíte mě, Ravav? Tady Boris, mám menší problémy s vrtulníkem...",
        2);
    g.weather.PrecipitationInterval = kBorisHasCalled;
  }
  AttackOrders(g);
  if (!m.ScriptFlag && m.MissionScore >= kPointsToBreakTheAttack) {
    m.ScriptFlag = true;
    Say(g, "We've got fire on the board!|Máme požár na palubě!", 2);
    m.ScriptTimer = now;
  }
  if (m.ScriptTimer != 0 && m.MissionScore >= kPointsToBreakTheAttack) {
    // The Aurora burns: smoke over her deck, now and then a blast below it.
    if (g.random.Next(10) == 0) {
      if (const SVehicle* aurora = FindEntity(g.world, kAurora))
        TwoPuffs(g, Round(aurora->X) + 50, 50, kDeckLaneY, 100, aurora->Altitude + aurora->BodyHeight + 100);
    }
    if (g.random.Next(100) == 0) Rumble(g);
  }
  if (m.ScriptFlag) {
    if (ScriptWindow(g, 1501, 1600))
      Say(g, "Return here and get immediately transferred!|Vraťte se a okamžitě se nechte přenést!", 2);
    if (ScriptWindow(g, 2501, 2600)) Say(g, "You go first, Viror.|Vy běžte první, Ravav.", 2);
  }
  if (m.ScriptFlag && Landed(g) && (p.PlayerFlags & pf::kDestroyed) == 0) {
    // The transfer: the helicopter fades away where it stands, as a sunk one does.
    PlaySound(g.audio, "Teleport");
    p.PlayerFlags |= pf::kDestroyed | pf::kSunk;
    p.DeathTick = now;
    Win(g);
  }
  if (t >= 4001 && m.ScriptTimer == 0 && !m.ScriptFlag) {
    if (const SVehicle* lead = FindEntity(g.world, kLeadAttacker)) {
      Say(g,
          PickText("We've spotted enemy aircrafts at |Zachytili jsme cizí letouny na ", g.settings.Language) +
              std::to_string(Round(lead->X * 0.125)) + "." + std::to_string(Round(lead->Y * 0.125)),
          2);
    } else {
      Say(g, "We've spotted enemy aircrafts.|Zachytili jsme cizí letouny.", 2);
    }
    m.ScriptTimer = now;
  }
  if (!m.ScriptFlag && ScriptWindow(g, 1501, 1600)) Say(g, "I'll destroy them.|Vyřídím je.", 1);
  if (const SVehicle* aurora = FindEntity(g.world, kAurora); aurora && aurora->X > kSurrenderLine) {
    Say(g, "Captain is dead, we'll surrender.|Kapitán je mrtvý, vzdáme se.", 2);
    p.PrimaryWeapon.Ammo = 0;
    Lose(g);
  }
}

void Mission7AfterRules(Game& g) {
  const PlayerState& p = g.player;
  if (!g.mission.ScriptFlag || !Landed(g) || (p.PlayerFlags & pf::kSunk) == 0 || g.shell.Paused) return;
  // The transfer field gathers over the deck: first round the helicopter, then along the ship.
  const uint32_t since = g.shell.FrameTick - p.DeathTick;
  const int32_t x = Round(p.PlayerX);
  const int32_t height = Round(p.PlayerAltitude) + 100;
  if (g.random.Next(10) == 0) TwoPuffs(g, x + 50, 50, kDeckLaneY, 100, height);
  if (since >= 2001 && g.random.Next(10) == 0) TwoPuffs(g, x + 350, 50, kDeckLaneY - 25, 150, height);
  if (since >= 1001 && g.random.Next(10) == 0) TwoPuffs(g, x + 50, 350, kDeckLaneY + 10, 80, height);
  if (g.random.Next(50) == 0) Rumble(g);
}

void Mission8Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  if (m.ScriptTimer == 0) {
    LoadTalk(g, "8");
    m.ScriptTimer = g.shell.FrameTick;
  }
  TalkStep(g, 2500, m.MissionTime);
  if (m.MissionTime >= 93001 && !m.ScriptFlag) {
    // The lights go out with the engine; from here on the screen stays black.
    StopSound(g.audio, "RotorSound1");
    m.ScriptFlag = true;
  }
  if (m.ScriptFlag && m.TalkQueue.empty() && g.text.MessageLog.empty()) {
    GrantAward(g, 8);
    Win(g);
  }
}

}  // namespace orbane
