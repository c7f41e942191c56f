/*
 * Fills the fifteen radio bands with station lines at mission start and takes the on/off and band
 * keys. Each frame it speaks the tuned band's next line into the message log once its delay has
 * run out. A random-mode band keeps its lines and picks one each time; an in-order band pops each
 * line it speaks and turns to static when empty. RadioLastTick is shared by all bands, so retuning
 * only replaces the delay. LoadRadioStations fills the bands that RadioFrame then reads.
 */
#include "audio/Radio.h"

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/FileContents.h"
#include "shell/FrameLoop.h"
#include "shell/Game.h"

namespace orbane {

namespace {

struct StationFile {
  const char* name;
  int band;
  int32_t mode;
};

// The stations every mission of a range hears, beyond the two that run in the background.
struct MissionStations {
  int first, last;
  std::vector<StationFile> files;
};

// Mission ranges are inclusive, and a mission matching no entry hears only the background
// stations. For example, mission 4 falls in 3..6 and gets rw3 on band 0.
const std::vector<MissionStations>& StationTable() {
  static const std::vector<MissionStations> table = {
      {1, 1, {{"rw1", 0, kStationInOrder}}},
      {2, 2, {{"rw2", 0, kStationInOrder}}},
      {3, 6, {{"rw3", 0, kStationInOrder}}},
      {7, 7, {{"rtb", 6, kStationInOrder}}},
      {9, 9, {{"rsn", 0, kStationRandom}, {"rsa", 2, kStationInOrder}}},
      {10, 10, {{"rw4", 0, kStationInOrder}, {"rks", 7, kStationInOrder}}},
      {11, 11, {{"rw5", 0, kStationInOrder}, {"rbl", 11, kStationInOrder}}},
      {12, 12, {{"rw6", 0, kStationInOrder}, {"raz", 3, kStationInOrder}}},
      {13, 13, {{"rw7", 0, kStationInOrder}, {"rr2", 10, kStationInOrder}}},
      {14, 14, {{"rw5", 0, kStationInOrder}, {"re1", 4, kStationInOrder}, {"rzq", 7, kStationInOrder}}},
      {15, 15, {{"rw8", 0, kStationInOrder}, {"re2", 4, kStationInOrder}, {"rrk", 13, kStationInOrder}}},
      {16, 16, {{"rw9", 0, kStationInOrder}, {"rhl", 9, kStationInOrder}}},
      {19, 19, {{"rw10", 0, kStationInOrder}, {"rsp", 1, kStationRandom}, {"rzr", 11, kStationInOrder}}},
      {20, 20, {{"rw11", 0, kStationInOrder}, {"re3", 4, kStationInOrder}}},
      {22, 22, {{"rw12", 0, kStationInOrder}, {"rsu", 8, kStationInOrder}}},
      {23, 23, {{"rw13", 0, kStationInOrder}}},
      {24, 24, {{"rw14", 0, kStationInOrder}}},
      {25, 25, {{"rw15", 0, kStationInOrder}, {"rzi", 7, kStationInOrder}}},
      {26, 26, {{"rw16", 0, kStationInOrder}}},
  };
  return table;
}

// A station whose file is missing or unreadable stays silent (the band gives static); the caller
// names every such file once.
void LoadStation(Game& g, const StationFile& f, std::string& missing) {
  const std::string file = std::string("DATA\\") + f.name + ".erd";
  std::vector<std::string> lines;
  try {
    lines = ReadTextLines(g.paths().Resolve(file));
  } catch (const GameError&) {
    // On a read error, lines stays empty and the file joins missing after a comma. The band is
    // still assigned below, so it takes the mode and sounds static. Other exceptions pass through.
    missing += (missing.empty() ? "" : ", ") + file;
  }
  LoadStationLines(g, f.band, f.mode, lines);
}

// Band is not checked here; RadioKeys keeps it within 0..14.
RadioBand& CurrentBand(Game& g) { return g.radio.bands[static_cast<size_t>(g.radio.Band)]; }

void PlayStatic(Game& g) {
  SetSoundVolume(g.audio, "Sum", kStaticVolume);
  PlaySound(g.audio, "Sum");
}

// 1500 ms plus 1000 for each step of Next(5): Next giving 2 means 3500 ms.
uint32_t RandomTuningDelay(Game& g) { return static_cast<uint32_t>(g.random.Next(5)) * 1000 + 1500; }

// Whether a radio key may be taken in this frame at all.
bool RadioKeysLive(const Game& g) {
  const uint8_t m = g.mission.MissionNumber;
  return !g.shell.Paused && (g.player.PlayerFlags & (1u << 19)) == 0 && m != 8 && m != 17 && m != 18;
}

bool KeyTaken(const Game& g, uint8_t key) {
  // Click moves RadioKeyTick to this frame, so once one key is taken no other passes in the same
  // frame. A held key repeats every 201 ms.
  return g.shell.Input.keys[key] && g.shell.FrameTick - g.radio.RadioKeyTick >= kRadioKeyRepeatMs;
}

// Every radio key clicks, and any static stops until the new band proves empty too.
void Click(Game& g) {
  StopSound(g.audio, "Sum");
  g.radio.RadioKeyTick = g.shell.FrameTick;
  // The click's pitch follows the time scale: at 0.5 it plays at 1500 Hz.
  SetSoundFrequency(g.audio, "Radio", static_cast<int32_t>(std::nearbyint(3000.0 * g.shell.TimeScale)));
  PlaySound(g.audio, "Radio");
}

void Tuned(Game& g) {
  // RadioLastTick is left alone, so the next line comes when the time since the last line exceeds
  // this new delay.
  g.radio.RadioDelay = RandomTuningDelay(g);
  if (g.radio.RadioOn && CurrentBand(g).lines.empty()) PlayStatic(g);
}

}  // namespace

void LoadRadioStations(Game& g) {
  for (RadioBand& band : g.radio.bands) band = RadioBand{};
  const int m = g.mission.MissionNumber;
  std::string missing;
  // Missions up to 8 and mission 28 hear rb1 on band 5. The others hear rbc there and, up to 26,
  // rst on band 14. Table entries follow, and a later file on the same band replaces its lines.
  if (m <= 8 || m == 28) {
    LoadStation(g, {"rb1", 5, kStationRandom}, missing);
  } else {
    if (m <= 26) LoadStation(g, {"rst", 14, kStationRandom}, missing);
    LoadStation(g, {"rbc", 5, kStationRandom}, missing);
  }
  for (const MissionStations& s : StationTable())
    if (m >= s.first && m <= s.last)
      for (const StationFile& f : s.files) LoadStation(g, f, missing);
  g.radio.missingStations = missing;
  if (!missing.empty()) std::cerr << "orbane: radio stations missing, their bands give static: " << missing << "\n";
}

void LoadStationLines(Game& g, int band, int32_t mode, const std::vector<std::string>& lines) {
  RadioBand& b = g.radio.bands[static_cast<size_t>(band)];
  b.mode = mode;
  b.lines.assign(lines.begin(), lines.end());
}

void RadioKeys(Game& g) {
  if (!RadioKeysLive(g)) return;
  RadioState& r = g.radio;
  if (KeyTaken(g, g.controls.KeyRadioToggle)) {
    Click(g);
    // Tuned runs after the flip, so turning the radio on onto an empty band plays static.
    r.RadioOn = !r.RadioOn;
    Tuned(g);
  }
  if (r.RadioOn && KeyTaken(g, g.controls.KeyBandDown)) {
    Click(g);
    r.Band = static_cast<int8_t>(r.Band == 0 ? kBandCount - 1 : r.Band - 1);
    Tuned(g);
  }
  if (r.RadioOn && KeyTaken(g, g.controls.KeyBandUp)) {
    Click(g);
    r.Band = static_cast<int8_t>(r.Band >= kBandCount - 1 ? 0 : r.Band + 1);
    Tuned(g);
  }
}

void RadioFrame(Game& g) {
  RadioState& r = g.radio;
  if (!r.RadioOn) return;
  RadioBand& band = CurrentBand(g);
  // Strictly greater: with a 3400 ms delay, the line waits until more than 3400 ms have passed.
  if (g.shell.FrameTick - r.RadioLastTick <= r.RadioDelay || band.lines.empty()) return;
  r.RadioLastTick = g.shell.FrameTick;
  auto say = [&g](const std::string& line) {
    AddMessage(g, "-- " + PickLanguage(line, g.settings.Language) + " --", 4, false);
  };
  if (band.mode == kStationRandom) {
    say(band.lines[static_cast<size_t>(g.random.Next(static_cast<int32_t>(band.lines.size())))]);
    // The line stays in the band; Next(5) giving 0 means 5500 ms until the next one.
    r.RadioDelay = RandomTuningDelay(g) + 4000;
  } else {
    say(band.lines.front());
    band.lines.pop_front();
    r.RadioDelay = 3400;
    // Static starts right after the last line, without waiting for the delay.
    if (band.lines.empty()) PlayStatic(g);
  }
}

const HudRadio* RadioDisplay(Game& g) {
  const RadioState& r = g.radio;
  if (!r.RadioOn) return nullptr;
  // The result points into RadioState, so it stays valid until the next call overwrites it.
  g.radio.display = HudRadio{true, static_cast<uint8_t>(r.Band), kBandNames[static_cast<size_t>(r.Band)]};
  return &g.radio.display;
}

void DropFirstStationLine(Game& g, int band) {
  if (band < 0 || band >= kBandCount) return;
  std::deque<std::string>& lines = g.radio.bands[static_cast<size_t>(band)].lines;
  if (lines.empty()) return;
  lines.pop_front();
  // Silenced while the player listens: static, as after a station's last line.
  if (lines.empty() && g.radio.RadioOn && g.radio.Band == band) PlayStatic(g);
}

}  // namespace orbane
