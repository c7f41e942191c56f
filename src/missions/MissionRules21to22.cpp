// Smoke in the cabin over the home base, and the last flight of the Su-TECH.
#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "audio/SoundSources.h"
#include "entities/Effects.h"
#include "entities/EntityPass.h"
#include "entities/WorldLists.h"
#include "missions/MissionRules.h"
#include "missions/MissionScript.h"
#include "shell/Game.h"
#include "world/Player.h"
#include "world/Terrain.h"

namespace orbane {

namespace {

namespace pf = player_flag;
namespace ef = entity_flag;

// Mission 21: two raiding pairs; a wingman turns on the helicopter once its leader is down.
constexpr int32_t kFirstLeader = 10000, kSecondLeader = 10100;
constexpr int32_t kFirstWingman = 10200, kSecondWingman = 10300;
constexpr uint32_t kSynapsesGo = 123321;  // the smoke has done its work by then
constexpr int32_t kRaidRepelled = 7;
constexpr float kSmokeThickest = 32;

// Mission 22.
constexpr int32_t kPlane = 216;
constexpr int32_t kEscorts[] = {217, 218, 219};
constexpr int32_t kFoxtrot = 218, kCharlie = 219;
constexpr float kPlaneFullBurn = 14.55f;
constexpr float kEscortFullBurn = 13;
constexpr float kEscapeX = 1000;
constexpr uint8_t kAfterburnerMargin = 17;  // hits short of destruction when the plane runs for it
constexpr int32_t kWholeFormation = 3;      // the three escorts shot down
// Engine slots of the plane: its own engine, and the howl of its fall.
constexpr uint16_t kEngineSlot = 20, kFallingSlot = 21;
// Where the escorts go home once the plane is down.
struct Exit {
  int32_t id;
  int32_t x, y;
};
constexpr Exit kEscortExits[] = {{217, 0, 15200}, {218, 300, 15500}, {219, -300, 14900}};

int32_t Round(double v) { return static_cast<int32_t>(std::lrint(v)); }

bool IsWreck(const SVehicle& e) { return (e.Flags & ef::kWreck) != 0; }

void SpeedUp(SVehicle& e, float step) {
  e.CruiseSpeed += step;
  e.TurnSpeed = e.CruiseSpeed;
}

void Hunt(Game& g, int32_t id, std::string_view call) {
  SVehicle* escort = FindEntity(g.world, id);
  if (escort == nullptr) return;
  escort->Checkpoints.at(0) = {kRouteFollow, kRouteFollow};
  escort->TargetId = -1;
  Say(g, call, 3);
}

void Smoke(Game& g, SVehicle& plane) { plane.EmitterKind = g.random.Next(2) == 0 ? 3 : 1; }

// The last flight ends on the ground: the crew's last words, the escorts turn for home.
void Crash(Game& g, SVehicle& plane) {
  MissionBookkeeping& m = g.mission;
  g.weather.PrecipitationTick = g.shell.FrameTick;
  g.weather.PrecipitationInterval = static_cast<uint8_t>(18 + g.random.Next(65));
  plane.EngineSound = 0;
  if (plane.DebrisCount > 0)
    ExplosionSoundAt(g, ScatterExplosions(g, plane.DebrisCount, plane.DebrisKind, plane.DebrisSpread, plane.X, plane.Y,
                                          plane.Altitude));
  for (const char* cry : {"Argh...", "Aaahh...", "Aaaa...", "Aarghh..."}) Say(g, cry, 3);
  Say(g, "You've ended!|Skončils!", 1);
  if (!IsWreck(plane)) {
    plane.Class = 0;
    plane.ShadowOffset = 1;
    MakeWreck(g, plane);
  }
  plane.Flags |= ef::kCollisionProof;
  for (const Exit& exit : kEscortExits) {
    SVehicle* escort = FindEntity(g.world, exit.id);
    if (escort == nullptr) continue;
    // Their way home lies past the edge of the map; they fly to the edge.
    const TPoint home = InsideMap(g, exit.x, exit.y);
    escort->TargetId = 0;
    escort->Checkpoints.at(0) = home;
    escort->DestX = home.X;
    escort->DestY = home.Y;
  }
  if (m.MissionScore >= kWholeFormation) GrantAward(g, 20);
  Win(g);
}

void Fall(Game& g, SVehicle& plane) {
  const float f = g.shell.FrameFactor;
  if (plane.CruiseSpeed > 11) SpeedUp(plane, -f * 0.03f);
  Smoke(g, plane);
  // A new smoke point joins every 1.5 s.
  const int32_t points = std::max<int32_t>(1, std::min<int32_t>(3, (g.shell.FrameTick - g.mission.ScriptTimer) / 1500));
  const int32_t n = g.random.Next(points);
  if (n == 0) {
    plane.EmitterX = 150 + g.random.Next(21);
    plane.EmitterY = 30;
  } else if (n == 1) {
    plane.EmitterX = g.random.Next(21) - 170;
    plane.EmitterY = 30;
  } else {
    plane.EmitterX = g.random.Next(71) - 35;
    plane.EmitterY = 80;
  }
  const uint16_t ground = TerrainHeightAt(g.terrain, Round(plane.X), Round(plane.Y));
  if (ground + 10 >= plane.Altitude || plane.Altitude < 10) {
    Crash(g, plane);
    return;
  }
  plane.ScriptValue -= f * 4;
  plane.Altitude = static_cast<uint16_t>(std::max(0, Round(plane.ScriptValue)));
  if (plane.DrawEntry != nullptr) ResortDrawEntry(g.world, plane.DrawEntry);
  plane.X -= f * 2.0f / 3.0f;
  plane.Y -= f * 2.0f / 3.0f;
}

}  // namespace

void Mission21Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  PlayerState& p = g.player;
  const uint32_t t = m.MissionTime;
  if (!m.ScriptFlag) {
    Say(g, "Uh... That smoke is in the cabin...|Uh... Ten kouř je až v kabině...", 1);
    m.ScriptFlag = true;
  }
  if (t >= kSynapsesGo && (p.PlayerFlags & pf::kCrashing) == 0) {
    Say(g, "Oh no! The smoke must have done something with my synapsis system!|Ach ne! Ten kouř musel něco udělat s mými "
           "synapsemi!",
        1);
    p.PlayerFlags |= pf::kForcedTurnRight | pf::kForcedTurnLeft | pf::kCrashing;
  }
  if (m.MissionScore >= kRaidRepelled) {
    Say(g, "What should that mean!?|Co to mělo znamenat!?", 1);
    GrantAward(g, 19);
    Win(g);
  }
  g.weather.FogDensity = std::max(kSmokeThickest - static_cast<float>(t / 1000), 0.0f);
  for (const auto& [wingman, leader] : {std::pair{kFirstWingman, kFirstLeader}, std::pair{kSecondWingman, kSecondLeader}}) {
    SVehicle* w = FindEntity(g.world, wingman);
    if (w != nullptr && FindEntity(g.world, leader) == nullptr) w->TargetId = -1;
  }
}

void Mission22Rules(Game& g) {
  MissionBookkeeping& m = g.mission;
  const float f = g.shell.FrameFactor;
  SVehicle* plane = FindEntity(g.world, kPlane);
  if (plane == nullptr) return;

  bool escorted = false;
  for (int32_t id : kEscorts) escorted = escorted || FindEntity(g.world, id) != nullptr;
  const bool running = !escorted || plane->Hits >= plane->HitsToDestroy - kAfterburnerMargin;
  if (!m.ScriptFlag && running && plane->CruiseSpeed < kPlaneFullBurn) {
    if (m.ScriptStep == 0) {
      Say(g, "AFTERBURNER ON!!|FORSÁŽ!!", 3);
      Hunt(g, kFoxtrot, "Foxtrot over him!|Foxtrot jde po něm!");
      Hunt(g, kCharlie, "Charlie targeting!|Charlie zaměřen!");
      m.ScriptStep = 1;
    }
    for (int32_t id : kEscorts)
      if (SVehicle* escort = FindEntity(g.world, id); escort != nullptr && escort->CruiseSpeed < kEscortFullBurn)
        SpeedUp(*escort, f * 0.03f);
    SpeedUp(*plane, f * 0.02f);
  }
  if (!m.ScriptFlag && plane->X < kEscapeX) {
    Say(g, "That damned plane has escaped!|To zatracený letadlo uletělo!", 1);
    Lose(g);
  }
  if (!m.ScriptFlag && plane->Hits + 1 >= plane->HitsToDestroy) {
    plane->EngineSound = kFallingSlot;
    const int fallingWave = g.audio.SoundSources[kFallingSlot].Wave;
    const int engineWave = g.audio.SoundSources[kEngineSlot].Wave;
    SetSoundFrequency(g.audio, fallingWave, SoundFrequency(g.audio, engineWave));
    StartEngineSound(g.audio, kFallingSlot);
    StopSound(g.audio, engineWave);
    Say(g, "Mayday! Mayday! Su-TECH going down!!|Mayday! Mayday! Su-TECH jde dolů!!", 3);
    m.ScriptFlag = true;
    plane->Flags |= ef::kCollisionProof | ef::kShotProof;
    plane->ScriptValue = plane->Altitude;
    plane->EmitterPeriod = 1;
    m.ScriptTimer = g.shell.FrameTick;
  }
  if (m.ScriptFlag && !IsWreck(*plane)) Fall(g, *plane);
  // A blow worth more than one step of its damage can take the plane past the last hit before it
  // falls; it is down all the same, so it ends as the fall would.
  if (!m.ScriptFlag && IsWreck(*plane)) {
    Say(g, "Mayday! Mayday! Su-TECH going down!!|Mayday! Mayday! Su-TECH jde dolů!!", 3);
    m.ScriptFlag = true;
    m.ScriptTimer = g.shell.FrameTick;
    Crash(g, *plane);
  }
}

// The wreck burns on, with an explosion now and then.
void Mission22AfterRules(Game& g) {
  if (!g.mission.ScriptFlag) return;
  SVehicle* wreck = FindEntity(g.world, kPlane);
  if (wreck == nullptr || !IsWreck(*wreck)) return;
  WeatherState& w = g.weather;
  const uint32_t now = g.shell.FrameTick;
  if (now - w.PrecipitationTick > static_cast<uint32_t>(w.PrecipitationInterval) * 10) {
    w.PrecipitationTick = now;
    w.PrecipitationInterval = static_cast<uint8_t>(18 + g.random.Next(65));
    const int wave = g.audio.SoundSources[kExplosionSlot].Wave;
    SetSoundFrequency(g.audio, wave, Round((7750 + g.random.Next(1800)) * g.shell.TimeScale));
    SetSoundPan(g.audio, wave, -Round((g.player.PlayerX - wreck->X) * 2));
    SetSoundVolume(g.audio, wave, 0);
    PlaySound(g.audio, wave);
  }
  wreck->EmitterPeriod = 1;
  Smoke(g, *wreck);
  wreck->EmitterX = g.random.Next(81) - 40;
  wreck->EmitterY = g.random.Next(150) - 45;
}

}  // namespace orbane
