#include "audio/Radio.h"

namespace orbane {

// Placeholders until the radio lands.
void LoadRadioStations(Game&) {}
void RadioKeys(Game&) {}
void RadioFrame(Game&) {}
const HudRadio* RadioDisplay(Game&) { return nullptr; }

}  // namespace orbane
