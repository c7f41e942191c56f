// Ground vehicles, trains, boats and ships, walkers, people and creatures.
#include "databuild/VehicleArtParts.h"

namespace orbane::vart {

void AddGroundVehicles(std::vector<BodyArt>&, std::vector<RotorArt>&) {}

}  // namespace orbane::vart
