// The search for Dr. Blockenstein: the decoy train in the west and the siege of the island prison.
#include <array>
#include <cmath>
#include <string_view>

#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "missions/MissionTables.h"
#include "shell/Game.h"
#include "world/Player.h"

namespace orbane {

namespace {

// Mission 11.
constexpr int32_t kTrain = 1000;          // the engine; the wagons follow it
constexpr int32_t kWaitingZone = 1006;    // where the helicopter waits for the boarding team
constexpr int32_t kHomeZone = 999;        // the landing zone the mission ends on
constexpr int32_t kAlienHelicopter = 1;   // a second one gets the next free Id
constexpr float kTrainEscapes = 24000;    // past this X the train is out of reach
constexpr uint32_t kWait = 15001;         // ms on the zone until the trap is sprung

// Mission 12.
constexpr int32_t kEscortLead = 1;
constexpr int32_t kEscortWing = 2;
constexpr int32_t kFirstSoldier = 1000;   // 1000..1002 go in; 1003..1005 come back out
constexpr int32_t kPrisoner = 1006;
constexpr int32_t kPrisonX = 5760, kPrisonY = 2720;  // where the team heads: the cell block
constexpr uint32_t kInsideTime = 20001;   // ms after the last man is in until they break out
// The rescue counter: men inside (1..3) until the breakout, then 10, plus 1 for every soldier and
// 10 for the doctor on board.
constexpr uint8_t kBreakout = 10;
constexpr uint8_t kDoctorAboard = 20;
constexpr uint8_t kEverybodyAboard = 23;

bool Within(const Game& g, const TVehicle& e, double squared) {
  const double dx = g.player.PlayerX - e.X, dy = g.player.PlayerY - e.Y;
  return dx * dx + dy * dy < squared;
}

int32_t Round(double v) { return static_cast<int32_t>(std::lrint(v)); }

void SpawnAlienHelicopter(Game& g, int32_t x, int32_t y) {
  TVehicle v = AlienHelicopterTemplate();
  const TPoint at = InsideMap(g, x, y);
  v.X = static_cast<float>(at.X);
  v.Y = static_cast<float>(at.Y);
  v.Id = kAlienHelicopter;
  v.TargetId = -2;  // no such entity: it goes for the helicopter
  v.Checkpoints = {{kRouteFollow, kRouteFollow}};
  AddEntity(g.world, v);
}

void SpawnPerson(Game& g, uint8_t graphic, float x, float y, int32_t id, int32_t target, TPoint routePoint) {
  TVehicle v = PersonTemplate(graphic);
  const TPoint at = InsideMap(g, Round(x), Round(y));
  // The position keeps its fraction when it is on the map already.
  v.X = at.X == Round(x) ? x : static_cast<float>(at.X);
  v.Y = at.Y == Round(y) ? y : static_cast<float>(at.Y);
  v.Id = id;
  v.TargetId = target;
  v.Checkpoints = {routePoint};
  AddEntity(g.world, v);
}

bool InEntryBand(const TVehicle& e) { return (e.X > 5888 && e.X < 5920) || (e.Y > 2928 && e.Y < 2960); }

}  // namespace

void Mission11Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const PlayerState& p = g.player;
  const uint32_t t = m.MissionTime, now = g.shell.FrameTick;
  if (t >= 1001 && t < 1500 && m.TalkQueue.empty()) {
    // Nothing steps this talk: the lines stay queued, as they always have.
    LoadTalk(g, "8");
    Say(g, "The train is westwards from the landing zone, Mr. Viror.|Vlak je západně od vaší pozice, Ravav.", 2);
  }
  if (p.PlayerLanded && !m.ScriptFlag && p.LandedOnId == kWaitingZone) {
    if (m.ScriptTimer == 0) {
      MarkObjectiveDone(g, 0);
      Say(g,
          "Wait here until I return with dr. Blockenstein! I'll try to be quick."
          "|Počkejte, než se vrátím s dr. Blockensteinem! Budu dělat, co budu moct.",
          2);
      m.ScriptTimer = now;
    }
    // Back on the zone after taking off: the wait goes on where it was.
    m.ScriptFlag = true;
  }
  if (ScriptWindow(g, 501, 600)) {
    SpawnAlienHelicopter(g, Round(p.PlayerX) - 2200, Round(p.PlayerY) + 1000);
    Say(g, "Watch out! Alien helicopter!|Pozor! Nepřátelská helikoptéra!", 3);
  }
  if (!p.PlayerLanded && m.ScriptFlag && m.ScriptTimer != 0) {
    Say(g, "What are you doing, Viror? Get back, I'm still here!|Co to děláte, Ravav? Vraťte se, já jsem pořád tady!",
        2);
    m.ScriptFlag = false;
  }
  if (m.ScriptFlag && m.ScriptTimer != 0 && now - m.ScriptTimer >= kWait) {
    MarkObjectiveDone(g, 1);
    Say(g, "You idiots! He escaped!|Vy idioti! Utekl!", 3);
    Say(g,
        "It has been a trap! He's being transported some other way - take off, quickly!"
        "|Byla to jen návnada, vezou ho jinde - leť, rychle!",
        2);
    m.ScriptTimer = 0;
    SpawnAlienHelicopter(g, Round(p.PlayerX) + 2000, Round(p.PlayerY) - 1000);
  }
  const bool waitUnfinished = !m.ScriptFlag || m.ScriptTimer != 0;
  const SVehicle* train = FindEntity(g.world, kTrain);
  if (train != nullptr && train->X > kTrainEscapes && waitUnfinished) {
    Say(g, "Abort the mission - the train will escape...|Ukončete misi, vlak uniknul...", 2);
    Lose(g);
  }
  if (m.MissionScore >= 1 && waitUnfinished) {
    Say(g,
        "You fool! You shouldn't destroy the train! Abort the mission!"
        "|Vy blázne! Neměl jste ho rozstřílet! Vraťte se sem!",
        2);
    Lose(g);
  }
  if (m.ScriptFlag && m.ScriptTimer == 0 && m.MissionScore < 10 && (now / 1000) % 10 == 0) {
    Say(g, "At least you can destroy the train now...|Teď alespoň ten vlak můžete zničit...", 2);
    m.MissionScore += 10;
  }
  if (m.ScriptFlag && m.ScriptTimer == 0 && p.PlayerLanded && p.LandedOnId == kHomeZone) {
    Say(g,
        "Dr. Blockenstein was transported in a van - we'll have to attack the prison to rescue him..."
        "|Dr. Blockensteina převezli jinak - budeme muset zaútočit na jejich hlavní věznici.",
        2);
    if (m.MissionScore >= 18) GrantAward(g, 10);
    Win(g);
  }
}

void Mission12Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const PlayerState& p = g.player;
  // The rescue counter lives in the weather's precipitation byte; the mission has no rain.
  uint8_t& c = g.weather.PrecipitationInterval;
  const uint32_t t = m.MissionTime, now = g.shell.FrameTick;

  if (t < 1500 && m.TalkQueue.empty()) LoadTalk(g, "12");
  TalkStep(g, 2500, t);

  if (p.PlayerX > 4720 && p.PlayerY < 5224) {
    MarkObjectiveDone(g, 0);
    // Over the prison the escort stops flying in formation and goes its own way.
    SVehicle* lead = FindEntity(g.world, kEscortLead);
    if (lead != nullptr && lead->SpeedLinkId == kPlayerId) {
      lead->SpeedLinkId = lead->HeadingLinkId = 0;
      if (SVehicle* wing = FindEntity(g.world, kEscortWing)) wing->SpeedLinkId = wing->HeadingLinkId = 0;
    }
  }

  if (!m.ScriptFlag && m.ScriptTimer == 0 && p.PlayerLanded && p.LandedOnId == -1 && p.PlayerX > 5520 &&
      p.PlayerX < 6480 && p.PlayerY > 2640 && p.PlayerY < 3120) {
    MarkObjectiveDone(g, 2);
    m.ScriptFlag = true;
    Say(g, "Go!|Za mnou!", 2);
    c = 0;
    constexpr double kDeg = M_PI / 180.0;
    for (int i = 0; i < 3; ++i) {
      const float x = static_cast<float>(p.PlayerX + 50.0 * std::sin((p.PlayerHeading - 20.0 + 20.0 * i) * kDeg));
      const float y = static_cast<float>(p.PlayerY + 50.0 * std::cos((p.PlayerHeading + 20.0 * i) * kDeg));
      SpawnPerson(g, 32, x, y, kFirstSoldier + i, 0, {kPrisonX, kPrisonY});
    }
  }

  // A man who has come to a stop at the wall or the door has got in.
  for (int32_t id = kFirstSoldier; id <= kFirstSoldier + 2; ++id) {
    SVehicle* soldier = FindEntity(g.world, id);
    if (soldier == nullptr || soldier->Speed != 0 || c >= kBreakout || !InEntryBand(*soldier)) continue;
    ++c;
    if (c == 1) {
      Say(g, "Building infiltrated!|Budova infiltrována!", 2);
    } else {
      static constexpr std::array<std::string_view, 3> kIn = {"In!|Uvnitř!", "I'm there.|Na místě.",
                                                             "I'm in!|Jsem uvnitř!"};
      Say(g, kIn[static_cast<size_t>(g.random.Next(3))], 2);
    }
    RemoveEntity(g.world, soldier);
    m.ScriptTimer = now;
  }

  auto anySoldierOfTheTeam = [&] {
    for (int32_t id = kFirstSoldier; id <= kFirstSoldier + 2; ++id)
      if (FindEntity(g.world, id) != nullptr) return true;
    return false;
  };
  if (m.ScriptFlag && c == 0 && !anySoldierOfTheTeam()) {
    Say(g, "Oh no, the team has been killed!|Ale ne, náš tým byl zabit!", 2);
    Lose(g);
  }

  if (c >= 1 && c < kBreakout && now - m.ScriptTimer >= kInsideTime) {
    MarkObjectiveDone(g, 3);
    Say(g, "Run!|Utíkejte!", 2);
    for (int32_t id = kFirstSoldier; id <= kFirstSoldier + 2; ++id) {
      if (SVehicle* soldier = FindEntity(g.world, id)) {
        soldier->DestX = soldier->DestY = kRouteFollow;
        soldier->TargetId = kPlayerId;
      }
    }
    for (int j = 1; j <= c; ++j)
      SpawnPerson(g, 32, 5920, static_cast<float>(2640 + 40 * j), kFirstSoldier + 2 + j, kPlayerId,
                  {kRouteFollow, kRouteFollow});
    SpawnPerson(g, 31, 5920, 2800, kPrisoner, kPlayerId, {kRouteFollow, kRouteFollow});
    c = kBreakout;
  }

  // The doctor lost before he is on board ends the rescue, whoever boarded before him (otherwise a
  // soldier on board first would leave the mission open for ever).
  if (FindEntity(g.world, kPrisoner) == nullptr && c >= kBreakout && c < kDoctorAboard) {
    Say(g, "Retreat! Blockenstein is dead!|Stáhněte se! Blockenstein je mrtvý!", 2);
    Lose(g);
  }

  if (p.PlayerLanded && c >= kBreakout) {
    for (int32_t id = kFirstSoldier; id <= kFirstSoldier + 5; ++id) {
      SVehicle* soldier = FindEntity(g.world, id);
      if (soldier == nullptr || !Within(g, *soldier, 4000)) continue;
      ++c;
      RemoveEntity(g.world, soldier);
      Say(g, "Man on board|Voják na palubě", 5);
    }
    SVehicle* doctor = FindEntity(g.world, kPrisoner);
    if (doctor != nullptr && Within(g, *doctor, 4000)) {
      RemoveEntity(g.world, doctor);
      c = static_cast<uint8_t>(c + 10);
      Say(g, "Man on board|Muž na palubě", 5);
      Say(g,
          "Well done, lad. And make it a smooth flight - I'm still eating!"
          "|Výborně, chlapče, a leťte slušně - ještě jím!",
          2);
    }
  }

  if (m.MissionScore >= 16) MarkObjectiveDone(g, 1);

  // The way out is the line the helicopter started from.
  if (c >= kDoctorAboard && p.PlayerY >= p.HeaderCopy.Y) {
    Win(g);
    Say(g,
        "I thank you all, gentle men. I must say that the food was terrible."
        "|Díky vám všem, pánové. To jídlo bylo opravdu strašné.",
        2);
    if (c == kEverybodyAboard) GrantAward(g, 11);
    if (m.MissionScore >= 16) GrantAward(g, 12);
  }
}

}  // namespace orbane
