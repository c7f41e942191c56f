#include "shell/StateDump.h"

#include "platform/Cp1250.h"

namespace orbane {

using nlohmann::json;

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
