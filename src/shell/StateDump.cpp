/*
 * Builds one JSON object from the whole game's state, for reading outside the game. It draws on
 * the shell, the settings, the message log, the mission, the player, the world lists, the craters,
 * weather, radio, cheats, music and sound, graphics, fonts, pilots and menus. Game text held in
 * Windows-1250 is passed through Cp1250ToUtf8 before it is stored, because JSON strings are UTF-8.
 * Nothing in the game is changed, and the lists are walked in their own order.
 */
#include "shell/StateDump.h"

#include "platform/Cp1250.h"
#include "platform/SoundDevice.h"

namespace orbane {

using nlohmann::json;

namespace {

// Every listed weapon field is copied under its own name. Both the primary and the secondary
// weapon go through this function, so the two objects always have the same keys.
json WeaponJson(const WeaponRecord& w) {
  return {{"WeaponTag", w.WeaponTag}, {"Damage", w.Damage},       {"ReloadTime", w.ReloadTime},
          {"Ammo", w.Ammo},           {"FireRange2", w.FireRange2}, {"ShotImage", w.ShotImage},
          {"AimCone", w.AimCone},     {"Spread", w.Spread},       {"BlastCount", w.BlastCount},
          {"BlastKind", w.BlastKind}, {"BlastSpread", w.BlastSpread}, {"ShotFlags", w.ShotFlags},
          {"ShotSpeed", w.ShotSpeed}, {"HomingTurn", w.HomingTurn}, {"HomingRange", w.HomingRange}};
}

// Every item with a voice still sounding, with the settings it plays at.
json SoundsPlaying(const SoundDevice* device) {
  json playing = json::array();
  // With no device the result is still an empty array, so "SoundsPlaying" is always an array.
  if (!device) return playing;
  // Items are visited by index, from 0 to Count() - 1. Silent items are skipped, and "Voices"
  // holds what PlayingVoices reports for the item.
  for (int i = 0; i < device->Count(); ++i) {
    if (!device->IsPlaying(i)) continue;
    playing.push_back({{"Name", device->Name(i)},
                       {"Frequency", device->Frequency(i)},
                       {"Pan", device->Pan(i)},
                       {"Volume", device->Volume(i)},
                       {"Voices", device->PlayingVoices(i)}});
  }
  return playing;
}

}  // namespace

// Reads through a const Game. The key names follow the fields they copy, so renaming a key changes
// what tests and checks must look for.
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
  // Converted like every game text below. A raw Windows-1250 byte above 127 would not be valid
  // UTF-8 inside a JSON string.
  j["TypedText"] = Cp1250ToUtf8(s.TypedText);

  const SettingsState& st = g.settings;
  // GameSpeed and Language appear twice, at the top level and again inside "Settings".
  j["GameSpeed"] = st.GameSpeed;
  j["Language"] = st.Language;
  j["Settings"] = {{"ScreenWidth", st.ScreenWidth},   {"ScreenHeight", st.ScreenHeight},
                   {"ColorDepth", st.ColorDepth},     {"EffectsVolumeRow", st.EffectsVolumeRow},
                   {"MusicVolumeRow", st.MusicVolumeRow}, {"GameSpeed", st.GameSpeed},
                   {"Language", st.Language},         {"ResolutionIndex", st.ResolutionIndex}};

  json log = json::array();
  // Entries keep their leading kind digit. For example, a kind-2 message "Fuel low" is dumped as
  // "2Fuel low".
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
  j["GunSide"] = p.GunSide;
  j["SecondarySide"] = p.SecondarySide;
  j["GunFiring"] = p.GunFiring;
  json pivots = json::array();
  // Each pointer in pivotList is dereferenced, so every entry must point to a live record while
  // the dump runs.
  for (const PivotRecord* v : g.world.pivotList)
    pivots.push_back({{"X", v->X}, {"Y", v->Y}, {"Height", v->Height}, {"Landed", v->Landed}, {"Torn", v->Torn}});
  j["PivotList"] = pivots;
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
  // Only the number of projectiles and effects is reported, not their contents.
  j["ProjectileCount"] = g.world.projectileList.Size();
  j["EffectCount"] = g.world.effectList.Size();
  int craters = 0;
  // Counts the records whose kind is not 0. After ClearCraters this gives 0; after three AddCrater
  // calls it gives 3. It can never exceed 500, because the ring overwrites old records.
  for (const Crater& c : g.craters.records) craters += c.CraterKind != 0 ? 1 : 0;
  j["CratersInUse"] = craters;
  const WeatherState& w = g.weather;
  j["Weather"] = {{"WeatherFlags", w.WeatherFlags},
                  {"FogDensity", w.FogDensity},
                  {"Darkness", w.Darkness},
                  {"PrecipitationInterval", w.PrecipitationInterval},
                  {"LightningChance", w.LightningChance},
                  {"FlashCount", w.FlashCount},
                  {"FlashTick", w.FlashTick},
                  {"PrecipitationTick", w.PrecipitationTick}};
  j["RadioOn"] = g.radio.RadioOn;
  j["Band"] = g.radio.Band;
  json stations = json::array();
  // Each band is reduced to its number of lines and its mode.
  for (const RadioBand& b : g.radio.bands) stations.push_back({{"Lines", b.lines.size()}, {"Mode", b.mode}});
  j["RadioBands"] = stations;
  const MissionBookkeeping& m = g.mission;
  j["MissionOutcome"] = m.MissionOutcome;
  j["OutcomeTick"] = m.OutcomeTick;
  j["ScriptFlag"] = m.ScriptFlag;
  j["ScriptStep"] = m.ScriptStep;
  j["ScriptTimer"] = m.ScriptTimer;
  j["ScriptAux"] = m.ScriptAux;
  // The numbers of the awards the current pilot holds.
  json awards = json::array();
  // Award numbers are 1-based. For example, EarnedAwards {0, 1, 1} gives [2, 3].
  for (size_t k = 0; k < g.pilots.EarnedAwards.size(); ++k)
    if (g.pilots.EarnedAwards[k] != 0) awards.push_back(k + 1);
  j["EarnedAwards"] = awards;
  json talk = json::array();
  for (const std::string& line : m.TalkQueue) talk.push_back(Cp1250ToUtf8(line));
  j["TalkQueue"] = talk;
  j["RadarMode"] = g.instruments.RadarMode;
  j["RadarRange"] = g.instruments.RadarRange;

  const CheatState& c = g.cheats;
  // Gathers flags from four places: the cheat state, the player, the camera and the fonts.
  j["Cheats"] = {{"MissionClockFrozen", c.MissionClockFrozen},
                 {"MissionClockBackwards", c.MissionClockBackwards},
                 {"GrowScale", c.GrowScale},
                 {"FrozenWorld", c.FrozenWorld},
                 {"Invulnerable", p.Invulnerable},
                 {"CameraLookOn", g.camera.CameraLookOn},
                 {"TerrainGapsCheat", g.camera.TerrainGapsCheat},
                 {"BlinkCheat", g.camera.BlinkCheat},
                 {"NoNameFont", g.fonts.NoNameActive}};

  j["MusicStyle"] = g.music.Style;
  j["MusicNextPieceRequests"] = g.music.NextPieceRequests;
  json sounds = json::array();
  // Sound names are stored as they are, without code-page conversion.
  for (const std::string& n : g.audio.PlayLog) sounds.push_back(n);
  j["SoundsPlayed"] = sounds;
  j["SoundsPlaying"] = SoundsPlaying(g.audio.device);

  json missing = json::array();
  // Missing picture names are stored without conversion as well.
  for (const std::string& n : g.gfx.missing) missing.push_back(n);
  j["MissingPictures"] = missing;
  j["FontsLoaded"] = {{"PowerFont1", g.fonts.PowerFont1.Loaded()}, {"Digits", g.fonts.Digits.Loaded()}};
  j["AwardsTextLines"] = g.awardsText.size();

  j["HighestMission"] = s.HighestMission;
  json pilots = json::array();
  for (const std::string& line : g.pilots.PilotLines)
    pilots.push_back({{"Name", Cp1250ToUtf8(PilotName(line))}, {"Progress", ProgressOf(line)}});
  j["Pilots"] = pilots;
  j["CurrentPilot"] = g.pilots.Current;
  json items = json::array();
  // The item's Key is reported as "Id" and its ItemIndex as "Value". Its option rows are converted
  // one by one.
  for (const SOvl* item : g.world.menuItemList) {
    json rows = json::array();
    for (const std::string& row : item->Options) rows.push_back(Cp1250ToUtf8(row));
    items.push_back({{"Id", item->Key}, {"Kind", item->ItemKind}, {"Action", item->Action},
                     {"Caption", Cp1250ToUtf8(item->Caption)}, {"Flags", item->ItemFlags}, {"Value", item->ItemIndex},
                     {"TopIndex", item->TopIndex}, {"Rows", rows}});
  }
  j["MenuItems"] = items;
  j["MenuError"] = g.menus.LastError;
  return j;
}

}  // namespace orbane
