#pragma once
// The helicopter's radio: 15 bands, stations speaking their lines into the message log.
namespace orbane {

class Game;
struct HudRadio;

// Start-up: reads the station files.
void LoadRadioStations(Game& game);
// Each mission frame, with the other keys.
void RadioKeys(Game& game);
// Each mission frame, with the mission's own rules: the next station line when due.
void RadioFrame(Game& game);
// What the instruments show of the radio; null while there is nothing to show.
const HudRadio* RadioDisplay(Game& game);

}  // namespace orbane
