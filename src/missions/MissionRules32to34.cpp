// The mech party on the north bank of the delta, and the race against the four pilots over the
// desert circuit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "audio/Sound.h"
#include "entities/WorldLists.h"
#include "missions/Electric.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "missions/MissionTables.h"
#include "world/Camera.h"
#include "shell/Game.h"
#include "world/Player.h"
#include "world/Weather.h"

namespace orbane {

namespace {

// Mission 32. The rhythm and the light run in the after-rules, so the party goes on whatever the
// outcome; ScriptTimer is the beat's mark, ScriptStep counts the second loudspeaker's beats,
// DisturbanceTick is the light's mark and LightningChance 17 that its line has been said.
constexpr int32_t kScoreGoal32 = 85;
constexpr int32_t kLoudspeakerBase = 4999;  // loudspeaker v (1..7) is e(4999 + v)
constexpr int32_t kPartyLight = 9000;
constexpr uint32_t kBeatMs = 101;
constexpr uint32_t kLightPauseMs = 1001;
constexpr int32_t kLightScreenMargin = 400;
constexpr uint8_t kLightLineSaid = 17;
// The party is heard over the explosion slot's range, at half the loudness of the usual placement.
constexpr double kPartyRange = 10000.0;
// The second loudspeaker's beat climbs and falls through six pitches.
constexpr int32_t kSecondSpeakerPitches[] = {22050, 34000, 27500, 16000, 22050, 35000};

void Beat(Game& g, int v, const SVehicle& mech) {
  const std::string name = "MechParty" + std::to_string(v);
  if (v == 2) {
    int32_t& beats = g.mission.ScriptStep;
    ++beats;
    SetSoundFrequency(g.audio, name, kSecondSpeakerPitches[((beats % 6) + 6) % 6]);
  }
  const PlayerState& p = g.player;
  const double d = std::round(std::hypot(mech.X - p.PlayerX, mech.Y - p.PlayerY));
  const double volume = -10000.0 - std::round(-10000.0 * (kPartyRange - d) / (2.0 * kPartyRange));
  SetSoundVolume(g.audio, name, static_cast<int32_t>(std::max<double>(volume, kSilentVolume)));
  SetSoundPan(g.audio, name, static_cast<int32_t>(-std::lround((p.PlayerX - mech.X) * 2.0)));
  PlaySound(g.audio, name);
}

// Each loudspeaker plays its pattern, a step every 101 ms; one that is gone keeps its place.
void PartyRhythm(Game& g) {
  const uint32_t now = g.shell.FrameTick;
  if (now - g.mission.ScriptTimer < kBeatMs) return;
  g.mission.ScriptTimer = now;
  for (int v = 1; v <= 7; ++v) {
    const SVehicle* mech = FindEntity(g.world, kLoudspeakerBase + v);
    if (mech == nullptr) continue;
    MechPattern& pattern = MechPatterns[static_cast<size_t>(v - 1)];
    if (pattern.Beats.empty()) continue;
    if (pattern.Position < 1 || pattern.Position > pattern.Beats.size()) pattern.Position = 1;
    if (pattern.Beats[pattern.Position - 1u] == '1') Beat(g, v, *mech);
    pattern.Position = pattern.Position >= pattern.Beats.size() ? 1 : static_cast<uint8_t>(pattern.Position + 1);
  }
}

// The leader's lights flash the sky while they are on the screen, or nearly.
void PartyLight(Game& g) {
  WeatherState& w = g.weather;
  const uint32_t now = g.shell.FrameTick;
  const SVehicle* light = FindEntity(g.world, kPartyLight);
  if (w.FlashTick != 0 || light == nullptr || now - g.mission.DisturbanceTick < kLightPauseMs) return;
  const double sx = light->X - g.camera.CamX, sy = light->Y - g.camera.CamY;
  const DrawSurface& s = g.surface();
  if (sx < -kLightScreenMargin || sx > s.Width() + kLightScreenMargin || sy < -kLightScreenMargin ||
      sy > s.Height() + kLightScreenMargin)
    return;
  if (w.LightningChance != kLightLineSaid) {
    w.LightningChance = kLightLineSaid;
    Say(g, "These are really proper idiots!|To jsou ale řádný paka!", 1);
  }
  StartSkyFlash(g);
  g.mission.DisturbanceTick = now - static_cast<uint32_t>(g.random.Next(800));
}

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

void Mission32Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  if (!m.ScriptFlag) {
    Say(g, "Uh! What's that noise?! I can hear them even here!|Uh! Co je to za kravál?! Vždyť je slyším až tady!", 1);
    m.ScriptFlag = true;
  }
  if (m.MissionScore >= kScoreGoal32) {
    Say(g, "Wow! I think that now it will be a really silent night...|Hurá! Tak teď to teprve bude tichá noc...", 1);
    Win(g);
  }
}

void Mission32AfterRules(Game& g) {
  PartyRhythm(g);
  PartyLight(g);
  SkyFlash(g);
}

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
