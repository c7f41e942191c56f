// The night flight to the transmitters before dawn.
#include <algorithm>
#include <cstdint>

#include "audio/Sound.h"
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
    SVehicle* partner = FindEntity(g.world, e->Id + 1);
    if (partner == nullptr || partner->Graphic != kOpenTransmitter || IsWreck(*partner)) continue;
    m.ScriptStep = 1;
    CloseTransmitter(g, *partner);
  }
}

}  // namespace orbane
