// Pads, landing zones, buildings, depots and the signal, transmitter and electric sources.
#include "databuild/VehicleArtParts.h"

namespace orbane::vart {

void AddStructures(std::vector<BodyArt>&, std::vector<RotorArt>&) {}

}  // namespace orbane::vart
