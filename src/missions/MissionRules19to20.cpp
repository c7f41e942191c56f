// The night flight to the transmitters before dawn, and the power cut in the thunderstorm.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "audio/Sound.h"
#include "missions/Electric.h"
#include "missions/MissionTables.h"
#include "world/CodeAlphabet.h"
#include "world/Player.h"
#include "entities/Records.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "shell/Game.h"
#include "entities/WorldLists.h"
#include "world/Weather.h"

namespace orbane {

namespace {

namespace ef = entity_flag;

// Mission 19: a watcher (graphic 84) guards the transmitter whose Id is its own plus one.
constexpr uint16_t kWatcher = 84;
constexpr uint16_t kClosedTransmitter = 85;
constexpr uint16_t kOpenTransmitter = 86;
constexpr int32_t kTransmittersDown = 120;
constexpr uint32_t kDawn = 125001;
constexpr uint32_t kDay = 210001;
// A closed transmitter is sealed in armour: as good as out of reach for one night's ammunition.
constexpr int32_t kSealedHitPoints = 9600;

bool IsWreck(const SVehicle& e) { return (e.Flags & ef::kWreck) != 0; }

void CloseTransmitter(Game& g, SVehicle& e) {
  e.Flags |= ef::kRadarHidden;
  e.Graphic = kClosedTransmitter;
  e.FrameCount = 1;
  e.MaxHitPoints = e.HitPoints = kSealedHitPoints;
  e.EngineSound = 0;
  PlaySound(g.audio, "OutOfCannonAmmo");
  Say(g, "* TRANSMITTER CLOSED AND SEALED *|* VYSÍLAČ UZAVŘEN A ZAPEČETĚN *", 5);
}

}  // namespace

void Mission19Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const uint32_t t = m.MissionTime;
  const uint32_t now = g.shell.FrameTick;

  g.weather.Darkness = std::max(28.0f - static_cast<float>(t / 9000), 0.0f);
  if (t < 1500 && m.TalkQueue.empty()) LoadTalk(g, "19");
  TalkStep(g, 2500, t);

  if (m.MissionScore >= kTransmittersDown) {
    Say(g, "Well done, this one was the last, Viror.|Výborně, tenhle byl poslední, Ravav", 2);
    if (m.ScriptStep == 0) GrantAward(g, 16);
    Win(g);
  }
  if (t >= kDawn && m.ScriptTimer == 0) {
    m.ScriptTimer = now;
    Say(g, "It is dawning, the day will come soon...|Rozednívá se, za chvíli bude den...", 2);
  }
  if (m.ScriptTimer != 0 && now - m.ScriptTimer >= 751 && now - m.ScriptTimer < 1250) {
    m.ScriptTimer -= 5000;
    Say(g, "Roger...|Rozumím...", 1);
  }
  if (t >= kDay) {
    for (SVehicle* e : g.world.entityList)
      if (e->Graphic == kOpenTransmitter && !IsWreck(*e)) CloseTransmitter(g, *e);
    Say(g, "The day is here, all transmitters just have been closed...|Už je den, všechny vysílače se právě zavřely...",
        2);
    Lose(g);
  }

  for (SVehicle* e : g.world.entityList) {
    if (e->Graphic == kClosedTransmitter && IsWreck(*e)) e->Graphic = kOpenTransmitter;
    if (e->Graphic != kWatcher || e->Checkpoints.empty() || e->Checkpoints.front().X != kRouteFollow) continue;
    // A shot-down watcher carries the wreck Id, and no partner is numbered after that.
    if (e->Id == kWreckId) continue;
    SVehicle* partner = FindEntity(g.world, e->Id + 1);
    if (partner == nullptr || partner->Graphic != kOpenTransmitter || IsWreck(*partner)) continue;
    m.ScriptStep = 1;
    CloseTransmitter(g, *partner);
  }
}

namespace {

// Mission 20: the escort that leaves when its belt is empty, the power station, and the storm.
constexpr int32_t kEscort = 50;
constexpr int32_t kStation = 150;
constexpr uint8_t kStormCell = 117;
constexpr int32_t kDefencesDown = 5;
constexpr int32_t kHomeX = 14800;
constexpr uint32_t kQuickReturn = 70000;
constexpr TPoint kEscortHome{16000, 2000};
constexpr std::array<TPoint, 3> kTankStarts{{{16000, 2000}, {15800, 2000}, {15900, 1900}}};

// The graphite bombs the crew were given, for the talk line "-"; the start loads them by award.
constexpr std::array<const char*, 4> kBombLines = {
    "I'VE SEEN YOUR 'EXPERT MARKSMAN' AWARD, SO I THINK ONE SHOULD BE ENOUGH FOR YOU...| VIDĚL JSEM VAŠE "
    "VYZNAMENÁNÍ 'EXPERT STŘELEC', TAK JSEM MYSLEL, ŽE JEDNA BUDE STAČIT...",
    "I'VE HEARD YOU HAVE '1st CLASS MARKSMAN' AWARD, SO TWO BOMBS SHOULD BE ENOUGH.|SLYŠEL JSEM, ZE JSTE 'STŘELEC "
    "1. TŘÍDY', TAKŽE BY VÁM DVĚ BOMBY MĚLY STAČIT.",
    "WE'VE SEEN YOUR '2nd CLASS MARKSMAN' AWARD, SO WE THINK THREE BOMBS SHOULD SUFFICE.|VIDĚLI JSME VAŠE OCENĚNÍ "
    "'STŘELEC 2. TŘÍDY', TAKŽE MYSLÍME, ŽE TŘI PUMY BUDOU DOST.",
    "WE'VE PREPARED FOUR GRAPHITE BOMBS FOR YOU. HOPE YOU HIT THE STATION WITH ONE OF THEM...|NACHYSTALI JSME VÁM "
    "ČTYŘI GRAFITOVÉ BOMBY, TAK DOUFÁME, ŽE ALESPOŇ JEDNOU TO TREFÍTE..."};

// The talk of the power cut: the line "-" stands for the bomb line that fits the crew's count.
void PowerCutTalk(Game& g, uint32_t t) {
  std::deque<std::string>& queue = g.mission.TalkQueue;
  if (!queue.empty() && queue.front().size() == 3 && queue.front()[2] == '-') {
    if (static_cast<int64_t>(CodeOf(queue.front()[0])) * 2500 >= t) return;
    queue.pop_front();
    const int32_t bombs = g.mission.ScriptStep;
    if (bombs >= 1 && bombs <= static_cast<int32_t>(kBombLines.size()))
      Say(g, kBombLines[static_cast<size_t>(bombs - 1)], 2);
    return;
  }
  TalkStep(g, 2500, t);
}

// Out of rounds, the escort turns for home; past the home line it is gone.
void SendEscortHome(Game& g, SVehicle& e) {
  if (e.TargetId == 0) return;
  Say(g, "I'M ENDING HERE! GOOD LUCK, VIROR!|JÁ TADY KONČÍM! HODNĚ ŠTĚSTÍ, RAVAV!", 2);
  e.TargetId = 0;
  e.DestX = kEscortHome.X;
  e.DestY = kEscortHome.Y;
  e.Checkpoints = {kEscortHome};
  e.CheckpointIndex = 0;
}

// With the station dark the tanks roll in from the east and a second helicopter covers them.
void SendReinforcements(Game& g) {
  static const TCheckPoints kTankRoute = {{13160, 3120}, {11264, 3216}, {10560, 3960}, {9168, 4048}, {7688, 3144},
                                          {6488, 2304},  {5232, 1856},  {4072, 1984},  {kRouteStop, kRouteStop}};
  for (const TPoint at : kTankStarts) {
    TVehicle v = TankTemplate();
    const TPoint p = InsideMap(g, at.X, at.Y);
    v.X = static_cast<float>(p.X);
    v.Y = static_cast<float>(p.Y);
    v.Checkpoints = kTankRoute;
    v.DestX = kTankRoute.front().X;
    v.DestY = kTankRoute.front().Y;
    AddEntity(g.world, v);
  }
  TVehicle v = EscortHelicopterTemplate();
  const TPoint p = InsideMap(g, kEscortHome.X, kEscortHome.Y);
  v.X = static_cast<float>(p.X);
  v.Y = static_cast<float>(p.Y);
  v.Checkpoints = {{4216, 4848}, {3464, 4176}, {3816, 2992}, {2360, 3328}, {3704, 5200}};
  v.DestX = v.Checkpoints.front().X;
  v.DestY = v.Checkpoints.front().Y;
  AddEntity(g.world, v);
}

bool OnScreen(Game& g, Point p, int margin) {
  const DrawSurface& s = g.surface();
  return p.x >= -margin && p.y >= -margin && p.x < s.Width() + margin && p.y < s.Height() + margin;
}

// A point on a random side of a storm cell, where one of its bolts starts or ends.
Point CellEdge(Game& g, Point cell) {
  const int k = g.random.Next(3);
  const int across = 30 * k - 30;
  switch (g.random.Next(4)) {
    case 0: return {cell.x - 128, cell.y + across};
    case 1: return {cell.x + 128, cell.y + across};
    case 2: return {cell.x + across, cell.y - 128};
    default: return {cell.x + across, cell.y + 128};
  }
}

// A storm cell crackles with bolts, now and then reaching for what the generators' bolts lit, and
// lights the sky while the helicopter is near it.
void StormCell(Game& g, const SVehicle& cell) {
  const Point at = ScreenPosition(g, cell);
  // Bolts reach about 200 pixels from the cell: one further off the screen would draw nothing.
  if (!OnScreen(g, at, 300)) return;
  for (int i = 0; i < 3; ++i) {
    const Point from = CellEdge(g, at);
    Point to = CellEdge(g, at);
    if (!g.weather.BoltForks.empty() && g.random.Next(4) == 0) to = BoltTarget(g, at);
    const int bolts = 1 + g.random.Next(2);
    for (int b = 0; b < bolts; ++b) DrawBolt(g, from, to, false, false, blend::kAddAlpha, BoltColor(g), 4);
  }
  const float ff = g.shell.FrameFactor;
  if (g.weather.FlashTick == 0 && ff > 0 && OnScreen(g, at, 100) &&
      g.random.Next(static_cast<int32_t>(std::lrint(50.0 / ff))) == 0)
    StartSkyFlash(g);
  SkyFlash(g);
}

void PowerCutStorm(Game& g) {
  if (!ElectricRulesRun(g)) return;
  g.weather.BoltForks.clear();
  int contacts = 0;
  // Once the station is down the storm's sources no longer hurt.
  if (!g.mission.ScriptFlag) {
    for (const SVehicle* e : g.world.entityList) {
      if (e->Graphic == kStormCell && (e->Flags & entity_flag::kWreck) == 0) StormCell(g, *e);
      else if (ElectricContactWith(g, *e)) ++contacts;
    }
  }
  SettleElectricContact(g, contacts, kPowerCutDisturbances);
}

}  // namespace

void Mission20Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  PlayerState& p = g.player;
  const uint32_t t = m.MissionTime;
  const uint32_t now = g.shell.FrameTick;

  if (m.ScriptTimer == 0) {
    LoadTalk(g, "20");
    m.ScriptTimer = now;
  }
  PowerCutTalk(g, t);

  if (SVehicle* escort = FindEntity(g.world, kEscort); escort != nullptr && escort->Weapon.Ammo < 1) {
    SendEscortHome(g, *escort);
    if (escort->X > kEscortHome.X) RemoveEntity(g.world, escort);
  }
  if (SVehicle* station = FindEntity(g.world, kStation); station != nullptr && m.MissionScore >= kDefencesDown) {
    MarkObjectiveDone(g, 0);
    // The defences are down: the station can be hit now, and shows bright on the radar.
    station->Flags &= static_cast<uint16_t>(~(entity_flag::kRadarBright | entity_flag::kShotProof));
    station->Flags |= entity_flag::kRadarBright;
    m.MissionScore = 0;
  }
  if (FindEntity(g.world, kStation) == nullptr && !m.ScriptFlag) {
    m.ScriptFlag = true;
    MarkObjectiveDone(g, 1);
    Say(g, "GREAT JOB! NOW YOU CAN EASILY TAKE THE REST AND RETURN.|SKVĚLÁ PRÁCE! TEĎ SE MŮŽETE SNADNO POSTARAT O "
           "ZBYTEK A VRÁTIT SE.",
        2);
    SendReinforcements(g);
  }
  if (m.ScriptFlag && p.PlayerX > kHomeX) {
    Say(g, "Well done, Viror.|Výborně, Ravav", 2);
    if (p.Hits == 0 && p.HitPoints == p.MaxHitPoints) GrantAward(g, 17);
    if (t < kQuickReturn) GrantAward(g, 18);
    Win(g);
  }
  if (m.MissionScore < 0) {
    Say(g, "Oh no! One of the Becherovka cisterns has been destroyed! Abort the mission...|Ale ne! Byla zničena jedna "
           "z nádrží s Becherovkou! Ukončete misi...",
        2);
    if (SVehicle* escort = FindEntity(g.world, kEscort)) SendEscortHome(g, *escort);
    Lose(g);
  }

  // Night falls over the flight, and with it the rain.
  WeatherState& w = g.weather;
  w.Darkness = std::min(30.0f, static_cast<float>(t / 8000));
  if (w.Darkness > 15.0f && (w.WeatherFlags & kWeatherRain) == 0) {
    w.WeatherFlags |= kWeatherRain;
    PlaySound(g.audio, "Rain");
  }
  PowerCutStorm(g);
}

}  // namespace orbane
