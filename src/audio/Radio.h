#pragma once
// The helicopter's radio: 15 bands, stations speaking their lines into the message log.
#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "world/Hud.h"

namespace orbane {

class Game;

constexpr int kBandCount = 15;
// The frequencies written on the dial, band 0 to band 14.
constexpr std::array<const char*, kBandCount> kBandNames = {"68.3", "69.0",  "72.8",  "78.3",  "83.5",
                                                           "88.2", "92.1",  "96.5",  "99.7",  "100.4",
                                                           "106.6", "109.0", "112.8", "116.1", "121.6"};
// A station in this mode repeats its lines in random order; any other mode reads them once, in order.
constexpr int32_t kStationRandom = -1;
constexpr int32_t kStationInOrder = 0;
// A radio key is taken again only this long after the last one.
constexpr uint32_t kRadioKeyRepeatMs = 201;
// Static is played quieter than the wave itself.
constexpr int32_t kStaticVolume = -500;

struct RadioBand {
  std::deque<std::string> lines;  // bilingual, as the station file holds them
  int32_t mode = kStationInOrder;
};

struct RadioState {
  std::array<RadioBand, kBandCount> bands;
  bool RadioOn = false;
  int8_t Band = 0;
  uint32_t RadioKeyTick = 0;   // the last radio key taken
  uint32_t RadioLastTick = 0;  // the last line shown, on any band
  uint32_t RadioDelay = 0;     // ms after RadioLastTick before the next line may come
  HudRadio display;            // what RadioDisplay last handed to the instruments
  std::string missingStations; // the station files the last mission start could not read
};

// Mission start, once the mission number is known: empties every band and fills the mission's
// stations from "DATA\<name>.erd". A station whose file cannot be read stays empty, so its band
// gives static; the files are named once on the error stream and kept in missingStations.
void LoadRadioStations(Game& game);
// Each mission frame, with the other keys: on/off and the band keys.
void RadioKeys(Game& game);
// Each mission frame, with the mission's own rules: the next station line when due.
void RadioFrame(Game& game);
// What the instruments show of the radio; null while it is off.
const HudRadio* RadioDisplay(Game& game);

// Silences the first line a station has left (a mission where destroying transmitters cuts a
// station short). A band without lines, or no such band, is left alone.
void DropFirstStationLine(Game& game, int band);

}  // namespace orbane
