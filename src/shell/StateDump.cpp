#include "shell/StateDump.h"

#include "platform/Cp1250.h"

namespace orbane {

using nlohmann::json;

namespace {

json WeaponJson(const WeaponRecord& w) {
  return {{"WeaponTag", w.WeaponTag}, {"Damage", w.Damage},       {"ReloadTime", w.ReloadTime},
          {"Ammo", w.Ammo},           {"FireRange2", w.FireRange2}, {"ShotImage", w.ShotImage},
          {"AimCone", w.AimCone},     {"Spread", w.Spread},       {"BlastCount", w.BlastCount},
          {"BlastKind", w.BlastKind}, {"BlastSpread", w.BlastSpread}, {"ShotFlags", w.ShotFlags},
          {"ShotSpeed", w.ShotSpeed}, {"HomingTurn", w.HomingTurn}, {"HomingRange", w.HomingRange}};
}

}  // namespace

json DumpState(const Game& g) {
  json j;
  const ShellState& s = g.shell;
  j["GameState"] = s.GameState;
  j["FrameTick"] = s.FrameTick;
  j["PrevFrameTick"] = s.PrevFrameTick;
  j["FrameFactor"] = s.FrameFactor;
  j["TimeScale"] = s.TimeScale;
  j["SlowMotionStart"] = s.SlowMotionStart;
  j["Paused"] = s.Paused;
  j["Terminating"] = s.Terminating;
  j["MissionCount"] = s.MissionCount;
  j["TitleStartTick"] = s.TitleStartTick;
  j["PauseKeyTick"] = s.PauseKeyTick;
  j["EscKeyTick"] = s.EscKeyTick;
  j["MenuEntryTick"] = s.MenuEntryTick;
  j["FrameNumber"] = s.FrameNumber;
  j["Pointer"] = {{"X", s.Pointer.x}, {"Y", s.Pointer.y}, {"TrailX", s.Pointer.tx}, {"TrailY", s.Pointer.ty}};
  j["TypedText"] = Cp1250ToUtf8(s.TypedText);

  const SettingsState& st = g.settings;
  j["GameSpeed"] = st.GameSpeed;
  j["Language"] = st.Language;
  j["Settings"] = {{"ScreenWidth", st.ScreenWidth},   {"ScreenHeight", st.ScreenHeight},
                   {"ColorDepth", st.ColorDepth},     {"EffectsVolumeRow", st.EffectsVolumeRow},
                   {"MusicVolumeRow", st.MusicVolumeRow}, {"GameSpeed", st.GameSpeed},
                   {"Language", st.Language},         {"ResolutionIndex", st.ResolutionIndex}};

  json log = json::array();
  for (const std::string& m : g.text.MessageLog) log.push_back(Cp1250ToUtf8(m));
  j["MessageLog"] = log;
  j["MessageAge"] = g.text.MessageAge;

  j["MissionNumber"] = g.mission.MissionNumber;
  j["MissionTime"] = g.mission.MissionTime;
  j["MissionScore"] = g.mission.MissionScore;
  json objectives = json::array();
  for (const std::string& o : g.mission.Objectives) objectives.push_back(Cp1250ToUtf8(o));
  j["Objectives"] = objectives;

  const PlayerState& p = g.player;
  j["PlayerX"] = p.PlayerX;
  j["PlayerY"] = p.PlayerY;
  j["PlayerHeading"] = p.PlayerHeading;
  j["PlayerSpeed"] = p.PlayerSpeed;
  j["PlayerAltitude"] = p.PlayerAltitude;
  j["PlayerTurnRate"] = p.PlayerTurnRate;
  j["PlayerClimbRate"] = p.PlayerClimbRate;
  j["PlayerFlags"] = p.PlayerFlags;
  j["Fuel"] = p.Fuel;
  j["Hits"] = p.Hits;
  j["HitPoints"] = p.HitPoints;
  j["PlayerLanded"] = p.PlayerLanded;
  j["LandedOnId"] = p.LandedOnId;
  j["SpecialKind"] = p.SpecialKind;
  j["SpecialCount"] = p.SpecialCount;
  j["ShadowOffset"] = p.ShadowOffset;
  j["Autorotation"] = p.Autorotation;
  j["MaxSpeed"] = p.MaxSpeed;
  j["PrimaryWeapon"] = WeaponJson(p.PrimaryWeapon);
  j["SecondaryWeapon"] = WeaponJson(p.SecondaryWeapon);
  j["CamX"] = g.camera.CamX;
  j["CamY"] = g.camera.CamY;

  json entities = json::array();
  for (const SVehicle* e : g.world.entityList)
    entities.push_back({{"Id", e->Id}, {"Graphic", e->Graphic}, {"Class", e->Class}, {"X", e->X}, {"Y", e->Y},
                        {"Heading", e->Heading}, {"Speed", e->Speed}, {"Altitude", e->Altitude}, {"Flags", e->Flags},
                        {"Hits", e->Hits}, {"HitPoints", e->HitPoints}, {"TargetId", e->TargetId}});
  j["EntityList"] = entities;
  json checkpoints = json::array();
  for (const MissionCheckpoint* c : g.world.missionCheckpointList)
    checkpoints.push_back({{"X", c->X}, {"Y", c->Y}, {"Radius2", c->Radius2}, {"CheckpointFlags", c->CheckpointFlags}});
  j["MissionCheckpointList"] = checkpoints;
  j["ProjectileCount"] = g.world.projectileList.Size();
  j["EffectCount"] = g.world.effectList.Size();
  int craters = 0;
  for (const Crater& c : g.craters.records) craters += c.CraterKind != 0 ? 1 : 0;
  j["CratersInUse"] = craters;
  j["Weather"] = {{"WeatherFlags", g.weather.WeatherFlags}, {"FogDensity", g.weather.FogDensity},
                  {"Darkness", g.weather.Darkness}};
  j["MissionOutcome"] = g.mission.MissionOutcome;
  j["OutcomeTick"] = g.mission.OutcomeTick;
  j["ScriptStep"] = g.mission.ScriptStep;

  j["MusicStyle"] = g.music.Style;
  json sounds = json::array();
  for (const std::string& n : g.audio.PlayLog) sounds.push_back(n);
  j["SoundsPlayed"] = sounds;

  json missing = json::array();
  for (const std::string& n : g.gfx.missing) missing.push_back(n);
  j["MissingPictures"] = missing;
  j["FontsLoaded"] = {{"PowerFont1", g.fonts.PowerFont1.Loaded()}, {"Digits", g.fonts.Digits.Loaded()}};
  j["AwardsTextLines"] = g.awardsText.size();
  return j;
}

}  // namespace orbane
