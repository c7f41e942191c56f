// The race against the four pilots over the desert circuit.
#include <cstdint>
#include <string_view>

#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "shell/Game.h"
#include "world/Player.h"
#include "world/Weather.h"

namespace orbane {

namespace {

// Mission 34. The countdown stage lives in the weather's precipitation interval. ScriptStep stays
// the slow-motion trigger it is for every mission: the said-once marks are kept apart from it, in
// ScriptAux, so that the slow-motion special neither wipes them nor is restarted by them.
constexpr int32_t kRacers[] = {100000, 200000, 300000, 400000};
constexpr int32_t kJack = 100000, kTed = 200000, kBilly = 300000, kCharlie = 400000;
constexpr int32_t kSpareId = 654321;
constexpr int32_t kBuggies[] = {10000, 20000};
constexpr int32_t kBuggyFullBelt = 1000;
constexpr double kSideBySide2 = 100.0 * 100.0;
constexpr uint32_t kStartTime = 5001;
constexpr uint32_t kFinishCheckFrom = 30001;
constexpr int32_t kSaidBillyGone = 1 << 0, kSaidJackGone = 1 << 1, kSaidSideBySide = 1 << 2,
                  kSaidTedGone = 1 << 3, kSaidCharlieGone = 1 << 4;

// The announcer's word when a racer crosses the line first, by the racer's number.
std::string_view WinnerAnnouncement(int number) {
  switch (number) {
    case 1:
      return "YEAH! JACK THE HUSKY WINS!!|JO! VÍTĚZÍ PEPA DRSŇÁK!!";
    case 2:
      return "WOW! TED THE BUTCHER HAS WON!!|JOJ! ZVÍTĚZIL LOJZA ŘEZNÍK!!";
    case 3:
      return "GREAT! BILLY TWISTER WINS!!|SKVĚLÉ! VENCA TORNÁDO VÍTĚZÍ!!";
    case 4:
      return "FANTASTIC! CHARLIE STINGER HAS WON!!|FANTASTICKÉ! ZVÍTĚZIL KÁJA ŽIHADLO!!";
    default:
      return {};
  }
}

// Two racers change Ids by way of the spare one; a racer whose partner is missing takes the
// partner's Id.
void ExchangeIds(Game& g, int32_t a, int32_t b) {
  if (SVehicle* e = FindEntity(g.world, a)) e->Id = kSpareId;
  if (SVehicle* e = FindEntity(g.world, b)) e->Id = a;
  if (SVehicle* e = FindEntity(g.world, kSpareId)) e->Id = b;
}

// Each Id has its own way off the line: how fast it gets up to its top speed s ms after the start.
void TakeProfileSpeed(SVehicle& racer, double s) {
  double top = 0, rampMs = 1, turn = 0.8;
  switch (racer.Id) {
    case kJack:
      top = 13, rampMs = 5000;
      break;
    case kTed:
      top = 13.5, rampMs = 15000;
      break;
    case kBilly:
      top = 12.8, rampMs = 2500, turn = 0.9;
      break;
    case kCharlie:
      top = 13.2, rampMs = 2000, turn = 0.9;
      break;
    default:
      return;
  }
  const double speed = s * top / rampMs < top ? s * top / rampMs : top;
  racer.CruiseSpeed = static_cast<float>(speed);
  racer.TurnSpeed = static_cast<float>(turn * speed);
}

void SayOnce(Game& g, int32_t mark, std::string_view text) {
  if (g.mission.ScriptAux & mark) return;
  g.mission.ScriptAux |= mark;
  Say(g, text, 3);
}

bool Cheating(const PlayerState& p) {
  return p.PlayerSpeed > 0 || p.PlayerAltitude != p.HeaderCopy.Altitude || p.PlayerHeading != p.HeaderCopy.Heading;
}

}  // namespace

void Mission34Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  uint8_t& stage = g.weather.PrecipitationInterval;
  const uint32_t t = m.MissionTime;

  if (stage == 0 && t >= 1001) {
    const int32_t pairs[][2] = {{kJack, kTed}, {kBilly, kCharlie}, {kJack, kCharlie}, {kBilly, kTed}};
    for (const auto& pair : pairs)
      if (g.random.Next(2) == 0) ExchangeIds(g, pair[0], pair[1]);
    Say(g, "GET READY TO START!|PŘIPRAVIT KE STARTU!", 3);
    stage = 1;
  }
  struct Count {
    uint8_t stage;
    uint32_t at;
    std::string_view line;
  };
  for (const Count c : {Count{1, 2001, "*   3   *"}, Count{2, 3001, " *  2  * "}, Count{3, 4001, "  * 1 *  "},
                        Count{4, 5001, "START!"}}) {
    if (stage == c.stage && t >= c.at) {
      Say(g, c.line, 3);
      stage = static_cast<uint8_t>(c.stage + 1);
    }
  }

  if (t < 5000 && Cheating(g.player)) {
    Say(g, "Hey! Viror, you are cheating!|Hej! Ravav, podvádíte!", 3);
    Lose(g);
  }

  if (t >= kStartTime) {
    const double s = static_cast<double>(t) - 5000.0;
    for (int32_t id : kRacers)
      if (SVehicle* racer = FindEntity(g.world, id)) TakeProfileSpeed(*racer, s);
    if (const SVehicle* charlie = FindEntity(g.world, kCharlie)) {
      const double dx = g.player.PlayerX - charlie->X, dy = g.player.PlayerY - charlie->Y;
      if (dx * dx + dy * dy < kSideBySide2)
        SayOnce(g, kSaidSideBySide, "That man must have gone crazy - they are flying side by side!|Ten človíček se snad "
                                    "zbláznil - Letí bok po boku!");
    }
  }

  if (!m.ScriptFlag) {
    for (int32_t id : kBuggies) {
      const SVehicle* buggy = FindEntity(g.world, id);
      if (buggy == nullptr || buggy->Weapon.Ammo >= kBuggyFullBelt) continue;
      m.ScriptFlag = true;
      Say(g, "It seems that some sand buggys have settled down at the track!|Zdá se, že se v zatáčce utábořili "
             "nějací piráti!",
          3);
      break;
    }
  }

  if (FindEntity(g.world, kBilly) == nullptr)
    SayOnce(g, kSaidBillyGone, "Ow! Whatever continent you are from, this must really hurt!|Ó! Ať jste z jakéhokoli "
                               "kontinentu, tohle musí pěkně bolet!");
  if (FindEntity(g.world, kJack) == nullptr)
    SayOnce(g, kSaidJackGone, "Oh! This might have hurt a lot!|Ou! Tohle mohlo dost bolet!");
  if (FindEntity(g.world, kTed) == nullptr) SayOnce(g, kSaidTedGone, "Ow! This must have hurt!|Ó! Tohle muselo bolet!");
  if (FindEntity(g.world, kCharlie) == nullptr)
    SayOnce(g, kSaidCharlieGone, "Oh! I think this might have hurt!|Ou! Tak tohle mohlo bolet!");

  if (t >= kFinishCheckFrom) {
    for (int32_t id : kRacers) {
      const SVehicle* racer = FindEntity(g.world, id);
      if (racer == nullptr || racer->CheckpointIndex != 0) continue;
      Lose(g);
      const std::string_view winner = WinnerAnnouncement(racer->Weapon.ReloadTime);
      if (!winner.empty()) Say(g, winner, 3);
    }
  }

  // A photo finish goes to Viror: his win is written last.
  if (RouteComplete(g)) {
    Win(g);
    Say(g, "YES! VIROR WINS!!|ANO! VIROR VÍTĚZÍ!!", 3);
  }
}

}  // namespace orbane
