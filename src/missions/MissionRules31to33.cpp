// The test pilot over the launcher range, and the creatures driven away from the sleeper.
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "audio/MusicSystem.h"
#include "audio/MusicVolume.h"
#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "shell/Game.h"
#include "shell/Settings.h"
#include "world/Equipment.h"
#include "world/Player.h"

namespace orbane {

namespace {

namespace pf = player_flag;

// Milliseconds since a time stamp; a stamp the frozen clock moved past now counts as just now.
int32_t Since(const Game& g, uint32_t tick) { return static_cast<int32_t>(g.shell.FrameTick - tick); }

// Mission 31. ScriptStep is how far the trial has got (1 to 7), 100 once the helicopter is going
// down, 200 once the trial is over; the score counts the reports made under fire.
constexpr uint8_t kReportKey = 5;
constexpr int32_t kTrialStarted = 1;
constexpr int32_t kGoingDown = 100;
constexpr int32_t kTrialOver = 200;
constexpr int32_t kReportsWanted = 70;
constexpr double kReportInterval = 1000.0;  // ms at game speed 1
constexpr int32_t kRecentHit = 1500;
constexpr float kShotNear2 = 90000.0f;  // 300 units, squared

struct Progress {
  int32_t score;
  const char* line;
};
// Reaching the score while ScriptStep is the row's index + 1 moves it on by one.
constexpr Progress kProgress[] = {
    {11, "We have begun, Viror! Have you noticed?|Už jsme začali, Ravav! Všiml jste si?"},
    {21, "You are quite good, man...|Jste docela dobrej, chlape..."},
    {31, "We need to know more of your impressions, Viror!|Potřebujeme znát víc vašich dojmů, Ravav."},
    {41, "You have to show more effort, captain.|Musíte do toho dát víc srdce, kapitáne."},
    {51, "Hold on, Viror...|Vydržte, Ravav..."},
    {61, "We are making a great progress! What do you think about it?|Děláme ohromné pokroky! Co na to říkáte?"},
};

constexpr const char* kPanicLines[] = {
    "Help me!|Pomóc!",
    "Damn!|Kurník!",
    "Oh, hell!|Do pytle!",
    "Save me!|Zachraňte mě!",
    "Becher, help me!|Bechere, zachraň mě!",
    "Please, stop it now!|Prosím, nechte už toho!",
    "Stop it!!|Nechte toho!!",
    "NononoI'mgoingtodieI'mgoingtodie!|Nenenejáumřuumřuumřu!",
    "Thisismyend!|Tojemůjkonec!",
    "Stop! I'm already DEAD!!|Stát! Už jsem MRTVEJ!!",
    "Nooo! Nooo! Nooo! Nooo!|Nééé! Nééé! Nééé! Nééé!",
};
constexpr const char* kCalmLines[] = {
    "Quite boring up here...|Je to tady docela nuda...",
    "Are you going to shoot any more?|Budete ještě střílet?",
    "I'm okay, thank you!|Jsem v pohodě, díky!",
    "This is easy!|Tohle je snadný!",
    "Looks like you've made safe launchers!|Zdá se, že jste vyrobili bezpečný raketomety!",
    "Now it looks quite calm...|Teď to vypadá celkem dobře...",
    "Good job, I'm fine...|Dobrá práce, je mi fajn...",
};

bool UnderFire(const Game& g) {
  const PlayerState& p = g.player;
  if (Since(g, p.LastHitTick) < kRecentHit || (p.PlayerFlags & pf::kFuelLeak)) return true;
  for (const Projectile* shot = g.world.projectileList.First(); shot != nullptr; shot = shot->Newer) {
    const float dx = p.PlayerX - shot->X, dy = p.PlayerY - shot->Y;
    if (dx * dx + dy * dy < kShotNear2) return true;
  }
  return false;
}

// The test pilot says how he feels whenever the special move is pressed, at most once a second.
// Only what he says with the launchers' rounds about him counts for the trial.
void Report(Game& g) {
  PlayerState& p = g.player;
  if (!SpecialActionRequested(g) || p.SpecialKind != kReportKey) return;
  if (p.PlayerFlags & (pf::kSpecialDisabled | pf::kOutOfFuel | pf::kCrashing)) return;
  if (Since(g, p.LastSpecialTick) < kReportInterval / GameSpeedFactor(g.settings.GameSpeed)) return;
  p.LastSpecialTick = g.shell.FrameTick;
  MissionBookkeeping& m = g.mission;
  if (UnderFire(g)) {
    // The further the trial, the wider the draw: past the last line he is beyond words.
    const int32_t n = g.random.Next(m.ScriptStep + 4);
    if (n < static_cast<int32_t>(std::size(kPanicLines))) Say(g, kPanicLines[n], 1);
    ++m.MissionScore;
  } else {
    Say(g, kCalmLines[g.random.Next(static_cast<int32_t>(std::size(kCalmLines)))], 1);
  }
}

// Mission 33. ScriptStep: 0 before the music is checked, 1 once the pilot has been told to turn it
// down, 2 once it has been checked again. ScriptFlag: the helicopter's loud end has been remarked on.
constexpr float kSleeperX = 5200, kSleeperY = 6800;
constexpr double kDrivenAway2 = 12960000.0;  // 3600 units, squared
constexpr int16_t kWoundedBelow = 200;
constexpr int32_t kLairOffset = 1000;  // a wounded creature runs to the entity whose Id is its own + 1000
constexpr float kFleeSpeed = 1.75f;
constexpr int32_t kCreaturesToDrive = 18;
constexpr uint8_t kCreature = 74;
constexpr uint32_t kFirstMusicCheck = 8001, kSecondMusicCheck = 16001;
constexpr std::array<FogTerm, 3> kSilentFog = {{{4, 11, 360}, {4, 19, 360}, {4, 29, 360}}};

// The music volume bar below a quarter of its travel: the music plays loud.
bool MusicLoud(const Game& g) {
  const int32_t bar =
      g.music.system ? g.music.system->VolumeBar() : MusicBarPositionForRow(g.settings.MusicVolumeRow);
  return static_cast<int64_t>(bar) * 4 < kMusicBarMax;
}

// A creature hurt but alive turns tail and makes for its lair; one far enough from the sleeper on
// its way there counts as driven away. A killed one lies where it fell: its wreck Id has no lair
// above it, and a wreck that ran off crying would count as driven away.
bool DrivenAway(Game& g, SVehicle& e) {
  const double dx = e.X - kSleeperX, dy = e.Y - kSleeperY;
  const bool away = dx * dx + dy * dy > kDrivenAway2 && e.TargetId != 0;
  if (e.HitPoints < kWoundedBelow && e.TargetId == 0 && e.Id != kWreckId) {
    e.TargetId = e.Id + kLairOffset;
    e.DestX = static_cast<int32_t>(std::lrint(e.X));
    e.DestY = static_cast<int32_t>(std::lrint(e.Y));
    if (e.Checkpoints.empty()) e.Checkpoints.push_back({});
    e.Checkpoints[0] = {kRouteFollow, kRouteFollow};
    e.CruiseSpeed = e.TurnSpeed = kFleeSpeed;
    Say(g, "Huuu!", 3);
  }
  return away;
}

}  // namespace

void Mission31Rules(Game& g) {
  MissionBookkeeping& m = g.mission;

  if (m.ScriptStep == 0) {
    m.ScriptStep = kTrialStarted;
    Say(g, "And don't forget to report your feelings up there.|A nezapomeňte nám tam nahoře popisovat svoje pocity.",
        2);
  }
  if ((g.player.PlayerFlags & pf::kCrashing) && m.ScriptStep != kGoingDown) {
    m.ScriptStep = kGoingDown;
    Say(g, "Seems we have overdone that a bit, boys...|Asi jsme to trochu přehnali, kluci...", 2);
  }
  for (size_t i = 0; i < std::size(kProgress); ++i) {
    if (m.MissionScore >= kProgress[i].score && m.ScriptStep == static_cast<int32_t>(i) + kTrialStarted) {
      m.ScriptStep = static_cast<int32_t>(i) + kTrialStarted + 1;
      Say(g, kProgress[i].line, 2);
    }
  }
  if (m.MissionScore >= kReportsWanted && m.ScriptStep != kTrialOver) {
    m.ScriptStep = kTrialOver;
    Say(g,
        "That was exactly what we wanted, Viror! You were great! The launchers are probably functional!|To bylo přesně "
        "to co, jsme chtěli, Ravav! Byl jste skvělej! Ty raketomety nejspíš fungují!",
        2);
    Say(g,
        "* You have been included in the credits of the game as a beta-tester *|* Byl jste zahrnut do titulků hry "
        "jako beta tester *",
        5);
    for (SVehicle* e : g.world.entityList) e->Weapon.Ammo = 0;
    Win(g);
  }
  Report(g);
}

void Mission33Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const uint32_t t = m.MissionTime;

  FogWave(g, 16, kSilentFog);
  if (m.ScriptStep == 0 && t >= kFirstMusicCheck && MusicLoud(g)) {
    m.ScriptStep = 1;
    Say(g, "Hist! Viror, that music is too loud! Turn it down.|Psst! Ravav, ta hudba vám moc řve. Stáhněte si to!", 2);
  }
  if (m.ScriptStep == 1 && t >= kSecondMusicCheck) {
    m.ScriptStep = 2;
    if (MusicLoud(g)) {
      Say(g, "KENĚLÁLA! Mizuri la kra' vál!", 3);
      Say(g, "You damfool! That music has roused him!|Vy tupče! Ta vaše hudba ho probudila!", 2);
      Lose(g);
    } else {
      Say(g, "All right. That's better.|Výborně. To už je lepší.", 2);
    }
  }

  int32_t away = 0;
  for (SVehicle* e : g.world.entityList)
    if (e->Graphic == kCreature && DrivenAway(g, *e)) ++away;
  if (away >= kCreaturesToDrive) {
    Say(g, "ZZZ...|CHRRR...", 3);
    Say(g, "You've made it! Husara(h) is still sleeping!|Vy jste to dokázal! Husara(h) ještě pořád spí!", 2);
    Win(g);
  }
  if (m.MissionScore >= 1) {
    Say(g, "KENĚLÁLA! Uh mizuri aš abarak!", 3);
    Say(g, "You bonehead! You have roused him from his dream!|Vy křupane! Teď jste ho vzbudil!", 2);
    Lose(g);
  }
}

void Mission33AfterRules(Game& g) {
  MissionBookkeeping& m = g.mission;
  if ((g.player.PlayerFlags & pf::kDestroyed) && !m.ScriptFlag) {
    Say(g, "You idiot! Can't you just explode quitely?!|Vy hňupe! To nemůžete vybuchnout potichu?!", 2);
    m.ScriptFlag = true;
  }
}

}  // namespace orbane
